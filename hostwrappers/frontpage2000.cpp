/*
 * Describes FrontPage's application to the shared server code, so that connecting joins a running
 * instance or else starts one.
 */
#include "hostwrappers/frontpage2000.h"

namespace mev {

const vcl::TClassInfo& TFrontPageApplication::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TFrontPageApplication");
  return info;
}

TFrontPageApplication::TFrontPageApplication(vcl::TComponent* AOwner) : TOleApplicationOf(AOwner) {
  SetConnectKind(ckRunningOrNew);
  // Must run here, because a base constructor would not reach this class's SetServerDescription.
  InitServerData();
}

void TFrontPageApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::frontpage::kClsidApplication;
  Data.IntfIID = IidOf<hostmodel::frontpage::_Application>();
  Data.EventIID = IidOf<hostmodel::frontpage::ApplicationEvents>();
  Data.Version = 500;
}

}  // namespace mev
