/*
 * Converts between WideString, UTF-16 and UTF-8, copying wide elements one by one and leaving the
 * UTF-8 step to the mev converters.
 */
#include "platform/vcl/system.h"

namespace mev::vcl {

std::u16string ToUtf16(const WideString& s) {
  return std::u16string(s.begin(), s.end());
}

WideString FromUtf16(const std::u16string& s) {
  return WideString(s.begin(), s.end());
}

std::string Utf16ToUtf8(std::u16string_view s) {
  return mev::WideToUtf8(FromUtf16(std::u16string(s)));
}

std::u16string Utf8ToUtf16(std::string_view s) {
  return ToUtf16(mev::Utf8ToWide(s));
}

}  // namespace mev::vcl
