#include "tools/mevhost/sweep_runs.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "tools/mevhost/sweep_gate.h"
#include "tools/mevhost/sweep_process.h"

namespace mev::mevhost {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A sanitizer that found something says so on standard error, whether or not it stops.
bool SanitizerSpoke(const std::string& errors) {
  return errors.find("Sanitizer") != std::string::npos ||
         errors.find("runtime error:") != std::string::npos;
}

// Only LeakSanitizer spoke, at exit: memory left behind, not memory misused.
bool OnlyLeaksReported(const std::string& errors) {
  return errors.find("ERROR: LeakSanitizer") != std::string::npos &&
         errors.find("ERROR: AddressSanitizer") == std::string::npos &&
         errors.find("runtime error:") == std::string::npos;
}

// LeakSanitizer itself failed at exit (its tracer can fault), after the run had ended: the
// run's memory was checked by the other sanitizers, only the final leak check is missing.
bool OnlyLeakCheckFailed(const std::string& errors) {
  return errors.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
         errors.find("ERROR: AddressSanitizer") == std::string::npos &&
         errors.find("ERROR: LeakSanitizer: detected") == std::string::npos &&
         errors.find("runtime error:") == std::string::npos;
}

JobResult Classify(const ChildEnd& end, ChildReport report, const std::string& errors) {
  JobResult r;
  r.leaksUnchecked = !end.timedOut && report.complete && OnlyLeakCheckFailed(errors);
  // What an add-in keeps of the host is memory that LeakSanitizer finds left at exit, too: a
  // run that ended so, with its report written, leaked rather than crashed.
  const bool leakedAtExit = !end.timedOut && report.complete && OnlyLeaksReported(errors);
  // A run whose report is whole is judged by it when only the leak check failed after it.
  const bool endedWell = leakedAtExit || r.leaksUnchecked;
  if (end.timedOut) {
    r.outcome = Outcome::kHung;
    r.why = "over the time limit";
  } else if (end.signalled && !endedWell) {
    r.outcome = Outcome::kCrashed;
    r.why = "signal " + std::to_string(end.code);
  } else if (SanitizerSpoke(errors) && !endedWell) {
    r.outcome = Outcome::kCrashed;
    r.why = "sanitizer report";
  } else if (!report.complete || (end.code != 0 && !endedWell)) {
    r.outcome = Outcome::kCrashed;
    r.why = "exit code " + std::to_string(end.code) + (report.complete ? "" : " without a report");
  } else if (report.escapes > 0) {
    r.outcome = Outcome::kEscaped;
    r.why = std::to_string(report.escapes) + " exception(s) reached the host";
  } else if ((report.ledger && *report.ledger > 0) || leakedAtExit) {
    r.outcome = Outcome::kLeaked;
    r.why = report.ledger && *report.ledger > 0
                ? "ledger " + std::to_string(*report.ledger) + " after quit"
                : "memory left at exit (LeakSanitizer)";
  } else if (report.result != 0) {
    r.outcome = Outcome::kViolated;
    r.why = report.failure;
  }
  r.report = std::move(report);
  return r;
}

}  // namespace

const char* OutcomeName(Outcome outcome) noexcept {
  static const char* const kNames[kOutcomeCount] = {"survived", "crashed", "hung",
                                                    "escaped",  "leaked",  "violated"};
  return kNames[static_cast<size_t>(outcome)];
}

namespace {

// What one child of a job left: how it ended, its report, its standard error.
struct Attempt {
  ChildEnd end;
  ChildReport report;
  std::string errors;
  // Whether the child ended by itself, with exit code 0 and its whole report.
  bool EndedNormally() const {
    return !end.timedOut && !end.signalled && end.code == 0 && report.complete;
  }
};

// Where a child runs: its folder below the sweep's, with the machine and the report in it.
struct RunFolder {
  std::filesystem::path folder;
  std::filesystem::path machine;
  std::filesystem::path report;
};

RunFolder FirstFolder(const SweepSetup& setup, const SweepJob& job) {
  const auto folder = setup.work / ("run-" + std::to_string(job.k) + "-" + job.kind.name);
  return {folder, folder / "machine", folder / "report"};
}

// A run made again for its leak check: paths much shorter than the first run's.
RunFolder AgainFolder(const SweepSetup& setup) {
  static std::atomic<unsigned> count{0};
  const auto folder = setup.work / ("a" + std::to_string(count++));
  return {folder, folder / "m", folder / "r"};
}

Attempt RunAttempt(const SweepSetup& setup, RestoreGate& gate, const SweepJob& job, bool trace,
                   const RunFolder& where, const std::vector<std::string>& environment) {
  const auto& [folder, machine, report] = where;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(machine);
  if (std::filesystem::exists(setup.machine, ec)) {
    std::filesystem::copy(setup.machine, machine, std::filesystem::copy_options::recursive);
  }
  std::vector<std::string> args{"sweep",         "--child",   setup.scenario.string(), "--report",
                                report.string(), "--machine", machine.string()};
  if (job.k != 0) {
    args.insert(args.end(), {"--at", std::string(hostsim::GateName(job.call.gate)), "--call",
                             std::to_string(job.call.ordinal), "--kind", job.kind.name});
  }
  if (trace) args.push_back("--trace");
  const auto err = folder / "stderr";
  Attempt a;
  {
    GatePass pass(gate);
    a.end = RunChild(args, trace ? std::filesystem::path() : folder / "stdout", err, setup.limit,
                     environment);
    a.report = ReadReport(report);
    pass.EndedNormally(a.EndedNormally());
  }
  a.errors = ReadAll(err);
  if (trace) std::fputs(a.errors.c_str(), stderr);
  std::filesystem::remove_all(folder, ec);
  return a;
}

// The leak check of a run whose LeakSanitizer failed at exit, from the same run once more with
// a much shorter machine path and a changed environment: the tracer's fault comes with some
// lengths of the machine folder's path, not by chance. The first run's other findings stand.
void CheckLeaksAgain(const SweepSetup& setup, RestoreGate& gate, const SweepJob& job,
                     JobResult& result) {
  const Attempt again =
      RunAttempt(setup, gate, job, false, AgainFolder(setup), {std::string(kRetryVariable) + "=1"});
  if (again.end.timedOut || !again.report.complete || OnlyLeakCheckFailed(again.errors)) return;
  result.leaksUnchecked = false;
  const bool leaked = again.errors.find("ERROR: LeakSanitizer: detected") != std::string::npos;
  if (leaked && (result.outcome == Outcome::kSurvived || result.outcome == Outcome::kViolated)) {
    result.outcome = Outcome::kLeaked;
    result.why = "memory left at exit (LeakSanitizer)";
  }
}

JobResult RunJobThrough(const SweepSetup& setup, RestoreGate& gate, const SweepJob& job,
                        bool trace) {
  Attempt first = RunAttempt(setup, gate, job, trace, FirstFolder(setup, job), {});
  JobResult result = Classify(first.end, std::move(first.report), first.errors);
  // A traced run shows what happened; running it again would show it twice.
  if (result.leaksUnchecked && !trace) CheckLeaksAgain(setup, gate, job, result);
  return result;
}

}  // namespace

JobResult RunJob(const SweepSetup& setup, const SweepJob& job, bool trace) {
  RestoreGate gate(setup.afterAbnormalEnd);
  return RunJobThrough(setup, gate, job, trace);
}

std::vector<JobResult> RunJobs(const SweepSetup& setup, const std::vector<SweepJob>& jobs) {
  std::vector<JobResult> results(jobs.size());
  std::atomic<size_t> next{0};
  // One gate for all the workers: a run that dies holds back the others' next runs.
  RestoreGate gate(setup.afterAbnormalEnd);
  auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      try {
        results[i] = RunJobThrough(setup, gate, jobs[i], false);
      } catch (const std::exception& e) {
        results[i].outcome = Outcome::kCrashed;
        results[i].why = std::string("the run could not be made: ") + e.what();
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned n = 0; n < std::max(1u, setup.jobs); ++n) workers.emplace_back(worker);
  for (std::thread& t : workers) t.join();
  return results;
}

}  // namespace mev::mevhost
