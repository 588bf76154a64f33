/*
 * Describes PowerPoint's automation server and event interface to the application base, and
 * fetches the command bars by name.
 */
#include "hostwrappers/powerpoint_application.h"

namespace mev {

const vcl::TClassInfo& TPowerPointApplication::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TPowerPointApplication");
  return info;
}

TPowerPointApplication::TPowerPointApplication(vcl::TComponent* AOwner)
    : TOleApplicationOf(AOwner) {
  // Takes a running PowerPoint if there is one and otherwise starts one.
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

void TPowerPointApplication::SetServerDescription(TServerData& Data) {
  // The server is identified by its registered name; no ClassID is set.
  Data.ProgID = "PowerPoint.Application";
  Data.IntfIID = IidOf<hostmodel::powerpoint::_Application>();
  Data.EventIID = IidOf<hostmodel::powerpoint::EApplication>();
  Data.Version = 500;
}

ComPtr<hostmodel::_CommandBars> TPowerPointApplication::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

}  // namespace mev
