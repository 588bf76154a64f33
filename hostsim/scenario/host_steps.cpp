// The steps that act on the host and its add-ins, and the expectations on what it showed.
#include <cstdio>

#include "hostsim/host/office_host.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostsim/object/trace.h"
#include "hostsim/scenario/library.h"
#include "hostsim/scenario/run_state.h"
#include "hostsim/scenario/scenario.h"
#include "hostsim/scenario/steps.h"
#include "platform/ole/com_boundary.h"

namespace mev::hostsim::steps {
namespace {

// DllRegisterServer or DllUnregisterServer of the library the line names.
void CallRegistration(RunState& state, const Command& c, bool doRegister) {
  // An empty path is how FindLibrary says that no candidate exists.
  const auto path = FindLibrary(c.name, state.Options().libraryFolders);
  if (path.empty()) Failed("there is no library " + c.name);
  // The library is loaded for this one call; its destructor unloads it when the function is left.
  Library library(path);
  // Clears the thread's error information first, so that a text found after a failure cannot stem
  // from an earlier call.
  SetErrorInfo(0, nullptr);
  const HRESULT h = library.CallRegistration(doRegister);
  if (FAILED(h)) {
    char code[16];
    // Writes the code as eight hex digits, such as 0x80004005: ten characters and the terminator,
    // which fit the buffer.
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(h));
    // The library tells why in the thread's error information, as regsvr32 would show it.
    const std::optional<ErrorInformation> info = TakeErrorInformation();
    // A library that fails without a description is reported by its code alone.
    const std::string why =
        info && !info->description.empty() ? ": " + ToAnsi(info->description) : "";
    Failed(std::string(doRegister ? "registering" : "unregistering") + " failed with " + code +
           why);
  }
  state.Print(std::string(doRegister ? "registered " : "unregistered ") + path.filename().string());
}

}  // namespace

// The line's number, when it has one, is the host's major version; otherwise kDefaultMajorVersion
// is used. The new host goes to the run state, where the later steps get it through RequireHost.
void Host(RunState& state, const Command& c) {
  const HostConfig* config = FindHost(c.name);
  state.StartHost(
      std::make_unique<OfficeHost>(*config, c.hasNumber ? c.number : kDefaultMajorVersion));
}

void Register(RunState& state, const Command& c) {
  CallRegistration(state, c, true);
}

void Unregister(RunState& state, const Command& c) {
  CallRegistration(state, c, false);
}

void Start(RunState& state, const Command&) {
  state.RequireHost().Start(false);
}

// Differs from Start only in the flag handed to the host.
void StartAutomation(RunState& state, const Command&) {
  state.RequireHost().Start(true);
}

void Quit(RunState& state, const Command&) {
  OfficeHost& host = state.RequireHost();
  // Quitting a host that is not running fails the step, so a scenario with its steps in the wrong
  // order is noticed.
  if (!host.Running()) Failed(host.HostName() + " is not running");
  host.Quit();
}

void ConnectAddIn(RunState& state, const Command& c) {
  state.RequireHost().ConnectAddIn(Widen(c.name));
}

void DisconnectAddIn(RunState& state, const Command& c) {
  state.RequireHost().DisconnectAddIn(Widen(c.name));
}

void Answer(RunState& state, const Command& c) {
  state.RequireHost().Ui().QueueAnswer(ScenarioUi::AnswerFromName(c.name));
}

void Fail(RunState& state, const Command& c) {
  state.RequireHost().GetSession().Faults().Add(c.fault);
}

// The whole source line is split into tokens again for the host's model, which interprets the
// words itself. A host without a model knows no such actions, and the step fails.
void HostModelLine(RunState& state, const Command& c) {
  OfficeHost& host = state.RequireHost();
  if (host.Model() == nullptr) Failed(host.HostName() + " does not know this action");
  host.Model()->Act(Tokenize(c.source));
}

// The whole text has to be equal, unlike in ExpectTranscript and ExpectTrace, which look for a
// text within what was recorded. That no message was shown is a failure of its own.
void ExpectMessage(RunState& state, const Command& c) {
  std::string shown;
  if (!state.RequireHost().Ui().TakeShown(shown)) Failed("no message was shown");
  if (shown != c.text) Failed("the message was " + Quote(shown));
}

void ExpectNoMessage(RunState& state, const Command&) {
  std::string shown;
  if (state.RequireHost().Ui().TakeShown(shown)) Failed("a message was shown: " + Quote(shown));
}

void ExpectLoaded(RunState& state, const Command& c) {
  if (!state.RequireHost().IsLoaded(Widen(c.name))) Failed(c.name + " is not loaded");
}

void ExpectNotLoaded(RunState& state, const Command& c) {
  if (state.RequireHost().IsLoaded(Widen(c.name))) Failed(c.name + " is loaded");
}

// The ledger has a value only after the host has quit, so this step must follow the quit. The
// count has to match exactly; 0 expects that the add-ins released everything.
void ExpectReferences(RunState& state, const Command& c) {
  const auto ledger = state.RequireHost().LastLedger();
  if (!ledger) Failed("the host has not quit yet");
  if (*ledger != static_cast<size_t>(c.number)) {
    Failed("add-ins still held " + std::to_string(*ledger) + " references");
  }
}

// The count is exact, neither a minimum nor a maximum, so 0 states that the call was not made.
void ExpectCalls(RunState& state, const Command& c) {
  const size_t n = state.RequireHost().GetSession().Trace().CountOf(c.name);
  if (n != static_cast<size_t>(c.number)) Failed(std::to_string(n) + " calls of " + c.name);
}

void ExpectTranscript(RunState& state, const Command& c) {
  if (!state.RequireHost().GetTranscript().Contains(c.text)) {
    Failed("no line says " + Quote(c.text));
  }
}

// Each entry is searched in its formatted form, so the wanted text must be written as
// CallTrace::Format puts it. One entry that contains it is enough.
void ExpectTrace(RunState& state, const Command& c) {
  for (const TraceEntry& entry : state.RequireHost().GetSession().Trace().Entries()) {
    if (CallTrace::Format(entry).find(c.text) != std::string::npos) return;
  }
  Failed("no call in the trace says " + Quote(c.text));
}

}  // namespace mev::hostsim::steps
