// The module's start-up build of its command bars in a simulated Excel: N bars of M buttons,
// the first start of a persistent bar of N buttons (a record written per control), and the
// sweep of R records left by controls that the design no longer holds. Time and host calls are
// reported per control (or per record); both must stay flat as N, M and R grow.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/bench_host.h"
#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_controls.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/host/office_host.h"
#include "platform/os/registry.h"

namespace {

using namespace mev;
using bench::BenchFactory;
using bench::BenchHost;

void AddBars(TmevCOMAddInModule& module, int bars, int controls, bool temporary) {
  for (int b = 0; b < bars; ++b) {
    auto* bar = new TmevCommandBar(&module);
    bar->SetCommandBarName(ToWide("Bench " + std::to_string(b)));
    bar->SetTemporary(temporary);
    for (int c = 0; c < controls; ++c) {
      auto* button = bar->Controls()->AddControl(kKindButton);
      button->SetCaption(ToWide("Button " + std::to_string(c)));
    }
  }
}

void Report(benchmark::State& state, double units, std::size_t hostCalls, const char* unit) {
  state.counters[std::string("host_calls_per_") + unit] =
      benchmark::Counter(static_cast<double>(hostCalls) / units / state.iterations());
  state.counters[std::string("time_per_") + unit] = benchmark::Counter(
      units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The start-up build of N bars of M temporary buttons into a host that has none of them.
void BM_StartupBuild(benchmark::State& state, bool temporary) {
  const int bars = static_cast<int>(state.range(0));
  const int controls = static_cast<int>(state.range(1));
  BenchHost bench;
  std::size_t hostCalls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.Restart();
    auto module = bench.NewModule();
    AddBars(*module, bars, controls, temporary);
    hostsim::CallTrace& trace = bench.Host().GetSession().Trace();
    trace.Clear();
    state.ResumeTiming();

    module->BuildCommandBars();

    state.PauseTiming();
    hostCalls += trace.Count();
    trace.Clear();
    if (!temporary) {
      // Persistent bars stay in the host and their records in the registry: take them out.
      module->RemoveCommandBars();
      os::TRegistry reg;
      reg.SetRootKey(HKEY_CURRENT_USER);
      reg.DeleteKey(BenchFactory().GetHostAddInKey(ohaExcel));
    }
    module.reset();
    state.ResumeTiming();
  }
  Report(state, static_cast<double>(bars) * controls, hostCalls, "control");
}

void BM_TemporaryBuild(benchmark::State& state) {
  BM_StartupBuild(state, true);
}
void BM_PersistentBuild(benchmark::State& state) {
  BM_StartupBuild(state, false);
}

void BuildSizes(benchmark::internal::Benchmark* b) {
  // N and M each grow x10 and x100 from the base of 1 bar of 10 controls.
  b->Args({1, 10})->Args({10, 10})->Args({100, 10})->Args({1, 100})->Args({1, 1000});
  b->Args({10, 100});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TemporaryBuild)->Apply(BuildSizes);
BENCHMARK(BM_PersistentBuild)->Apply(BuildSizes);

// The first start of one persistent bar of N buttons: the build writes a record per control
// into a registry that has none. One untimed round first, so that the heap the process grows
// into for N controls is charged to no row.
void BM_PersistentFirstStart(benchmark::State& state) {
  const int controls = static_cast<int>(state.range(0));
  BenchHost bench;
  hostsim::CallTrace& trace = bench.Host().GetSession().Trace();
  trace.KeepEntries(false);
  std::size_t hostCalls = 0;
  // Runs while timing is paused; only the build is timed.
  const auto round = [&](bool timed) {
    auto module = bench.NewModule();
    AddBars(*module, 1, controls, false);
    trace.Clear();
    if (timed) state.ResumeTiming();
    module->BuildCommandBars();
    if (timed) state.PauseTiming();
    if (timed) hostCalls += trace.Count();
    module->RemoveCommandBars();
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.DeleteKey(BenchFactory().GetHostAddInKey(ohaExcel));
    module.reset();
    bench.Restart();
  };
  round(false);
  for (auto _ : state) {
    state.PauseTiming();
    round(true);
    state.ResumeTiming();
  }
  Report(state, controls, hostCalls, "control");
}

// Some 20,000 controls per row, and three rounds at least.
const bool kFirstStartRegistered = [] {
  for (int n : {100, 1000, 10000, 100000}) {
    benchmark::RegisterBenchmark("BM_PersistentFirstStart", BM_PersistentFirstStart)
        ->Arg(n)
        ->Iterations(std::max(3, 20000 / n))
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// A bar build that meets R records of controls that the design no longer holds and that the
// host does not have (the user deleted them): each is looked for and kept.
void BM_OrphanSweep(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  BenchHost bench;
  {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.OpenKey(BenchFactory().GetHostAddInKey(ohaExcel) + "\\Controls", true);
    for (int r = 0; r < records; ++r) {
      char tag[40];
      std::snprintf(tag, sizeof tag, "{00000000-0000-0000-0000-%012d}", r);
      reg.WriteInteger(tag, 1);
    }
    reg.CloseKey();
  }
  std::size_t hostCalls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto module = bench.NewModule();
    AddBars(*module, 1, 0, true);
    hostsim::CallTrace& trace = bench.Host().GetSession().Trace();
    trace.Clear();
    state.ResumeTiming();

    module->BuildCommandBars();

    state.PauseTiming();
    hostCalls += trace.Count();
    trace.Clear();
    module.reset();
    bench.Restart();
    state.ResumeTiming();
  }
  Report(state, records, hostCalls, "record");
}

BENCHMARK(BM_OrphanSweep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
