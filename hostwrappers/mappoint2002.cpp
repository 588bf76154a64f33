/*
 * Identifies MapPoint's application for the shared connection code and forwards one late-bound
 * call to it.
 */
#include "hostwrappers/mappoint2002.h"

namespace mev {

const vcl::TClassInfo& TMapPointApplication::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TMapPointApplication");
  return info;
}

TMapPointApplication::TMapPointApplication(vcl::TComponent* AOwner) : TOleApplicationOf(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

void TMapPointApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::mappoint::kClsidApplication;
  Data.IntfIID = IidOf<hostmodel::mappoint::_Application>();
  Data.EventIID = IidOf<hostmodel::mappoint::ApplicationEvents>();
  Data.Version = 500;
}

// Late connects first when there is no server, so this call may start MapPoint just to remove
// commands.
void TMapPointApplication::RemoveCommands(IDispatch* Target) {
  Late().Call("RemoveCommands", Target);
}

}  // namespace mev
