// The module's published properties and events, in the order forms and the designer use.
#include "framework/addin/module.h"
#include "platform/vcl/class_builder.h"

namespace mev {

// Function-local statics are built on first use, so the set type and the class info can rely on
// this one whatever the order in which source files are initialized.
const vcl::TEnumType& HostAppEnumType() {
  // No values are passed, so only its position ties a name to its enumerator: the list must keep
  // the order of TmevOfficeHostApp. The ten names take positions 0 (ohaExcel) to 9 (ohaPublisher),
  // which fit the 16-bit mask that forms store.
  static const vcl::TEnumType type(
      "TmevOfficeHostApp",
      {"ohaExcel", "ohaWord", "ohaOutlook", "ohaPowerPoint", "ohaAccess", "ohaProject",
       "ohaFrontPage", "ohaMapPoint", "ohaVisio", "ohaPublisher"});
  return type;
}

// Builds on the enumeration above, so a host added there becomes a possible element here too.
const vcl::TSetType& HostAppSetType() {
  static const vcl::TSetType type("TmevHostAppSet", HostAppEnumType());
  return type;
}

// Properties go through their setters, so reading a form applies the same checks as code does: a
// SupportedApps mask without hosts raises the empty-property error. Events are bound straight to
// their fields, which is possible here because a member function can name private members.
const vcl::TClassInfo& TmevCOMAddInModule::StaticClass() {
  using M = TmevCOMAddInModule;
  // The trailing values false, 3 and the mask of {ohaExcel} repeat what the constructors leave in
  // the fields; change a default in both places. The property names are the ones that forms refer
  // to, so renaming one breaks forms that store it.
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<M, vcl::TDataModule>("TmevCOMAddInModule")
          .String("AddInName", &M::AddInName, &M::SetAddInName)
          .String("Description", &M::Description, &M::SetDescription)
          .Bool("DisplayAlerts", &M::DisplayAlerts, &M::SetDisplayAlerts, false)
          .Int("LoadBehavior", &M::LoadBehavior, &M::SetLoadBehavior, 3)
          .Bool("RegisterForAllUsers", &M::RegisterForAllUsers, &M::SetRegisterForAllUsers, false)
          .Set("SupportedApps", &M::SupportedAppsMask, &M::SetSupportedAppsMask, HostAppSetType(),
               TmevHostAppSet{ohaExcel}.Mask())
          .Bool("XLAutomationAddIn", &M::XLAutomationAddIn, &M::SetXLAutomationAddIn, false)
          .Event("OnError", &M::FOnError)
          .Event("OnAddInInitialize", &M::FOnAddInInitialize)
          .Event("OnAddInStartupComplete", &M::FOnAddInStartupComplete)
          .Event("OnAddInBeginShutdown", &M::FOnAddInBeginShutdown)
          .Event("OnAddInFinalize", &M::FOnAddInFinalize)
          .Event("OnAfterAddinRegister", &M::FOnAfterAddinRegister)
          .Event("OnBeforeAddinUnregister", &M::FOnBeforeAddinUnregister)
          .Event("OnOLNewExplorer", &M::FOnOLNewExplorer)
          .Event("OnOLNewInspector", &M::FOnOLNewInspector)
          .Event("OnOLExplorerActivate", &M::FOnOLExplorerActivate)
          .Event("OnOLExplorerFolderSwitch", &M::FOnOLExplorerFolderSwitch)
          .Event("OnOLExplorerBeforeFolderSwitch", &M::FOnOLExplorerBeforeFolderSwitch)
          .Event("OnOLExplorerViewSwitch", &M::FOnOLExplorerViewSwitch)
          .Event("OnOLExplorerBeforeViewSwitch", &M::FOnOLExplorerBeforeViewSwitch)
          .Event("OnOLExplorerDeactivate", &M::FOnOLExplorerDeactivate)
          .Event("OnOLExplorerSelectionChange", &M::FOnOLExplorerSelectionChange)
          .Event("OnOLExplorerClose", &M::FOnOLExplorerClose)
          .Event("OnOLInspectorActivate", &M::FOnOLInspectorActivate)
          .Event("OnOLInspectorDeactivate", &M::FOnOLInspectorDeactivate)
          .Event("OnOLInspectorClose", &M::FOnOLInspectorClose)
          .Build();
  return info;
}

}  // namespace mev
