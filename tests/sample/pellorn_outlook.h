// The sample add-in in a simulated Outlook, as registration leaves it: its COM class in the
// classes root (the class object served by this program) and Outlook's add-in key. A test
// acts as the user with scenario lines and looks at what the host shows and at the module.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/host/office_host.h"
#include "hostsim/scenario/runner.h"
#include "sample/mevPellorn_IMPL.h"
#include "tests/framework/test_machine.h"

namespace mev::test {

inline constexpr char kPellornProgID[] = "mevPellorn.MEV_Pellorn";
inline constexpr char kPellornOutlookKey[] =
    "\\Software\\Microsoft\\Office\\Outlook\\AddIns\\mevPellorn.MEV_Pellorn";

class PellornOutlook {
 public:
  PellornOutlook();
  ~PellornOutlook();
  PellornOutlook(const PellornOutlook&) = delete;
  PellornOutlook& operator=(const PellornOutlook&) = delete;

  // Runs scenario lines (after the implicit "host outlook"); the first one that does not hold
  // fails the test and stops the rest.
  void Run(std::string_view lines);
  // Whether the lines all held, without failing the test.
  bool Holds(std::string_view lines);
  const std::string& Failure() const { return runner_->Failure(); }

  hostsim::OfficeHost& Host() { return *runner_->Host(); }
  // The module of the connected add-in, null while it is not connected.
  mevPellorn_IMPL::TAddInModule* Module();
  // Names of the host objects that the add-in holds references to.
  std::vector<std::string> HeldObjects();
  // Transcript lines printed so far.
  const std::vector<std::string>& Output() const { return runner_->Output(); }

 private:
  ScopedApartment apartment_;
  TestMachine machine_;
  DWORD cookie_ = 0;
  std::unique_ptr<hostsim::ScenarioRunner> runner_;
};

}  // namespace mev::test
