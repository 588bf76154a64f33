// Identifiers of the enumerations and sets that published properties stream by name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mev::vcl {

// An enumeration whose values run from 0 upwards, one identifier each.
class TEnumType {
 public:
  TEnumType(std::string_view name, std::initializer_list<std::string_view> identifiers);

  const std::string& Name() const { return name_; }
  int Count() const { return static_cast<int>(identifiers_.size()); }
  // The identifier of a value; empty when the value is out of range.
  std::string IdentOf(int64_t value) const;
  // The value of an identifier, compared without regard to ASCII case.
  std::optional<int64_t> ValueOf(std::string_view ident) const;

 private:
  std::string name_;
  std::vector<std::string> identifiers_;
};

// A set over an enumeration, held as a bit mask (bit n for value n).
class TSetType {
 public:
  TSetType(std::string_view name, const TEnumType& element) : name_(name), element_(&element) {}

  const std::string& Name() const { return name_; }
  const TEnumType& Element() const { return *element_; }

 private:
  std::string name_;
  const TEnumType* element_;
};

}  // namespace mev::vcl
