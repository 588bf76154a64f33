#pragma once
// Text helpers of the simulated Office: the wide strings that cross COM and the UTF-8 text of
// transcripts and scenarios.
#include <string>
#include <string_view>

#include "platform/com/com.h"

namespace mev::hostsim {

using WString = std::basic_string<OLECHAR>;
using WStringView = std::basic_string_view<OLECHAR>;

// UTF-8 to UTF-16 and back, whatever the system's code page (scenarios and transcripts are
// UTF-8 everywhere); malformed input becomes U+FFFD rather than failing. The platform's
// conversions, under the names the simulation uses.
WString Widen(std::string_view utf8);
std::string Narrow(WStringView wide);
std::string Narrow(const OLECHAR* wide);  // nullptr gives ""

// ASCII case-insensitive comparison, as Office compares bar names, member names and tags.
bool EqualsNoCase(std::string_view a, std::string_view b) noexcept;
bool EqualsNoCase(WStringView a, WStringView b) noexcept;

// A caption without its accelerator marks ("&File" -> "File", "&&" -> "&").
WString StripAccelerator(WStringView caption);

// Text in double quotes with backslash escapes, for transcripts.
std::string Quote(std::string_view text);

}  // namespace mev::hostsim
