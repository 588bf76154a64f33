// The platform's strings, conversions and exception root, as the component framework uses them.
#pragma once

#include <string>
#include <string_view>

#include "platform/ole/exceptions.h"
#include "platform/ole/strings.h"

namespace mev::vcl {

using mev::AnsiString;
using mev::Exception;
using mev::WideString;

inline WideString AnsiToWide(std::string_view s) {
  return mev::ToWide(s);
}
inline AnsiString WideToAnsi(const WideString& s) {
  return mev::ToAnsi(s);
}

// UTF-16 code units as form streams hold them, whatever the platform's wide character type.
std::u16string ToUtf16(const WideString& s);
WideString FromUtf16(const std::u16string& s);
std::string Utf16ToUtf8(std::u16string_view s);
std::u16string Utf8ToUtf16(std::string_view s);

}  // namespace mev::vcl
