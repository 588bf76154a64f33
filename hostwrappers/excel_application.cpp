#include "hostwrappers/excel_application.h"

namespace mev {

const vcl::TClassInfo& TExcelApplication::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TExcelApplication");
  return info;
}

TExcelApplication::TExcelApplication(vcl::TComponent* AOwner) : TOleApplicationOf(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

void TExcelApplication::SetServerDescription(TServerData& Data) {
  Data.ProgID = "Excel.Application";
  Data.IntfIID = IidOf<hostmodel::excel::_Application>();
  Data.EventIID = IidOf<hostmodel::excel::AppEvents>();
  Data.Version = 500;
}

ComPtr<hostmodel::_CommandBars> TExcelApplication::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

}  // namespace mev
