/*
 * Turns .reg text into statements and statements back into .reg text. For reading, ParseRegText
 * decodes the input to UTF-8, joins continued lines, sorts each logical line into key or value,
 * and passes what follows the equals sign to ReadData, which picks a form by its prefix. For
 * writing, TRegTextWriter appends to one string and picks for each value a form that ReadData maps
 * back to the same type code. String data in hex form is UTF-16LE with a terminator, while
 * TRegValue holds 8-bit text without it, so both directions convert.
 */
#include "platform/os/reg_text.h"

#include <charconv>
#include <cstdio>

#include "platform/ole/strings.h"
#include "platform/os/reg_names.h"

namespace mev::os {
namespace {

constexpr std::string_view kOldSignature = "REGEDIT4";
constexpr size_t kHexLineWidth = 76;

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}
// Carriage returns count as blanks here, so a line cut at the line feed of a CRLF pair compares
// equal to the signature and can end in a visible backslash.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}
std::string_view Trim(std::string_view s) {
  return TrimRight(TrimLeft(s));
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = s[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

// Answers -1 for anything that is not a digit; callers test for that before they use the result in
// arithmetic.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Text of the file as UTF-8: byte order marks are dropped, UTF-16LE is converted.
std::string DecodeBytes(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    WideString wide;
    wide.reserve(bytes.size() / 2);
    // Pairs are assembled low byte first, starting behind the two-byte mark; an odd byte at the
    // end of the input is ignored.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      wide += static_cast<OLECHAR>(static_cast<unsigned char>(bytes[i]) |
                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return WideToUtf8(wide);
  }
  // With the mark left in place the first line would not equal the signature.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return SanitizeUtf8(bytes);
}

// Reads a quoted string starting at s[0] == '"'; returns the text and leaves s after the
// closing quote.
std::string ReadQuoted(std::string_view& s, int line) {
  std::string out;
  size_t i = 1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') break;
    // Only a doubled backslash and an escaped quote are escapes. A backslash before any other
    // character stays as it is, so C:\temp reads the same with one backslash or two.
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
      out += s[++i];
    } else {
      out += c;
    }
  }
  if (i >= s.size()) throw RegTextError(line, "unterminated string");
  s.remove_prefix(i + 1);
  return out;
}

// Reads pairs of digits separated by commas, with blanks allowed around each comma. Empty input
// gives no bytes, and a comma after the last byte is accepted, but "01,,02" fails because a pair
// must follow while text remains.
std::vector<uint8_t> ReadHexBytes(std::string_view s, int line) {
  std::vector<uint8_t> out;
  out.reserve(s.size() / 3 + 1);
  s = Trim(s);
  while (!s.empty()) {
    if (s.size() < 2 || HexDigit(s[0]) < 0 || HexDigit(s[1]) < 0) {
      throw RegTextError(line, "bad hexadecimal byte in \"" + std::string(s.substr(0, 8)) + "\"");
    }
    out.push_back(static_cast<uint8_t>(HexDigit(s[0]) * 16 + HexDigit(s[1])));
    s = TrimLeft(s.substr(2));
    if (!s.empty()) {
      if (s.front() != ',') throw RegTextError(line, "expected a comma between hexadecimal bytes");
      s = TrimLeft(s.substr(1));
    }
  }
  return out;
}

// UTF-16LE string data of hex(1), hex(2) and hex(7) values, as UTF-8 without the terminator.
std::string FromUtf16Bytes(const std::vector<uint8_t>& bytes, int line) {
  // Every UTF-16 unit takes two bytes, so an odd count cannot be string data.
  if (bytes.size() % 2 != 0) throw RegTextError(line, "string data with an odd number of bytes");
  WideString wide;
  wide.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    wide += static_cast<OLECHAR>(bytes[i] | (bytes[i + 1] << 8));
  }
  // Removes one NUL at most, and data without a terminator is accepted. For hex(7) the bytes of a,
  // NUL, b, NUL, NUL become a, NUL, b, NUL, which is the form TRegValue keeps: each item with its
  // own NUL.
  if (!wide.empty() && wide.back() == 0) wide.pop_back();
  return WideToUtf8(wide);
}

// Expects s without leading blanks, as ParseRegText passes it. The prefixes match in any letter
// case, and data that fits no form raises an error.
TRegValue ReadData(std::string_view s, int line) {
  if (!s.empty() && s.front() == '"') {
    std::string text = ReadQuoted(s, line);
    if (!Trim(s).empty()) throw RegTextError(line, "unexpected text after a string");
    return TRegValue::String(text);
  }
  if (StartsWithNoCase(s, "dword:")) {
    std::string_view digits = Trim(s.substr(6));
    uint32_t value = 0;
    // Eight hexadecimal digits fill 32 bits exactly, so this limit keeps the sum below from
    // overflowing. Fewer digits are fine: "dword:1f" gives 1 * 16 + 15 = 31.
    if (digits.empty() || digits.size() > 8) throw RegTextError(line, "bad dword value");
    for (char c : digits) {
      if (HexDigit(c) < 0) throw RegTextError(line, "bad dword value");
      value = value * 16 + static_cast<uint32_t>(HexDigit(c));
    }
    return TRegValue::Dword(value);
  }
  if (StartsWithNoCase(s, "hex:")) {
    TRegValue v;
    v.Type = kRegBinary;
    v.Data = ReadHexBytes(s.substr(4), line);
    return v;
  }
  if (StartsWithNoCase(s, "hex(")) {
    const size_t close = s.find(')');
    if (close == std::string_view::npos || close + 1 >= s.size() || s[close + 1] != ':') {
      throw RegTextError(line, "bad hex(type) value");
    }
    const std::string_view typeText = s.substr(4, close - 4);
    uint32_t type = 0;
    const auto [end, ec] =
        std::from_chars(typeText.data(), typeText.data() + typeText.size(), type, 16);
    // The whole text between the parentheses must be a hexadecimal number that fits 32 bits:
    // "hex(b):" gives type 11, while "hex(1x):" stops before the x and is refused.
    if (ec != std::errc() || end != typeText.data() + typeText.size() || typeText.empty()) {
      throw RegTextError(line, "bad value type in hex(" + std::string(typeText) + ")");
    }
    TRegValue v;
    v.Type = type;
    v.Data = ReadHexBytes(s.substr(close + 2), line);
    // Only the string types are converted from UTF-16. Other types keep their raw bytes, so a
    // hex(4) value may hold a number of bytes other than four.
    if (type == kRegSz || type == kRegExpandSz) {
      v = TRegValue::String(FromUtf16Bytes(v.Data, line), type);
    } else if (type == kRegMultiSz) {
      std::string text = FromUtf16Bytes(v.Data, line);  // items, each with its NUL
      v = TRegValue::String(text, kRegMultiSz);
    }
    return v;
  }
  throw RegTextError(line, "unknown value data \"" + std::string(s.substr(0, 16)) + "\"");
}

// Escapes exactly the two characters that ReadQuoted unescapes, so quoted text reads back
// unchanged. Line breaks are not escaped, which is why Value asks FitsInQuotes before it quotes
// text data.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

void AppendHex(std::string& out, std::string_view prefix, const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  out += prefix;
  size_t column = prefix.size();
  for (size_t i = 0; i < bytes.size(); ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
    column += 2;
    // The comma, and with it the line break, is written only when another byte follows, so the
    // output never ends in a continuation.
    if (i + 1 < bytes.size()) {
      out += ',';
      ++column;
      // The test comes after a whole byte and its comma, so a line may pass the width a little.
      // With an 8-character prefix, 23 bytes bring the column to 8 + 23 * 3 = 77 and the line
      // breaks there; a continuation starts at 2 and takes 25 bytes.
      if (column >= kHexLineWidth) {
        out += "\\\r\n  ";
        column = 2;
      }
    }
  }
  out += "\r\n";
}

// The reverse of FromUtf16Bytes, low byte first. One terminator is enough for kRegMultiSz too: its
// last item already carries a NUL, so the list ends in two.
std::vector<uint8_t> ToUtf16Bytes(std::string_view utf8, size_t terminators) {
  const WideString wide = Utf8ToWide(utf8);
  std::vector<uint8_t> out;
  out.reserve((wide.size() + terminators) * 2);
  for (OLECHAR c : wide) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  for (size_t i = 0; i < terminators; ++i) out.insert(out.end(), {0, 0});
  return out;
}

// Text that holds a line break or NUL, or is not valid UTF-8, must go out as hex(1). In quotes a
// line feed would split the statement, and DecodeBytes would replace the invalid bytes on the next
// read.
bool FitsInQuotes(std::string_view text) {
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return SanitizeUtf8(text) == text;
}

}  // namespace

// Statements reach the sink as they are read, so those ahead of a bad line have already been
// delivered when the error is thrown.
void ParseRegText(std::string_view bytes, const std::function<void(const TRegTextEntry&)>& sink) {
  const std::string text = DecodeBytes(bytes);
  const std::string_view all(text);
  bool signed_ = false;
  bool inKey = false;
  std::string currentKey;
  size_t pos = 0;
  int lineNo = 0;
  while (pos < all.size()) {
    // One logical line: physical lines joined where one ends with a backslash.
    size_t end = all.find('\n', pos);
    if (end == std::string_view::npos) end = all.size();
    ++lineNo;
    // Errors and entries carry the number of the first physical line, even when the statement runs
    // over several.
    const int startLine = lineNo;
    std::string_view physical = TrimRight(all.substr(pos, end - pos));
    pos = end + 1;
    std::string joined;
    bool continued = false;
    // A comment that ends in a backslash, such as a path, does not swallow the next line. TrimLeft
    // cannot come back empty here because the line is known to end in a backslash.
    while (!physical.empty() && physical.back() == '\\' && TrimLeft(physical).front() != ';') {
      if (!continued)
        joined.assign(physical.begin(), physical.end() - 1);
      else
        joined.append(physical.begin(), physical.end() - 1);
      continued = true;
      if (pos >= all.size()) throw RegTextError(startLine, "continued line at the end of the file");
      end = all.find('\n', pos);
      if (end == std::string_view::npos) end = all.size();
      ++lineNo;
      physical = Trim(all.substr(pos, end - pos));
      pos = end + 1;
    }
    if (continued) joined.append(physical);
    const std::string_view line = continued ? std::string_view(joined) : Trim(physical);

    if (line.empty() || line.front() == ';') continue;
    // Blank lines and comments may come before the signature, but the first other line must equal
    // one of the two signatures exactly, letter case included.
    if (!signed_) {
      if (line != kRegFileSignature && line != kOldSignature) {
        throw RegTextError(startLine,
                           "missing the line \"" + std::string(kRegFileSignature) + "\"");
      }
      signed_ = true;
      continue;
    }
    TRegTextEntry entry;
    entry.Line = startLine;
    if (line.front() == '[') {
      // The last bracket closes the header, so a key name may itself contain one. "[]" has its
      // bracket at index 1 and is refused, which also guarantees that path is not empty when its
      // first character is tested below.
      const size_t close = line.rfind(']');
      if (close == std::string_view::npos || close < 2) {
        throw RegTextError(startLine, "bad key header");
      }
      std::string_view path = line.substr(1, close - 1);
      entry.Kind = TRegTextEntry::TKind::Key;
      if (path.front() == '-') {
        entry.Kind = TRegTextEntry::TKind::DeleteKey;
        path.remove_prefix(1);
      }
      if (Trim(path).empty()) throw RegTextError(startLine, "empty key name");
      entry.KeyPath = std::string(path);
      // A deleted key does not become the current one: a value line after "[-path]" fails until
      // another key header follows.
      inKey = entry.Kind == TRegTextEntry::TKind::Key;
      currentKey = entry.KeyPath;
      sink(entry);
      continue;
    }
    std::string_view rest = line;
    if (rest.front() == '@') {
      rest.remove_prefix(1);
    } else if (rest.front() == '"') {
      entry.Name = ReadQuoted(rest, startLine);
    } else {
      throw RegTextError(startLine, "unexpected text \"" + std::string(rest.substr(0, 16)) + "\"");
    }
    rest = TrimLeft(rest);
    if (rest.empty() || rest.front() != '=')
      throw RegTextError(startLine, "expected '=' after the value name");
    rest = Trim(rest.substr(1));
    if (!inKey) throw RegTextError(startLine, "value outside of a key");
    entry.KeyPath = currentKey;
    // Only a bare minus sign deletes; a quoted one begins with a quote and reads as string data.
    if (rest == "-") {
      entry.Kind = TRegTextEntry::TKind::DeleteValue;
    } else {
      entry.Kind = TRegTextEntry::TKind::Value;
      entry.Value = ReadData(rest, startLine);
    }
    sink(entry);
  }
  if (!signed_)
    throw RegTextError(lineNo == 0 ? 1 : lineNo,
                       "missing the line \"" + std::string(kRegFileSignature) + "\"");
}

TRegTextWriter::TRegTextWriter(bool withSignature) {
  if (withSignature) text_.append(kRegFileSignature).append("\r\n");
}

void TRegTextWriter::Key(std::string_view fullPath) {
  text_.append("\r\n[").append(fullPath).append("]\r\n");
}

void TRegTextWriter::DeleteKey(std::string_view fullPath) {
  text_.append("\r\n[-").append(fullPath).append("]\r\n");
}

// An empty name stands for the default value, written as a bare @. A value really named @ is
// written in quotes, and ParseRegText keeps the two apart by the first character.
void TRegTextWriter::DeleteValue(std::string_view name) {
  text_.append(name.empty() ? std::string("@") : Quote(name)).append("=-\r\n");
}

void TRegTextWriter::Value(std::string_view name, const TRegValue& value) {
  std::string prefix = name.empty() ? std::string("@") : Quote(name);
  prefix += '=';
  const std::string text = value.IsText() ? value.Text() : std::string();
  switch (value.Type) {
    case kRegSz:
      if (FitsInQuotes(text)) {
        text_.append(prefix).append(Quote(text)).append("\r\n");
      } else {
        AppendHex(text_, prefix + "hex(1):", ToUtf16Bytes(text, 1));
      }
      return;
    case kRegExpandSz:
      // Always in hex, even for plain text, because ReadData gives quoted text the type kRegSz.
      AppendHex(text_, prefix + "hex(2):", ToUtf16Bytes(text, 1));
      return;
    case kRegMultiSz:
      AppendHex(text_, prefix + "hex(7):", ToUtf16Bytes(text, 1));
      return;
    case kRegDword:
      // The dword form can express only four bytes. Data of another length leaves the switch and
      // is written as hex(4) with its bytes intact.
      if (value.Data.size() == 4) {
        char buffer[16];
        const uint32_t n = value.Data[0] | (value.Data[1] << 8) | (value.Data[2] << 16) |
                           (static_cast<uint32_t>(value.Data[3]) << 24);
        std::snprintf(buffer, sizeof buffer, "dword:%08x", n);
        text_.append(prefix).append(buffer).append("\r\n");
        return;
      }
      break;
    case kRegBinary:
      AppendHex(text_, prefix + "hex:", value.Data);
      return;
    default:
      break;
  }
  char type[24];
  // Eight hexadecimal digits at most, so the text and its NUL take no more than 15 characters.
  std::snprintf(type, sizeof type, "hex(%x):", value.Type);
  AppendHex(text_, prefix + type, value.Data);
}

}  // namespace mev::os
