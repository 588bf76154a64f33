/*
 * Converts registry values between their typed bytes and the text a user reads or types. ParseData
 * builds a value from a type code, such as one from TypeByName, and the text; ShowData goes the
 * other way. Malformed numbers and hex digits end in BadData, whose message quotes the input
 * through Escaped.
 */
#include "tools/mevreg/value_forms.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/os/reg_names.h"
#include "tools/common/escaped_text.h"

namespace mev::tools {
namespace {

using os::TRegValue;

// The types that a name can select: TypeByName answers nullopt for a type left out here.
constexpr std::array<uint32_t, 7> kAddableTypes = {os::kRegSz,    os::kRegExpandSz, os::kRegMultiSz,
                                                   os::kRegDword, os::kRegQword,    os::kRegBinary,
                                                   os::kRegNone};

// Walks from the last byte down, so the first byte ends up lowest: 10 01 gives 0x0110. Beyond
// eight bytes the high ones would be shifted out, so ShowData checks the size first.
uint64_t LittleEndian(const std::vector<uint8_t>& data) {
  uint64_t n = 0;
  for (size_t i = data.size(); i > 0; --i) n = (n << 8) | data[i - 1];
  return n;
}

std::string HexDigits(const std::vector<uint8_t>& data) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(data.size() * 2);
  for (uint8_t b : data) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Decimal or 0x hex, no sign, at most `max`.
uint64_t ParseNumber(std::string_view text, uint64_t max, const char* type) {
  const std::string s(text);
  // A bare "0x" is too short to count as hex, and its x then fails the decimal digit check.
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  bool digits = !s.empty();
  for (size_t i = hex ? 2 : 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool ok =
        (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    digits = digits && ok;
  }
  // Checked before strtoull, which would accept a sign or leading spaces and stop quietly at the
  // first bad character.
  if (!digits) throw BadData(std::string("not a number for ") + type + ": " + Escaped(text));
  // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE would
  // look like a new one.
  errno = 0;
  const unsigned long long n = std::strtoull(s.c_str() + (hex ? 2 : 0), nullptr, hex ? 16 : 10);
  if (errno == ERANGE || n > max) {
    throw BadData(std::string("too large for ") + type + ": " + Escaped(text));
  }
  return n;
}

std::vector<uint8_t> ParseHex(std::string_view text) {
  // An even length keeps text[i + 1] below inside the text; empty text passes and gives no bytes.
  if (text.size() % 2 != 0) throw BadData("hex data needs two digits per byte: " + Escaped(text));
  const auto digit = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw BadData("not hex data: " + Escaped(text));
  };
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(digit(text[i]) * 16 + digit(text[i + 1])));
  }
  return bytes;
}

}  // namespace

std::optional<uint32_t> TypeByName(std::string_view name) {
  for (uint32_t type : kAddableTypes) {
    if (os::SameName(os::RegTypeName(type), name)) return type;
  }
  return std::nullopt;
}

std::string ShowData(const TRegValue& value) {
  switch (value.Type) {
    case os::kRegSz:
    case os::kRegExpandSz:
      return Escaped(value.Text());
    case os::kRegMultiSz: {
      std::string text = value.Text();
      // One closing NUL is dropped so that the loop does not end on an empty item: a, NUL, b, NUL
      // shows as a\0b.
      if (!text.empty() && text.back() == '\0') text.pop_back();
      std::string out;
      size_t start = 0;
      for (;;) {
        const size_t end = text.find('\0', start);
        // For the last item `end` is npos, and substr cuts the oversized length to what remains.
        out += Escaped(std::string_view(text).substr(start, end - start));
        if (end == std::string::npos) break;
        out += "\\0";
        start = end + 1;
      }
      return out;
    }
    case os::kRegDword:
    case os::kRegQword:
      // Data of another size is not read as a number but shown as hex digits: a REG_DWORD holding
      // 01 02 03 gives 010203.
      if (value.Data.size() == (value.Type == os::kRegDword ? 4u : 8u)) {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "0x%llx",
                      static_cast<unsigned long long>(LittleEndian(value.Data)));
        return buffer;
      }
      break;
    default:
      break;
  }
  return HexDigits(value.Data);
}

TRegValue ParseData(uint32_t type, std::string_view data, std::string_view separator) {
  switch (type) {
    case os::kRegSz:
    case os::kRegExpandSz:
      return TRegValue::String(data, type);
    case os::kRegMultiSz: {
      // Every item ends with its NUL; empty items are left out (an empty one would end the list).
      std::string items;
      // The default is the two characters backslash and zero, not a NUL. The separator must not be
      // empty: find would match at `start` again and again, and the loop would not end.
      const std::string_view sep = separator.empty() ? std::string_view("\\0") : separator;
      // `start` equals the size when the data ends with a separator; the empty item found there is
      // skipped.
      for (size_t start = 0; start <= data.size();) {
        const size_t end = data.find(sep, start);
        const std::string_view item =
            data.substr(start, end == std::string_view::npos ? end : end - start);
        if (!item.empty()) items.append(item).push_back('\0');
        if (end == std::string_view::npos) break;
        start = end + sep.size();
      }
      return TRegValue::String(items, os::kRegMultiSz);
    }
    case os::kRegDword: {
      const uint32_t n =
          static_cast<uint32_t>(ParseNumber(data.empty() ? "0" : data, 0xFFFFFFFFu, "REG_DWORD"));
      return TRegValue::Dword(n);
    }
    case os::kRegQword: {
      const uint64_t n = ParseNumber(data.empty() ? "0" : data, ~0ull, "REG_QWORD");
      uint8_t bytes[8];
      // Lowest byte first, the order LittleEndian reads back.
      for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(n >> (8 * i));
      return TRegValue::Binary(bytes, sizeof bytes, os::kRegQword);
    }
    default: {
      const std::vector<uint8_t> bytes = ParseHex(data);
      return TRegValue::Binary(bytes.data(), bytes.size(), type);
    }
  }
}

}  // namespace mev::tools
