// The registry's cost in the uses that matter: many values written under one key (the
// framework records every control's revision), reads of values, and the save of a hive.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/os/machine.h"
#include "platform/os/registry.h"

namespace {

using namespace mev::os;

// A machine folder of its own for the run, removed at the end.
class TScratchMachine {
 public:
  TScratchMachine() {
    FDir = std::filesystem::temp_directory_path() / "mev-registry-bench";
    std::filesystem::remove_all(FDir);
    SetMachineDirectory(FDir);
  }
  ~TScratchMachine() {
    SetMachineDirectory({});
    std::filesystem::remove_all(FDir);
  }

 private:
  std::filesystem::path FDir;
};

std::string Name(const char* prefix, int i) {
  std::string name(prefix);
  name += std::to_string(i);
  return name;
}

const std::string kKey = "\\Software\\mevAddInBench\\Controls";

// Ten thousand integers under one key, then the close that writes them to disk.
void BM_WriteIntegersUnderOneKeyAndClose(benchmark::State& state) {
  TScratchMachine machine;
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(Name("{0000-TAG}", i));
  for (auto _ : state) {
    TRegistry reg;
    reg.OpenKey(kKey, true);
    for (int i = 0; i < count; ++i) reg.WriteInteger(names[i], i);
    reg.CloseKey();
    state.PauseTiming();
    reg.DeleteKey("\\Software\\mevAddInBench");
    reg.Flush();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WriteIntegersUnderOneKeyAndClose)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// Reading values from a key that holds many.
void BM_ReadIntegerFromAFullKey(benchmark::State& state) {
  TScratchMachine machine;
  TRegistry reg;
  reg.OpenKey(kKey, true);
  for (int i = 0; i < 10000; ++i) reg.WriteInteger(Name("v", i), i);
  reg.Flush();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reg.ReadInteger(Name("v", i)));
    i = (i + 1) % 10000;
  }
  reg.DeleteKey("\\Software\\mevAddInBench");
}
BENCHMARK(BM_ReadIntegerFromAFullKey);

// One value changed and saved in a hive of ten thousand values: the price of a close.
void BM_SaveOneChangeInALargeHive(benchmark::State& state) {
  TScratchMachine machine;
  TRegistry reg;
  reg.OpenKey(kKey, true);
  for (int i = 0; i < 10000; ++i) reg.WriteInteger(Name("v", i), i);
  reg.Flush();
  int i = 0;
  for (auto _ : state) {
    reg.WriteInteger("v0", ++i);
    reg.Flush();
  }
  reg.DeleteKey("\\Software\\mevAddInBench");
}
BENCHMARK(BM_SaveOneChangeInALargeHive)->Unit(benchmark::kMillisecond);

// A program that opens, writes and closes one value at a time, as an installer or a tool does:
// each close saves. The time per value must not grow with the hive (N values in all).
void BM_OneValuePerClose(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TScratchMachine machine;
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      TRegistry reg;
      reg.OpenKey(kKey, true);
      reg.WriteInteger(Name("{0000-TAG}", i), i);
      reg.CloseKey();
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["us_per_value"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneValuePerClose)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
