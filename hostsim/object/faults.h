#pragma once
// Fault injection: chosen calls into host objects fail, so that tests reach the failure paths
// of an add-in. A rule picks calls by ordinal (the trace's number), by member name, by object
// (class name such as "CommandBarButton", or trace name), or a combination; the call then
// returns the rule's HRESULT, or raises an automation exception with the rule's message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com.h"

namespace mev::hostsim {

struct FaultRule {
  std::optional<uint64_t> ordinal;
  std::string member;  // empty: any
  std::string object;  // empty: any
  HRESULT code = E_FAIL;
  // Set: the call fails with DISP_E_EXCEPTION and an EXCEPINFO carrying this text and `code`.
  std::optional<std::string> message;
  int remaining = -1;  // how many more calls fail; -1 without end
};

class FaultPlan {
 public:
  void Add(FaultRule rule) { rules_.push_back(std::move(rule)); }
  void Clear() noexcept { rules_.clear(); }
  bool Empty() const noexcept { return rules_.empty(); }
  // The rule that fails this call (and uses one of its turns), or nothing.
  std::optional<FaultRule> Match(uint64_t ordinal, std::string_view className,
                                 std::string_view traceName, std::string_view member);

 private:
  std::vector<FaultRule> rules_;
};

}  // namespace mev::hostsim
