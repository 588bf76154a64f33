#include "hostsim/object/faults.h"

#include "hostsim/object/text.h"

namespace mev::hostsim {

std::optional<FaultRule> FaultPlan::Match(uint64_t ordinal, std::string_view className,
                                          std::string_view traceName, std::string_view member) {
  for (FaultRule& rule : rules_) {
    if (rule.remaining == 0) continue;
    if (rule.ordinal && *rule.ordinal != ordinal) continue;
    if (!rule.member.empty() && !EqualsNoCase(std::string_view(rule.member), member)) continue;
    if (!rule.object.empty() && !EqualsNoCase(std::string_view(rule.object), className) &&
        !EqualsNoCase(std::string_view(rule.object), traceName)) {
      continue;
    }
    if (rule.remaining > 0) --rule.remaining;
    return rule;
  }
  return std::nullopt;
}

}  // namespace mev::hostsim
