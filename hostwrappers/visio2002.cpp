/*
 * Describes Visio's application to the application base by class, interface and event interface.
 */
#include "hostwrappers/visio2002.h"

namespace mev {

const vcl::TClassInfo& TVisioApplication::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TVisioApplication");
  return info;
}

TVisioApplication::TVisioApplication(vcl::TComponent* AOwner) : TOleApplicationOf(AOwner) {
  SetConnectKind(ckRunningOrNew);
  // Stays in this constructor, where virtual calls already reach TVisioApplication's own
  // SetServerDescription.
  InitServerData();
}

void TVisioApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::visio::kClsidApplication;
  Data.IntfIID = IidOf<hostmodel::visio::IVApplication>();
  Data.EventIID = IidOf<hostmodel::visio::EApplication>();
  Data.Version = 500;
}

}  // namespace mev
