#pragma once
// The registration doctor: reads the machine's registry (the simulated machine's hives, or on
// Windows the system's) and explains, for every add-in of every host or for the one named, how
// the host will treat it: where it is registered and which key decides, its LoadBehavior in
// words and whether it drifted, Office's resiliency entries (DisabledItems, CrashingAddinList,
// DoNotDisableAddinList, Outlook's kept times), its COM class (ProgID, CLSID, InprocServer32,
// the file and its bitness against the host's, ThreadingModel), its type library, and for
// Excel the automation add-in list. Each problem comes with a suggested fix; the safe ones
// (LoadBehavior 2 back to 3, a DisabledItems entry removed) can be applied.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mev::doctor {

struct Finding {
  enum class Kind { kOk, kNote, kProblem };
  Kind kind = Kind::kNote;
  std::string text;
  std::string fix;                    // what to do, for a problem
  std::function<std::string()> safe;  // applies the fix and says what it did; empty: by hand
};

struct AddInReport {
  std::string host;  // "Outlook"
  std::string progId;
  std::string friendlyName;
  std::vector<Finding> findings;
  size_t Problems() const;
};

// The add-ins of every host, or those with this ProgID (letter case ignored).
std::vector<AddInReport> Diagnose(const std::optional<std::string>& progId);
// Applies the safe fixes; answers what each did ("LoadBehavior ... set to 3").
std::vector<std::string> ApplySafeFixes(std::vector<AddInReport>& reports);
std::string Format(const std::vector<AddInReport>& reports);

}  // namespace mev::doctor
