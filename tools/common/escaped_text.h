#pragma once
// Text from outside (file contents, registry data, user input) shown on a terminal: control
// characters are written as escapes, so that a value cannot move the cursor, clear the screen
// or fake a line of its own.
#include <string>
#include <string_view>

namespace mev::tools {

// \r, \n and \t are written so; other bytes below 0x20 and DEL become \xHH. Bytes from 0x80 on
// pass (UTF-8 text).
std::string Escaped(std::string_view text);

}  // namespace mev::tools
