#pragma once
// What each verb of the table (verbs.cpp) does when its line runs: the user's actions and
// the expectations, by what they act on (host_steps.cpp, bar_steps.cpp, registry_steps.cpp).
// Each raises LineFailed, or any std::exception, when the line does not hold.
namespace mev::hostsim {

struct Command;
class RunState;

namespace steps {

// The host, its add-ins and what it showed.
void Host(RunState& state, const Command& c);
void Register(RunState& state, const Command& c);
void Unregister(RunState& state, const Command& c);
void Start(RunState& state, const Command& c);
void StartAutomation(RunState& state, const Command& c);
void Quit(RunState& state, const Command& c);
void ConnectAddIn(RunState& state, const Command& c);
void DisconnectAddIn(RunState& state, const Command& c);
void Answer(RunState& state, const Command& c);
void Fail(RunState& state, const Command& c);
void HostModelLine(RunState& state, const Command& c);
void ExpectMessage(RunState& state, const Command& c);
void ExpectNoMessage(RunState& state, const Command& c);
void ExpectLoaded(RunState& state, const Command& c);
void ExpectNotLoaded(RunState& state, const Command& c);
void ExpectReferences(RunState& state, const Command& c);
void ExpectCalls(RunState& state, const Command& c);
void ExpectTranscript(RunState& state, const Command& c);
void ExpectTrace(RunState& state, const Command& c);

// The command bars of the active window.
void Click(RunState& state, const Command& c);
void Type(RunState& state, const Command& c);
void Choose(RunState& state, const Command& c);
void Show(RunState& state, const Command& c);
void ShowSvg(RunState& state, const Command& c);
void ExpectBar(RunState& state, const Command& c);
void ExpectNoBar(RunState& state, const Command& c);
void ExpectControl(RunState& state, const Command& c);
void ExpectNoControl(RunState& state, const Command& c);

// The registry.
void SetRegistry(RunState& state, const Command& c);
void DeleteRegistry(RunState& state, const Command& c);
void ExpectRegistry(RunState& state, const Command& c);
void ExpectNoRegistry(RunState& state, const Command& c);

// Office's resiliency.
void SetMachineCost(RunState& state, const Command& c);
void ExpectDisabled(RunState& state, const Command& c);
void ExpectNotDisabled(RunState& state, const Command& c);
void ExpectStartupTime(RunState& state, const Command& c);

}  // namespace steps
}  // namespace mev::hostsim
