/*
 * Turns exceptions into 8-bit text and shows such text in a modal message box, converting it to
 * wide characters for the system call.
 */
#include "framework/addin/error_box.h"

#include "platform/ole/exceptions.h"
#include "platform/os/message_box.h"

namespace mev {

std::string ExceptionMessage(const std::exception& e) {
  // The framework's own exceptions carry their text in Message(); other exceptions offer only
  // what().
  if (const auto* own = dynamic_cast<const Exception*>(&e)) return ToAnsi(own->Message());
  return e.what();
}

void ShowErrorBox(const std::string& text, const std::string& caption) {
  os::ShowMessageBox(nullptr, ToWide(text), ToWide(caption), MB_OK | MB_ICONERROR);
}

}  // namespace mev
