/*
 * Sets up the mail item component with an interface and an event interface but no ClassID, for
 * attaching to an item that already exists.
 */
#include "hostwrappers/outlook_mail_item.h"

namespace mev {

const vcl::TClassInfo& TMailItem::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TMailItem");
  return info;
}

TMailItem::TMailItem(vcl::TComponent* AOwner) : TOleServerOf(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

void TMailItem::SetServerDescription(TServerData& Data) {
  Data.IntfIID = IidOf<hostmodel::outlook::_MailItem>();
  Data.EventIID = IidOf<hostmodel::outlook::ItemEvents>();
  Data.Version = 500;
}

}  // namespace mev
