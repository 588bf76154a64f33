#pragma once
// What one run of the sweep tells its parent: how the scenario ended, the add-ins' exceptions
// that reached the host, the ledger after quit, and (for the counting run) every call that
// add-ins made into the host, in order. A small text file, written at the end of the run, so
// that a run that died leaves none (or one without its end line).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/object/faults.h"

namespace mev::mevhost {

struct SweepCall {
  hostsim::FaultGate gate = hostsim::FaultGate::kInvoke;
  uint64_t ordinal = 0;  // the call's number among those of its entry
  std::string text;      // the call, as the trace shows it
};

struct ChildReport {
  bool complete = false;  // the end line was there
  int result = 0;         // the runner's: 0 held, 1 a line that had to hold did not
  std::string failure;
  size_t escapes = 0;
  std::optional<size_t> ledger;
  std::vector<SweepCall> calls;
};

void WriteReport(const std::filesystem::path& path, const ChildReport& report);
// An incomplete report when the file is missing or cut.
ChildReport ReadReport(const std::filesystem::path& path);

// How an injected call fails: the default error, a given HRESULT, an automation exception.
struct FaultKind {
  std::string name;  // "default", "exception", or the HRESULT as written
  HRESULT code = E_FAIL;
  bool exception = false;
  // An automation exception needs the EXCEPINFO that only Invoke has.
  bool AppliesTo(hostsim::FaultGate gate) const noexcept {
    return !exception || gate == hostsim::FaultGate::kInvoke;
  }
};

// "default", "exception" or an HRESULT ("0x8007000E"); nullopt for anything else.
std::optional<FaultKind> FaultKindByName(const std::string& name);

}  // namespace mev::mevhost
