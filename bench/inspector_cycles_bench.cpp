// The sample add-in in the simulated Outlook as mevhost runs it (the calls counted, not kept):
// a mail opened in an inspector and closed again, N times. The time and the memory of one
// cycle must stay flat from 100 to 10,000 cycles: nothing of a closed inspector stays behind.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "platform/comserver/com_server.h"
#include "sample/mevPellorn_IMPL.h"
#include "tests/framework/test_machine.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

using namespace mev;

// The resident memory of the process in bytes; 0 where it cannot be read.
double ResidentBytes() {
#if defined(_WIN32)
  return 0;
#else
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  long size = 0;
  long resident = 0;
  const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
  std::fclose(statm);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0;
#endif
}

// The sample registered in a fresh machine and a running Outlook with an explorer.
class PellornOutlook {
 public:
  PellornOutlook() {
    hostsim::RunOptions options;
    options.keepTrace = false;
    options.keepOutput = false;
    runner_ = std::make_unique<hostsim::ScenarioRunner>(std::move(options));
    Run("host outlook");
    const TmevFactory& factory = mevPellorn_IMPL::MEV_PellornFactory();
    if (FAILED(TComServer::Instance().RegisterServer())) throw std::runtime_error("registration");
    if (FAILED(CoRegisterClassObject(
            factory.ClassID(), static_cast<IClassFactory*>(const_cast<TmevFactory*>(&factory)),
            CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_))) {
      throw std::runtime_error("class object");
    }
    Run("start window");
  }
  ~PellornOutlook() {
    runner_->Finish();
    runner_.reset();
    CoRevokeClassObject(cookie_);
    TComServer::Instance().UnregisterServer();
  }
  void Run(const std::string& line) {
    auto command = hostsim::ParseCommand(1, line);
    if (command && !runner_->RunOne(*command)) throw std::runtime_error(runner_->Failure());
  }

 private:
  test::ScopedApartment apartment_;
  test::TestMachine machine_;
  DWORD cookie_ = 0;
  std::unique_ptr<hostsim::ScenarioRunner> runner_;
};

void BM_InspectorCycles(benchmark::State& state) {
  const int cycles = static_cast<int>(state.range(0));
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PellornOutlook outlook;
    outlook.Run("open inspector mail \"Welcome\"");  // the first one warms up
    outlook.Run("close inspector 1");
    const double before = ResidentBytes();
    state.ResumeTiming();
    for (int i = 0; i < cycles; ++i) {
      outlook.Run("open inspector mail \"Welcome\"");
      outlook.Run("close inspector 1");
    }
    state.PauseTiming();
    bytes += ResidentBytes() - before;
    state.ResumeTiming();
  }
  const double per = static_cast<double>(cycles) * static_cast<double>(state.iterations());
  state.counters["bytes_per_cycle"] = bytes / per;
  state.counters["time_per_cycle"] = benchmark::Counter(
      cycles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InspectorCycles)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
