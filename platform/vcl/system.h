// Strings, conversions and the exception root that the component framework builds on.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mev::vcl {

// 8-bit strings are the system code page (UTF-8 on POSIX).
using AnsiString = std::string;

#ifdef _WIN32
using WideChar = wchar_t;
#else
using WideChar = char16_t;
#endif
// UTF-16 strings, the width of OLECHAR.
using WideString = std::basic_string<WideChar>;

WideString AnsiToWide(std::string_view s);
AnsiString WideToAnsi(const WideString& s);
// UTF-16 code units as stored in form streams, independent of the platform's wide type.
std::u16string ToUtf16(const WideString& s);
WideString FromUtf16(const std::u16string& s);
std::string Utf16ToUtf8(std::u16string_view s);
std::u16string Utf8ToUtf16(std::string_view s);

// Root of the framework's exceptions.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

}  // namespace mev::vcl
