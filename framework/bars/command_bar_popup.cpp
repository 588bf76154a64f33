#include "framework/bars/command_bar_popup.h"

#include <exception>
#include <string>

#include "framework/addin/module.h"
#include "framework/bars/bar_records.h"
#include "framework/bars/command_bar.h"
#include "framework/buildup/build_pass.h"
#include "framework/host/host_calls.h"
#include "platform/ole/ole_variant.h"

namespace mev {

namespace {

constexpr int kPopupType = hostmodel::msoControlPopup;

hostmodel::CommandBar* HostBarOf(const TmevCommandBarControl& control) {
  return control.FBar != nullptr ? control.FBar->FHostBar.get() : nullptr;
}

// A built-in popup: on the bar by its ID, then on all bars.
ComPtr<IDispatch> FindBuiltInPopup(TmevCOMAddInModule& module, hostmodel::CommandBar* bar, int id) {
  ComPtr<IDispatch> found(module.FindBarControlByID(bar, kPopupType, id));
  if (!found) found = module.FindControlByID(kPopupType, id);
  return found;
}

// By the kind's type and the tag: on the bar, then on all bars.
ComPtr<IDispatch> FindByTag(TmevCOMAddInModule& module, hostmodel::CommandBar* bar,
                            const TmevCommandBarControl& control) {
  const int type = ControlKindInfo(control.ControlKind()).controlType;
  ComPtr<IDispatch> found(module.FindBarControlByTag(bar, type, control.StoredOfficeTag()));
  if (!found) found = module.FindControlByTag(type, control.StoredOfficeTag());
  return found;
}

// A copy of a built-in control on the bar, by its ID and the tag whatever its type.
ComPtr<IDispatch> FindCopy(hostmodel::CommandBar* bar, const TmevCommandBarControl& control) {
  if (bar == nullptr) return {};
  try {
    return host_calls::DispatchOf(host_calls::Call(
        bar, "FindControl",
        {OleVariant::Missing(), OleVariant(control.StoredOfficeID()),
         OleVariant(control.StoredOfficeTag()), OleVariant::Missing(), OleVariant(true)}));
  } catch (const std::exception&) {
    return {};
  }
}

// The host control of a nested control that is to be deleted, found the way the bar finds its
// own controls for deletion: popups of the host's by their ID and copies of built-in controls
// by their ID and tag, since neither is found by a tag of the add-in's kind.
ComPtr<IDispatch> FindForDeletion(TmevCOMAddInModule& module, hostmodel::CommandBar* bar,
                                  const TmevCommandBarControl& control) {
  const int kind = control.ControlKind();
  if (kind == kKindPopup && control.StoredOfficeID() != 1) {
    return FindBuiltInPopup(module, bar, control.StoredOfficeID());
  }
  if (kind == kKindControl && control.StoredOfficeID() != 1) return FindCopy(bar, control);
  if (control.StoredOfficeID() != 1) return FindByTag(module, bar, control);
  return build_pass::FindControlToRemove(module, bar, ControlKindInfo(kind).controlType,
                                         control.StoredOfficeTag());
}

}  // namespace

TmevCommandBarPopup::TmevCommandBarPopup(vcl::TCollection* Collection)
    : TmevCommandBarControl(Collection),
      FControls(std::make_unique<TmevCommandBarControls>(this)) {}

TmevCommandBarPopup::~TmevCommandBarPopup() {
  FKinds.clear();
  FControls.reset();
  FHostPopup.Reset();
}

void TmevCommandBarPopup::SetControls(TmevCommandBarControls* Value) {
  FControls->Assign(Value);
}

void TmevCommandBarPopup::Assign(vcl::TPersistent* Source) {
  TmevCommandBarControl::Assign(Source);
  auto* source = dynamic_cast<TmevCommandBarPopup*>(Source);
  if (source == nullptr || source == this) return;
  SetOfficeID(source->OfficeID());
  SetControls(source->Controls());
}

void TmevCommandBarPopup::AttachHostControl(IDispatch* Control) {
  AttachHostControl(host_calls::Query<hostmodel::CommandBarPopup>(Control).get());
}

void TmevCommandBarPopup::AttachHostControl(hostmodel::CommandBarPopup* Popup) {
  SetHostControl(host_calls::Query<hostmodel::CommandBarControl>(Popup).get());
  FHostPopup = ComPtr<hostmodel::CommandBarPopup>(Popup);
}

bool TmevCommandBarPopup::ApplyProperties() {
  const bool result = TmevCommandBarControl::ApplyProperties();
  if (FHostPopup && result && !Temporary()) {
    TmevCOMAddInModule* module = Module();
    bar_records::Write(build_pass::AddInKey(module), bar_records::TRecordFolder::kControls,
                       StoredOfficeTag(), FRevision);
  }
  return result;
}

void TmevCommandBarPopup::DeleteFromHost(bool Temporary) {
  TmevCOMAddInModule* module = Module();
  hostmodel::CommandBar* bar = HostBarOf(*this);
  // A failure here leaves the popup connected and in the host: the caller hears of it at once.
  for (int i = FControls->Count() - 1; i >= 0; --i) {
    TmevCommandBarControl* nested = FControls->Control(i);
    const ComPtr<IDispatch> found =
        module != nullptr ? FindForDeletion(*module, bar, *nested) : ComPtr<IDispatch>();
    if (auto* popup = dynamic_cast<TmevCommandBarPopup*>(nested)) {
      popup->AttachHostControl(KindInterfaceOf(kKindPopup, found.get()).get());
    } else {
      nested->SetHostControl(host_calls::Query<hostmodel::CommandBarControl>(found.get()).get());
    }
    if (!nested->FHostControl) continue;
    nested->DeleteFromHost(Temporary);
    if (module != nullptr && nested->StoredOfficeID() == 1) {
      build_pass::ForgetControl(*module, ControlKindInfo(nested->ControlKind()).controlType,
                                nested->StoredOfficeTag());
    }
  }
  const ComPtr<hostmodel::CommandBarPopup> popup = FHostPopup;
  try {
    // Only the add-in's own popup goes; a built-in one stays in the host.
    if (popup && host_calls::Get(popup.get(), "Id").ToInt32() == 1) {
      host_calls::Call(popup.get(), "Delete", {OleVariant(Temporary)});
    }
  } catch (...) {
    AttachHostControl(static_cast<hostmodel::CommandBarPopup*>(nullptr));
    throw;
  }
  AttachHostControl(static_cast<hostmodel::CommandBarPopup*>(nullptr));
}

void TmevCommandBarPopup::ConnectChildren() {
  TmevCOMAddInModule* module = Module();
  if (!FHostPopup || module == nullptr) return;
  hostmodel::CommandBar* bar = HostBarOf(*this);
  for (int i = 0; i < FControls->Count(); ++i) {
    TmevCommandBarControl* nested = FControls->Control(i);
    nested->ConnectStep(FindByTag(*module, bar, *nested).get());
  }
}

void TmevCommandBarPopup::PlaceStep(TmevCommandBar& Bar, IDispatch* Target, IDispatch* Container) {
  TmevCOMAddInModule* module = Module();
  if (module == nullptr) return;
  ComPtr<IDispatch> found;
  bool added = false;
  if (IsCustom()) {
    if (module->FSoughtInVain != this) {
      found = build_pass::FindControlByTag(*module, kPopupType, StoredOfficeTag());
    }
    if (!found) {
      if (RemovedByUser(*this)) return;
      found = AddToHost(Target, OleVariant(kPopupType), OleVariant::Missing(), *this, Container);
      added = static_cast<bool>(found);
      if (added) build_pass::NoteAddedControl(*module, kPopupType, StoredOfficeTag(), found.get());
    }
  } else {
    // A built-in popup is only found, never added.
    found = module->FindBarControlByID(Bar.FHostBar.get(), kPopupType, StoredOfficeID());
  }
  if (!found) return;
  AttachHostControl(KindInterfaceOf(kKindPopup, found.get()).get());
  // Without a host popup there is no place for the nested controls.
  if (!FHostPopup) return;
  if (IsCustom()) ApplyPlaced(added);
  for (int i = 0; i < FControls->Count(); ++i) {
    PlaceControl(*FControls->Control(i), Bar, FHostPopup.get());
  }
}

void TmevCommandBarPopup::RemoveStep(TmevCommandBar& Bar) {
  TmevCOMAddInModule* module = Module();
  if (module == nullptr) return;
  ComPtr<IDispatch> found;
  if (IsCustom()) {
    found =
        build_pass::FindControlToRemove(*module, Bar.FHostBar.get(), kPopupType, StoredOfficeTag());
  } else {
    found = FindBuiltInPopup(*module, Bar.FHostBar.get(), StoredOfficeID());
  }
  AttachHostControl(KindInterfaceOf(kKindPopup, found.get()).get());
  if (!FHostControl) return;
  DeleteFromHost(false);
  if (IsCustom()) build_pass::ForgetControl(*module, kPopupType, StoredOfficeTag());
}

void TmevCommandBarPopup::ConnectStep(IDispatch* Found) {
  ComPtr<IDispatch> found(Found);
  // A built-in popup carries no tag of the add-in's: it is found by its ID.
  TmevCOMAddInModule* module = Module();
  if (!IsCustom() && module != nullptr) {
    found = FindBuiltInPopup(*module, HostBarOf(*this), StoredOfficeID());
  }
  AttachHostControl(KindInterfaceOf(kKindPopup, found.get()).get());
  ConnectChildren();
}

void TmevCommandBarPopup::DefineProperties(vcl::TFiler& Filer) {
  TmevCommandBarControl::DefineProperties(Filer);
  DefineControlEntries(Filer, *FControls, FKinds);
}

}  // namespace mev
