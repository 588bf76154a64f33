#pragma once
// Runs a parsed scenario against a simulated host: actions act as the user, expectations
// compare what the host shows. The first expectation that does not hold (or action that
// cannot be done) ends the run; the host is then shut down.
#include <string>
#include <vector>

#include "hostsim/scenario/run_state.h"
#include "hostsim/scenario/scenario.h"

namespace mev::hostsim {

class ScenarioRunner {
 public:
  explicit ScenarioRunner(RunOptions options);
  ~ScenarioRunner();

  // 0 when every line held, 1 when one failed (Failure() names it).
  int Run(const std::vector<Command>& commands);
  const std::string& Failure() const noexcept { return failure_; }
  // One line as the user types it (mevhost shell): false, with Failure() set, when it did not
  // hold; the run goes on either way.
  bool RunOne(const Command& command);
  // Quits the host when it still runs.
  void Finish();
  OfficeHost* Host() const noexcept { return state_.Host(); }
  const std::vector<std::string>& Output() const noexcept { return state_.Output(); }

 private:
  // Runs the line's verb; false, with the failure kept and printed, when it did not hold.
  bool RunLine(const Command& c, bool byHand);

  RunState state_;
  std::string failure_;
};

}  // namespace mev::hostsim
