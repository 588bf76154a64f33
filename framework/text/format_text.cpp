/*
 * Fills each "%s" in one pass without rescanning inserted text; other percent signs are copied, so
 * "%%s" gives "%" followed by the argument.
 */
#include "framework/text/format_text.h"

namespace mev {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(format.size());
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      if (next != args.end()) out += *next++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace mev
