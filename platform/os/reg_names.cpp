/*
 * Brings registry names into a form that can be compared, takes key paths apart and together,
 * recognises root names and builds registry values. Comparison rests on FoldName, which decodes
 * each non-ASCII character, maps it to upper case and encodes it again; the result serves as a
 * lookup key, not for display. ParseFullKeyPath combines the root lookup with splitting and
 * joining, so the path it returns has no empty parts.
 */
#include "platform/os/reg_names.h"

#include <array>

#include "platform/ole/strings.h"
#include "platform/os/registry_value.h"

namespace mev::os {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed input yields U+FFFD and skips one
// byte.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  size_t length = 0;
  char32_t cp = 0;
  // The smallest code point that needs this many bytes. A lower result is an overlong form: C0 AF
  // would decode to 0x2F, a second spelling of the slash, and is refused below.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    // A continuation byte, or one from 0xF8 up, cannot start a character.
    ++i;
    return kReplacement;
  }
  // The sequence is cut off by the end of the text; the loop below relies on this check to stay
  // inside it.
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence gets its own chance to
      // start a character.
      ++i;
      return kReplacement;
    }
    // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return cp;
}

// Expects a code point that DecodeUtf8 could return. For example 0xC9 takes the second branch and
// becomes C3 89.
void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Covers ASCII, Latin-1, Latin Extended-A and the basic Greek and Cyrillic letters. Other
// characters come back unchanged, so their upper and lower case forms count as different names.
char32_t UpperCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0x80) return c;
  // 0xF7 is the division sign in the middle of the letters. 0xFF is handled apart because its
  // capital lies outside this block.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs upper/lower as even/odd, except in the two ranges shifted by one.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    // These have no partner in the pairing; without this line the dotless i, 0x131, would turn
    // into 0x130.
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  // Final sigma, 0x3C2, is left alone because no capital stands at 0x3A2. It therefore stays
  // distinct from the ordinary sigma, 0x3C3, which becomes 0x3A3.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

std::string FoldName(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {  // fast path for the usual ASCII names
      out += static_cast<char>(b >= 'a' && b <= 'z' ? b - 0x20 : b);
      ++i;
      continue;
    }
    const size_t start = i;
    const char32_t cp = DecodeUtf8(utf8, i);
    // A genuine U+FFFD in the text takes three bytes, so an advance of one byte means malformed
    // input.
    if (cp == kReplacement && i == start + 1) {
      out += utf8[start];  // keep undecodable bytes as they are, so distinct names stay distinct
    } else {
      EncodeUtf8(UpperCase(cp), out);
    }
  }
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  return FoldName(a) == FoldName(b);
}

// Empty parts are dropped, so leading, trailing and doubled backslashes make no difference:
// "\A\\B\" gives A and B, and an empty path gives no parts.
std::vector<std::string> SplitKeyPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    // After the last part this is size + 1, which ends the loop.
    start = end + 1;
  }
  return parts;
}

// Leaves out the parts before first; when first is at or past the end the result is empty.
std::string JoinKeyPath(const std::vector<std::string>& parts, size_t first) {
  std::string out;
  for (size_t i = first; i < parts.size(); ++i) {
    if (i > first) out += '\\';
    out += parts[i];
  }
  return out;
}

std::optional<TRegRoot> ParseRootName(std::string_view name) {
  const std::string folded = FoldName(name);
  if (folded == "HKEY_CURRENT_USER" || folded == "HKCU") return TRegRoot::CurrentUser;
  if (folded == "HKEY_LOCAL_MACHINE" || folded == "HKLM") return TRegRoot::LocalMachine;
  if (folded == "HKEY_CLASSES_ROOT" || folded == "HKCR") return TRegRoot::ClassesRoot;
  return std::nullopt;
}

const char* RootName(TRegRoot root) {
  switch (root) {
    case TRegRoot::CurrentUser:
      return "HKEY_CURRENT_USER";
    case TRegRoot::LocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case TRegRoot::ClassesRoot:
      return "HKEY_CLASSES_ROOT";
  }
  return "";
}

std::optional<TRegFullPath> ParseFullKeyPath(std::string_view text) {
  while (!text.empty() && text.front() == '\\') text.remove_prefix(1);
  const size_t slash = text.find('\\');
  // Without a backslash the whole text is taken as the root name and the path stays empty.
  // "\hklm\Software\\X\" gives LocalMachine with "Software\X".
  const auto root = ParseRootName(text.substr(0, slash));
  if (!root) return std::nullopt;
  std::string rest =
      slash == std::string_view::npos ? std::string() : std::string(text.substr(slash + 1));
  return TRegFullPath{*root, JoinKeyPath(SplitKeyPath(rest))};
}

std::string SanitizeUtf8(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // ASCII text is already valid UTF-8 and needs no round trip through UTF-16.
  if (ascii) return std::string(text);
  return WideToUtf8(Utf8ToWide(text));
}

// Value helpers live here too: they are as small as the name helpers and used in the same places.
TRegValue TRegValue::String(std::string_view text, uint32_t type) {
  TRegValue v;
  v.Type = type;
  // Stores exactly the bytes of the view; no terminating NUL is added.
  v.Data.assign(text.begin(), text.end());
  return v;
}

TRegValue TRegValue::Dword(uint32_t value) {
  TRegValue v;
  v.Type = kRegDword;
  // Lowest byte first whatever the host's byte order: 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) v.Data.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return v;
}

TRegValue TRegValue::Binary(const void* data, size_t size, uint32_t type) {
  TRegValue v;
  v.Type = type;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // With size zero the pointer is not used, so it may be null.
  if (size) v.Data.assign(bytes, bytes + size);
  return v;
}

// The type number is the index into the table, so the order of the names matters. Numbers past its
// end are spelled in hexadecimal: 12 gives "REG_0xc".
std::string RegTypeName(uint32_t type) {
  static constexpr std::array<const char*, 12> kNames = {"REG_NONE",
                                                         "REG_SZ",
                                                         "REG_EXPAND_SZ",
                                                         "REG_BINARY",
                                                         "REG_DWORD",
                                                         "REG_DWORD_BIG_ENDIAN",
                                                         "REG_LINK",
                                                         "REG_MULTI_SZ",
                                                         "REG_RESOURCE_LIST",
                                                         "REG_FULL_RESOURCE_DESCRIPTOR",
                                                         "REG_RESOURCE_REQUIREMENTS_LIST",
                                                         "REG_QWORD"};
  if (type < kNames.size()) return kNames[type];
  return "REG_0x" + [type] {
    static const char* digits = "0123456789abcdef";
    std::string s;
    uint32_t t = type;
    do {
      // Remainders come lowest digit first, so each goes in front: 0x1F yields "f", then "1f".
      s.insert(s.begin(), digits[t % 16]);
      t /= 16;
    } while (t);
    return s;
  }();
}

}  // namespace mev::os
