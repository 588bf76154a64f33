// The add-in module: the add-in's design surface and central object. It carries the
// registration settings, raises the add-in's events, identifies the host and holds its
// application object, caches the host's command bars, and reports every fault of the
// framework's operations and of the add-in's handlers.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "framework/addin/addin_state.h"
#include "framework/bars/sink_lists.h"
#include "framework/host/host_apps.h"
#include "hostmodel/office.h"
#include "hostmodel/outlook.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/ole_variant.h"
#include "platform/os/registry.h"
#include "platform/vcl/class_info.h"
#include "platform/vcl/data_module.h"
#include "platform/vcl/events.h"

namespace mev {

namespace Publisher2003 {
class TApplication;
}

class TmevAddin;
class TmevCommandBar;
struct TmevBuildPassState;
struct TmevBarLookupState;
class TmevCommandBarControl;
class TmevFactory;
class TmevEventSink;
class TOleServer;
class TExcelApplication;
class TWordApplication;
class TOutlookApplication;
class TPowerPointApplication;
class TAccessApplication;
class TProjectApplication;
class TFrontPageApplication;
class TMapPointApplication;
class TVisioApplication;

using vcl::TNotifyEvent;
using TmevOnError = vcl::TEvent<void(const std::exception& E, bool& Handled)>;
using TmevNewExplorer =
    vcl::TEvent<void(vcl::TObject* ASender, hostmodel::outlook::_Explorer* Explorer)>;
using TmevNewInspector =
    vcl::TEvent<void(vcl::TObject* ASender, hostmodel::outlook::_Inspector* Inspector)>;
using TmevExplorerBeforeFolderSwitch =
    vcl::TEvent<void(vcl::TObject* ASender, IDispatch* NewFolder, VARIANT_BOOL& Cancel)>;
using TmevExplorerBeforeViewSwitch =
    vcl::TEvent<void(vcl::TObject* ASender, const OleVariant& NewView, VARIANT_BOOL& Cancel)>;

class TmevCOMAddInModule : public vcl::TDataModule {
  MEV_VCL_CLASS(TmevCOMAddInModule)

 public:
  // Both construct the module without its form; LoadDesign reads it once the most derived
  // class is constructed (ModuleClassOf does that for the factory).
  explicit TmevCOMAddInModule(vcl::TComponent* Owner);
  TmevCOMAddInModule(vcl::TComponent* Owner, int Dummy);

  // Streams the module's form, when the binary holds one for its class, and starts the
  // module's run-time state afresh.
  void LoadDesign();
  ~TmevCOMAddInModule() override;

  // Published properties.
  const std::string& AddInName() const { return FAddInName; }
  void SetAddInName(const std::string& Value);
  const std::string& Description() const { return FDescription; }
  void SetDescription(const std::string& Value) { FDescription = Value; }
  bool DisplayAlerts() const { return FDisplayAlerts; }
  void SetDisplayAlerts(bool Value) { FDisplayAlerts = Value; }
  int LoadBehavior() const { return FLoadBehavior; }
  void SetLoadBehavior(int Value) { FLoadBehavior = Value; }
  bool RegisterForAllUsers() const { return FRegisterForAllUsers; }
  void SetRegisterForAllUsers(bool Value) { FRegisterForAllUsers = Value; }
  TmevHostAppSet SupportedApps() const { return FSupportedApps; }
  void SetSupportedApps(TmevHostAppSet Value);
  // The same as the 16-bit mask that forms store.
  std::uint16_t SupportedAppsMask() const { return FSupportedApps.Mask(); }
  void SetSupportedAppsMask(std::uint16_t Value) {
    SetSupportedApps(TmevHostAppSet::FromMask(Value));
  }
  bool XLAutomationAddIn() const { return FXLAutomationAddIn; }
  void SetXLAutomationAddIn(bool Value) { FXLAutomationAddIn = Value; }

  // Published events.
  const TmevOnError& OnError() const { return FOnError; }
  void SetOnError(TmevOnError Value) { FOnError = std::move(Value); }
  const TNotifyEvent& OnAddInInitialize() const { return FOnAddInInitialize; }
  void SetOnAddInInitialize(TNotifyEvent Value) { FOnAddInInitialize = std::move(Value); }
  const TNotifyEvent& OnAddInStartupComplete() const { return FOnAddInStartupComplete; }
  void SetOnAddInStartupComplete(TNotifyEvent Value) { FOnAddInStartupComplete = std::move(Value); }
  const TNotifyEvent& OnAddInBeginShutdown() const { return FOnAddInBeginShutdown; }
  void SetOnAddInBeginShutdown(TNotifyEvent Value) { FOnAddInBeginShutdown = std::move(Value); }
  const TNotifyEvent& OnAddInFinalize() const { return FOnAddInFinalize; }
  void SetOnAddInFinalize(TNotifyEvent Value) { FOnAddInFinalize = std::move(Value); }
  const TNotifyEvent& OnAfterAddinRegister() const { return FOnAfterAddinRegister; }
  void SetOnAfterAddinRegister(TNotifyEvent Value) { FOnAfterAddinRegister = std::move(Value); }
  const TNotifyEvent& OnBeforeAddinUnregister() const { return FOnBeforeAddinUnregister; }
  void SetOnBeforeAddinUnregister(TNotifyEvent Value) {
    FOnBeforeAddinUnregister = std::move(Value);
  }
  const TmevNewExplorer& OnOLNewExplorer() const { return FOnOLNewExplorer; }
  void SetOnOLNewExplorer(TmevNewExplorer Value) { FOnOLNewExplorer = std::move(Value); }
  const TmevNewInspector& OnOLNewInspector() const { return FOnOLNewInspector; }
  void SetOnOLNewInspector(TmevNewInspector Value) { FOnOLNewInspector = std::move(Value); }
  const TNotifyEvent& OnOLExplorerActivate() const { return FOnOLExplorerActivate; }
  void SetOnOLExplorerActivate(TNotifyEvent Value) { FOnOLExplorerActivate = std::move(Value); }
  const TNotifyEvent& OnOLExplorerFolderSwitch() const { return FOnOLExplorerFolderSwitch; }
  void SetOnOLExplorerFolderSwitch(TNotifyEvent Value) {
    FOnOLExplorerFolderSwitch = std::move(Value);
  }
  const TmevExplorerBeforeFolderSwitch& OnOLExplorerBeforeFolderSwitch() const {
    return FOnOLExplorerBeforeFolderSwitch;
  }
  void SetOnOLExplorerBeforeFolderSwitch(TmevExplorerBeforeFolderSwitch Value) {
    FOnOLExplorerBeforeFolderSwitch = std::move(Value);
  }
  const TNotifyEvent& OnOLExplorerViewSwitch() const { return FOnOLExplorerViewSwitch; }
  void SetOnOLExplorerViewSwitch(TNotifyEvent Value) { FOnOLExplorerViewSwitch = std::move(Value); }
  const TmevExplorerBeforeViewSwitch& OnOLExplorerBeforeViewSwitch() const {
    return FOnOLExplorerBeforeViewSwitch;
  }
  void SetOnOLExplorerBeforeViewSwitch(TmevExplorerBeforeViewSwitch Value) {
    FOnOLExplorerBeforeViewSwitch = std::move(Value);
  }
  const TNotifyEvent& OnOLExplorerDeactivate() const { return FOnOLExplorerDeactivate; }
  void SetOnOLExplorerDeactivate(TNotifyEvent Value) { FOnOLExplorerDeactivate = std::move(Value); }
  const TNotifyEvent& OnOLExplorerSelectionChange() const { return FOnOLExplorerSelectionChange; }
  void SetOnOLExplorerSelectionChange(TNotifyEvent Value) {
    FOnOLExplorerSelectionChange = std::move(Value);
  }
  const TNotifyEvent& OnOLExplorerClose() const { return FOnOLExplorerClose; }
  void SetOnOLExplorerClose(TNotifyEvent Value) { FOnOLExplorerClose = std::move(Value); }
  const TNotifyEvent& OnOLInspectorActivate() const { return FOnOLInspectorActivate; }
  void SetOnOLInspectorActivate(TNotifyEvent Value) { FOnOLInspectorActivate = std::move(Value); }
  const TNotifyEvent& OnOLInspectorDeactivate() const { return FOnOLInspectorDeactivate; }
  void SetOnOLInspectorDeactivate(TNotifyEvent Value) {
    FOnOLInspectorDeactivate = std::move(Value);
  }
  const TNotifyEvent& OnOLInspectorClose() const { return FOnOLInspectorClose; }
  void SetOnOLInspectorClose(TNotifyEvent Value) { FOnOLInspectorClose = std::move(Value); }

  // Run-time state.
  // Live sinks, in the order they were attached; they are reference-counted, not owned. Chained
  // through the sinks, so that a sink joins without allocating and leaves in constant time.
  TmevModuleSinks FEventSinks;
  OleVariant HostApp;  // the host's Application
  TmevOfficeHostApp HostType = ohaExcel;
  ComPtr<hostmodel::COMAddIn> AddInInst;
  TmevAddin* AddInObject = nullptr;
  TmevFactory* Factory = nullptr;
  TmevStartMode StartMode = kStartModeFirstStart;
  ComPtr<hostmodel::_CommandBars> CommandBars;
  std::unique_ptr<os::TRegistry> Registry;  // HKEY_CURRENT_USER
  // The major version of the host of HostType, once read (GetHostVersion): a running host's
  // version does not change, and each build and window's bars would read the registry again.
  int FHostVersion = 0;
  TmevOfficeHostApp FHostVersionOf = ohaExcel;

  // The host's application wrapper; only the one of HostType exists, the others are null.
  TOleServer* HostServer() const { return FHostServer.get(); }
  TExcelApplication* ExcelApp() const;
  TWordApplication* WordApp() const;
  TOutlookApplication* OutlookApp() const;
  TPowerPointApplication* PowerPointApp() const;
  TAccessApplication* AccessApp() const;
  TProjectApplication* ProjectApp() const;
  TFrontPageApplication* FrontPageApp() const;
  TMapPointApplication* MapPointApp() const;
  TVisioApplication* VisioApp() const;
  Publisher2003::TApplication* PublisherApp() const;

  // Raises OnError; without a handler that sets Handled, shows the error box.
  void DoError(const std::exception& E);
  // DoError for a handler that raised something that is no std::exception: the user hears of
  // it the same way, as "unknown exception".
  void DoUnknownError();
  // Raises an event when it is assigned; an exception from the handler goes to DoError.
  template <class Event, class... Args>
  void RaiseEvent(const Event& event, Args&&... args) {
    if (!event.Assigned()) return;
    try {
      event(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
      DoError(e);
    } catch (...) {
      DoUnknownError();
    }
  }

  ComPtr<hostmodel::_CommandBars> GetCommandBars();
  ComPtr<hostmodel::CommandBar> FindCommandBar(const WideString& Name);
  ComPtr<hostmodel::CommandBarControl> FindBarControlByID(hostmodel::CommandBar* Bar,
                                                          int ControlType, int ID);
  // The searches by tag answer none when nothing matches and when the search failed; Failed,
  // when given, is set in the second case (a failure can pass, an answer of Nothing holds).
  ComPtr<hostmodel::CommandBarControl> FindBarControlByTag(hostmodel::CommandBar* Bar,
                                                           int ControlType, WideStringView Tag,
                                                           bool* Failed = nullptr);
  ComPtr<hostmodel::CommandBarControl> FindControlByID(int ControlType, int ID);
  ComPtr<hostmodel::CommandBarControl> FindControlByTag(int ControlType, WideStringView Tag,
                                                        bool* Failed = nullptr);

  void CreateHostApplication();
  void FreeHostApplication();
  std::string GetAddInKey() const;

  // Hooks for a derived module to add its own pages to Outlook's option dialogs.
  virtual void OLOptionsPagesAdd(vcl::TObject* Sender, hostmodel::outlook::PropertyPages* Pages);
  virtual void OLNameSpaceOptionsPagesAdd(vcl::TObject* Sender,
                                          hostmodel::outlook::PropertyPages* Pages,
                                          hostmodel::outlook::MAPIFolder* Folder);

  // Putting the command bars into the host and taking them out again, over the module's
  // command bar and built-in control components.
  void BuildCommandBars();
  // Finds or adds one bar in the host, pushes it, removes controls that the design no longer
  // holds and places the bar's controls.
  void BuildCommandBar(TmevCommandBar& Bar);
  // Deletes from the host, with their records, the persistent controls whose tags no bar of
  // the module holds any more.
  void RemoveOrphanControls(TmevCommandBar& Bar);
  void RestoreExplorerBarPositions();
  void SaveExplorerBarPositions();
  // Word: connects or builds the module's bars and hooks in the command bars of the window
  // that CommandBars now holds.
  void ConnectWindowCommandBars();
  // The user removed the add-in: undo the built-in control hooks, remove the bars of the host.
  void ReleaseBuiltInControls();
  void RemoveCommandBars();

  // The state of a build pass over several bars (TmevBuildPass), none outside one.
  TmevBuildPassState* FBuildPass = nullptr;
  // The bar lookup kept over one bar's connection or build (TmevBarLookup), none outside one.
  TmevBarLookupState* FBarLookup = nullptr;
  // The control that ConnectBar has just looked for in vain, on its bar and on all bars, as
  // placing it would look again: its placing asks the host no third time.
  const TmevCommandBarControl* FSoughtInVain = nullptr;

 private:
  void InitNew();

  std::string FAddInName;
  std::string FDescription;
  bool FDisplayAlerts = false;
  int FLoadBehavior = 3;
  bool FRegisterForAllUsers = false;
  TmevHostAppSet FSupportedApps{ohaExcel};
  bool FXLAutomationAddIn = false;
  std::unique_ptr<TOleServer> FHostServer;
  TmevOnError FOnError;
  TNotifyEvent FOnAddInInitialize;
  TNotifyEvent FOnAddInStartupComplete;
  TNotifyEvent FOnAddInBeginShutdown;
  TNotifyEvent FOnAddInFinalize;
  TNotifyEvent FOnAfterAddinRegister;
  TNotifyEvent FOnBeforeAddinUnregister;
  TmevNewExplorer FOnOLNewExplorer;
  TmevNewInspector FOnOLNewInspector;
  TNotifyEvent FOnOLExplorerActivate;
  TNotifyEvent FOnOLExplorerFolderSwitch;
  TmevExplorerBeforeFolderSwitch FOnOLExplorerBeforeFolderSwitch;
  TNotifyEvent FOnOLExplorerViewSwitch;
  TmevExplorerBeforeViewSwitch FOnOLExplorerBeforeViewSwitch;
  TNotifyEvent FOnOLExplorerDeactivate;
  TNotifyEvent FOnOLExplorerSelectionChange;
  TNotifyEvent FOnOLExplorerClose;
  TNotifyEvent FOnOLInspectorActivate;
  TNotifyEvent FOnOLInspectorDeactivate;
  TNotifyEvent FOnOLInspectorClose;
};

}  // namespace mev
