// The steps on Office's resiliency: the simulated machine's speed, and the expectations on
// what Office disabled and on the times it measured.
#include <cmath>

#include "hostsim/host/office_host.h"
#include "hostsim/object/text.h"
#include "hostsim/resiliency/machine_settings.h"
#include "hostsim/resiliency/resiliency_keys.h"
#include "hostsim/resiliency/timing_history.h"
#include "hostsim/scenario/run_state.h"
#include "hostsim/scenario/scenario.h"
#include "hostsim/scenario/steps.h"
#include "platform/os/registry.h"

namespace mev::hostsim::steps {
namespace {

// The LoadBehavior that decides: the current user's where it holds one, else the machine's.
std::optional<int> DecidingLoadBehavior(const OfficeHost& host, const std::string& progId) {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    os::TRegistry reg(os::kKeyRead);
    reg.SetRootKey(root);
    if (reg.OpenKeyReadOnly("\\" + host.Config().addInsKey + "\\" + progId) &&
        reg.ValueExists("LoadBehavior") &&
        reg.GetDataType("LoadBehavior") == os::TRegDataType::rdInteger) {
      return reg.ReadInteger("LoadBehavior");
    }
  }
  return std::nullopt;
}

// "hard", "soft", or "" when the add-in is not disabled.
std::string DisabledKind(const OfficeHost& host, const std::string& progId) {
  if (host.Rules().IsHardDisabled(progId)) return "hard";
  // Office's soft disable leaves the add-in at start-up without its loaded bit.
  if (DecidingLoadBehavior(host, progId) == 2) return "soft";
  return "";
}

}  // namespace

void SetMachineCost(RunState& state, const Command& c) {
  if (c.number < 0) Failed("a cost per call of 0 ms or more");
  SetMachineCostPerCallMs(c.number);
  if (OfficeHost* host = state.Host()) host->SetCostPerCallMs(c.number);
}

void ExpectDisabled(RunState& state, const Command& c) {
  const std::string kind = DisabledKind(state.RequireHost(), c.name);
  if (kind.empty()) Failed(c.name + " is not disabled");
  if (!c.text.empty() && kind != c.text) Failed(c.name + " is disabled " + kind);
}

void ExpectNotDisabled(RunState& state, const Command& c) {
  const std::string kind = DisabledKind(state.RequireHost(), c.name);
  if (!kind.empty()) Failed(c.name + " is disabled " + kind);
}

void ExpectStartupTime(RunState& state, const Command& c) {
  const OfficeHost& host = state.RequireHost();
  const TimedRun* last = nullptr;
  for (const TimedRun& run : host.Timings()) {
    if (run.event == TimedEvent::kStartup &&
        EqualsNoCase(std::string_view(Narrow(run.progId)), std::string_view(c.name))) {
      last = &run;
    }
  }
  if (last == nullptr) Failed("no start-up of " + c.name + " was timed");
  if (last->ms >= c.number) {
    Failed("the start-up of " + c.name + " took " + std::to_string(std::lround(last->ms)) +
           " ms with " + std::to_string(last->hostCalls) + " host calls");
  }
}

}  // namespace mev::hostsim::steps
