/*
 * Maps enumeration values to identifiers and back, a value being the identifier's position in the
 * list.
 */
#include "platform/vcl/type_info.h"

#include "platform/vcl/text_util.h"

namespace mev::vcl {

TEnumType::TEnumType(std::string_view name, std::initializer_list<std::string_view> identifiers)
    : name_(name) {
  for (auto id : identifiers) identifiers_.emplace_back(id);
}

std::string TEnumType::IdentOf(int64_t value) const {
  if (value < 0 || value >= Count()) return {};
  return identifiers_[static_cast<size_t>(value)];
}

// Searches from the front, so the lowest value wins if two identifiers differ just in case. An
// unknown identifier gives nullopt, not an error.
std::optional<int64_t> TEnumType::ValueOf(std::string_view ident) const {
  for (size_t i = 0; i < identifiers_.size(); ++i)
    if (SameText(identifiers_[i], ident)) return static_cast<int64_t>(i);
  return std::nullopt;
}

}  // namespace mev::vcl
