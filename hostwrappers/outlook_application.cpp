/*
 * Describes Outlook's application and returns its windows, collections and name space as interface
 * pointers. The accessors go through Late, which connects on demand, then through ResultAs, which
 * turns an empty or null result into an empty pointer and raises EOleSysError when the object
 * lacks the wanted interface.
 */
#include "hostwrappers/outlook_application.h"

namespace mev {

const vcl::TClassInfo& TOutlookApplication::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TOutlookApplication");
  return info;
}

TOutlookApplication::TOutlookApplication(vcl::TComponent* AOwner) : TOleApplicationOf(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

void TOutlookApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::outlook::kClsidApplication;
  // Not consulted while ClassID is non-zero; GetServer resolves the ProgID only for an all-zero
  // one.
  Data.ProgID = "Outlook.Application";
  Data.IntfIID = IidOf<hostmodel::outlook::_Application>();
  Data.EventIID = IidOf<hostmodel::outlook::ApplicationEvents>();
  Data.Version = 500;
}

ComPtr<hostmodel::outlook::_NameSpace> TOutlookApplication::GetNamespace(const WideString& Type) {
  return ResultAs<hostmodel::outlook::_NameSpace>(Late().Call("GetNamespace", Type));
}

ComPtr<hostmodel::outlook::_Explorer> TOutlookApplication::ActiveExplorer() {
  return ResultAs<hostmodel::outlook::_Explorer>(Late().Call("ActiveExplorer"));
}

ComPtr<hostmodel::outlook::_Inspector> TOutlookApplication::ActiveInspector() {
  return ResultAs<hostmodel::outlook::_Inspector>(Late().Call("ActiveInspector"));
}

// Asked for as plain IDispatch because the active window can be an explorer or an inspector.
ComPtr<IDispatch> TOutlookApplication::ActiveWindow() {
  return ResultAs<IDispatch>(Late().Call("ActiveWindow"));
}

ComPtr<hostmodel::outlook::_Explorers> TOutlookApplication::Explorers() {
  return ResultAs<hostmodel::outlook::_Explorers>(Late().Get("Explorers"));
}

ComPtr<hostmodel::outlook::_Inspectors> TOutlookApplication::Inspectors() {
  return ResultAs<hostmodel::outlook::_Inspectors>(Late().Get("Inspectors"));
}

}  // namespace mev
