// Without a responder there is nobody to ask: the box is written to standard error and its
// default button answers.
#include <cstdio>
#include <string>

#include "platform/os/message_box_system.h"

namespace mev::os::detail {
namespace {

int report(const char* what, const WideString& caption, const WideString& text,
           const std::vector<int>& answers, int defaultAnswer, std::string (*name)(int)) {
  std::string line = std::string("[") + what + "] " + WideToUtf8(caption) + ": " + WideToUtf8(text);
  for (int answer : answers) line += " [" + name(answer) + "]";
  line += " -> " + name(defaultAnswer) + "\n";
  std::fputs(line.c_str(), stderr);
  return defaultAnswer;
}

}  // namespace

int ShowSystemMessageBox(const MessageBoxRequest& request) {
  return report("message box", request.caption, request.text, request.answers,
                request.defaultAnswer, MessageBoxAnswerName);
}

int ShowSystemMessageDialog(const MessageDialogRequest& request) {
  return report("message dialog", request.caption, request.text, request.answers,
                request.defaultAnswer, MessageDialogAnswerName);
}

}  // namespace mev::os::detail
