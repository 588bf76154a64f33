// The modal box that reports a fault of the add-in to the user.
#pragma once

#include <exception>
#include <string>

namespace mev {

// The message of an exception as 8-bit text.
std::string ExceptionMessage(const std::exception& e);

// Shows a modal error box with a single OK button, owned by the add-in's owner window.
void ShowErrorBox(const std::string& text, const std::string& caption);

}  // namespace mev
