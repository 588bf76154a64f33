/*
 * Compares, upper-cases and checks text byte by byte, independent of locale, since Fold changes
 * the letters a to z alone.
 */
#include "platform/vcl/text_util.h"

#include <algorithm>

namespace mev::vcl {
namespace {
char Fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  return CompareText(a, b) == 0;
}

// Gives -1, 0 or 1; when one text begins the other, the shorter comes first. Folding to upper case
// puts '_' (0x5F) after the letters, and the unsigned bytes put values from 0x80 after ASCII.
int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(Fold(a[i]));
    const auto y = static_cast<unsigned char>(Fold(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Fold(c);
  return r;
}

bool IsValidIdent(std::string_view s) {
  if (s.empty() || !IsAlpha(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(),
                     [](char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); });
}

}  // namespace mev::vcl
