// Outlook's windows followed by the add-in: a connection to every explorer and inspector, the
// module's bars put into a window's own command bars when it becomes active, the folder and
// item tests of the Outlook bars, the module's OnOL... events, and everything let go of when
// the windows close.
//
// Every handler here runs inside Outlook's delivery of one of its events. What fails inside
// goes to the module's DoError and never travels back into that delivery. A connection is
// destroyed inside the delivery of its own Close event; the server components allow that,
// and nothing here touches a connection after a module event without checking that it is
// still followed (a handler may close windows itself).
#include <algorithm>
#include <exception>

#include "framework/addin/addin.h"
#include "framework/bars/builtin_control.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_combo.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/bars/command_bar_popup.h"
#include "framework/buildup/bar_lookup.h"
#include "framework/buildup/build_pass.h"
#include "framework/host/host_calls.h"
#include "framework/outlook/outlook_inspector.h"
#include "framework/outlook/outlook_rules.h"
#include "hostmodel/outlook.h"
#include "hostwrappers/outlook_application.h"
#include "hostwrappers/outlook_explorer.h"
#include "hostwrappers/outlook_explorers.h"
#include "hostwrappers/outlook_inspectors.h"
#include "platform/ole/exceptions.h"

namespace mev {

namespace {

namespace ol = hostmodel::outlook;

// Hands what a handler raised to the module's error path; nothing of it leaves here.
void Report(TmevCOMAddInModule* module, std::exception_ptr error) noexcept {
  if (module == nullptr) return;
  try {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      module->DoError(e);
    } catch (...) {
      module->DoError(Exception("An Outlook event handler raised an unknown exception."));
    }
  } catch (...) {
    // An OnError handler that raises in turn has been heard already.
  }
}

template <class F>
void Guarded(TmevCOMAddInModule* module, F&& body) noexcept {
  try {
    body();
  } catch (...) {
    Report(module, std::current_exception());
  }
}

// Where the server components send what they could not deliver (a failing conversion of an
// event's arguments): the module of the connection at that time.
TOleServerErrorHook ErrorHookOf(TmevAddin& addin) {
  return [&addin](vcl::TObject*, std::exception_ptr error) { Report(addin.Module(), error); };
}

// A by-reference Cancel as the Boolean a module handler sets: the host's own storage when the
// argument refers to a VARIANT_BOOL, otherwise a local one that Store writes back.
class CancelFlag {
 public:
  explicit CancelFlag(OleVariant& cancel) : FCancel(cancel), FTarget(&FLocal) {
    if (cancel.Type() == (VT_BOOL | VT_BYREF) && cancel.get()->pboolVal != nullptr) {
      FTarget = cancel.get()->pboolVal;
    } else {
      FLocal = cancel.ToBool() ? VARIANT_TRUE : VARIANT_FALSE;
    }
  }
  CancelFlag(const CancelFlag&) = delete;
  CancelFlag& operator=(const CancelFlag&) = delete;

  VARIANT_BOOL& Get() noexcept { return *FTarget; }
  void Store() {
    if (FTarget == &FLocal) FCancel.SetValue(OleVariant(FLocal != VARIANT_FALSE));
  }

 private:
  OleVariant& FCancel;
  VARIANT_BOOL FLocal = VARIANT_FALSE;
  VARIANT_BOOL* FTarget;
};

// Raises a Before... event whose last argument is Cancel; a Cancel set before the handler
// raised still reaches Outlook.
template <class Event, class Arg>
void RaiseCancellable(const Event& event, vcl::TObject* Sender, Arg&& arg, OleVariant& Cancel) {
  CancelFlag cancel(Cancel);
  const Event handler = event;  // the handler may replace the module's event
  try {
    handler(Sender, std::forward<Arg>(arg), cancel.Get());
  } catch (...) {
    cancel.Store();
    throw;
  }
  cancel.Store();
}

// The class (OlObjectClass) of the item an inspector shows, read by name.
int ItemClassOf(TInspector& Inspector) {
  ComPtr<IDispatch> item = Inspector.CurrentItem();
  if (!item) throw Exception("The inspector shows no item.");
  return host_calls::Get(item.get(), "Class").ToInt32();
}

// The path of the folder the explorer shows; empty when it shows none.
WideString CurrentFolderPath(ol::_Explorer* Explorer) {
  ComPtr<IDispatch> folder = host_calls::DispatchOf(host_calls::Get(Explorer, "CurrentFolder"));
  if (!folder) return {};
  return GetFolderPath(folder.get());
}

// Whether an inspector bar belongs into this inspector by its folder and item tests.
bool InspectorBarFits(TmevOlInspectorCommandBar& Bar, TmevInspector& Inspector) {
  if (!Bar.FolderName().empty() && Bar.FolderName() != Inspector.FFolderPath) return false;
  const vcl::TStrings* names = Bar.FolderNames();
  if (names != nullptr && names->Count() > 0 && !FolderNamesHold(*names, Inspector.FFolderPath)) {
    return false;
  }
  try {
    return ItemClassInSet(ItemClassOf(Inspector), Bar.ItemTypes());
  } catch (...) {
    return false;  // an item whose class cannot be read passes no test
  }
}

template <class T, class List>
auto FindEntry(List& list, const T* entry) {
  return std::find_if(list.begin(), list.end(),
                      [entry](const auto& e) { return e.get() == entry; });
}

}  // namespace

bool TmevAddin::Tracked(const TmevInspector* Inspector) const {
  return FInspectorList && FindEntry(*FInspectorList, Inspector) != FInspectorList->end();
}

bool TmevAddin::Tracked(const TExplorer* Explorer) const {
  return FExplorerList && FindEntry(*FExplorerList, Explorer) != FExplorerList->end();
}

void TmevAddin::StartOutlookTracking() {
  TmevCOMAddInModule& module = ConnectedModule();
  FExplorerList = std::make_unique<std::vector<std::unique_ptr<TExplorer>>>();
  FInspectorList = std::make_unique<std::vector<std::unique_ptr<TmevInspector>>>();
  TOutlookApplication* outlook = module.OutlookApp();
  if (outlook == nullptr) return;

  auto explorers = std::make_unique<TExplorers>(nullptr);
  explorers->SetErrorHook(ErrorHookOf(*this));
  explorers->ConnectTo(outlook->Explorers());
  explorers->SetOnNewExplorer(TExplorersNewExplorer(
      [this](vcl::TObject* Sender, OleVariant& Explorer) { DoNewExplorer(Sender, Explorer); }));
  FExplorers = std::move(explorers);
  if (ComPtr<ol::_Explorer> active = outlook->ActiveExplorer()) {
    OleVariant explorer(active);
    DoNewExplorer(nullptr, explorer);
  }

  auto inspectors = std::make_unique<TInspectors>(nullptr);
  inspectors->SetErrorHook(ErrorHookOf(*this));
  inspectors->ConnectTo(outlook->Inspectors());
  inspectors->SetOnNewInspector(TInspectorsNewInspector(
      [this](vcl::TObject* Sender, OleVariant& Inspector) { DoNewInspector(Sender, Inspector); }));
  FInspectors = std::move(inspectors);
  if (ComPtr<ol::_Inspector> active = outlook->ActiveInspector()) {
    OleVariant inspector(active);
    DoNewInspector(nullptr, inspector);
  }
}

// Explorers

void TmevAddin::DoNewExplorer(vcl::TObject* Sender, OleVariant& Explorer) {
  TmevCOMAddInModule* module = FModule.get();
  if (module == nullptr || !FExplorerList) return;
  Guarded(module, [&] {
    ComPtr<IDispatch> dispatch = host_calls::DispatchOf(Explorer);
    if (!dispatch) return;
    ComPtr<ol::_Explorer> intf = host_calls::Cast<ol::_Explorer>(dispatch.get());
    auto explorer = std::make_unique<TExplorer>(nullptr);
    explorer->SetErrorHook(ErrorHookOf(*this));
    explorer->ConnectTo(intf);
    explorer->SetOnActivate(TNotifyEvent([this](vcl::TObject* s) { DoExplorerActivate(s); }));
    explorer->SetOnFolderSwitch(
        TNotifyEvent([this](vcl::TObject* s) { DoExplorerFolderSwitch(s); }));
    explorer->SetOnBeforeFolderSwitch(
        TExplorerBeforeFolderSwitch([this](vcl::TObject* s, OleVariant& f, OleVariant& c) {
          DoExplorerBeforeFolderSwitch(s, f, c);
        }));
    explorer->SetOnViewSwitch(TNotifyEvent([this](vcl::TObject* s) { DoExplorerViewSwitch(s); }));
    explorer->SetOnBeforeViewSwitch(
        TExplorerBeforeViewSwitch([this](vcl::TObject* s, OleVariant& v, OleVariant& c) {
          DoExplorerBeforeViewSwitch(s, v, c);
        }));
    explorer->SetOnDeactivate(TNotifyEvent([this](vcl::TObject* s) { DoExplorerDeactivate(s); }));
    explorer->SetOnSelectionChange(
        TNotifyEvent([this](vcl::TObject* s) { DoExplorerSelectionChange(s); }));
    explorer->SetOnClose(TNotifyEvent([this](vcl::TObject* s) { DoExplorerClose(s); }));
    TExplorer* tracked = explorer.get();
    FExplorerList->push_back(std::move(explorer));

    Guarded(module, [&] {
      module->RestoreExplorerBarPositions();
      if (module->OnOLNewExplorer().Assigned()) module->OnOLNewExplorer()(Sender, intf.get());
    });
    // The explorer open at start-up is active already; Outlook activates the others itself.
    if (Sender == nullptr && Tracked(tracked)) DoExplorerActivate(tracked);
  });
}

void TmevAddin::DoExplorerActivate(vcl::TObject* Sender) {
  TmevCOMAddInModule* module = FModule.get();
  auto* explorer = dynamic_cast<TExplorer*>(Sender);
  if (module == nullptr || explorer == nullptr) return;
  Guarded(module, [&] {
    module->CommandBars = explorer->CommandBars();
    // By index: a handler that DoError reaches may add or free components.
    for (int i = 0; i < module->ComponentCount(); ++i) {
      auto* bar = dynamic_cast<TmevCommandBar*>(module->Components(i));
      if (bar == nullptr || dynamic_cast<TmevOlInspectorCommandBar*>(bar) != nullptr ||
          !bar->SupportedApps().Contains(ohaOutlook)) {
        continue;
      }
      Guarded(module, [&] {
        // The connection or the build looks the bar up again: it gets this answer.
        TmevBarLookup lookup(*module);
        if (build_pass::FindBar(*module, bar->StoredCommandBarName())) {
          bar->ConnectBar();
        } else {
          module->BuildCommandBar(*bar);
        }
      });
    }
    for (int i = 0; i < module->ComponentCount(); ++i) {
      if (auto* hook = dynamic_cast<TmevBuiltInControl*>(module->Components(i))) {
        Guarded(module, [&] { HookBuiltInControl(*module, *hook); });
      }
    }
    module->RaiseEvent(module->OnOLExplorerActivate(), Sender);
  });
}

void TmevAddin::DoExplorerFolderSwitch(vcl::TObject* Sender) {
  TmevCOMAddInModule* module = FModule.get();
  if (module == nullptr) return;
  for (int i = 0; i < module->ComponentCount(); ++i) {
    if (auto* bar = dynamic_cast<TmevOlExplorerCommandbar*>(module->Components(i))) {
      Guarded(module, [&] { ApplyExplorerFolderRules(*bar); });
    }
  }
  module->RaiseEvent(module->OnOLExplorerFolderSwitch(), Sender);
}

void TmevAddin::DoExplorerBeforeFolderSwitch(vcl::TObject* Sender, OleVariant& NewFolder,
                                             OleVariant& Cancel) {
  TmevCOMAddInModule* module = FModule.get();
  if (module == nullptr || !module->OnOLExplorerBeforeFolderSwitch().Assigned()) return;
  Guarded(module, [&] {
    ComPtr<IDispatch> folder = NewFolder.ToDispatch();
    RaiseCancellable(module->OnOLExplorerBeforeFolderSwitch(), Sender, folder.get(), Cancel);
  });
}

void TmevAddin::DoExplorerViewSwitch(vcl::TObject* Sender) {
  if (TmevCOMAddInModule* module = FModule.get()) {
    module->RaiseEvent(module->OnOLExplorerViewSwitch(), Sender);
  }
}

void TmevAddin::DoExplorerBeforeViewSwitch(vcl::TObject* Sender, OleVariant& NewView,
                                           OleVariant& Cancel) {
  TmevCOMAddInModule* module = FModule.get();
  if (module == nullptr || !module->OnOLExplorerBeforeViewSwitch().Assigned()) return;
  Guarded(module, [&] {
    const OleVariant view = NewView.Value();
    RaiseCancellable(module->OnOLExplorerBeforeViewSwitch(), Sender, view, Cancel);
  });
}

void TmevAddin::DoExplorerDeactivate(vcl::TObject* Sender) {
  if (TmevCOMAddInModule* module = FModule.get()) {
    module->RaiseEvent(module->OnOLExplorerDeactivate(), Sender);
  }
}

void TmevAddin::DoExplorerSelectionChange(vcl::TObject* Sender) {
  if (TmevCOMAddInModule* module = FModule.get()) {
    module->RaiseEvent(module->OnOLExplorerSelectionChange(), Sender);
  }
}

void TmevAddin::DoExplorerClose(vcl::TObject* Sender) {
  TmevCOMAddInModule* module = FModule.get();
  if (module == nullptr) return;
  Guarded(module, [&] { module->SaveExplorerBarPositions(); });
  module->RaiseEvent(module->OnOLExplorerClose(), Sender);
  Guarded(module, [&] {
    if (!FExplorerList) return;
    const auto* explorer = dynamic_cast<TExplorer*>(Sender);
    auto it = FindEntry(*FExplorerList, explorer);
    if (it == FExplorerList->end()) return;
    // Out of the list before it goes, so that the list is whole whatever its end does.
    std::unique_ptr<TExplorer> closing = std::move(*it);
    FExplorerList->erase(it);
    closing.reset();
    if (!FExplorerList->empty() || !FInspectorList) return;
    // The last explorer closed: the inspectors are closed too, the newest first. A close
    // handler may close others itself, so the index is checked against the list every time.
    for (size_t i = FInspectorList->size(); i > 0; --i) {
      if (!FInspectorList) return;
      if (i <= FInspectorList->size()) DoInspectorClose((*FInspectorList)[i - 1].get());
    }
  });
}

// Inspectors

void TmevAddin::DoNewInspector(vcl::TObject* Sender, OleVariant& Inspector) {
  if (!FModule || !FInspectorList) return;
  try {
    NewInspector(Sender, Inspector);
  } catch (...) {
    // A window that cannot be followed (no bars, no item, a failing call) is left alone.
  }
}

void TmevAddin::NewInspector(vcl::TObject* Sender, OleVariant& Inspector) {
  TmevCOMAddInModule& module = *FModule;
  ComPtr<IDispatch> dispatch = host_calls::DispatchOf(Inspector);
  if (!dispatch) return;
  if (!host_calls::DispatchOf(host_calls::Get(dispatch.get(), "CommandBars"))) return;
  ComPtr<IDispatch> item = host_calls::DispatchOf(host_calls::Get(dispatch.get(), "CurrentItem"));
  if (!item) return;
  // The windows of notes are never followed.
  if (host_calls::Get(item.get(), "Class").ToInt32() == ol::olNote) return;

  ComPtr<ol::_Inspector> intf = host_calls::Cast<ol::_Inspector>(dispatch.get());
  auto inspector = std::make_unique<TmevInspector>(nullptr);
  inspector->SetErrorHook(ErrorHookOf(*this));
  inspector->ConnectTo(intf);
  if (TOutlookApplication* outlook = module.OutlookApp()) {
    try {
      if (ComPtr<ol::_Explorer> explorer = outlook->ActiveExplorer()) {
        inspector->FFolderPath = CurrentFolderPath(explorer.get());
      }
    } catch (...) {
      inspector->FFolderPath.clear();  // no folder known: the folder tests see an empty path
    }
  }
  inspector->SetOnActivate(TNotifyEvent([this](vcl::TObject* s) { DoInspectorActivate(s); }));
  inspector->SetOnDeactivate(TNotifyEvent([this](vcl::TObject* s) { DoInspectorDeactivate(s); }));
  inspector->SetOnClose(TNotifyEvent([this](vcl::TObject* s) { DoInspectorClose(s); }));
  TmevInspector* tracked = inspector.get();
  FInspectorList->push_back(std::move(inspector));

  module.RaiseEvent(module.OnOLNewInspector(), Sender, intf.get());
  // Every new inspector gets the bars at once, unless a handler has closed it already.
  if (Tracked(tracked)) ActivateInspector(*tracked);
}

void TmevAddin::DoInspectorActivate(vcl::TObject* Sender) {
  TmevCOMAddInModule* module = FModule.get();
  auto* inspector = dynamic_cast<TmevInspector*>(Sender);
  if (module == nullptr || inspector == nullptr) return;
  Guarded(module, [&] { ActivateInspector(*inspector); });
}

void TmevAddin::ActivateInspector(TmevInspector& Inspector) {
  TmevCOMAddInModule& module = *FModule;
  module.CommandBars = Inspector.CommandBars();
  const ComPtr<ol::_Inspector> intf = Inspector.DefaultInterface();
  for (int i = 0; i < module.ComponentCount(); ++i) {
    auto* bar = dynamic_cast<TmevOlInspectorCommandBar*>(module.Components(i));
    if (bar == nullptr) continue;
    bool cancel = false;
    module.RaiseEvent(bar->OnBeforeAdd, bar, intf.get(), cancel);
    if (!Tracked(&Inspector)) return;  // the handler closed the window
    if (cancel || !InspectorBarFits(*bar, Inspector)) continue;

    Guarded(&module, [&] {
      TmevBarLookup lookup(module);
      if (build_pass::FindBar(module, bar->StoredCommandBarName())) {
        Inspector.AddFoundBar(bar);
        bar->ConnectBar();
      } else {
        module.BuildCommandBar(*bar);
        Inspector.AddBar(bar);
      }
    });
    try {
      ApplyInspectorItemClass(ItemClassOf(Inspector), *bar->Controls());
    } catch (...) {
      // The controls keep their state when the item's class cannot be read.
    }
    for (int j = 0; j < module.ComponentCount(); ++j) {
      auto* hook = dynamic_cast<TmevBuiltInControl*>(module.Components(j));
      if (hook != nullptr && hook->CommandBar() == bar) {
        Guarded(&module, [&] { HookBuiltInControl(module, *hook); });
      }
    }
  }
  module.RaiseEvent(module.OnOLInspectorActivate(), static_cast<vcl::TObject*>(&Inspector));
}

void TmevAddin::DoInspectorDeactivate(vcl::TObject* Sender) {
  if (TmevCOMAddInModule* module = FModule.get()) {
    module->RaiseEvent(module->OnOLInspectorDeactivate(), Sender);
  }
}

void TmevAddin::DoInspectorClose(vcl::TObject* Sender) {
  TmevCOMAddInModule* module = FModule.get();
  if (module == nullptr) return;
  module->RaiseEvent(module->OnOLInspectorClose(), Sender);
  Guarded(module, [&] {
    const auto* inspector = dynamic_cast<TmevInspector*>(Sender);
    if (!FInspectorList || inspector == nullptr) return;
    auto it = FindEntry(*FInspectorList, inspector);
    if (it == FInspectorList->end()) return;
    std::unique_ptr<TmevInspector> closing = std::move(*it);
    FInspectorList->erase(it);
    // The last one lets go of the host bars and controls that it was given.
    if (FInspectorList->empty()) ReleaseInspectorBars(*closing);
    closing.reset();
  });
}

void TmevAddin::ReleaseInspectorBars(TmevInspector& Inspector) {
  try {
    // A bar found in the window holds its host controls as an added one does; the next
    // window's bars are found or built afresh.
    for (auto* bars : {Inspector.FAddedBars.get(), Inspector.FFoundBars.get()}) {
      for (TmevOlInspectorCommandBar* bar : *bars) {
        ReleaseHostControls(bar->Controls());
        bar->DropHostBar();
      }
    }
  } catch (...) {
    // The bars not reached keep their host references until they connect again.
  }
}

void TmevAddin::ReleaseHostControls(TmevCommandBarControls* Controls) {
  if (Controls == nullptr) return;
  for (int i = 0; i < Controls->Count(); ++i) {
    TmevCommandBarControl* control = Controls->Control(i);
    if (auto* popup = dynamic_cast<TmevCommandBarPopup*>(control)) {
      ReleaseHostControls(popup->Controls());
      // Through the popup's own attach, so that it lets go of its host popup too.
      popup->AttachHostControl(static_cast<hostmodel::CommandBarPopup*>(nullptr));
    } else if (dynamic_cast<TmevCommandBarButton*>(control) != nullptr ||
               dynamic_cast<TmevCustomCommandBarComboBox*>(control) != nullptr) {
      control->AttachHostControl(static_cast<IDispatch*>(nullptr));  // ends the event sink
    }
    // A copy of a built-in control keeps what it has.
  }
}

}  // namespace mev
