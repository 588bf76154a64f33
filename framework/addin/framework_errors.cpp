/*
 * Builds the framework's error exceptions and the handler error text from the codes and templates
 * in the header.
 */
#include "framework/addin/framework_errors.h"

#include "platform/ole/exceptions.h"

namespace mev {

void RaiseFrameworkError(int code, const std::string& message) {
  throw EOleSysError(message, code);
}

// The order of arguments matters: the add-in name fills the first %s, the message the second,
// after the line break.
std::string HandlerErrorText(std::string_view addInName, std::string_view message) {
  return FormatText(kMsgHandlerError, {addInName, message});
}

}  // namespace mev
