#include "framework/bars/builtin_control.h"

#include <algorithm>
#include <functional>
#include <string>

#include "framework/addin/factory.h"
#include "framework/addin/framework_errors.h"
#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_control.h"
#include "framework/host/host_calls.h"
#include "platform/ole/ole_variant.h"
#include "platform/os/message_box.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {

constexpr char kOfficeTagQuestion[] =
    "The OfficeTag property is generated automatically and will be used by\r\n"
    "Mevaro when the command bar control is refreshed. Do you want to change it?";

vcl::TComponent* CheckOwner(vcl::TComponent* Owner) {
  if (dynamic_cast<TmevCOMAddInModule*>(Owner) == nullptr) {
    const std::string owner = Owner != nullptr ? Owner->ClassName() : std::string("nil");
    RaiseFrameworkError(
        kErrWrongContainer,
        FormatText(kMsgWrongContainer, {TmevBuiltInControl::StaticClass().Name(), owner}));
  }
  return Owner;
}

ComPtr<hostmodel::CommandBarControl> ControlOf(const OleVariant& value) {
  return host_calls::Query<hostmodel::CommandBarControl>(host_calls::DispatchOf(value).get());
}

// FindControl(Type, Id, Tag, Visible[, Recursive]) by ID, on a bar or on all bars.
ComPtr<hostmodel::CommandBarControl> FindOnBar(IDispatch* Bar, int Id) {
  return ControlOf(host_calls::Call(Bar, "FindControl",
                                    {OleVariant::Missing(), OleVariant(Id), OleVariant::Missing(),
                                     OleVariant::Missing(), OleVariant(true)}));
}

ComPtr<hostmodel::CommandBarControl> FindOnAllBars(IDispatch* Bars, int Id) {
  return ControlOf(host_calls::Call(
      Bars, "FindControl",
      {OleVariant::Missing(), OleVariant(Id), OleVariant::Missing(), OleVariant::Missing()}));
}

// Every instance on all bars, or null when the host has none.
ComPtr<IDispatch> FindAllOnAllBars(IDispatch* Bars, int Id) {
  return host_calls::DispatchOf(host_calls::Call(
      Bars, "FindControls",
      {OleVariant::Missing(), OleVariant(Id), OleVariant::Missing(), OleVariant::Missing()}));
}

int CountOf(IDispatch* Collection) {
  return host_calls::Get(Collection, "Count").ToInt32();
}

ComPtr<IDispatch> ItemOf(IDispatch* Collection, int Index) {
  return host_calls::DispatchOf(host_calls::Get(Collection, "Item", {OleVariant(Index)}));
}

// Attaches the first of the control's instances on all bars and hands every other one to
// Other; with one instance or none, attaches what FindControl gives.
void AttachOverAllBars(TmevBuiltInControl& Hook, IDispatch* Bars,
                       const std::function<void(IDispatch*)>& Other) {
  const int id = Hook.BuiltInID();
  ComPtr<IDispatch> found = FindAllOnAllBars(Bars, id);
  if (!found || CountOf(found.get()) <= 1) {
    Hook.AttachHostControl(FindOnAllBars(Bars, id).get());
    return;
  }
  Hook.AttachHostControl(
      host_calls::Query<hostmodel::CommandBarControl>(ItemOf(found.get(), 1).get()).get());
  const int count = CountOf(found.get());  // attaching may have changed the host
  for (int i = 2; i <= count; ++i) Other(ItemOf(found.get(), i).get());
}

}  // namespace

TmevBuiltInControl::TmevBuiltInControl(vcl::TComponent* Owner)
    : vcl::TComponent(CheckOwner(Owner)) {
  FModule = static_cast<TmevCOMAddInModule*>(Owner);
  FHostControl.Reset();
  FBuiltInID = 1;
  FDisableStandardAction = false;
  FOfficeTag = NewOfficeTag();
}

TmevBuiltInControl::~TmevBuiltInControl() {
  // The owner may be half destroyed already: neither the module nor the host is touched.
  FModule = nullptr;
  FHostControl.Reset();
  TmevEventSink::OrphanSinksOf(FServingSinks);
  FSink = nullptr;
}

void TmevBuiltInControl::ReportError(const std::exception& E) const {
  if (FModule != nullptr) FModule->DoError(E);
}

void TmevBuiltInControl::SetCommandBar(TmevCommandBar* Value) {
  if (FCommandBar == Value) return;
  if (FCommandBarComponent != nullptr) FCommandBarComponent->RemoveFreeNotification(this);
  FCommandBar = Value;
  FCommandBarComponent = Value;
  // A bar of another owner tells this one when it goes.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TmevBuiltInControl::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TComponent::Notification(AComponent, Operation);
  if (Operation == vcl::TOperation::opRemove && AComponent != nullptr &&
      AComponent == FCommandBarComponent) {
    FCommandBar = nullptr;
    FCommandBarComponent = nullptr;
  }
}

WideString TmevBuiltInControl::OfficeTag() {
  if (!FHostControl) return FOfficeTag;
  try {
    return host_calls::Get(FHostControl.get(), "Tag").ToWideString();
  } catch (const std::exception& e) {
    ReportError(e);
    return {};
  }
}

void TmevBuiltInControl::SetOfficeTag(const WideString& Value) {
  if (Value != FOfficeTag && HasState(vcl::csDesigning) && !HasState(vcl::csReading)) {
    if (os::ShowMessageBox(nullptr, ToWide(kOfficeTagQuestion), WideString(),
                           MB_YESNO | MB_ICONQUESTION) == IDNO) {
      return;
    }
  }
  if (FOfficeTag != Value) FOfficeTag = Value;
  if (!FHostControl) return;
  try {
    if (host_calls::Get(FHostControl.get(), "Tag").ToWideString() != Value) {
      host_calls::Put(FHostControl.get(), "Tag", OleVariant(Value));
    }
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

WideString TmevBuiltInControl::HostAction() const {
  // A module outside a connection has no factory, hence no add-in for the host to call.
  if (!FDisableStandardAction || FModule == nullptr || FModule->Factory == nullptr) return {};
  return ToWide("!<" + FModule->Factory->ProgID() + ">");
}

void TmevBuiltInControl::AttachHostControl(hostmodel::CommandBarControl* Control) {
  if (SameObject(Control, FHostControl.get())) return;
  // The sink unadvises from the control it was connected to, which is still the held one.
  TmevEventSink::Drop(FSink);
  FHostControl = ComPtr<hostmodel::CommandBarControl>(Control);
  if (!FHostControl) return;
  try {
    TmevEventSink::Attach(FSink, FModule, this);
  } catch (...) {
    // Without a sink the control is not hooked; the next hook tries again.
    FHostControl.Reset();
    throw;
  }
}

void TmevBuiltInControl::DoAction() {
  if (OnAction.Assigned()) OnAction(this);
}

void TmevBuiltInControl::ReleaseBuiltInControl() {
  if (FBuiltInID == 1) return;
  if (FCommandBar != nullptr) {
    if (!FCommandBar->FHostBar && FModule != nullptr) {
      FCommandBar->FHostBar = FModule->FindCommandBar(FCommandBar->StoredCommandBarName());
    }
    if (FCommandBar->FHostBar)
      AttachHostControl(FindOnBar(FCommandBar->FHostBar.get(), FBuiltInID).get());
  } else if (FModule != nullptr) {
    if (!FModule->CommandBars) FModule->CommandBars = FModule->GetCommandBars();
    if (IDispatch* bars = FModule->CommandBars.get()) {
      AttachOverAllBars(*this, bars, [](IDispatch* other) { host_calls::Call(other, "Reset"); });
    }
  }
  if (!FHostControl) return;
  try {
    host_calls::Call(FHostControl.get(), "Reset");
    AttachHostControl(nullptr);
  } catch (...) {
    // The host keeps the hook as it is.
  }
}

void HookBuiltInControl(TmevCOMAddInModule& Module, TmevBuiltInControl& BuiltInControl) {
  try {
    if (!Module.CommandBars) Module.CommandBars = Module.GetCommandBars();
    IDispatch* bars = Module.CommandBars.get();
    if (bars == nullptr) return;
    const int id = BuiltInControl.BuiltInID();
    if (id == 1) return;
    const WideString action = BuiltInControl.HostAction();
    if (TmevCommandBar* bar = BuiltInControl.CommandBar()) {
      // The bar as it is connected now; a bar not found in the host yet gives nothing.
      if (!bar->FHostBar) return;
      BuiltInControl.AttachHostControl(FindOnBar(bar->FHostBar.get(), id).get());
    } else {
      const OleVariant tag(BuiltInControl.StoredOfficeTag());
      AttachOverAllBars(BuiltInControl, bars, [&](IDispatch* other) {
        host_calls::Put(other, "Tag", tag);
        host_calls::Put(other, "OnAction", OleVariant(action));
      });
    }
    if (BuiltInControl.FHostControl) {
      BuiltInControl.SetOfficeTag(BuiltInControl.StoredOfficeTag());
      if (BuiltInControl.FHostControl) {
        host_calls::Put(BuiltInControl.FHostControl.get(), "OnAction", OleVariant(action));
      }
    }
  } catch (...) {
    // Hooking never reports: the hook stays as far as it got.
  }
}

const vcl::TClassInfo& TmevBuiltInControl::StaticClass() {
  using B = TmevBuiltInControl;
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<B, vcl::TComponent>("TmevBuiltInControl")
          .Int("BuiltInID", &B::BuiltInID, &B::SetBuiltInID, 1)
          .Wide("OfficeTag", &B::OfficeTag, &B::SetOfficeTag)
          .Component("CommandBar", &B::CommandBar, &B::SetCommandBar)
          .Bool("DisableStandardAction", &B::DisableStandardAction, &B::SetDisableStandardAction,
                false)
          .Event("OnAction", &B::OnAction)
          .Build();
  return info;
}

MEV_VCL_REGISTER_CLASS(TmevBuiltInControl);

}  // namespace mev
