#include "framework/addin/addin.h"

#include <functional>

#include "framework/addin/addin_process.h"
#include "framework/addin/factory.h"
#include "framework/host/host_calls.h"
#include "framework/outlook/outlook_inspector.h"
#include "hostwrappers/mappoint2002.h"
#include "hostwrappers/outlook_application.h"
#include "hostwrappers/outlook_explorer.h"
#include "hostwrappers/outlook_explorers.h"
#include "hostwrappers/outlook_inspector.h"
#include "hostwrappers/outlook_inspectors.h"
#include "hostwrappers/outlook_namespace.h"
#include "hostwrappers/word_application.h"
#include "platform/ole/com_boundary.h"

namespace mev {

namespace {

// Where the start-up reads and records the start mode: a registry object of its own, so that
// the module's Registry stays open at the add-in key for the handlers.
TmevStartMode ReadStartMode(const std::string& addInKey) {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(addInKey, true)) return kStartModeFirstStart;
  const std::string name(addin_state::kStartModeValue);
  const TmevStartMode mode =
      reg.ValueExists(name) ? StrToStartMode(reg.ReadString(name)) : kStartModeFirstStart;
  reg.CloseKey();
  return mode;
}

void RecordNormalStartMode(const std::string& addInKey) {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(addInKey, true)) return;
  reg.WriteString(std::string(addin_state::kStartModeValue),
                  std::string(StartModeName(kStartModeNormal)));
  reg.CloseKey();
}

// The records of the bars and controls the add-in created in the host.
void DeleteCreationRecords(const std::string& addInKey) {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  for (const std::string& key :
       {addin_state::CommandBarsKey(addInKey), addin_state::ControlsKey(addInKey)}) {
    if (reg.KeyExists(key)) reg.DeleteKey(key);
  }
}

}  // namespace

TmevAddin::TmevAddin() = default;

TmevAddin::~TmevAddin() {
  // A host that releases the object without disconnecting still gets nothing left behind.
  FRibbon.ReleaseRibbons();
  StopOutlookTracking();
  FModule.reset();
}

TmevFactory& TmevAddin::GetFactory() const {
  auto* factory = dynamic_cast<TmevFactory*>(Factory());
  if (factory == nullptr) throw Exception("Invalid class typecast");
  return *factory;
}

TmevCOMAddInModule& TmevAddin::ConnectedModule() const {
  if (!FModule) throw EOleSysError("The add-in is not connected to a host.", E_UNEXPECTED);
  return *FModule;
}

HRESULT TmevAddin::OnConnection(IDispatch* Application, hostmodel::ext_ConnectMode ConnectMode,
                                IDispatch* AddInInst, SAFEARRAY**) noexcept {
  return GuardedCall(
      [this] { return ErrorSource(); },
      [&] { TakeDownOnFailure([&] { Connect(Application, ConnectMode, AddInInst); }); });
}

HRESULT TmevAddin::OnDisconnection(hostmodel::ext_DisconnectMode RemoveMode, SAFEARRAY**) noexcept {
  return GuardedCall([this] { return ErrorSource(); }, [&] { Disconnect(RemoveMode); });
}

HRESULT TmevAddin::OnAddInsUpdate(SAFEARRAY**) noexcept {
  return S_OK;
}

HRESULT TmevAddin::OnStartupComplete(SAFEARRAY**) noexcept {
  return GuardedCall([this] { return ErrorSource(); },
                     [&] { TakeDownOnFailure([&] { StartupComplete(); }); });
}

// A connection that fails once the build-up ran would leave bars in the host that no module
// listens to: they go as at the user's disconnection, and the failure reaches the host.
void TmevAddin::TakeDownOnFailure(const std::function<void()>& Step) {
  try {
    Step();
  } catch (...) {
    if (FBuiltUp) {
      try {
        Disconnect(hostmodel::ext_dm_UserClosed);
      } catch (...) {
        // The step's failure is the one the host hears of.
      }
    }
    throw;
  }
}

HRESULT TmevAddin::OnBeginShutdown(SAFEARRAY**) noexcept {
  return GuardedCall([this] { return ErrorSource(); }, [&] { BeginShutdown(); });
}

void TmevAddin::Connect(IDispatch* Application, hostmodel::ext_ConnectMode ConnectMode,
                        IDispatch* AddInInst) {
  TmevFactory& factory = GetFactory();
  // A host that connects again without disconnecting first gets a fresh connection.
  StopOutlookTracking();
  FRibbon.ReleaseRibbons();
  FHostVersion = 0;
  FModule.reset();
  FBuiltUp = false;
  FModule = factory.CreateModule();
  FModule->HostApp = OleVariant(Application);
  FModule->AddInObject = this;
  FModule->Factory = &factory;

  // A host that connects the add-in while it runs sends no start-up completion of its own.
  if (ConnectMode != hostmodel::ext_cm_Startup) StartupComplete();

  if (AddInInst != nullptr) {
    FModule->AddInInst = host_calls::Query<hostmodel::COMAddIn>(AddInInst);
    if (FModule->AddInInst) {
      host_calls::Put(FModule->AddInInst.get(), "Object", OleVariant(DispatchInterface()));
    }
  }
}

void TmevAddin::StartupComplete() {
  TmevCOMAddInModule& module = ConnectedModule();
  // Excel may complete its start-up more than once; the add-in starts once per connection.
  if (module.ExcelApp() != nullptr) return;

  module.CreateHostApplication();
  SetCurrentHostApp(module.HostType);
  if (!HostWindowClass(module.HostType).empty()) {
    FindHostMainWindow();
    SetAddInOwnerWindow(HostMainWindow());
  }

  const std::string addInKey = module.GetAddInKey();
  module.Registry->OpenKey(addInKey, false);
  module.StartMode = ReadStartMode(addInKey);

  // Outlook started without a window (to send mail, to synchronise) has no user interface
  // for the add-in to join.
  if (TOutlookApplication* outlook = module.OutlookApp(); outlook && !outlook->ActiveWindow()) {
    return;
  }

  module.CommandBars = module.GetCommandBars();
  module.RaiseEvent(module.OnAddInInitialize(), &module);
  if (module.HostType == ohaOutlook) module.RestoreExplorerBarPositions();
  if (module.HostType != ohaMapPoint) module.BuildCommandBars();
  FBuiltUp = true;
  module.RaiseEvent(module.OnAddInStartupComplete(), &module);

  if (module.StartMode == kStartModeFirstStart) RecordNormalStartMode(addInKey);

  if (TWordApplication* word = module.WordApp()) {
    if (word->OnWindowActivate().Assigned()) FPrevWindowActivate = word->OnWindowActivate();
    word->SetOnWindowActivate(TWordApplicationWindowActivate(
        [this](vcl::TObject* s, OleVariant& d, OleVariant& w) { DoWordWindowActivate(s, d, w); }));
  }

  if (TOutlookApplication* outlook = module.OutlookApp()) {
    StartOutlookTracking();
    if (outlook->OnOptionsPagesAdd().Assigned()) {
      FPrevOptionsPagesAdd = outlook->OnOptionsPagesAdd();
    }
    outlook->SetOnOptionsPagesAdd(TOutlookApplicationOptionsPagesAdd(
        [this](vcl::TObject* s, OleVariant& p) { DoOptionsPagesAdd(s, p); }));
    if (outlook->OnQuit().Assigned()) FPrevOutlookQuit = outlook->OnQuit();
    outlook->SetOnQuit(vcl::TNotifyEvent([this](vcl::TObject* s) { DoOutlookQuit(s); }));
    auto nameSpace = std::make_unique<TNameSpace>(nullptr);
    nameSpace->ConnectTo(outlook->GetNamespace(OLESTR("MAPI")));
    nameSpace->SetOnOptionsPagesAdd(
        TNameSpaceOptionsPagesAdd([this](vcl::TObject* s, OleVariant& p, OleVariant& f) {
          DoFolderOptionsPagesAdd(s, p, f);
        }));
    FNameSpace = std::move(nameSpace);
  }
}

void TmevAddin::BeginShutdown() {
  TmevCOMAddInModule& module = ConnectedModule();
  module.RaiseEvent(module.OnAddInBeginShutdown(), &module);
  if (!HostWindowClass(CurrentHostApp()).empty()) SetAddInOwnerWindow(nullptr);
  if (TMapPointApplication* mapPoint = module.MapPointApp()) {
    mapPoint->RemoveCommands(DispatchInterface());
  }
}

void TmevAddin::Disconnect(hostmodel::ext_DisconnectMode RemoveMode) {
  if (!FModule) return;  // nothing is connected, so nothing is left to end
  TmevCOMAddInModule& module = *FModule;
  std::exception_ptr failure;
  try {
    if (RemoveMode != hostmodel::ext_dm_HostShutdown) {
      // The user removed the add-in while the host goes on: take out what it put in.
      BeginShutdown();
      module.ReleaseBuiltInControls();
      if (module.HostType == ohaWord) module.CommandBars = module.GetCommandBars();
      module.RemoveCommandBars();
      DeleteCreationRecords(module.GetAddInKey());
    }
    module.RaiseEvent(module.OnAddInFinalize(), &module);
  } catch (...) {
    failure = std::current_exception();
  }
  module.Registry->CloseKey();
  FRibbon.ReleaseRibbons();
  FHostVersion = 0;
  StopOutlookTracking();
  FPrevWindowActivate.Clear();
  FPrevOptionsPagesAdd.Clear();
  FPrevOutlookQuit.Clear();
  FModule.reset();
  FBuiltUp = false;
  if (failure) std::rethrow_exception(failure);
}

void TmevAddin::StopOutlookTracking() {
  if (FExplorerList) FExplorerList->clear();
  FExplorerList.reset();
  if (FInspectorList) FInspectorList->clear();
  FInspectorList.reset();
  FNameSpace.reset();
  FInspectors.reset();
  FExplorers.reset();
}

void TmevAddin::DoWordWindowActivate(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Wn) {
  if (FPrevWindowActivate.Assigned()) {
    try {
      FPrevWindowActivate(Sender, Doc, Wn);
    } catch (...) {
      // The earlier handler's faults are its own; the add-in's work goes on.
    }
  }
  if (!FModule) return;
  TmevCOMAddInModule& module = *FModule;
  try {
    ComPtr<IDispatch> source = host_calls::DispatchOf(Doc);
    if (!source) source = host_calls::DispatchOf(module.HostApp);
    module.CommandBars = host_calls::Query<hostmodel::_CommandBars>(
        host_calls::DispatchOf(host_calls::Get(source.get(), "CommandBars")).get());
    module.ConnectWindowCommandBars();
  } catch (const std::exception& e) {
    // Nothing of this may travel into the host's event delivery.
    module.DoError(e);
  }
}

void TmevAddin::DoOptionsPagesAdd(vcl::TObject* Sender, OleVariant& Pages) {
  if (!FModule) return;
  TmevCOMAddInModule& module = *FModule;
  ComPtr<hostmodel::outlook::PropertyPages> pages =
      host_calls::Query<hostmodel::outlook::PropertyPages>(host_calls::DispatchOf(Pages).get());
  if (!pages) return;
  if (FPrevOptionsPagesAdd.Assigned()) {
    try {
      FPrevOptionsPagesAdd(Sender, Pages);
    } catch (const std::exception& e) {
      module.DoError(e);
    } catch (...) {
      module.DoUnknownError();
    }
  }
  try {
    module.OLOptionsPagesAdd(Sender, pages.get());
  } catch (const std::exception& e) {
    module.DoError(e);
  } catch (...) {
    module.DoUnknownError();
  }
}

void TmevAddin::DoOutlookQuit(vcl::TObject* Sender) {
  TmevCOMAddInModule* module = FModule.get();
  if (FPrevOutlookQuit.Assigned()) {
    try {
      FPrevOutlookQuit(Sender);
    } catch (const std::exception& e) {
      if (module) module->DoError(e);
    }
  }
  if (module == nullptr) return;
  // Outlook 2010 and later may end here without OnBeginShutdown or OnDisconnection: the
  // placement of explorer bars still shown is kept now (a closed explorer kept its own), and
  // what the add-in's registry objects hold back reaches the disk.
  if (TrackedExplorerCount() != 0) module->SaveExplorerBarPositions();
  try {
    if (module->Registry) module->Registry->Flush();
  } catch (const std::exception& e) {
    module->DoError(e);
  }
}

void TmevAddin::DoFolderOptionsPagesAdd(vcl::TObject* Sender, OleVariant& Pages,
                                        OleVariant& Folder) {
  if (!FModule) return;
  TmevCOMAddInModule& module = *FModule;
  try {
    auto pages =
        host_calls::Cast<hostmodel::outlook::PropertyPages>(host_calls::DispatchOf(Pages).get());
    auto folder =
        host_calls::Cast<hostmodel::outlook::MAPIFolder>(host_calls::DispatchOf(Folder).get());
    module.OLNameSpaceOptionsPagesAdd(Sender, pages.get(), folder.get());
  } catch (const std::exception& e) {
    module.DoError(e);
  } catch (...) {
    module.DoUnknownError();
  }
}

}  // namespace mev
