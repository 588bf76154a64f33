#pragma once
// One run of the sweep, inside the child process: the scenario once, either counting the
// calls that add-ins make into the host (no fault) or with one of them failing, and its
// report written for the parent.
#include <filesystem>
#include <optional>
#include <string>

#include "tools/mevhost/sweep_report.h"

namespace mev::mevhost {

struct ChildRun {
  std::filesystem::path scenario;
  std::filesystem::path report;
  // The call that fails, and how; none for the counting run.
  std::optional<SweepCall> fault;
  std::optional<FaultKind> kind;
  bool trace = false;  // print the transcript and every call as it happens
};

// 0 when the report is written, 2 when the scenario cannot be read or is malformed.
int RunSweepChild(const ChildRun& run);

}  // namespace mev::mevhost
