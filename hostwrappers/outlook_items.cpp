/*
 * Gives the OLE server base the ids of the folder items' class and interfaces, and asks the host
 * for the item count by name.
 */
#include "hostwrappers/outlook_items.h"

namespace mev {

const vcl::TClassInfo& TItems::StaticClass() {
  // Built on the first call; later calls return the same object.
  static const vcl::TClassInfo info = DescribeClass("TItems");
  return info;
}

TItems::TItems(vcl::TComponent* AOwner) : TOleServerOf(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

void TItems::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::outlook::kClsidItems;
  Data.IntfIID = IidOf<hostmodel::outlook::_Items>();
  Data.EventIID = IidOf<hostmodel::outlook::ItemsEvents>();
  Data.Version = 500;
}

int TItems::Count() {
  return Late().Get("Count").ToInt32();
}

}  // namespace mev
