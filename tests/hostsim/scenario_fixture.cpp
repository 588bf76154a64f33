/*
 * Runs scenario text for the tests: Run parses it and executes it in a new ScenarioRunner, which
 * stays in runner_ so that Output can join its transcript lines. Run must come before Output.
 */
#include "tests/hostsim/scenario_fixture.h"

#include "hostsim/scenario/library.h"
#include "hostsim/scenario/scenario.h"

namespace mev::hostsim::testing {

int ScenarioTest::Run(const std::string& text, RunOptions options) {
  // Replaces any library folders the caller set.
  options.libraryFolders = {ProgramFolder()};
  runner_ = std::make_unique<ScenarioRunner>(options);
  return runner_->Run(ParseScenario(text));
}

std::string ScenarioTest::Output() const {
  std::string all;
  for (const auto& l : runner_->Output()) all += l + "\n";
  return all;
}

}  // namespace mev::hostsim::testing
