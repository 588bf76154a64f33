/*
 * Connects the name space component to its class and interfaces, and turns a folder type number
 * into a folder object by asking the host.
 */
#include "hostwrappers/outlook_namespace.h"

namespace mev {

const vcl::TClassInfo& TNameSpace::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TNameSpace");
  return info;
}

TNameSpace::TNameSpace(vcl::TComponent* AOwner) : TOleServerOf(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

void TNameSpace::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::outlook::kClsidNameSpace;
  Data.IntfIID = IidOf<hostmodel::outlook::_NameSpace>();
  Data.EventIID = IidOf<hostmodel::outlook::NameSpaceEvents>();
  Data.Version = 500;
}

// FolderType goes to the host unchanged, so it takes Outlook's own default folder numbers; 6, for
// example, is the Inbox.
ComPtr<hostmodel::outlook::MAPIFolder> TNameSpace::GetDefaultFolder(int FolderType) {
  return ResultAs<hostmodel::outlook::MAPIFolder>(Late().Call("GetDefaultFolder", FolderType));
}

}  // namespace mev
