/*
 * Copies text byte by byte and replaces control characters with printable escapes.
 */
#include "tools/common/escaped_text.h"

namespace mev::tools {

std::string Escaped(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Without the cast, bytes from 0x80 on would be negative where char is signed and would fall
    // into the c < 0x20 branch.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += kDigits[c >> 4];
          out += kDigits[c & 15];
        } else {
          out += ch;
        }
    }
  }
  return out;
}

}  // namespace mev::tools
