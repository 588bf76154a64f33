// Small text helpers shared by the framework: ASCII case folding and identifiers.
#pragma once

#include <string>
#include <string_view>

namespace mev::vcl {

bool SameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);
// A letter or underscore, then letters, digits and underscores.
bool IsValidIdent(std::string_view s);

}  // namespace mev::vcl
