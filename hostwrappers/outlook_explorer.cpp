/*
 * Wraps an explorer window that is handed over through ConnectTo, reading its command bars and
 * current folder by name.
 */
#include "hostwrappers/outlook_explorer.h"

namespace mev {

const vcl::TClassInfo& TExplorer::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TExplorer");
  return info;
}

TExplorer::TExplorer(vcl::TComponent* AOwner) : TOleServerOf(AOwner) {
  // With this kind GetServer returns nothing, so calling CommandBars before ConnectTo raises
  // EAssertionFailed instead of starting Outlook.
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

void TExplorer::SetServerDescription(TServerData& Data) {
  Data.IntfIID = IidOf<hostmodel::outlook::_Explorer>();
  Data.EventIID = IidOf<hostmodel::outlook::ExplorerEvents>();
  Data.Version = 500;
}

ComPtr<hostmodel::_CommandBars> TExplorer::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

ComPtr<hostmodel::outlook::MAPIFolder> TExplorer::CurrentFolder() {
  return ResultAs<hostmodel::outlook::MAPIFolder>(Late().Get("CurrentFolder"));
}

}  // namespace mev
