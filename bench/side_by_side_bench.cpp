// The framework against the hand-written baseline add-in (hand_addin.h) in one simulated Excel,
// for the same end state: one bar of N buttons with Caption, Tag, FaceId, Style and a sink.
// Each row runs both and reports, per control, the host calls and the time of each and their
// ratio (framework / hand): the first start (a temporary bar into a host that has none), a
// later start (a persistent bar found again with all its buttons), and the teardown when the
// host shuts down (the module freed, or the hand add-in's references dropped). The time and
// calls per control must stay flat from 100 to 100,000 controls.
//
// fw_own_us/ctl is the framework's time per control less the hand add-in's: what the framework
// adds over the fewest host calls for the same end state. The host's own time per call and the
// memory traffic that any add-in of N controls causes in it (the hand add-in's column, which
// grows with N as caches overflow) cancel out, so this column shows whether the framework's
// own work per control stays flat. It still holds the framework's extra host calls.
//
// One untimed round comes first, so that the heap the process grows into on its first round
// of N controls is charged to neither side; every row then runs enough rounds to be stable.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "bench/hand_addin.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/host/host_calls.h"
#include "hostsim/object/session.h"
#include "platform/os/registry.h"

namespace {

using namespace mev;
// The time this thread spent running (user and kernel), not the time that passed: other
// processes on the machine take the core now and then, and a build-up is one thread's work.
struct Clock {
  using time_point = double;
  static time_point now() {
#if defined(_WIN32)
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#else
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
  }
};

constexpr int kHostStyle = 3;  // msoButtonIconAndCaption

const WideString kBarName = ToWide("Bench");

WideString TagOf(int i) {
  char text[40];
  std::snprintf(text, sizeof text, "{6D2A1C00-0000-4000-8000-%012d}", i);
  return ToWide(text);
}

std::vector<bench::HandButton> Buttons(int n) {
  std::vector<bench::HandButton> buttons;
  buttons.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    buttons.push_back({ToWide("Button " + std::to_string(i)), TagOf(i), 59 + i % 100, kHostStyle});
  }
  return buttons;
}

void Design(TmevCOMAddInModule& module, const std::vector<bench::HandButton>& buttons,
            bool temporary) {
  auto* bar = new TmevCommandBar(&module);
  bar->SetCommandBarName(kBarName);
  bar->SetTemporary(temporary);
  for (const bench::HandButton& b : buttons) {
    auto* button = static_cast<TmevCommandBarButton*>(bar->Controls()->AddControl(kKindButton));
    button->SetCaption(b.caption);
    button->SetOfficeTag(b.tag);
    button->SetFaceID(b.faceId);
    button->SetStyle(mevMsoButtonIconAndCaption);
  }
}

double Seconds(Clock::time_point since) {
  return Clock::now() - since;
}

// Sums of one side over the iterations.
struct Side {
  double seconds = 0;
  double calls = 0;
};

void Report(benchmark::State& state, int n, const Side& framework, const Side& hand) {
  const double per = static_cast<double>(n) * static_cast<double>(state.iterations());
  state.counters["fw_calls/ctl"] = framework.calls / per;
  state.counters["hand_calls/ctl"] = hand.calls / per;
  state.counters["calls_ratio"] = hand.calls > 0 ? framework.calls / hand.calls : 0;
  state.counters["fw_us/ctl"] = framework.seconds * 1e6 / per;
  state.counters["hand_us/ctl"] = hand.seconds * 1e6 / per;
  state.counters["time_ratio"] = hand.seconds > 0 ? framework.seconds / hand.seconds : 0;
  state.counters["fw_own_us/ctl"] = (framework.seconds - hand.seconds) * 1e6 / per;
}

void ForgetRecords() {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  reg.DeleteKey(bench::BenchFactory().GetHostAddInKey(ohaExcel));
}

// Deletes the persistent bar that a side left in the host.
void DeleteBar(bench::BenchHost& bench) {
  IDispatch* bars = bench.CommandBars();
  const ComPtr<IDispatch> bar =
      host_calls::DispatchOf(host_calls::Get(bars, "Item", {OleVariant(kBarName)}));
  host_calls::Call(bar.get(), "Delete");
}

enum class Phase { kFirstStart, kLaterStart, kTeardown };

// One round of both sides; adds what each took to the sums and answers the framework's time.
double Round(bench::BenchHost& bench, const std::vector<bench::HandButton>& buttons, Phase phase,
             Side& framework, Side& hand) {
  hostsim::CallTrace& trace = bench.Host().GetSession().Trace();
  const bool persistent = phase == Phase::kLaterStart;
  double iteration = 0;
  // The framework.
  {
    auto module = bench.NewModule();
    Design(*module, buttons, !persistent);
    if (persistent) {
      module->BuildCommandBars();
      module.reset();
      bench.Restart();
      module = bench.NewModule();
      Design(*module, buttons, false);
    }
    trace.Clear();
    const Clock::time_point start = Clock::now();
    if (phase == Phase::kTeardown) {
      module->BuildCommandBars();
      trace.Clear();
      const Clock::time_point quit = Clock::now();
      module.reset();
      iteration = Seconds(quit);
    } else {
      module->BuildCommandBars();
      iteration = Seconds(start);
    }
    framework.seconds += iteration;
    framework.calls += static_cast<double>(trace.Count());
    module.reset();
    if (persistent) {
      DeleteBar(bench);
      ForgetRecords();
    }
    bench.Restart();
  }
  // The hand-written add-in.
  {
    auto addIn = std::make_unique<bench::HandAddIn>(kBarName, buttons, !persistent);
    if (persistent) {
      addIn->FirstStart(bench.CommandBars());
      addIn.reset();
      bench.Restart();
      addIn = std::make_unique<bench::HandAddIn>(kBarName, buttons, false);
    }
    trace.Clear();
    const Clock::time_point start = Clock::now();
    if (phase == Phase::kTeardown) {
      addIn->FirstStart(bench.CommandBars());
      trace.Clear();
      const Clock::time_point quit = Clock::now();
      addIn.reset();
      hand.seconds += Seconds(quit);
    } else if (persistent) {
      addIn->LaterStart(bench.CommandBars());
      hand.seconds += Seconds(start);
    } else {
      addIn->FirstStart(bench.CommandBars());
      hand.seconds += Seconds(start);
    }
    hand.calls += static_cast<double>(trace.Count());
    addIn.reset();
    if (persistent) DeleteBar(bench);
    bench.Restart();
  }
  return iteration;
}

void BM_SideBySide(benchmark::State& state, Phase phase) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<bench::HandButton> buttons = Buttons(n);
  bench::BenchHost bench;
  bench.Host().GetSession().Trace().KeepEntries(false);
  {
    Side unused;
    Round(bench, buttons, phase, unused, unused);
  }
  Side framework;
  Side hand;
  for (auto _ : state) state.SetIterationTime(Round(bench, buttons, phase, framework, hand));
  Report(state, n, framework, hand);
}

// Some 20,000 controls per row and side, and three rounds at least: each round restarts the
// host and builds N controls on both sides.
void Register(const char* name, Phase phase) {
  for (int n : {10, 100, 1000, 10000, 100000}) {
    benchmark::RegisterBenchmark(name, BM_SideBySide, phase)
        ->Arg(n)
        ->Iterations(std::max(3, 20000 / n))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

const bool kRegistered = [] {
  Register("FirstStart", Phase::kFirstStart);
  Register("LaterStart", Phase::kLaterStart);
  Register("Teardown", Phase::kTeardown);
  return true;
}();

}  // namespace
