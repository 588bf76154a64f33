/*
 * Replays one scenario several times and turns the collected timings into a table of medians.
 * Budget parses the file once and hands the same commands to RunOnce for each run; all runs add to
 * a single Measured, which Report reads at the end. The machine directory is state shared by the
 * whole process: RunOnce points it at a scratch copy and back to the base, so the runs must follow
 * one another and cannot overlap.
 */
#include "tools/mevhost/budget.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/host/office_host.h"
#include "hostsim/object/text.h"
#include "hostsim/resiliency/resiliency_keys.h"
#include "hostsim/resiliency/timing_history.h"
#include "hostsim/scenario/library.h"
#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "platform/com/com.h"
#include "platform/os/machine.h"

namespace mev::tools {
namespace {

namespace fs = std::filesystem;
using hostsim::TimedEvent;

// An odd number of runs gives an event that occurs once per run a middle sample as its median.
constexpr int kRuns = 5;

// Every occurrence of one event for one add-in over the runs.
struct Samples {
  // `ms` and `calls` grow together, one entry per occurrence, so ms.size() is also the number of
  // occurrences that the handler totals are divided by.
  std::vector<double> ms;
  std::vector<double> calls;
  std::map<std::string, double> byHandler;  // total own time per handler
};

// The host's name, version and kind are overwritten by each run that has a host, and keep these
// initial values if none has. The other members accumulate over the runs.
struct Measured {
  std::string host;
  int version = 0;
  bool outlook = false;
  // ProgID -> event -> samples, in the order first seen.
  std::vector<std::string> order;
  std::map<std::string, std::map<TimedEvent, Samples>> addIns;
  std::set<std::string> doNotDisable;
  std::vector<std::string> failures;
};

// The random number keeps separate processes apart, and the run number keeps apart the runs of one
// process.
fs::path ScratchMachine(int run) {
  std::random_device random;
  return fs::temp_directory_path() /
         ("mevhost-budget-" + std::to_string(random()) + "-" + std::to_string(run));
}

// One run on a copy of `base`; what it timed goes into `into`.
void RunOnce(const std::vector<hostsim::Command>& commands, const fs::path& scenarioFolder,
             const fs::path& base, int run, Measured& into) {
  const fs::path scratch = ScratchMachine(run);
  std::error_code ec;
  fs::create_directories(scratch, ec);
  // Without a base directory the run starts from an empty machine.
  if (fs::exists(base)) fs::copy(base, scratch, fs::copy_options::recursive, ec);
  os::SetMachineDirectory(scratch);

  hostsim::RunOptions options;
  // The scenario's own folder is listed ahead of the program's folder.
  if (!scenarioFolder.empty()) options.libraryFolders.push_back(scenarioFolder);
  options.libraryFolders.push_back(hostsim::ProgramFolder());
  options.onHost = [](hostsim::OfficeHost& host) { host.SetJudging(false); };
  {
    // The block ends the runner's life before the machine directory is switched back and the
    // scratch copy deleted.
    hostsim::ScenarioRunner runner(std::move(options));
    // A failed run is noted, but the timings it reached are still collected below; the failure
    // alone makes Budget return 1.
    if (runner.Run(commands) != 0) {
      into.failures.push_back("run " + std::to_string(run) + ": " + runner.Failure());
    }
    if (hostsim::OfficeHost* host = runner.Host()) {
      into.host = host->HostName();
      into.version = host->MajorVersion();
      into.outlook = host->Config().host == hostmodel::Host::Outlook;
      for (const hostsim::TimedRun& t : host->Timings()) {
        const std::string progId = hostsim::Narrow(t.progId);
        // This test has to come before addIns[progId] below, which creates the entry and would
        // make every add-in look already seen.
        if (!into.addIns.count(progId)) into.order.push_back(progId);
        Samples& s = into.addIns[progId][t.event];
        s.ms.push_back(t.ms);
        s.calls.push_back(static_cast<double>(t.hostCalls));
        for (const hostsim::HandlerTime& h : t.handlers) s.byHandler[h.handler] += h.ms;
        if (host->Rules().DoNotDisable(progId)) into.doNotDisable.insert(progId);
      }
    }
  }
  // The base is made current again first, so that the process never points at a deleted directory
  // and the next run starts from the same place.
  os::SetMachineDirectory(base);
  fs::remove_all(scratch, ec);
}

// Rounds to whole milliseconds for display only. Report compares the unrounded median, so against
// a limit of 500 a median of 500.4 prints as "500 ms" and is still marked OVER.
std::string Ms(double ms) {
  return std::to_string(std::lround(ms)) + " ms";
}

// Prints the table; answers whether Outlook would disable some add-in.
bool Report(const std::string& file, const Measured& m) {
  std::printf("%s: %d runs in %s %d\n", file.c_str(), kRuns, m.host.c_str(), m.version);
  if (m.addIns.empty()) {
    std::printf("no add-in ran in an event that Outlook times\n");
    return false;
  }
  std::printf("%-28s %-14s %9s %9s %10s  %s\n", "add-in", "event", "median", "limit", "host calls",
              "the time went to");
  bool disables = false;
  for (const std::string& progId : m.order) {
    bool first = true;
    for (TimedEvent event : hostsim::kTimedEvents) {
      const auto found = m.addIns.at(progId).find(event);
      // An event that never occurred for this add-in gets no row.
      if (found == m.addIns.at(progId).end()) continue;
      const Samples& s = found->second;
      const double median = hostsim::Median(s.ms);
      const int limit = hostsim::TimedEventLimitMs(event);
      std::string handler;
      // Starting below zero lets a handler whose total is 0 ms still be chosen. On equal totals
      // the first name in sorted order stays.
      double most = -1;
      for (const auto& [name, ms] : s.byHandler) {
        if (ms > most) {
          most = ms;
          handler = name;
        }
      }
      // A median exactly at the limit is still within it.
      const bool over = median > limit;
      std::string verdict;
      // An add-in on the list is marked but does not count as disabled, so it leaves the exit code
      // alone.
      if (over && m.doNotDisable.count(progId)) {
        verdict = "  OVER (kept: DoNotDisableAddinList)";
      } else if (over) {
        verdict = "  OVER";
        disables = disables || m.outlook;
      }
      // The time beside the handler is its total divided by the occurrences of the event: 600 ms
      // over 5 samples shows as 120 ms. The ProgID appears only on the add-in's first row.
      std::printf("%-28s %-14s %9s %9s %10ld  %s (%s)%s\n", first ? progId.c_str() : "",
                  std::string(hostsim::TimedEventName(event)).c_str(), Ms(median).c_str(),
                  Ms(limit).c_str(), std::lround(hostsim::Median(s.calls)), handler.c_str(),
                  Ms(most / static_cast<double>(s.ms.size())).c_str(), verdict.c_str());
      first = false;
    }
  }
  if (!m.outlook) {
    std::printf("the limits are Outlook's; %s disables no add-in for slowness\n", m.host.c_str());
    return false;
  }
  if (disables) {
    std::printf("Outlook %d and later would disable the add-ins marked OVER\n",
                hostsim::kTimingVersion);
  } else {
    std::printf("within Outlook's limits\n");
  }
  return disables;
}

}  // namespace

int Budget(int argc, char** argv) {
  std::string file;
  // Arguments start at 2, after the program and the word "budget". A second file name clears
  // `file`, which leads to the usage message and exit code 2.
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--machine") == 0 && i + 1 < argc) {
      os::SetMachineDirectory(argv[++i]);
    } else if (file.empty()) {
      file = argv[i];
    } else {
      file.clear();
      break;
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "usage: mevhost budget FILE [--machine DIR]\n");
    return 2;
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    std::fprintf(stderr, "mevhost: cannot read %s\n", file.c_str());
    return 2;
  }
  std::stringstream text;
  text << stream.rdbuf();
  std::vector<hostsim::Command> commands;
  try {
    commands = hostsim::ParseScenario(text.str());
  } catch (const hostsim::ScenarioError& e) {
    std::fprintf(stderr, "mevhost: %s: malformed scenario, %s\n", file.c_str(), e.what());
    return 2;
  }
  // Read after --machine has been applied and before the first run changes the directory.
  const fs::path base = os::MachineDirectory();
  // Made absolute first, because the parent path of a bare file name is empty and RunOnce would
  // then leave the folder out.
  const fs::path folder = fs::absolute(file).parent_path();
  Measured measured;
  CoInitialize(nullptr);
  for (int run = 1; run <= kRuns; ++run) RunOnce(commands, folder, base, run, measured);
  CoUninitialize();
  for (const std::string& f : measured.failures) {
    std::fprintf(stderr, "mevhost: %s: %s\n", file.c_str(), f.c_str());
  }
  const bool disables = Report(file, measured);
  // The condition groups as (disables || failures) ? 1 : 0.
  return disables || !measured.failures.empty() ? 1 : 0;
}

}  // namespace mev::tools
