/*
 * Sets up a simulated Excel for a benchmark and takes it down again: a scratch machine folder, COM
 * on the calling thread and a started host. NewModule connects a fresh module to the host's
 * application and command bars, and the benchmarks free that module before they restart or destroy
 * the host.
 */
#include "bench/bench_host.h"

#include <filesystem>
#include <random>
#include <string>

#include "framework/host/host_calls.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/host/host_config.h"
#include "platform/comserver/com_server.h"
#include "platform/os/machine.h"

namespace mev::bench {

namespace {

constexpr CLSID kBenchClassId = ParseGuid("9B3C2F61-5E0A-4C7D-8A21-6F4E3D2C1B0A");
const TAutoClass kBenchClass{
    "BenchAddIn", "mevAddIn build-up benchmark", kBenchClassId, IID_IDispatch, {}};

}  // namespace

// Built once, on the first call. The server name is set before the factory is constructed, and the
// creator callback returns null, so no add-in object comes out of this factory.
TmevFactory& BenchFactory() {
  static TmevFactory factory = [] {
    TComServer::Instance().SetServerName("mevBuildUpBench");
    return TmevFactory(
        TComServer::Instance(), kBenchClass, +[]() -> TAutoObject* { return nullptr; },
        ModuleClassOf<TmevCOMAddInModule>("TmevCOMAddInModule"));
  }();
  return factory;
}

BenchHost::BenchHost() {
  // A folder of its own per host: another benchmark process may run at the same time.
  std::random_device random;
  dir_ = std::filesystem::temp_directory_path() /
         ("mev-buildup-bench-" + std::to_string(random()) + "-" + std::to_string(random()));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  // The machine folder has to be in place before the host starts.
  os::SetMachineDirectory(dir_);
  CoInitialize(nullptr);
  host_ = std::make_unique<hostsim::OfficeHost>(*hostsim::FindHost("excel"), 11);
  host_->Start(false);
}

BenchHost::~BenchHost() {
  host_->Quit();
  // Destroyed by hand, because as a member it would otherwise outlive the CoUninitialize below.
  host_.reset();
  CoUninitialize();
  os::SetMachineDirectory({});
  // With an error code the removal reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void BenchHost::Restart() {
  host_->Quit();
  host_->Start(false);
}

IDispatch* BenchHost::CommandBars() {
  return static_cast<IDispatch*>(host_->ActiveCommandBars());
}

std::unique_ptr<TmevCOMAddInModule> BenchHost::NewModule() {
  auto module = std::make_unique<TmevCOMAddInModule>(nullptr, 0);
  module->SetAddInName("Bench");
  module->SetOnError(TmevOnError([](const std::exception&, bool& handled) { handled = true; }));
  module->HostType = ohaExcel;
  module->StartMode = kStartModeNormal;
  module->Factory = &BenchFactory();
  module->HostApp = OleVariant(host_->ApplicationDispatch());
  module->CommandBars = host_calls::Query<hostmodel::_CommandBars>(CommandBars());
  return module;
}

}  // namespace mev::bench
