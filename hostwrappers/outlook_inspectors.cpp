/*
 * Ties the inspectors collection to its interface and event interface, and reads the number of
 * inspectors from the host by name.
 */
#include "hostwrappers/outlook_inspectors.h"

namespace mev {

const vcl::TClassInfo& TInspectors::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TInspectors");
  return info;
}

TInspectors::TInspectors(vcl::TComponent* AOwner) : TOleServerOf(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

// Sets no ClassID, unlike the descriptions of TInspector and TItems.
void TInspectors::SetServerDescription(TServerData& Data) {
  Data.IntfIID = IidOf<hostmodel::outlook::_Inspectors>();
  Data.EventIID = IidOf<hostmodel::outlook::InspectorsEvents>();
  Data.Version = 500;
}

int TInspectors::Count() {
  return Late().Get("Count").ToInt32();
}

}  // namespace mev
