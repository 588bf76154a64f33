#pragma once
// The runs of a sweep: one per failing call and kind, in child processes, in parallel, each
// on its own copy of the machine folder, and what became of each.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mevhost/sweep_report.h"

namespace mev::mevhost {

enum class Outcome { kSurvived, kCrashed, kHung, kEscaped, kLeaked, kViolated };
inline constexpr size_t kOutcomeCount = 6;
const char* OutcomeName(Outcome outcome) noexcept;

struct SweepJob {
  size_t k = 0;  // the call's place among all calls, from 1; 0 for the counting run
  SweepCall call;
  FaultKind kind;
};

struct JobResult {
  Outcome outcome = Outcome::kSurvived;
  std::string why;              // "signal 11", "ledger 2", the line that had to hold
  bool leaksUnchecked = false;  // LeakSanitizer failed at exit, after a whole report, twice
  ChildReport report;
};

struct SweepSetup {
  std::filesystem::path scenario;  // absolute
  std::filesystem::path machine;   // copied for every run
  std::filesystem::path work;      // the runs' folders go here
  std::chrono::milliseconds limit{60000};
  unsigned jobs = 1;
  // Called after a child that did not end normally (crashed, hung, killed), once no other
  // child runs and before any more start (see RestoreGate); must not throw.
  std::function<void()> afterAbnormalEnd;
};

// Set (to 1) in the environment of a run made again because LeakSanitizer failed at its exit.
inline constexpr std::string_view kRetryVariable = "MEV_SWEEP_LEAK_CHECK_AGAIN";

// One run (a job with k 0 counts); `trace` lets its output through. A run whose leak check
// alone failed at exit is made once more to check for leaks.
JobResult RunJob(const SweepSetup& setup, const SweepJob& job, bool trace);
// Every job, `setup.jobs` at a time; results in the order of `jobs`.
std::vector<JobResult> RunJobs(const SweepSetup& setup, const std::vector<SweepJob>& jobs);

}  // namespace mev::mevhost
