// The module's start-up build of its command bars in a simulated Excel: N bars of M buttons,
// and the sweep of R records left by controls that the design no longer holds. Time and host
// calls are reported per control (or per record); both must stay flat as N, M and R grow.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/host/host_calls.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/host/host_config.h"
#include "hostsim/host/office_host.h"
#include "platform/comserver/com_server.h"
#include "platform/os/machine.h"
#include "platform/os/registry.h"

namespace {

using namespace mev;

constexpr CLSID kBenchClassId = ParseGuid("9B3C2F61-5E0A-4C7D-8A21-6F4E3D2C1B0A");
const TAutoClass kBenchClass{
    "BenchAddIn", "mevAddIn build-up benchmark", kBenchClassId, IID_IDispatch, {}};

// The add-in's factory: only its registry key is used here.
TmevFactory& BenchFactory() {
  static TmevFactory factory = [] {
    TComServer::Instance().SetServerName("mevBuildUpBench");
    return TmevFactory(
        TComServer::Instance(), kBenchClass, +[]() -> TAutoObject* { return nullptr; },
        ModuleClassOf<TmevCOMAddInModule>("TmevCOMAddInModule"));
  }();
  return factory;
}

// A machine folder of its own and a running simulated Excel without add-ins.
class BenchHost {
 public:
  BenchHost() {
    // A folder of its own per host: another benchmark process may run at the same time.
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() /
           ("mev-buildup-bench-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    os::SetMachineDirectory(dir_);
    CoInitialize(nullptr);
    host_ = std::make_unique<hostsim::OfficeHost>(*hostsim::FindHost("excel"), 11);
    host_->Start(false);
  }
  ~BenchHost() {
    host_->Quit();
    host_.reset();
    CoUninitialize();
    os::SetMachineDirectory({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The host as at its next start: temporary bars and controls gone.
  void Restart() {
    host_->Quit();
    host_->Start(false);
  }
  hostsim::OfficeHost& Host() { return *host_; }

  // A module connected to the host's bars as the start-up leaves it, with no bars yet.
  std::unique_ptr<TmevCOMAddInModule> NewModule() {
    auto module = std::make_unique<TmevCOMAddInModule>(nullptr, 0);
    module->SetAddInName("Bench");
    module->SetOnError(TmevOnError([](const std::exception&, bool& handled) { handled = true; }));
    module->HostType = ohaExcel;
    module->StartMode = kStartModeNormal;
    module->Factory = &BenchFactory();
    module->HostApp = OleVariant(host_->ApplicationDispatch());
    module->CommandBars = host_calls::Query<hostmodel::_CommandBars>(
        static_cast<IDispatch*>(host_->ActiveCommandBars()));
    return module;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<hostsim::OfficeHost> host_;
};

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
