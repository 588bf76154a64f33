/*
 * Describes Project's application to the OLE server base by class, interface and event interface.
 */
#include "hostwrappers/project2000.h"

namespace mev {

const vcl::TClassInfo& TProjectApplication::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TProjectApplication");
  return info;
}

TProjectApplication::TProjectApplication(vcl::TComponent* AOwner) : TOleServerOf(AOwner) {
  // A running Project is used if there is one, and a new one is started otherwise.
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

void TProjectApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::project::kClsidApplication;
  Data.IntfIID = IidOf<hostmodel::project::_MSProject>();
  Data.EventIID = IidOf<hostmodel::project::ApplicationEvents>();
  Data.Version = 500;
}

}  // namespace mev
