#include "hostwrappers/access_application.h"

namespace mev {

const vcl::TClassInfo& TAccessApplication::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TAccessApplication");
  return info;
}

TAccessApplication::TAccessApplication(vcl::TComponent* AOwner) : TOleApplicationOf(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

void TAccessApplication::SetServerDescription(TServerData& Data) {
  Data.ProgID = "Access.Application";
  Data.IntfIID = IidOf<hostmodel::access::_Application>();
  Data.Version = 500;
}

ComPtr<hostmodel::_CommandBars> TAccessApplication::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

}  // namespace mev
