#include "tools/mevhost/sweep_child.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "hostsim/host/office_host.h"
#include "hostsim/scenario/library.h"
#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "platform/com/com.h"

namespace mev::mevhost {
namespace {

using hostsim::FaultGate;

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// "QueryInterface #3 CommandBars(IDispatch)": the entry, its number, the object and the
// interface or name asked for.
std::string GateCallText(const hostsim::Session::GateCall& c) {
  return std::string(hostsim::GateName(c.gate)) + " #" + std::to_string(c.ordinal) + " " +
         c.object + "(" + c.member + ")";
}

// Counts (or, with --trace, prints) every call into the host as it happens, and fails the
// one the run is about.
void WatchHost(const ChildRun& run, hostsim::OfficeHost& host, ChildReport& report) {
  hostsim::Session& session = host.GetSession();
  if (run.fault) {
    hostsim::FaultRule rule;
    rule.gate = run.fault->gate;
    rule.ordinal = run.fault->ordinal;
    rule.code = run.kind->code;
    if (run.kind->exception) rule.message = "a fault injected by the sweep";
    rule.remaining = 1;
    session.Faults().Add(rule);
  }
  if (run.trace) {
    session.SetGateListener([](const hostsim::Session::GateCall& c, bool failed) {
      PrintLine("  trace " + GateCallText(c) + (failed ? " failed (injected)" : ""));
    });
    return;
  }
  if (run.fault) return;
  session.Trace().SetListener([&report](const hostsim::TraceEntry& e) {
    report.calls.push_back({FaultGate::kInvoke, e.ordinal, hostsim::CallTrace::Format(e)});
  });
  session.SetGateListener([&report](const hostsim::Session::GateCall& c, bool) {
    report.calls.push_back({c.gate, c.ordinal, GateCallText(c)});
  });
}

}  // namespace

int RunSweepChild(const ChildRun& run) {
  std::ifstream file(run.scenario, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "mevhost: cannot read %s\n", run.scenario.string().c_str());
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::vector<hostsim::Command> commands;
  try {
    commands = hostsim::ParseScenario(text.str());
  } catch (const hostsim::ScenarioError& e) {
    std::fprintf(stderr, "mevhost: %s: malformed scenario, %s\n", run.scenario.string().c_str(),
                 e.what());
    return 2;
  }

  ChildReport report;
  hostsim::RunOptions options;
  options.libraryFolders.push_back(std::filesystem::absolute(run.scenario).parent_path());
  options.libraryFolders.push_back(hostsim::ProgramFolder());
  options.trace = run.trace;
  if (run.trace) options.print = PrintLine;
  // Under a fault, what the fault makes false is no failure; the counting run must hold.
  options.keepGoing = run.fault.has_value();
  options.onHost = [&](hostsim::OfficeHost& host) { WatchHost(run, host, report); };

  CoInitialize(nullptr);
  {
    hostsim::ScenarioRunner runner(std::move(options));
    report.result = runner.Run(commands);
    report.failure = runner.Failure();
    if (hostsim::OfficeHost* host = runner.Host()) {
      // The listeners write into this frame's report; they go before it does.
      host->GetSession().Trace().SetListener({});
      host->GetSession().SetGateListener({});
      report.escapes = host->GetSession().Escapes();
      report.ledger = host->LastLedger();
    }
    WriteReport(run.report, report);
  }
  CoUninitialize();
  return 0;
}

}  // namespace mev::mevhost
