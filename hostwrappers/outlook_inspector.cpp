/*
 * Describes the inspector component to its OLE server base, and reads the window's command bars
 * and current item from the host object by name.
 */
#include "hostwrappers/outlook_inspector.h"

namespace mev {

const vcl::TClassInfo& TInspector::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TInspector");
  return info;
}

TInspector::TInspector(vcl::TComponent* AOwner) : TOleServerOf(AOwner) {
  SetConnectKind(ckAttachToInterface);
  // Must run in this class's constructor body: a virtual call made during a base constructor would
  // not reach this class's SetServerDescription.
  InitServerData();
}

void TInspector::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::outlook::kClsidInspector;
  Data.IntfIID = IidOf<hostmodel::outlook::_Inspector>();
  Data.EventIID = IidOf<hostmodel::outlook::InspectorEvents>();
  Data.Version = 500;
}

ComPtr<hostmodel::_CommandBars> TInspector::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

ComPtr<IDispatch> TInspector::CurrentItem() {
  return ResultAs<IDispatch>(Late().Get("CurrentItem"));
}

}  // namespace mev
