#pragma once
// Text types of the platform and the one place where they are converted.
//
// WideString is UTF-16 on every platform (the COM string type). AnsiString is 8-bit text in
// the system code page: UTF-8 on POSIX, the active code page (CP_ACP) on Windows. Malformed
// input never fails and never reads out of bounds: what cannot be decoded becomes U+FFFD
// (or '?' where the Windows code page has no such character).
#include <string>
#include <string_view>

#include "platform/com/com.h"

namespace mev {

using WideString = std::basic_string<OLECHAR>;
using WideStringView = std::basic_string_view<OLECHAR>;
using AnsiString = std::string;

// System code page <-> UTF-16.
WideString ToWide(std::string_view text);
WideString ToWide(const char* text);  // null gives an empty string
AnsiString ToAnsi(WideStringView text);
AnsiString ToAnsi(const OLECHAR* text);  // null gives an empty string; stops at the first NUL

// UTF-8 <-> UTF-16 on every platform (on POSIX these are what ToWide/ToAnsi do). A malformed
// UTF-8 sequence becomes one U+FFFD per maximal invalid subpart; an unpaired surrogate becomes
// U+FFFD.
WideString Utf8ToWide(std::string_view text);
std::string WideToUtf8(WideStringView text);

}  // namespace mev
