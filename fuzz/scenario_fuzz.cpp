// The scenario parser: any text is a scenario or a malformed one, named by its line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hostsim/scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    mev::hostsim::ParseScenario(text);
  } catch (const mev::hostsim::ScenarioError&) {
  }
  return 0;
}

#include "fuzz/fuzz_main.h"
