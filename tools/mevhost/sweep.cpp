/*
 * Runs one scenario again and again, each time with a different call into the host made to fail,
 * and reports how each run ended. A first run without faults yields the list of calls; that list
 * is turned into jobs, one for each call and each fault kind that applies, and the results are
 * matched to the jobs by index. With --trace K only the jobs of one call are run, one after
 * another. The same entry point also serves the child side: a command line with --child goes to
 * RunSweepChild and never plans a sweep. The exit code is 0 when all runs survived, 1 when one did
 * not and 2 when the sweep could not be carried out.
 */
#include "tools/mevhost/sweep.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "hostsim/scenario/scenario.h"
#include "platform/os/machine.h"
#include "tools/mevhost/sweep_child.h"
#include "tools/mevhost/sweep_registry.h"
#include "tools/mevhost/sweep_runs.h"

namespace mev::mevhost {
namespace {

// Prints its own usage and returns the exit code itself, because main passes on the result of a
// subcommand with its own switches unchanged and would not turn kWrongCommandLine into a usage
// text.
int Usage() {
  std::fprintf(stderr,
               "usage: mevhost sweep FILE [--kinds default,exception,0xHRESULT] [--jobs N]\n"
               "                          [--timeout SECONDS] [--machine DIR] [--trace K]\n");
  return 2;
}

// One struct for both roles: the parent's switches come first, the child's after them.
struct SweepLine {
  std::string file;
  std::string machine;  // as given, for the replay command
  std::vector<FaultKind> kinds;
  // Counts from 1, as the k in the printed results does.
  std::optional<size_t> traceK;
  // 0 means that no --jobs was given; RunSweep then picks the number.
  unsigned jobs = 0;
  int timeoutSeconds = 60;
  // The child's own arguments.
  bool child = false;
  std::filesystem::path report;
  std::optional<SweepCall> fault;
  std::optional<FaultKind> kind;
  bool trace = false;
};

// Takes the text only as a whole: "12" gives 12, while "", "12x" and "-1" give nullopt. Zero
// passes, so callers that need at least one check for it themselves.
std::optional<long> Number(const char* text) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 0) return std::nullopt;
  return n;
}

// For "default,exception" the first comma is at 7, which gives "default" and start 8; no comma
// follows, so the end is the size, 17, which gives "exception" and start 18, past the end. One
// unknown name refuses the whole list.
bool ReadKinds(const std::string& list, std::vector<FaultKind>& kinds) {
  kinds.clear();
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::optional<FaultKind> kind = FaultKindByName(list.substr(start, comma - start));
    if (!kind) return false;
    kinds.push_back(*kind);
    start = comma + 1;
  }
  return !kinds.empty();
}

// Nullopt stands for every kind of wrong line, and Sweep answers it with the usage. The default
// kinds are read first; a later --kinds replaces them, since ReadKinds clears the list before
// filling it.
std::optional<SweepLine> ParseSweepLine(int argc, char** argv) {
  SweepLine line;
  ReadKinds("default,exception", line.kinds);
  // The first two words are the program and "sweep".
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // A switch that needs a value matches only when a word follows. A "--jobs" at the very end
    // therefore falls through to the last branch and is refused.
    const bool value = i + 1 < argc;
    if (a == "--child" && value) {
      line.child = true;
      line.file = argv[++i];
    } else if (a == "--report" && value) {
      line.report = argv[++i];
    } else if (a == "--at" && value) {
      const auto gate = hostsim::GateByName(argv[++i]);
      if (!gate) return std::nullopt;
      // --at and --call each fill one half of the same SweepCall. Whichever comes first creates it
      // and the other keeps what is there, so their order does not matter.
      line.fault = line.fault.value_or(SweepCall{});
      line.fault->gate = *gate;
    } else if (a == "--call" && value) {
      const auto n = Number(argv[++i]);
      if (!n) return std::nullopt;
      line.fault = line.fault.value_or(SweepCall{});
      line.fault->ordinal = static_cast<uint64_t>(*n);
    } else if (a == "--kind" && value) {
      line.kind = FaultKindByName(argv[++i]);
      if (!line.kind) return std::nullopt;
    } else if (a == "--kinds" && value) {
      if (!ReadKinds(argv[++i], line.kinds)) return std::nullopt;
    } else if (a == "--jobs" && value) {
      const auto n = Number(argv[++i]);
      if (!n || *n == 0) return std::nullopt;
      line.jobs = static_cast<unsigned>(*n);
    } else if (a == "--timeout" && value) {
      const auto n = Number(argv[++i]);
      if (!n || *n == 0) return std::nullopt;
      line.timeoutSeconds = static_cast<int>(*n);
    } else if (a == "--machine" && value) {
      line.machine = argv[++i];
      // Takes effect during parsing, so RunSweep already gets this folder from MachineDirectory.
      os::SetMachineDirectory(line.machine);
    } else if (a == "--trace") {
      // The parent's --trace names the call; the child's stands alone.
      if (line.child) {
        // Holds only once --child has been read, so --child must stand before --trace.
        line.trace = true;
        continue;
      }
      if (!value) return std::nullopt;
      const auto k = Number(argv[++i]);
      if (!k || *k == 0) return std::nullopt;
      line.traceK = static_cast<size_t>(*k);
    } else if (line.file.empty() && !a.empty() && a[0] != '-') {
      // The first word that is not a switch; a second one ends in the refusal below.
      line.file = a;
    } else {
      return std::nullopt;
    }
  }
  if (line.file.empty()) return std::nullopt;
  // A child must have somewhere to report to, and its call and fault kind come together or not at
  // all. Both absent is accepted and leaves it with no fault to make.
  if (line.child && (line.report.empty() || line.fault.has_value() != line.kind.has_value())) {
    return std::nullopt;
  }
  return line;
}

#ifdef _WIN32
// Puts the registry back after runs and at the end of the sweep, saying what it did.
class RegistryKeeper {
 public:
  explicit RegistryKeeper(RegistrySnapshot snapshot) : snapshot_(std::move(snapshot)) {}
  ~RegistryKeeper() {
    Restore();
    if (putBack_ > 0) {
      std::printf("registry: %zu key(s) that runs changed put back as they were\n", putBack_);
    }
  }
  RegistryKeeper(const RegistryKeeper&) = delete;
  RegistryKeeper& operator=(const RegistryKeeper&) = delete;
  // Const, with a mutable counter, because it is called through a const keeper. Errors are printed
  // and not thrown: it also runs in the destructor, where an exception would end the program.
  void Restore() const noexcept {
    try {
      putBack_ += snapshot_.Restore();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "mevhost: sweep: the registry could not be put back: %s\n", e.what());
    }
  }

 private:
  RegistrySnapshot snapshot_;
  mutable size_t putBack_ = 0;
};
#endif

// A folder of this sweep's own under the system's temporary folder.
std::filesystem::path MakeWorkFolder() {
  std::random_device random;
  for (;;) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("mevhost-sweep-" + std::to_string(random()));
    // False means the folder already exists and belongs to someone else, so another number is
    // tried. Other errors throw and end the sweep in Sweep's catch.
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

// The command that replays one run with its trace.
std::string Replay(const SweepLine& line, const SweepJob& job) {
  // Naming the single kind along with k narrows the replay to this one job.
  return "mevhost sweep " + line.file + (line.machine.empty() ? "" : " --machine " + line.machine) +
         " --trace " + std::to_string(job.k) + " --kinds " + job.kind.name;
}

// The jobs of the sweep: each call once per kind that applies to its entry, numbered by the
// call's place among all of them.
std::vector<SweepJob> PlanJobs(const std::vector<SweepCall>& calls,
                               const std::vector<FaultKind>& kinds) {
  std::vector<SweepJob> jobs;
  for (size_t i = 0; i < calls.size(); ++i) {
    for (const FaultKind& kind : kinds) {
      // k is the call's place, not the job's: three calls with two kinds that both apply give k 1,
      // 1, 2, 2, 3, 3. A kind that does not apply drops its job without shifting the later
      // numbers, so a k can be replayed with other kinds.
      if (kind.AppliesTo(calls[i].gate)) jobs.push_back({i + 1, calls[i], kind});
    }
  }
  return jobs;
}

// One row for each kind and one column for each outcome; results[i] must belong to jobs[i].
void PrintTable(const std::vector<FaultKind>& kinds, const std::vector<SweepJob>& jobs,
                const std::vector<JobResult>& results) {
  std::printf("%-12s %6s", "kind", "runs");
  for (size_t o = 0; o < kOutcomeCount; ++o) {
    std::printf(" %9s", OutcomeName(static_cast<Outcome>(o)));
  }
  std::printf("\n");
  for (const FaultKind& kind : kinds) {
    size_t runs = 0;
    size_t counts[kOutcomeCount] = {};
    for (size_t i = 0; i < jobs.size(); ++i) {
      if (jobs[i].kind.name != kind.name) continue;
      ++runs;
      ++counts[static_cast<size_t>(results[i].outcome)];
    }
    std::printf("%-12s %6zu", kind.name.c_str(), runs);
    for (size_t n : counts) std::printf(" %9zu", n);
    std::printf("\n");
  }
}

int RunSweep(const SweepLine& line) {
  // A malformed scenario stops the sweep before anything runs.
  const std::filesystem::path scenario = std::filesystem::absolute(line.file);
  std::vector<hostsim::Command> commands;
  {
    std::FILE* f = std::fopen(scenario.string().c_str(), "rb");
    if (f == nullptr) {
      std::fprintf(stderr, "mevhost: cannot read %s\n", line.file.c_str());
      return 2;
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    try {
      commands = hostsim::ParseScenario(text);
    } catch (const hostsim::ScenarioError& e) {
      std::fprintf(stderr, "mevhost: %s: malformed scenario, %s\n", line.file.c_str(), e.what());
      return 2;
    }
  }

  SweepSetup setup;
  setup.scenario = scenario;
  setup.machine = os::MachineDirectory();
  setup.work = MakeWorkFolder();
  setup.limit = std::chrono::seconds(line.timeoutSeconds);
#ifdef _WIN32
  // Under Windows the registry is the system's, shared by every run: one at a time.
  setup.jobs = line.jobs ? line.jobs : 1;
#else
  // hardware_concurrency may return 0 when the count is unknown; at least one job is needed.
  setup.jobs = line.jobs ? line.jobs : std::max(1u, std::thread::hardware_concurrency());
#endif
  // Removes the work folder on every return and on an exception. The error_code form keeps
  // remove_all from throwing out of the destructor.
  struct RemoveWork {
    std::filesystem::path folder;
    ~RemoveWork() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } removeWork{setup.work};
#ifdef _WIN32
  // The runs share the system's registry: what one that did not end left in it goes before
  // any later run starts (runs side by side end first), and what any left goes at the end.
  const RegistryKeeper keeper(RegistrySnapshot::Take(commands));
  // The callback refers to the keeper, which is destroyed before setup, so it may be called only
  // while this function is running.
  setup.afterAbnormalEnd = [&keeper] { keeper.Restore(); };
#endif

  // The counting run: without faults every line must hold.
  const JobResult count = RunJob(setup, SweepJob{}, false);
  // A scenario that fails by itself would make every faulted run meaningless, so nothing is
  // planned from it.
  if (count.outcome != Outcome::kSurvived) {
    std::printf("sweep of %s: without faults the run %s: %s\n", line.file.c_str(),
                OutcomeName(count.outcome), count.why.c_str());
    return 1;
  }
  // Refers into count, which has to stay alive as long as the calls are used.
  const std::vector<SweepCall>& calls = count.report.calls;
  std::vector<SweepJob> jobs = PlanJobs(calls, line.kinds);

  if (line.traceK) {
    if (*line.traceK > calls.size()) {
      std::fprintf(stderr, "mevhost: %s makes %zu calls into the host\n", line.file.c_str(),
                   calls.size());
      return 2;
    }
    // With K = 2 the jobs whose k is 2 stay, one for each kind that applies.
    std::erase_if(jobs, [&](const SweepJob& j) { return j.k != *line.traceK; });
    bool survived = true;
    for (const SweepJob& job : jobs) {
      std::printf("== k=%zu %s: %s\n", job.k, job.kind.name.c_str(), job.call.text.c_str());
      // Flushed so that the heading comes out ahead of whatever the traced run writes.
      std::fflush(stdout);
      const JobResult r = RunJob(setup, job, true);
      std::printf("== %s%s%s\n", OutcomeName(r.outcome), r.why.empty() ? "" : ": ", r.why.c_str());
      // A job that does not survive lowers the result but does not stop the jobs after it.
      survived = survived && r.outcome == Outcome::kSurvived;
    }
    return survived ? 0 : 1;
  }

  std::printf("sweep of %s: %zu calls into the host, %zu runs\n", line.file.c_str(), calls.size(),
              jobs.size());
  std::fflush(stdout);
  const std::vector<JobResult> results = RunJobs(setup, jobs);
  PrintTable(line.kinds, jobs, results);
  bool allSurvived = true;
  for (size_t i = 0; i < jobs.size(); ++i) {
    // Comes before the survival check so that surviving runs get the note as well; it does not
    // change the exit code.
    if (results[i].leaksUnchecked) {
      std::printf("k=%zu %s: not checked for leaks: LeakSanitizer failed at exit\n", jobs[i].k,
                  jobs[i].kind.name.c_str());
    }
    if (results[i].outcome == Outcome::kSurvived) continue;
    allSurvived = false;
    std::printf("k=%zu %s: %s: %s\n  call: %s\n  replay: %s\n", jobs[i].k,
                jobs[i].kind.name.c_str(), OutcomeName(results[i].outcome), results[i].why.c_str(),
                jobs[i].call.text.c_str(), Replay(line, jobs[i]).c_str());
  }
  return allSurvived ? 0 : 1;
}

}  // namespace

// Exceptions from either role end here as exit code 2, so a folder or process that cannot be made
// is told apart from a run that did not survive.
int Sweep(int argc, char** argv) {
  const std::optional<SweepLine> line = ParseSweepLine(argc, argv);
  if (!line) return Usage();
  try {
    if (line->child) {
      return RunSweepChild({line->file, line->report, line->fault, line->kind, line->trace});
    }
    return RunSweep(*line);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mevhost: sweep: %s\n", e.what());
    return 2;
  }
}

}  // namespace mev::mevhost
