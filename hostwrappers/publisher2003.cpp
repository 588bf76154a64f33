/*
 * Describes Publisher's application to the application base, which uses a running Publisher or
 * starts one.
 */
#include "hostwrappers/publisher2003.h"

namespace mev::Publisher2003 {

const vcl::TClassInfo& TApplication::StaticClass() {
  // The described name is the bare class name, without the Publisher2003 namespace that sets the
  // C++ type apart.
  static const vcl::TClassInfo info = DescribeClass("TApplication");
  return info;
}

TApplication::TApplication(vcl::TComponent* AOwner) : TOleApplicationOf(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

void TApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::publisher::kClsidApplication;
  Data.IntfIID = IidOf<hostmodel::publisher::_Application>();
  Data.EventIID = IidOf<hostmodel::publisher::ApplicationEvents>();
  Data.Version = 500;
}

}  // namespace mev::Publisher2003
