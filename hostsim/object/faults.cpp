/*
 * Decides whether a call into a host object fails by testing it against the plan's rules in the
 * order they were added.
 */
#include "hostsim/object/faults.h"

#include "hostsim/object/text.h"

namespace mev::hostsim {
namespace {

// Indexed by enumerator value, so the order must follow FaultGate.
constexpr std::string_view kGateNames[kFaultGateCount] = {
    "Invoke", "QueryInterface", "GetIDsOfNames", "FindConnectionPoint", "Advise", "Unadvise"};

}  // namespace

std::string_view GateName(FaultGate gate) noexcept {
  return kGateNames[static_cast<size_t>(gate)];
}

std::optional<FaultGate> GateByName(std::string_view name) noexcept {
  for (size_t i = 0; i < kFaultGateCount; ++i) {
    if (EqualsNoCase(name, kGateNames[i])) return static_cast<FaultGate>(i);
  }
  return std::nullopt;
}

std::optional<FaultRule> FaultPlan::Match(FaultGate gate, uint64_t ordinal,
                                          std::string_view className, std::string_view traceName,
                                          std::string_view member) {
  for (FaultRule& rule : rules_) {
    // Zero means the rule is used up; a negative count never runs out.
    if (rule.remaining == 0 || rule.gate != gate) continue;
    if (rule.ordinal && *rule.ordinal != ordinal) continue;
    if (!rule.member.empty() && !EqualsNoCase(std::string_view(rule.member), member)) continue;
    if (!rule.object.empty() && !EqualsNoCase(std::string_view(rule.object), className) &&
        !EqualsNoCase(std::string_view(rule.object), traceName)) {
      continue;
    }
    // The first match wins and only it loses a turn: with remaining at 2 it fails two matching
    // calls, then later rules get their chance.
    if (rule.remaining > 0) --rule.remaining;
    return rule;
  }
  return std::nullopt;
}

}  // namespace mev::hostsim
