#include "hostsim/scenario/runner.h"

#include <cstdio>

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/host/office_host.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostsim/scenario/library.h"
#include "hostsim/scenario/render.h"
#include "platform/ole/com_boundary.h"
#include "platform/os/registry.h"

namespace mev::hostsim {
namespace {

// A line that does not hold: the runner reports it and stops.
class LineFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Failed(const std::string& why) {
  throw LineFailed(why);
}

bool CaptionMatches(const Control& control, const std::string& wanted) {
  const WString caption = StripAccelerator(control.State().caption);
  const WString w = StripAccelerator(Widen(wanted));
  if (EqualsNoCase(WStringView(caption), WStringView(w))) return true;
  // "Open" names "Open..." too.
  const WString dots = Widen("...");
  return caption.size() == w.size() + 3 && caption.compare(w.size(), 3, dots) == 0 &&
         EqualsNoCase(WStringView(caption).substr(0, w.size()), WStringView(w));
}

bool StepMatches(const Control& control, const std::string& step) {
  if (step.rfind("id=", 0) == 0) {
    try {
      return control.State().id == std::stoi(step.substr(3));
    } catch (const std::exception&) {
      return false;
    }
  }
  if (step.rfind("tag=", 0) == 0) return Narrow(control.State().tag) == step.substr(4);
  return CaptionMatches(control, step);
}

Control* FindStep(const CommandBar& bar, const std::string& step) {
  for (const auto& c : bar.Items()) {
    if (StepMatches(*c, step)) return c.get();
  }
  // Not on the bar itself: in one of its menus.
  Control* found = nullptr;
  bar.ForEachControl([&](Control& c) {
    if (!StepMatches(c, step)) return true;
    found = &c;
    return false;
  });
  return found;
}

std::string Describe(const Command& c) {
  std::string path = Quote(c.name);
  for (const auto& p : c.path) path.append(" ").append(Quote(p));
  return path;
}

HKEY ParseRoot(std::string& key) {
  struct Root {
    const char* name;
    HKEY key;
  };
  const Root roots[] = {{"HKCU", HKEY_CURRENT_USER},  {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                        {"HKLM", HKEY_LOCAL_MACHINE}, {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                        {"HKCR", HKEY_CLASSES_ROOT},  {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}};
  const size_t slash = key.find('\\');
  const std::string head = key.substr(0, slash);
  for (const Root& r : roots) {
    if (EqualsNoCase(std::string_view(head), r.name)) {
      key = slash == std::string::npos ? "\\" : key.substr(slash);
      return r.key;
    }
  }
  Failed("a registry key starts with HKCU, HKLM or HKCR");
}

}  // namespace

ScenarioRunner::ScenarioRunner(RunOptions options) : options_(std::move(options)) {}

ScenarioRunner::~ScenarioRunner() {
  if (host_) {
    try {
      if (host_->Running()) host_->Quit();
    } catch (...) {
    }
    host_.reset();
  }
}

void ScenarioRunner::Print(const std::string& line) {
  output_.push_back(line);
  if (options_.print) options_.print(line);
}

OfficeHost& ScenarioRunner::RequireHost(const Command&) {
  if (!host_) Failed("no host");
  return *host_;
}

CommandBar& ScenarioRunner::FindBar(const Command& c) {
  OfficeHost& host = RequireHost(c);
  if (!host.Running()) Failed(host.HostName() + " is not running");
  CommandBars* bars = host.ActiveCommandBars();
  if (bars == nullptr) {
    Failed(host.Config().hasCommandBars ? host.HostName() + " has no active window"
                                        : host.HostName() + " has no command bars");
  }
  CommandBar* bar = bars->Find(Widen(c.name));
  if (bar == nullptr) Failed("there is no bar " + Quote(c.name));
  return *bar;
}

Control* ScenarioRunner::FindControl(const Command& c, bool required) {
  CommandBar* bar = &FindBar(c);
  Control* control = nullptr;
  for (size_t i = 0; i < c.path.size(); ++i) {
    control = FindStep(*bar, c.path[i]);
    if (control == nullptr) {
      if (!required) return nullptr;
      Failed("there is no control " + Quote(c.path[i]) + " on " + Quote(Narrow(bar->State().name)));
    }
    if (i + 1 < c.path.size()) {
      auto* popup = dynamic_cast<PopupControl*>(control);
      if (popup == nullptr) Failed(Quote(c.path[i]) + " is no popup");
      bar = &popup->Menu();
    }
  }
  return control;
}

bool ScenarioRunner::RunOne(const Command& c) {
  failure_.clear();
  try {
    if (!host_ && c.verb != Verb::kHost) Failed("the first line is \"host NAME\"");
    if (host_ && c.verb == Verb::kHost) Failed("one host per run");
    Execute(c);
    if (host_) host_->RunPendingQuit();
    return true;
  } catch (const std::exception& e) {
    failure_ = "line " + std::to_string(c.line) + ": " + c.source + ": " + e.what();
    Print("FAILED " + failure_);
    return false;
  }
}

void ScenarioRunner::Finish() {
  if (host_ && host_->Running()) {
    try {
      host_->Quit();
    } catch (...) {
    }
  }
}

int ScenarioRunner::Run(const std::vector<Command>& commands) {
  failure_.clear();
  int result = 0;
  for (const Command& c : commands) {
    try {
      Execute(c);
      if (host_) host_->RunPendingQuit();
    } catch (const LineFailed& e) {
      failure_ = "line " + std::to_string(c.line) + ": " + c.source + ": " + e.what();
      result = 1;
    } catch (const std::exception& e) {
      failure_ = "line " + std::to_string(c.line) + ": " + c.source + ": " + e.what();
      result = 1;
    }
    if (result != 0) {
      Print("FAILED " + failure_);
      break;
    }
  }
  if (host_ && host_->Running()) {
    try {
      host_->Quit();
    } catch (...) {
    }
  }
  if (result == 0) Print("all expectations held");
  return result;
}

void ScenarioRunner::Execute(const Command& c) {
  switch (c.verb) {
    case Verb::kHost: {
      const HostConfig* config = FindHost(c.name);
      host_ = std::make_unique<OfficeHost>(*config, c.hasNumber ? c.number : kDefaultMajorVersion);
      for (const auto& line : host_->GetTranscript().Lines()) Print(line);
      host_->GetTranscript().SetListener([this](const std::string& line) { Print(line); });
      if (options_.trace) {
        host_->GetSession().Trace().SetListener(
            [this](const TraceEntry& e) { Print("  trace " + CallTrace::Format(e)); });
      }
      return;
    }
    case Verb::kRegister:
    case Verb::kUnregister: {
      const bool doRegister = c.verb == Verb::kRegister;
      const auto path = FindLibrary(c.name, options_.libraryFolders);
      if (path.empty()) Failed("there is no library " + c.name);
      Library library(path);
      SetErrorInfo(0, nullptr);
      const HRESULT h = library.CallRegistration(doRegister);
      char code[16];
      std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(h));
      if (FAILED(h)) {
        // The library tells why in the thread's error information, as regsvr32 would show it.
        const std::optional<ErrorInformation> info = TakeErrorInformation();
        const std::string why =
            info && !info->description.empty() ? ": " + ToAnsi(info->description) : "";
        Failed(std::string(doRegister ? "registering" : "unregistering") + " failed with " + code +
               why);
      }
      Print(std::string(doRegister ? "registered " : "unregistered ") + path.filename().string());
      return;
    }
    case Verb::kStart:
    case Verb::kStartAutomation:
      RequireHost(c).Start(c.verb == Verb::kStartAutomation);
      return;
    case Verb::kQuit:
      if (!RequireHost(c).Running()) Failed(host_->HostName() + " is not running");
      host_->Quit();
      return;
    case Verb::kConnectAddIn:
      RequireHost(c).ConnectAddIn(Widen(c.name));
      return;
    case Verb::kDisconnectAddIn:
      RequireHost(c).DisconnectAddIn(Widen(c.name));
      return;
    case Verb::kClick: {
      Control* control = FindControl(c, true);
      if (!control->State().visible || !control->State().enabled) {
        Failed(Describe(c) + " cannot be clicked: it is " +
               (control->State().visible ? "disabled" : "hidden"));
      }
      control->UserClick();
      return;
    }
    case Verb::kType:
    case Verb::kChoose: {
      auto* box = dynamic_cast<ComboBoxControl*>(FindControl(c, true));
      if (box == nullptr) Failed(Describe(c) + " is no combo box");
      if (!box->State().visible || !box->State().enabled) Failed(Describe(c) + " is not enabled");
      if (c.verb == Verb::kType) {
        box->UserType(Widen(c.text));
      } else {
        box->UserChoose(c.number);
      }
      return;
    }
    case Verb::kAnswer:
      RequireHost(c).Ui().QueueAnswer(ScenarioUi::AnswerFromName(c.name));
      return;
    case Verb::kExpectMessage: {
      std::string shown;
      if (!RequireHost(c).Ui().TakeShown(shown)) Failed("no message was shown");
      if (shown != c.text) Failed("the message was " + Quote(shown));
      return;
    }
    case Verb::kExpectNoMessage: {
      std::string shown;
      if (RequireHost(c).Ui().TakeShown(shown)) Failed("a message was shown: " + Quote(shown));
      return;
    }
    case Verb::kExpectBar:
    case Verb::kExpectNoBar: {
      OfficeHost& host = RequireHost(c);
      CommandBars* bars = host.Running() ? host.ActiveCommandBars() : nullptr;
      CommandBar* bar = bars ? bars->Find(Widen(c.name)) : nullptr;
      if (c.verb == Verb::kExpectNoBar) {
        if (bar != nullptr) Failed("the bar " + Quote(c.name) + " is there");
        return;
      }
      if (bar == nullptr) Failed("there is no bar " + Quote(c.name));
      const BarState& s = bar->State();
      if (c.visible && *c.visible != s.visible)
        Failed(std::string("the bar is ") + (s.visible ? "visible" : "hidden"));
      if (c.enabled && *c.enabled != s.enabled)
        Failed(std::string("the bar is ") + (s.enabled ? "enabled" : "disabled"));
      if (c.position && *c.position != s.position)
        Failed("the bar is at " + PositionName(s.position));
      return;
    }
    case Verb::kExpectControl:
    case Verb::kExpectNoControl: {
      if (c.verb == Verb::kExpectNoControl) {
        OfficeHost& host = RequireHost(c);
        CommandBars* bars = host.Running() ? host.ActiveCommandBars() : nullptr;
        if (bars == nullptr || bars->Find(Widen(c.name)) == nullptr) return;
        if (FindControl(c, false) != nullptr) Failed(Describe(c) + " is there");
        return;
      }
      Control* control = FindControl(c, true);
      const ControlState& s = control->State();
      if (c.caption && Narrow(s.caption) != *c.caption)
        Failed("the caption is " + Quote(Narrow(s.caption)));
      if (c.visible && *c.visible != s.visible)
        Failed(std::string("the control is ") + (s.visible ? "visible" : "hidden"));
      if (c.enabled && *c.enabled != s.enabled)
        Failed(std::string("the control is ") + (s.enabled ? "enabled" : "disabled"));
      return;
    }
    case Verb::kExpectRegistry:
    case Verb::kExpectNoRegistry: {
      std::string key = c.key;
      const HKEY root = ParseRoot(key);
      os::TRegistry reg(os::kKeyRead);
      reg.SetRootKey(root);
      const bool open = reg.OpenKeyReadOnly(key);
      const std::string value = c.valueName.value_or("");
      const bool present = open && (!c.valueName || reg.ValueExists(value));
      if (c.verb == Verb::kExpectNoRegistry) {
        if (present) Failed(c.valueName ? "the value is there" : "the key is there");
        return;
      }
      if (!open) Failed("there is no key " + c.key);
      if (!reg.ValueExists(value)) Failed("there is no value " + Quote(value));
      if (c.dword) {
        if (reg.GetDataType(value) != os::TRegDataType::rdInteger) Failed("the value is no DWORD");
        const int v = reg.ReadInteger(value);
        if (v != c.number) Failed("the value is " + std::to_string(v));
      } else {
        if (reg.GetDataType(value) != os::TRegDataType::rdString &&
            reg.GetDataType(value) != os::TRegDataType::rdExpandString) {
          Failed("the value is no string");
        }
        const std::string v = reg.ReadString(value);
        if (v != c.text) Failed("the value is " + Quote(v));
      }
      return;
    }
    case Verb::kExpectLoaded:
      if (!RequireHost(c).IsLoaded(Widen(c.name))) Failed(c.name + " is not loaded");
      return;
    case Verb::kExpectNotLoaded:
      if (RequireHost(c).IsLoaded(Widen(c.name))) Failed(c.name + " is loaded");
      return;
    case Verb::kExpectReferences: {
      const auto ledger = RequireHost(c).LastLedger();
      if (!ledger) Failed("the host has not quit yet");
      if (*ledger != static_cast<size_t>(c.number)) {
        Failed("add-ins still held " + std::to_string(*ledger) + " references");
      }
      return;
    }
    case Verb::kExpectCalls: {
      const size_t n = RequireHost(c).GetSession().Trace().CountOf(c.name);
      if (n != static_cast<size_t>(c.number)) Failed(std::to_string(n) + " calls of " + c.name);
      return;
    }
    case Verb::kExpectTranscript:
      if (!RequireHost(c).GetTranscript().Contains(c.text)) Failed("no line says " + Quote(c.text));
      return;
    case Verb::kShow: {
      OfficeHost& host = RequireHost(c);
      CommandBars* bars = host.Running() ? host.ActiveCommandBars() : nullptr;
      if (bars == nullptr) {
        Print("(no window with command bars)");
        return;
      }
      for (const auto& line : RenderBars(*bars, c.name)) Print(line);
      return;
    }
    case Verb::kSetRegistry: {
      std::string key = c.key;
      const HKEY root = ParseRoot(key);
      os::TRegistry reg;
      reg.SetRootKey(root);
      if (!reg.OpenKey(key, true)) Failed("the key " + c.key + " cannot be opened");
      if (c.dword) {
        reg.WriteInteger(c.valueName.value_or(""), c.number);
      } else {
        reg.WriteString(c.valueName.value_or(""), c.text);
      }
      reg.CloseKey();
      return;
    }
    case Verb::kFail:
      RequireHost(c).GetSession().Faults().Add(c.fault);
      return;
    case Verb::kHostAction: {
      OfficeHost& host = RequireHost(c);
      if (host.Model() == nullptr) Failed(host.HostName() + " does not know this action");
      host.Model()->Act(Tokenize(c.source));
      return;
    }
  }
}

}  // namespace mev::hostsim
