#pragma once
// Fault injection: chosen calls into host objects fail, so that tests reach the failure paths
// of an add-in. A rule picks the entry it fails (Invoke by default; QueryInterface,
// GetIDsOfNames, FindConnectionPoint, Advise, Unadvise), and calls by ordinal (the trace's
// number for Invoke, the count of that entry's calls for the others), by member name, by
// object (class name such as "CommandBarButton", or trace name), or a combination; the call
// then returns the rule's HRESULT, or, through Invoke, raises an automation exception with
// the rule's message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com.h"

namespace mev::hostsim {

// Where a call enters a host object.
enum class FaultGate {
  kInvoke,
  kQueryInterface,
  kGetIDsOfNames,
  kFindConnectionPoint,
  kAdvise,
  kUnadvise
};
inline constexpr size_t kFaultGateCount = 6;

// "Invoke", "QueryInterface", ...; read back with letter case ignored, as the fail line
// names them ("at advise").
std::string_view GateName(FaultGate gate) noexcept;
std::optional<FaultGate> GateByName(std::string_view name) noexcept;

struct FaultRule {
  FaultGate gate = FaultGate::kInvoke;
  std::optional<uint64_t> ordinal;
  std::string member;  // empty: any (for QueryInterface the interface, for the connection
                       // point entries the event interface, for GetIDsOfNames the name)
  std::string object;  // empty: any
  HRESULT code = E_FAIL;
  // Set: the call fails with DISP_E_EXCEPTION and an EXCEPINFO carrying this text and `code`
  // (entries other than Invoke have no EXCEPINFO and answer `code`).
  std::optional<std::string> message;
  int remaining = -1;  // how many more calls fail; -1 without end
};

class FaultPlan {
 public:
  void Add(FaultRule rule) { rules_.push_back(std::move(rule)); }
  void Clear() noexcept { rules_.clear(); }
  bool Empty() const noexcept { return rules_.empty(); }
  // The rule that fails this call (and uses one of its turns), or nothing.
  std::optional<FaultRule> Match(FaultGate gate, uint64_t ordinal, std::string_view className,
                                 std::string_view traceName, std::string_view member);

 private:
  std::vector<FaultRule> rules_;
};

}  // namespace mev::hostsim
