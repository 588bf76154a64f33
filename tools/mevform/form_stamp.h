// Stamping a text form before a release: every control gets an OfficeTag of its own, and,
// against the form of the last release, every bar and control whose properties changed gets
// its PropertyChanged revision raised above the released one, so that a persistent bar or
// control in the user's Office is pushed again.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/form_tree.h"

namespace mev::mevform {

// Stamps Form in place; Released is the form of the last release, or null. Returns one line
// per change ("Bar.Buttons[0] 'Say Hello': OfficeTag {...}"); none when the form was stamped
// already. NewTag makes the fresh tags.
std::vector<std::string> StampForm(vcl::TFormObject& Form, const vcl::TFormObject* Released,
                                   std::string (*NewTag)());

}  // namespace mev::mevform
