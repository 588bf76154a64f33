#pragma once
// Scenarios run as mevhost runs them, with the test add-in's folder to load libraries from, and
// the transcript and failure they leave.
#include <memory>
#include <string>

#include "hostsim/scenario/runner.h"
#include "tests/hostsim/host_fixture.h"

namespace mev::hostsim::testing {

class ScenarioTest : public HostTest {
 protected:
  // The scenario's exit code; runner_ keeps what it did.
  int Run(const std::string& text, RunOptions options = {});
  // The transcript, a line each.
  std::string Output() const;

  std::unique_ptr<ScenarioRunner> runner_;
};

}  // namespace mev::hostsim::testing
