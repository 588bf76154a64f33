// Soak: the sample add-in in the simulated Outlook through 10,000 inspectors opened and closed
// and 100,000 clicks on its buttons. Memory must stay flat: the process's resident size, the
// host objects alive and the sinks advised on them are the same after the last inspector as
// after the first thousand, and after quit the add-in holds no reference (ledger 0). Each
// click is to show one box "Click"; other boxes are counted.
//
// The host's call trace and transcript are records kept for tests; they are cleared as the
// run goes, so that what is measured is the add-in and the host, not the record of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/host/office_host.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostsim/scenario/library.h"
#include "platform/os/machine.h"

namespace {

using namespace mev::hostsim;

constexpr int kInspectors = 10000;
constexpr int kClicksPerInspector = 10;
constexpr int kWarmInspectors = 1000;  // the first measurement, once caches have filled

// Resident memory in KiB.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

struct Sample {
  long rss = 0;
  size_t objects = 0;
  size_t sinks = 0;
};

Sample Measure(OfficeHost& host) {
  return {ResidentKiB(), host.GetSession().LiveObjects(), host.GetSession().LiveSinks()};
}

// Takes every box shown so far; how many there were.
size_t TakeBoxes(OfficeHost& host) {
  size_t n = 0;
  for (std::string shown; host.Ui().TakeShown(shown);) ++n;
  return n;
}

// Clicks a button of the inspector's "Standard" bar; false unless it showed one box "Click".
bool Click(OfficeHost& host, const WString& caption) {
  CommandBar* bar = host.ActiveCommandBars()->Find(Widen("Standard"));
  if (bar == nullptr) throw std::runtime_error("no Standard bar in the inspector");
  Control* button = nullptr;
  for (const auto& c : bar->Items()) {
    if (c->State().caption == caption) button = c.get();
  }
  if (button == nullptr) throw std::runtime_error("the add-in's button is missing");
  button->UserClick();
  std::string shown;
  const bool one = host.Ui().TakeShown(shown) && shown == "Click";
  return TakeBoxes(host) == 0 && one;
}

void BM_SoakInspectorsAndClicks(benchmark::State& state) {
  const auto machine = std::filesystem::temp_directory_path() / "mevaddin-soak-machine";
  std::filesystem::remove_all(machine);
  mev::os::SetMachineDirectory(machine);
  CoInitialize(nullptr);
  for (auto _ : state) {
    auto host = std::make_unique<OfficeHost>(*FindHost("outlook"), 11);
    // Outlook is installed first; the registration then writes its add-in key.
    const auto library = FindLibrary("mevPellorn", {ProgramFolder()});
    if (library.empty() || FAILED(Library(library).CallRegistration(true))) {
      state.SkipWithError("mevPellorn could not be registered");
      break;
    }
    host->Start(false);
    const std::vector<Token> open = Tokenize("open inspector mail \"Soak\"");
    const std::vector<Token> close = Tokenize("close inspector 1");
    const WString button1 = Widen("Button1"), button2 = Widen("Button2");
    Sample warm, last;
    size_t wrongClicks = 0, otherBoxes = 0;
    try {
      for (int i = 1; i <= kInspectors; ++i) {
        host->Model()->Act(open);
        otherBoxes += TakeBoxes(*host);
        for (int k = 0; k < kClicksPerInspector; ++k) {
          if (!Click(*host, k % 2 ? button2 : button1)) ++wrongClicks;
        }
        host->Model()->Act(close);
        otherBoxes += TakeBoxes(*host);
        host->GetSession().Trace().Clear();
        host->GetTranscript().Clear();
        if (i == kWarmInspectors) warm = Measure(*host);
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    last = Measure(*host);
    host->Quit();
    const size_t ledger = host->LastLedger().value_or(0);
    host.reset();
    state.counters["rss_kib_warm"] = static_cast<double>(warm.rss);
    state.counters["rss_kib_last"] = static_cast<double>(last.rss);
    state.counters["objects_warm"] = static_cast<double>(warm.objects);
    state.counters["objects_last"] = static_cast<double>(last.objects);
    state.counters["sinks_warm"] = static_cast<double>(warm.sinks);
    state.counters["sinks_last"] = static_cast<double>(last.sinks);
    state.counters["ledger"] = static_cast<double>(ledger);
    // Boxes other than the clicks' own "Click": error boxes the user would see.
    state.counters["wrong_clicks"] = static_cast<double>(wrongClicks);
    state.counters["other_boxes"] = static_cast<double>(otherBoxes);
    // Flat: no object or sink more, and the resident size within the allocator's slack.
    if (last.objects != warm.objects || last.sinks != warm.sinks || ledger != 0 ||
        last.rss > warm.rss + warm.rss / 20) {
      state.SkipWithError("memory is not flat over the soak, or the ledger is not 0");
    }
  }
  CoUninitialize();
  std::filesystem::remove_all(machine);
}
BENCHMARK(BM_SoakInspectorsAndClicks)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
