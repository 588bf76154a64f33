// Filling the "%s" placeholders of the framework's message and key formats.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace mev {

// Replaces the "%s" placeholders of a format, in order, with the arguments; placeholders
// beyond the arguments become empty, so a format never reads past what it was given.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace mev
