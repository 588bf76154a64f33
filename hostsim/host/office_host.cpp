/*
 * Runs a simulated Office host: it opens windows, loads add-ins listed in the registry, calls them
 * through IDTExtensibility2 and takes everything apart on quit. Start reads the keys into addIns_,
 * connects the add-ins that are due and then sends OnStartupComplete; Quit sends the shutdown
 * calls, writes the ledger and the profile, and discards the objects. Lifecycle calls run inside
 * Guarded, which turns exceptions into an HRESULT, and inside a clock scope whose times come back
 * to OnTimedEventEnd. The shared state is AddInSlot, where object and connected are set and
 * cleared together.
 */
#include "hostsim/host/office_host.h"

#include <cstdio>
#include <unordered_set>

#include "hostsim/bars/command_bars.h"
#include "hostsim/host/application.h"
#include "hostsim/host/com_addins.h"
#include "hostsim/host/host_class_factory.h"
#include "hostsim/host/profile.h"
#include "hostsim/resiliency/machine_settings.h"
#include "hostsim/resiliency/resiliency_keys.h"
#include "hostsim/ribbon/ribbon_host.h"
#include "platform/os/registry.h"
#include "platform/os/top_level_window.h"

namespace mev::hostsim {
namespace {

using hostmodel::ext_ConnectMode;
using hostmodel::ext_DisconnectMode;
using hostmodel::IDTExtensibility2;

// LoadBehavior as Office reads and writes it: the low bit says the add-in is loaded, the rest
// when it loads.
constexpr int kLoaded = 1;
constexpr int kLoadAtStartup = 3;   // at every start, loaded
constexpr int kLoadOnDemand = 8;    // when asked for, not loaded
// The loaded bit on top of kLoadOnDemand: 8 | 1 = 9. Clearing that bit turns 9 back into 8 and 3
// into 2, which keeps when the add-in loads.
constexpr int kLoadedOnDemand = 9;  // when asked for, loaded
constexpr int kLoadFirstTime = 16;  // at the next start, then on demand

std::string Hex(HRESULT hr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
  return buf;
}

std::string GuidText(const GUID& g) {
  OLECHAR text[40] = {};
  StringFromGUID2(g, text, 40);
  return Narrow(text);
}

// The text of the thread's error information, when the failing call left one.
std::string TakeErrorInfo() {
  IErrorInfo* info = nullptr;
  // GetErrorInfo hands over the object and clears it from the thread, so the text can be taken
  // once and the reference must be released here.
  if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return {};
  BSTR text = nullptr;
  std::string out;
  if (SUCCEEDED(info->GetDescription(&text)) && text != nullptr) out = Narrow(text);
  // SysFreeString accepts null, so this also covers a failed GetDescription.
  SysFreeString(text);
  info->Release();
  return out;
}

// A `custom` argument: an empty array of variants, as Office passes it.
class CustomArray {
 public:
  CustomArray() : array_(SafeArrayCreateVector(VT_VARIANT, 0, 0)) {}
  ~CustomArray() {
    if (array_) SafeArrayDestroy(array_);
  }
  // The add-in gets the address of the array while ownership stays here, so this object must live
  // until the call returns.
  SAFEARRAY** get() { return &array_; }

 private:
  SAFEARRAY* array_;
};

// Calls into an add-in: whatever it raises stays on its side of the call, and is counted.
template <class F>
HRESULT Guarded(Session& session, F&& call) noexcept {
  // An exception leaving this noexcept function would end the process. The special result lets
  // AfterLoadStep tell a raise from an ordinary failure code.
  try {
    return call();
  } catch (...) {
    session.NoteEscape();
    return hr::kAddInRaised;
  }
}

}  // namespace

// The order matters: the session, its clock and the dialog responder are in place before the
// ribbon and the model, which receive a reference to this host while it is still being built. The
// class object is registered last, because from then on CoCreateInstance can reach the host.
OfficeHost::OfficeHost(const HostConfig& config, int majorVersion)
    : config_(config),
      version_(majorVersion),
      session_(std::make_shared<Session>()),
      ui_(transcript_),
      resiliency_(std::string(config.info.name), std::string(config.info.name),
                  config.host == hostmodel::Host::Outlook, majorVersion, transcript_) {
  session_->SetSource(config_.displayName);
  session_->Clock().SetOnEventEnd([this](TimedEvent event, std::vector<HandlerTime> times) {
    OnTimedEventEnd(event, std::move(times));
  });
  session_->SetEventFailureHandler([this](const std::string& text) { transcript_.Add(text); });
  previousResponder_ = os::SetUiResponder(&ui_);
  RegisterClassesRoot();
  ribbon_ = std::make_unique<RibbonHost>(*this);
  model_ = MakeHostModel(*this);
  // The factory is born with one reference, which belongs to this host; the destructor gives it
  // back.
  factory_ = new HostClassFactory(*this);
  const HRESULT h = CoRegisterClassObject(config_.clsid, factory_, CLSCTX_LOCAL_SERVER,
                                          REGCLS_MULTIPLEUSE, &factoryCookie_);
  // Not fatal: the host can still be started directly, and cookie 0 tells the destructor that
  // there is nothing to revoke.
  if (FAILED(h)) {
    factoryCookie_ = 0;
    transcript_.Add("the class object of " + std::string(config_.info.progId) +
                    " could not be registered: " + Hex(h));
  }
}

OfficeHost::~OfficeHost() {
  try {
    if (running_) Quit();
  } catch (...) {
  }
  // Host objects that add-ins still hold may raise events after the host is gone.
  session_->Clock().SetOnEventEnd(nullptr);
  ribbon_->Reset();
  if (factoryCookie_) CoRevokeClassObject(factoryCookie_);
  // Someone may hold the factory beyond the revoke, so its pointer to this host is cut before the
  // host's own reference is given up.
  factory_->Detach();
  factory_->Release();
  // Puts back the responder found at construction, so hosts whose lives overlap must be destroyed
  // in the reverse order of their creation.
  os::SetUiResponder(static_cast<os::UiResponder*>(previousResponder_));
}

void OfficeHost::RegisterClassesRoot() {
  const std::string progId(config_.info.progId);
  const std::string clsid = GuidText(config_.clsid);
  const std::string versioned = progId + "." + std::to_string(version_);
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
#ifdef _WIN32
  // Never take the name of an application that is really installed on this machine.
  if (reg.OpenKeyReadOnly("\\" + progId + "\\CLSID")) {
    const std::string existing = reg.ReadString("");
    reg.CloseKey();
    if (!existing.empty() && existing != clsid) {
      transcript_.Add(progId + " belongs to another application here; it is left as it is");
      return;
    }
    // Keys left by an earlier run carry the same class ID but no LocalServer32, since none is
    // written below, so they do not count as an installation.
    if (reg.KeyExists("\\CLSID\\" + clsid + "\\LocalServer32")) {
      transcript_.Add(progId + " is installed here; its registration is left as it is");
      return;
    }
  }
#endif
  if (reg.OpenKey("\\" + progId + "\\CLSID", true)) reg.WriteString("", clsid);
  if (reg.OpenKey("\\" + progId + "\\CurVer", true)) reg.WriteString("", versioned);
  if (reg.OpenKey("\\" + versioned + "\\CLSID", true)) reg.WriteString("", clsid);
  if (reg.OpenKey("\\CLSID\\" + clsid + "\\ProgID", true)) reg.WriteString("", versioned);
  if (reg.OpenKey("\\CLSID\\" + clsid + "\\VersionIndependentProgID", true)) {
    reg.WriteString("", progId);
  }
  reg.CloseKey();
}

IDispatch* OfficeHost::ApplicationDispatch() {
  return app_.get();
}

void OfficeHost::ForEachCommandBars(const std::function<void(CommandBars&)>& fn) {
  // A copy: a click handler may open or close windows.
  std::vector<Ref<CommandBars>> all;
  for (const auto& w : windows_) {
    if (w.bars) all.push_back(w.bars);
  }
  for (auto& bars : all) {
    // The copied reference keeps the bars alive but not usable: those whose window was closed by
    // an earlier fn are skipped.
    if (!bars->Discarded()) fn(*bars);
  }
}

// The list is in order of activation, the active window last. The pointer holds until the list
// next changes.
HostWindow* OfficeHost::ActiveWindow() noexcept {
  return windows_.empty() ? nullptr : &windows_.back();
}

CommandBars* OfficeHost::ActiveCommandBars() noexcept {
  HostWindow* w = ActiveWindow();
  return w ? w->bars.get() : nullptr;
}

void OfficeHost::LoadBars(HostWindow& window) {
  if (!config_.hasCommandBars) return;
  window.bars = MakeRef<CommandBars>(session_, *this, config_.key, window.kind);
  bool fromProfile = false;
  try {
    fromProfile = LoadProfile(config_.key, window.kind, *window.bars);
  } catch (const std::exception& e) {
    // The damaged file stays as it is for the user to look at; this run starts afresh.
    profileDamaged_ = true;
    transcript_.Add("the profile is damaged and is not used: " + std::string(e.what()));
  }
  // Also reached after a failed load, because the throw leaves fromProfile false.
  if (!fromProfile) window.bars->LoadCatalogue();
}

// Returns the window's position, which is no lasting identity: closing or raising a window shifts
// the ones behind it. A main window without a ribbon ID takes the ribbon's main ID; other kinds
// keep what they were given, even an empty one.
size_t OfficeHost::OpenWindow(WindowKind kind, std::string caption, std::string ribbonId) {
  HostWindow w;
  w.kind = kind;
  w.caption = std::move(caption);
  w.ribbonId =
      ribbonId.empty() && kind == WindowKind::kMain ? ribbon_->MainRibbonId() : std::move(ribbonId);
  if (kind == WindowKind::kMain) {
    w.window = std::make_unique<os::TopLevelWindow>(config_.mainWindowClass);
  }
  windows_.push_back(std::move(w));
  LoadBars(windows_.back());
  const size_t index = windows_.size() - 1;
  // The ID is read back from the list, since the parameter may have been moved from above. The
  // ribbon hears of the window last, when its bars are loaded.
  ribbon_->WindowOpened(windows_[index].ribbonId);
  return index;
}

void OfficeHost::CloseWindow(size_t index) {
  if (index >= windows_.size()) return;
  // Taken out of the list first, so that code running during the save or the discard no longer
  // finds this window.
  HostWindow w = std::move(windows_[index]);
  windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index));
  if (w.bars) {
    if (!profileDamaged_) {
      try {
        hostsim::SaveProfile(config_.key, w.kind, *w.bars);
      } catch (const std::exception& e) {
        transcript_.Add("the profile could not be saved: " + std::string(e.what()));
      }
    }
    // After the save, which still needs the bars.
    w.bars->DiscardAll();
  }
}

// Moves the window to the end of the list. With 3 windows, raising 0 gives the order 1, 2, 0;
// index 2 is active already and 3 does not exist, and both return at the test.
void OfficeHost::RaiseWindow(size_t index) {
  // The active window is the last one.
  if (index + 1 >= windows_.size()) return;
  HostWindow w = std::move(windows_[index]);
  windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index));
  windows_.push_back(std::move(w));
}

void OfficeHost::Start(bool automation) {
  if (running_) throw std::runtime_error(HostName() + " is running already");
  // Set before any add-in runs, so that calls made during start-up, such as ConnectAddIn, find the
  // host running.
  running_ = true;
  automation_ = automation;
  ledger_.reset();
  transcript_.Add(HostName() + " " + std::to_string(version_) + " starts" +
                  (automation ? " through automation" : ""));
  // The application must exist before the registration and the OnConnection calls below, which
  // hand it out.
  app_ = model_ ? model_->CreateApplication() : MakeRef<Application>(*this);
  comAddIns_ = MakeRef<ComAddInsObject>(*this);
  const bool opened = model_ && model_->OpenStartWindows(automation);
  // The host's own main window is the fallback: it is left out when the model has opened windows,
  // or when a host set to be windowless starts through automation.
  if (!opened && !(automation && config_.windowlessAutomation)) {
    OpenWindow(WindowKind::kMain, HostName());
  }
  // A strong registration keeps a reference to the application in the running object table until
  // Quit revokes it. A failure leaves cookie 0 and the start goes on.
  const HRESULT rot =
      RegisterActiveObject(app_.get(), config_.clsid, ACTIVEOBJECT_STRONG, &rotCookie_);
  if (FAILED(rot)) rotCookie_ = 0;

  try {
    session_->Clock().SetCostPerCallMs(MachineCostPerCallMs());
  } catch (const std::exception& e) {
    transcript_.Add("the machine's settings cannot be read: " + std::string(e.what()));
  }
  // The slots must be filled before the next step, whose callback looks up friendly names in them,
  // and before the loop that connects.
  ReadAddInKeys();
  resiliency_.DisableCrashedAddIns([this](const std::string& progId) {
    const AddInSlot* slot = FindAddIn(Widen(progId));
    return slot ? slot->friendlyName : std::string();
  });
  {
    // Outlook times each add-in from its OnConnection to the end of its OnStartupComplete.
    HandlerClock::EventScope timing(session_->Clock(), TimedEvent::kStartup);
    std::vector<AddInSlot*> started;
    for (auto& slot : addIns_) {
      // A copy, because Connect and the add-in's own calls may change the slot's value.
      const int lb = slot->loadBehavior;
      // Of the values named above, 3 and 16 connect here; 8 and 9 wait for EnsureAddInLoaded or
      // ConnectAddIn.
      if (lb != kLoadAtStartup && lb != kLoadFirstTime) continue;
      if (HardDisabled(*slot)) continue;
      if (Connect(*slot, hostmodel::ext_cm_Startup)) {
        started.push_back(slot.get());
        // 16 becomes 9 after the first load, so the next start leaves the add-in to be loaded on
        // demand.
        if (lb == kLoadFirstTime) WriteLoadBehavior(*slot, kLoadedOnDemand);
      }
    }
    // A second pass, so that OnStartupComplete begins when the start-up connections are finished.
    // A handler may have disconnected another add-in meanwhile, hence the test.
    for (AddInSlot* slot : started) {
      if (!slot->connected || slot->object == nullptr) continue;
      CustomArray custom;
      IDTExtensibility2* addIn = slot->object;
      // Clears the thread's error information, so that ReportFailure cannot pick up the text of an
      // earlier call.
      SetErrorInfo(0, nullptr);
      HRESULT h = S_OK;
      {
        HandlerClock::HandlerScope inAddIn(session_->Clock(), slot, "OnStartupComplete");
        h = Guarded(*session_, [&] { return addIn->OnStartupComplete(custom.get()); });
      }
      if (FAILED(h)) ReportFailure(*slot, "OnStartupComplete", h);
      AfterLoadStep(*slot, "OnStartupComplete", h, true);
    }
  }
  // Outside the timed block, so the model's work is not measured with the add-ins' start-up.
  if (model_) model_->Started();
}

void OfficeHost::ReadAddInKeys() {
  // Destroys the present slots, so pointers to them end here. ConnectAddIn swaps the list out
  // beforehand to keep them.
  addIns_.clear();
  // The current user's key wins where it says how to load the add-in. One without a
  // LoadBehavior (an add-in registered for all users keeps its own state there) leaves that
  // to the machine's key.
  std::unordered_set<const AddInSlot*> userDecides;
  auto readRoot = [&](HKEY root, bool machine) {
    os::TRegistry reg(os::kKeyRead);
    reg.SetRootKey(root);
    if (!reg.OpenKeyReadOnly("\\" + config_.addInsKey)) return;
    for (const std::string& name : reg.KeyNames()) {
      const WString progId = Widen(name);
      AddInSlot* slot = FindAddIn(progId);
      // Relies on the user's root being read first. If a user key has no LoadBehavior and the
      // machine's has 3, the slot takes over the machine's values: loadBehavior is 3 and
      // fromMachine is true.
      if (slot != nullptr && machine && userDecides.count(slot) != 0) continue;
      os::TRegistry key(os::kKeyRead);
      key.SetRootKey(root);
      if (!key.OpenKeyReadOnly("\\" + config_.addInsKey + "\\" + name)) continue;
      if (slot == nullptr) {
        addIns_.push_back(std::make_unique<AddInSlot>());
        slot = addIns_.back().get();
        slot->progId = progId;
      }
      // Decides which root WriteLoadBehavior writes to later.
      slot->fromMachine = machine;
      // A read that raises leaves the slot listed with the values read before it.
      try {
        slot->friendlyName = key.ReadString("FriendlyName");
        slot->description = key.ReadString("Description");
        // A missing value counts as 0, which Start does not load.
        slot->loadBehavior = key.ValueExists("LoadBehavior") ? key.ReadInteger("LoadBehavior") : 0;
        if (!machine && key.ValueExists("LoadBehavior")) userDecides.insert(slot);
        // Just an integer value of exactly 1 counts. The type is tested before the read, so a
        // value of another type means no.
        slot->requireShutdownNotification =
            key.ValueExists(kRequireShutdownNotification) &&
            key.GetDataType(kRequireShutdownNotification) == os::TRegDataType::rdInteger &&
            key.ReadInteger(kRequireShutdownNotification) == 1;
      } catch (const std::exception& e) {
        transcript_.Add("the add-in key of " + name + " is unreadable: " + e.what());
      }
      slot->comAddIn = MakeRef<ComAddInObject>(*this, *slot);
    }
  };
  readRoot(HKEY_CURRENT_USER, false);
  readRoot(HKEY_LOCAL_MACHINE, true);
}

// Letter case is ignored. The slot is allocated on its own, so the pointer survives growth of the
// list and ends when the slot is removed.
AddInSlot* OfficeHost::FindAddIn(const WString& progId) const {
  for (const auto& slot : addIns_) {
    if (EqualsNoCase(WStringView(slot->progId), WStringView(progId))) return slot.get();
  }
  return nullptr;
}

bool OfficeHost::IsLoaded(const WString& progId) const {
  AddInSlot* slot = FindAddIn(progId);
  return slot != nullptr && slot->connected;
}

// The slot takes the new value even when the registry cannot be written. The key is opened without
// creating it, so an add-in whose key was removed meanwhile is not registered again.
void OfficeHost::WriteLoadBehavior(AddInSlot& slot, int value) {
  slot.loadBehavior = value;
  os::TRegistry reg;
  reg.SetRootKey(slot.fromMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
  try {
    if (reg.OpenKey("\\" + config_.addInsKey + "\\" + Narrow(slot.progId), false)) {
      reg.WriteInteger("LoadBehavior", value);
      reg.CloseKey();
    }
  } catch (const std::exception& e) {
    transcript_.Add("LoadBehavior of " + Narrow(slot.progId) +
                    " could not be written: " + e.what());
  }
}

// Takes the thread's error information, so it has to run right after the failing call, before
// another COM call replaces it.
void OfficeHost::ReportFailure(const AddInSlot& slot, const std::string& step, HRESULT hr) {
  std::string line = "add-in " + Narrow(slot.progId) + ": " + step + " failed with " + Hex(hr);
  const std::string info = TakeErrorInfo();
  if (!info.empty()) line += " (" + info + ")";
  transcript_.Add(line);
}

// Creates the add-in, asks for IDTExtensibility2 and calls OnConnection; true means connected. A
// failure clears the loaded bit, so LoadBehavior 3 becomes 2, unless it counts as a crash. After
// success the caller decides what LoadBehavior to write.
bool OfficeHost::Connect(AddInSlot& slot, ext_ConnectMode mode) {
  CLSID clsid{};
  HRESULT h = CLSIDFromProgID(slot.progId.c_str(), &clsid);
  IDTExtensibility2* addIn = nullptr;
  bool crashed = false;
  if (SUCCEEDED(h)) {
    // Set before the add-in's code first runs; AfterLoadStep clears it, except after a crash that
    // counts towards hard-disabling.
    resiliency_.MarkLoading(Narrow(slot.progId));
    IUnknown* unknown = nullptr;
    SetErrorInfo(0, nullptr);
    h = Guarded(*session_, [&] {
      return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IidOf<IUnknown>(),
                              reinterpret_cast<void**>(&unknown));
    });
    if (SUCCEEDED(h) && unknown != nullptr) {
      h = Guarded(*session_, [&] {
        return unknown->QueryInterface(IidOf<IDTExtensibility2>(),
                                       reinterpret_cast<void**>(&addIn));
      });
      // Drops the reference from creation; addIn holds its own. Release returns a count and not an
      // HRESULT, so the cast merely fits Guarded and the result is ignored.
      Guarded(*session_, [&] { return static_cast<HRESULT>(unknown->Release()); });
    }
    if (FAILED(h)) {
      ReportFailure(slot, "loading", h);
      crashed = AfterLoadStep(slot, "loading", h, true);
      addIn = nullptr;
    }
  } else {
    ReportFailure(slot, "loading (the ProgID is not registered)", h);
  }
  // Office that went down with the add-in wrote nothing more; its next start decides.
  if (addIn == nullptr) {
    if (!crashed && (slot.loadBehavior & kLoaded)) {
      WriteLoadBehavior(slot, slot.loadBehavior & ~kLoaded);
    }
    return false;
  }
  // Connected from here on, also for the add-in's own calls during OnConnection.
  slot.object = addIn;
  slot.connected = true;
  CustomArray custom;
  SetErrorInfo(0, nullptr);
  {
    HandlerClock::HandlerScope inAddIn(session_->Clock(), &slot, "OnConnection");
    h = Guarded(*session_, [&] {
      return addIn->OnConnection(app_.get(), mode, slot.comAddIn.get(), custom.get());
    });
  }
  if (FAILED(h)) {
    ReportFailure(slot, "OnConnection", h);
    crashed = AfterLoadStep(slot, "OnConnection", h, true);
    // Takes back what was set before the call. The slot is emptied before the release, so add-in
    // code that runs during it finds itself not connected, and an object published during
    // OnConnection is let go as well.
    slot.object = nullptr;
    slot.connected = false;
    slot.comAddIn->ClearObject();
    Guarded(*session_, [&] { return static_cast<HRESULT>(addIn->Release()); });
    if (!crashed && (slot.loadBehavior & kLoaded)) {
      WriteLoadBehavior(slot, slot.loadBehavior & ~kLoaded);
    }
    return false;
  }
  // Connected while the host runs, the load is done; at start-up OnStartupComplete ends it.
  AfterLoadStep(slot, "OnConnection", h, mode != hostmodel::ext_cm_Startup);
  transcript_.Add("add-in " + Narrow(slot.progId) + " connected");
  // After a successful OnConnection, so the ribbon does not deal with an add-in that refused to
  // connect.
  ribbon_->AddInConnected(slot);
  return true;
}

// The add-in hears OnDisconnection while it still counts as connected; then the ribbon lets go,
// the slot is emptied, and the host's reference is released last through the local copy. A failing
// handler is reported but stops none of this. LoadBehavior is left to the caller.
void OfficeHost::Disconnect(AddInSlot& slot, ext_DisconnectMode mode) {
  IDTExtensibility2* addIn = slot.object;
  if (addIn == nullptr) return;
  CustomArray custom;
  SetErrorInfo(0, nullptr);
  HRESULT h = S_OK;
  {
    HandlerClock::HandlerScope inAddIn(session_->Clock(), &slot, "OnDisconnection");
    h = Guarded(*session_, [&] { return addIn->OnDisconnection(mode, custom.get()); });
  }
  if (FAILED(h)) ReportFailure(slot, "OnDisconnection", h);
  ribbon_->AddInDisconnected(slot);
  slot.object = nullptr;
  slot.connected = false;
  slot.comAddIn->ClearObject();
  Guarded(*session_, [&] { return static_cast<HRESULT>(addIn->Release()); });
  transcript_.Add("add-in " + Narrow(slot.progId) + " disconnected");
}

void OfficeHost::ConnectAddIn(const WString& progId) {
  if (!running_) throw std::runtime_error(HostName() + " is not running");
  AddInSlot* slot = FindAddIn(progId);
  if (slot == nullptr) {
    // The user may have registered it since the start: look at the keys again.
    std::vector<std::unique_ptr<AddInSlot>> keep;
    // Set aside and not destroyed: these slots carry the state of connected add-ins, and COMAddIn
    // objects point at them.
    keep.swap(addIns_);
    ReadAddInKeys();
    for (auto& fresh : addIns_) {
      for (auto& old : keep) {
        if (old && EqualsNoCase(WStringView(old->progId), WStringView(fresh->progId))) {
          // An add-in known before gets its old slot back, connection included. The COMAddIn just
          // made for the fresh slot is cut off first, because that slot is destroyed by the
          // assignment.
          fresh->comAddIn->Detach();
          fresh->comAddIn->Discard();
          fresh = std::move(old);
          break;
        }
      }
    }
    for (auto& old : keep) {
      if (old) {
        old->comAddIn->Detach();
        old->comAddIn->Discard();
      }
    }
    slot = FindAddIn(progId);
  }
  if (slot == nullptr) {
    throw std::runtime_error("no add-in " + Narrow(progId) + " is registered for " + HostName());
  }
  if (slot->connected || HardDisabled(*slot)) return;
  // Ticking the box in the COM add-ins list: loaded, and at every start from now on.
  const int lb = slot->loadBehavior;
  const bool onDemand = lb == kLoadOnDemand || lb == kLoadedOnDemand || lb == kLoadFirstTime;
  // Keeps an on-demand add-in on demand: 8, 9 and 16 lead to 9, while other values such as 0 or 2
  // lead to 3.
  const int wanted = onDemand ? kLoadedOnDemand : kLoadAtStartup;
  if (Connect(*slot, hostmodel::ext_cm_AfterStartup)) WriteLoadBehavior(*slot, wanted);
}

void OfficeHost::DisconnectAddIn(const WString& progId) {
  AddInSlot* slot = FindAddIn(progId);
  if (slot == nullptr) {
    throw std::runtime_error("no add-in " + Narrow(progId) + " is registered for " + HostName());
  }
  if (!slot->connected) return;
  Disconnect(*slot, hostmodel::ext_dm_UserClosed);
  // 3 becomes 2 and 9 becomes 8, neither of which Start connects.
  WriteLoadBehavior(*slot, slot->loadBehavior & ~kLoaded);
}

// Loads an add-in on demand when a click needs it. Unlike ConnectAddIn, it notes an unknown add-in
// without raising, and it adds just the loaded bit: 8 becomes 9, 2 becomes 3.
void OfficeHost::EnsureAddInLoaded(const WString& progId) {
  AddInSlot* slot = FindAddIn(progId);
  if (slot == nullptr) {
    transcript_.Add("no add-in " + Narrow(progId) + " is registered to take the click");
    return;
  }
  if (slot->connected || HardDisabled(*slot)) return;
  if (Connect(*slot, hostmodel::ext_cm_AfterStartup) && (slot->loadBehavior & kLoaded) == 0) {
    WriteLoadBehavior(*slot, slot->loadBehavior | kLoaded);
  }
}

// The request is dropped whether or not it can be carried out, so one left over from a finished
// run cannot end the next. It is cleared before Quit.
void OfficeHost::RunPendingQuit() {
  if (quitRequested_ && running_ && !quitting_) {
    quitRequested_ = false;
    Quit();
  }
  quitRequested_ = false;
}

// Writes one profile per window kind, from the first window in the list that has bars and saves
// without error. A failed save is not remembered, so a later window of the same kind gets its
// turn.
void OfficeHost::SaveProfile() {
  if (profileDamaged_) {
    transcript_.Add("the damaged profile is kept; this run's changes are not saved");
    return;
  }
  std::vector<WindowKind> saved;
  for (const auto& w : windows_) {
    if (!w.bars) continue;
    bool done = false;
    for (WindowKind k : saved) done = done || k == w.kind;
    if (done) continue;
    try {
      hostsim::SaveProfile(config_.key, w.kind, *w.bars);
      saved.push_back(w.kind);
    } catch (const std::exception& e) {
      transcript_.Add("the profile could not be saved: " + std::string(e.what()));
    }
  }
}

// The order matters: add-ins are shut down while the application and windows still work, the
// ledger is taken once the host has released the add-ins, and the profile is saved before
// DiscardObjects ends the bars. quitting_ makes a nested Quit, such as one from an add-in's
// shutdown handler, return at once.
void OfficeHost::Quit() {
  if (!running_ || quitting_) return;
  quitting_ = true;
  if (model_) model_->BeginQuit();
  ShutDownAddIns();
  if (rotCookie_) {
    RevokeActiveObject(rotCookie_, nullptr);
    rotCookie_ = 0;
  }
  WriteLedger();
  SaveProfile();
  DiscardObjects();
  running_ = false;
  quitting_ = false;
  automation_ = false;
  transcript_.Add(HostName() + " has quit");
}

void OfficeHost::ShutDownAddIns() {
  HandlerClock::EventScope timing(session_->Clock(), TimedEvent::kShutdown);
  // Outlook's fast shutdown tells only the add-ins that asked for it.
  std::vector<AddInSlot*> connected;
  std::vector<AddInSlot*> untold;
  for (auto& slot : addIns_) {
    if (!slot->connected) continue;
    // Without fast shutdown this is true for every connected add-in; with it, just for those whose
    // key asked for the calls.
    const bool told = !resiliency_.FastShutdown() || slot->requireShutdownNotification;
    (told ? connected : untold).push_back(slot.get());
  }
  for (AddInSlot* slot : connected) {
    // Another add-in's handler may have disconnected this one since the list was made.
    if (slot->object == nullptr) continue;
    CustomArray custom;
    IDTExtensibility2* addIn = slot->object;
    SetErrorInfo(0, nullptr);
    HRESULT h = S_OK;
    {
      HandlerClock::HandlerScope inAddIn(session_->Clock(), slot, "OnBeginShutdown");
      h = Guarded(*session_, [&] { return addIn->OnBeginShutdown(custom.get()); });
    }
    if (FAILED(h)) ReportFailure(*slot, "OnBeginShutdown", h);
  }
  // A separate pass, so that no add-in in this list is disconnected here before the others have
  // heard OnBeginShutdown.
  for (AddInSlot* slot : connected) Disconnect(*slot, hostmodel::ext_dm_HostShutdown);
  for (AddInSlot* slot : untold) LetGo(*slot);
}

void OfficeHost::LetGo(AddInSlot& slot) {
  // The process would end here; the add-in object is let go as its end would free it, with
  // what the host holds of it for its Ribbon.
  ribbon_->AddInDisconnected(slot);
  IDTExtensibility2* addIn = slot.object;
  slot.object = nullptr;
  slot.connected = false;
  slot.comAddIn->ClearObject();
  if (addIn != nullptr) Guarded(*session_, [&] { return static_cast<HRESULT>(addIn->Release()); });
  transcript_.Add("add-in " + Narrow(slot.progId) +
                  " heard no OnBeginShutdown and no OnDisconnection (fast shutdown; " +
                  kRequireShutdownNotification + " = 1 in its key asks for them)");
}

// More than a query: a true answer also adds a line to the transcript, so call it when a load is
// really being considered.
bool OfficeHost::HardDisabled(const AddInSlot& slot) {
  if (!resiliency_.IsHardDisabled(Narrow(slot.progId))) return false;
  transcript_.Add(HostName() + " does not load " + Narrow(slot.progId) +
                  ": it is hard-disabled (an entry under " + resiliency_.DisabledItemsPath() + ")");
  return true;
}

// True means that the step counts as a crash: it raised, and the resiliency rules hard-disable for
// that. The loading mark then stays. Otherwise a failure or the last step clears it; a successful
// OnConnection at start-up passes loadDone false, so the mark lasts until OnStartupComplete.
bool OfficeHost::AfterLoadStep(AddInSlot& slot, const std::string& step, HRESULT hr,
                               bool loadDone) {
  const std::string progId = Narrow(slot.progId);
  if (hr == hr::kAddInRaised && resiliency_.HardDisables()) {
    resiliency_.NoteCrash(progId, step);
    return true;
  }
  if (FAILED(hr) || loadDone) resiliency_.ClearLoading(progId);
  return false;
}

void OfficeHost::OnTimedEventEnd(TimedEvent event, std::vector<HandlerTime> times) {
  // One run per add-in, its handlers in the order they ran.
  std::vector<TimedRun> runs;
  std::vector<AddInSlot*> slots;
  for (HandlerTime& t : times) {
    AddInSlot* slot = nullptr;
    for (const auto& s : addIns_) {
      // The add-in is compared by address and not followed, since its slot may be gone by now.
      // Times without a present slot are dropped.
      if (s.get() == t.addIn) slot = s.get();
    }
    if (slot == nullptr) continue;
    size_t i = 0;
    while (i < slots.size() && slots[i] != slot) ++i;
    if (i == slots.size()) {
      slots.push_back(slot);
      // slots and runs grow together, so one index serves both. Handlers of 120 ms and 30 ms add
      // up to a run of 150 ms.
      runs.push_back(TimedRun{slot->progId, event, 0, 0, {}});
    }
    runs[i].ms += t.ms;
    runs[i].hostCalls += t.hostCalls;
    runs[i].handlers.push_back(std::move(t));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    timings_.push_back(runs[i]);
    // The timing is recorded above even when nothing is judged.
    if (!judging_) continue;
    AddInSlot& slot = *slots[i];
    const std::optional<std::string> why =
        resiliency_.Judge(event, Narrow(slot.progId), runs[i].ms);
    if (!why || (slot.loadBehavior & kLoaded) == 0) continue;
    // A run is created together with its first handler, so front() exists. Of equal times the
    // earlier handler stays.
    const HandlerTime* slowest = &runs[i].handlers.front();
    for (const HandlerTime& h : runs[i].handlers) {
      if (h.ms > slowest->ms) slowest = &h;
    }
    const int before = slot.loadBehavior;
    // The add-in stays connected for now; the cleared bit keeps the next start from loading it.
    // The old value was saved for the message, because this call changes the slot.
    WriteLoadBehavior(slot, before & ~kLoaded);
    transcript_.Add(HostName() + " disabled " + Narrow(slot.progId) + " (soft, LoadBehavior " +
                    std::to_string(before) + " -> " + std::to_string(slot.loadBehavior) +
                    "): " + *why + "; most of it in " + slowest->handler + " (" +
                    std::to_string(static_cast<long>(slowest->ms + 0.5)) + " ms, " +
                    std::to_string(slowest->hostCalls) + " host calls)");
  }
}

void OfficeHost::WriteLedger() {
  // What the add-ins still hold of the host's objects now that they are gone.
  ledger_ = session_->HeldReferences();
  std::string line = "ledger: " + std::to_string(*ledger_) + " reference" +
                     (*ledger_ == 1 ? "" : "s") + " to host objects still held";
  const auto held = session_->HeldObjects();
  // A colon leads in the first name and commas separate the rest; with nothing held the line ends
  // after the count.
  for (size_t i = 0; i < held.size(); ++i) line += (i ? ", " : ": ") + held[i];
  transcript_.Add(line);
}

void OfficeHost::DiscardObjects() {
  while (!windows_.empty()) {
    HostWindow w = std::move(windows_.back());
    windows_.pop_back();
    if (w.bars) w.bars->DiscardAll();
  }
  for (auto& slot : addIns_) {
    // An add-in may keep its COMAddIn longer than the slot lives, so the pointers are cut before
    // clear() destroys the slots.
    slot->comAddIn->Detach();
    slot->comAddIn->Discard();
  }
  addIns_.clear();
  if (comAddIns_) {
    comAddIns_->Detach();
    comAddIns_->Discard();
  }
  ribbon_->Reset();
  if (model_) model_->Ended();
  // Outside holders may keep the application alive, so it is told that the host is gone before the
  // host drops its own reference.
  if (app_) app_->Detach();
  comAddIns_.Reset();
  app_.Reset();
}

}  // namespace mev::hostsim
