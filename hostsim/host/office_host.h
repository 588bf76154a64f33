#pragma once
// One simulated Office application, as one Office process runs one host: its registration in
// the classes root and its class object, its windows (each with its own command bars), its
// Application object, the add-ins it loads from the registry through IDTExtensibility2, the
// user's actions on its bars, the reference ledger at quit, and the profile that keeps the
// user's and the add-ins' persistent bar customisations between runs.
//
// Nothing an add-in returns or raises takes the host down: every call into an add-in is
// guarded and its failures go into the transcript.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostmodel/addin_designer.h"
#include "hostsim/bars/bar_host.h"
#include "hostsim/bars/catalogue.h"
#include "hostsim/host/host_config.h"
#include "hostsim/host/host_model.h"
#include "hostsim/host/scenario_ui.h"
#include "hostsim/host/transcript.h"
#include "hostsim/object/session.h"
#include "hostsim/resiliency/resiliency.h"

namespace mev::os {
class TopLevelWindow;
}

namespace mev::hostsim {

class Application;
class CommandBars;
class ComAddInObject;
class ComAddInsObject;
class HostClassFactory;
class RibbonHost;

// A registered add-in as the host knows it.
struct AddInSlot {
  WString progId;
  std::string friendlyName;
  std::string description;
  int loadBehavior = 0;
  bool fromMachine = false;                  // the key is under HKLM (and none under HKCU)
  bool requireShutdownNotification = false;  // Outlook's fast shutdown still calls it
  Ref<ComAddInObject> comAddIn;
  hostmodel::IDTExtensibility2* object = nullptr;  // while connected
  bool connected = false;
};

// What one add-in took in one occurrence of an event that Outlook times, by handler.
struct TimedRun {
  WString progId;
  TimedEvent event = TimedEvent::kStartup;
  double ms = 0;
  size_t hostCalls = 0;
  std::vector<HandlerTime> handlers;
};

struct HostWindow {
  WindowKind kind = WindowKind::kMain;
  std::string caption;
  Ref<CommandBars> bars;  // null for hosts without command bars
  std::string ribbonId;   // the Ribbon it shows (version 12 and later), "" for none
  std::unique_ptr<os::TopLevelWindow> window;
};

class OfficeHost : public BarHost {
 public:
  // Registers the host's class in the classes root (with `majorVersion` as CurVer) and its
  // class object in the process, so that CoCreateInstance of its ProgID starts it.
  OfficeHost(const HostConfig& config, int majorVersion);
  ~OfficeHost() override;
  OfficeHost(const OfficeHost&) = delete;
  OfficeHost& operator=(const OfficeHost&) = delete;

  // The user starts the host, or a program does through automation (Outlook then shows no
  // window). Loads the add-ins whose LoadBehavior says so.
  void Start(bool automation);
  // Shuts down: OnBeginShutdown to every add-in, OnDisconnection(ext_dm_HostShutdown), release,
  // the ledger, the profile. Temporary bars and controls are gone after this.
  void Quit();
  bool Running() const noexcept { return running_; }
  bool StartedByAutomation() const noexcept { return automation_; }
  // Application.Quit called from inside an add-in's call: done once that call has returned.
  void RequestQuit() noexcept { quitRequested_ = true; }
  // Runs a quit that an add-in asked for; the scenario runner calls it after every action.
  void RunPendingQuit();

  // The COM add-ins list: the user connects or disconnects an add-in (ext_cm_AfterStartup,
  // ext_dm_UserClosed) and LoadBehavior is written as Office writes it. Raise when the ProgID
  // is not registered for this host.
  void ConnectAddIn(const WString& progId);
  void DisconnectAddIn(const WString& progId);
  bool IsLoaded(const WString& progId) const;
  AddInSlot* FindAddIn(const WString& progId) const;
  const std::vector<std::unique_ptr<AddInSlot>>& AddIns() const noexcept { return addIns_; }
  // Every timed occurrence of this host's life, in order (the budget reads them).
  const std::vector<TimedRun>& Timings() const noexcept { return timings_; }
  const Resiliency& Rules() const noexcept { return resiliency_; }
  // The simulated machine's cost per host call, from now on.
  void SetCostPerCallMs(double ms) noexcept { session_->Clock().SetCostPerCallMs(ms); }
  // Off: the host measures but keeps no times and disables nothing for slowness (the budget
  // measures the same scenario five times from the same machine).
  void SetJudging(bool judging) noexcept { judging_ = judging; }
  // Host references that add-ins still held after the last quit (nullopt before one).
  std::optional<size_t> LastLedger() const noexcept { return ledger_; }

  // Windows. The main window is the first; Outlook started through automation has none.
  const std::vector<HostWindow>& Windows() const noexcept { return windows_; }
  HostWindow* ActiveWindow() noexcept;
  // A main window shows the host's ribbon; Outlook names its inspector's.
  size_t OpenWindow(WindowKind kind, std::string caption, std::string ribbonId = {});
  void CloseWindow(size_t index);
  // The user brings a window to the front: it becomes the active one.
  void RaiseWindow(size_t index);
  // The host's own object model (Outlook's folders and windows, ...), nullptr for none.
  HostModel* Model() const noexcept { return model_.get(); }
  // The active window's bars, nullptr without a window or without command bars.
  CommandBars* ActiveCommandBars() noexcept;

  const HostConfig& Config() const noexcept { return config_; }
  Session& GetSession() noexcept { return *session_; }
  const std::shared_ptr<Session>& SharedSession() const noexcept { return session_; }
  Transcript& GetTranscript() noexcept { return transcript_; }
  ScenarioUi& Ui() noexcept { return ui_; }
  Application* App() const noexcept { return app_.get(); }
  ComAddInsObject* ComAddIns() const noexcept { return comAddIns_.get(); }
  // The Ribbon of version 12 and later (hostsim/ribbon/); it shows nothing before that.
  RibbonHost& Ribbon() noexcept { return *ribbon_; }

  // BarHost
  int MajorVersion() const override { return version_; }
  std::string HostName() const override { return std::string(config_.info.name); }
  IDispatch* ApplicationDispatch() override;
  void Note(const std::string& line) override { transcript_.Add(line); }
  void EnsureAddInLoaded(const WString& progId) override;
  void ForEachCommandBars(const std::function<void(CommandBars&)>& fn) override;

 private:
  void RegisterClassesRoot();
  void ReadAddInKeys();
  void WriteLoadBehavior(AddInSlot& slot, int value);
  bool Connect(AddInSlot& slot, hostmodel::ext_ConnectMode mode);
  void Disconnect(AddInSlot& slot, hostmodel::ext_DisconnectMode mode);
  void ReportFailure(const AddInSlot& slot, const std::string& step, HRESULT hr);
  // Resiliency: whether a hard-disabled add-in may not load (said in the transcript), what
  // follows from a call into the add-in that failed, the judgement of a timed event, and
  // letting an add-in go without its shutdown calls.
  bool HardDisabled(const AddInSlot& slot);
  // True when the add-in took the host down (an exception escaped it, version 12 on).
  bool AfterLoadStep(AddInSlot& slot, const std::string& step, HRESULT hr, bool loadDone);
  void OnTimedEventEnd(TimedEvent event, std::vector<HandlerTime> times);
  void LetGo(AddInSlot& slot);
  void LoadBars(HostWindow& window);
  void SaveProfile();
  // Quit's steps: the add-ins hear OnBeginShutdown and go, the ledger goes into the
  // transcript, and the windows, bars and objects of the host are discarded.
  void ShutDownAddIns();
  void WriteLedger();
  void DiscardObjects();

  const HostConfig& config_;
  int version_;
  std::shared_ptr<Session> session_;
  Transcript transcript_;
  ScenarioUi ui_;
  bool running_ = false;
  bool automation_ = false;
  bool quitRequested_ = false;
  bool quitting_ = false;
  bool profileDamaged_ = false;
  std::unique_ptr<HostModel> model_;
  std::unique_ptr<RibbonHost> ribbon_;
  Ref<Application> app_;
  Ref<ComAddInsObject> comAddIns_;
  std::vector<HostWindow> windows_;
  std::vector<std::unique_ptr<AddInSlot>> addIns_;
  std::optional<size_t> ledger_;
  Resiliency resiliency_;
  std::vector<TimedRun> timings_;
  bool judging_ = true;
  HostClassFactory* factory_ = nullptr;
  DWORD factoryCookie_ = 0;
  DWORD rotCookie_ = 0;
  void* previousResponder_ = nullptr;
};

}  // namespace mev::hostsim
