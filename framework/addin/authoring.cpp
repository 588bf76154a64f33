/*
 * Shows messages under the add-in's name and splits a ProgID into server and class.
 */
#include "framework/addin/authoring.h"

#include "platform/os/message_box.h"

namespace mev {

void ShowMessage(const TmevCOMAddInModule& Module, std::string_view Text) {
  os::ShowMessageBox(nullptr, ToWide(Text), ToWide(Module.AddInName()), MB_OK);
}

namespace authoring {

std::string_view NameServer(std::string_view progId) {
  const size_t dot = progId.find('.');
  TComServer::Instance().SetServerName(std::string(progId.substr(0, dot)));
  // Without a dot, npos + 1 wraps to 0 and the whole text is returned.
  return progId.substr(dot + 1);
}

}  // namespace authoring
}  // namespace mev
