// The reference of the component classes a form holds: for each class its published
// properties (name, type, declared default, allowed values), read from the classes
// themselves, and the control kinds of "ButtonTypes". Markdown, as docs/forms.md shows it.
#pragma once

#include <string>

namespace mev::mevform {

std::string ClassReference();

}  // namespace mev::mevform
