/*
 * Converts, compares and formats the text that passes between COM's wide strings and UTF-8
 * transcripts. Both comparisons fold case through one ASCII-only Lower, so their answer does not
 * depend on a locale.
 */
#include "hostsim/object/text.h"

#include "platform/ole/strings.h"

namespace mev::hostsim {
namespace {

// Characters outside A to Z pass unchanged, so accented letters that differ in case stay
// different.
char32_t Lower(char32_t c) noexcept {
  return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

}  // namespace

WString Widen(std::string_view utf8) {
  return Utf8ToWide(utf8);
}

std::string Narrow(WStringView wide) {
  return WideToUtf8(wide);
}

// Reads up to the first NUL, while the view overload converts the full length it is given.
std::string Narrow(const OLECHAR* wide) {
  if (wide == nullptr) return {};
  return WideToUtf8(WStringView(wide));
}

bool EqualsNoCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool EqualsNoCase(WStringView a, WStringView b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(static_cast<char16_t>(a[i])) != Lower(static_cast<char16_t>(b[i]))) return false;
  }
  return true;
}

WString StripAccelerator(WStringView caption) {
  WString out;
  out.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // A pair yields one mark and skips its second half; a lone or trailing mark yields nothing.
      // "R&&&D" becomes "R&D".
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out.push_back('&');
        ++i;
      }
      continue;
    }
    out.push_back(caption[i]);
  }
  return out;
}

// Escaping line breaks keeps a quoted value on one transcript line.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace mev::hostsim
