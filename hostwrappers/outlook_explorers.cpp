/*
 * Describes Outlook's explorer collection, attached through ConnectTo, and reads its size.
 */
#include "hostwrappers/outlook_explorers.h"

namespace mev {

const vcl::TClassInfo& TExplorers::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TExplorers");
  return info;
}

TExplorers::TExplorers(vcl::TComponent* AOwner) : TOleServerOf(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

void TExplorers::SetServerDescription(TServerData& Data) {
  Data.IntfIID = IidOf<hostmodel::outlook::_Explorers>();
  Data.EventIID = IidOf<hostmodel::outlook::ExplorersEvents>();
  Data.Version = 500;
}

// Asks the host anew on each call, and raises EAssertionFailed before ConnectTo has supplied a
// collection.
int TExplorers::Count() {
  return Late().Get("Count").ToInt32();
}

}  // namespace mev
