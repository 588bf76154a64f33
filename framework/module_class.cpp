// The module's published properties and events, in the order forms and the designer use.
#include "framework/module.h"
#include "platform/vcl/class_builder.h"

namespace mev {

// Built on the first call and kept for the life of the program, so other types may hold a
// reference to it. The ten names match the ten hosts NewHostServer has cases for; a host added to
// one list has to be added to the other.
const vcl::TEnumType& HostAppEnumType() {
  static const vcl::TEnumType type(
      "TmevOfficeHostApp",
      {"ohaExcel", "ohaWord", "ohaOutlook", "ohaPowerPoint", "ohaAccess", "ohaProject",
       "ohaFrontPage", "ohaMapPoint", "ohaVisio", "ohaPublisher"});
  return type;
}

// Asking for the enum type inside the initializer makes sure it exists before the set type does,
// whichever of the two functions is called first.
const vcl::TSetType& HostAppSetType() {
  static const vcl::TSetType type("TmevHostAppSet", HostAppEnumType());
  return type;
}

// The builder chain runs once, on the first call; later calls return the same object, so its
// address can stand for the class.
const vcl::TClassInfo& TmevCOMAddInModule::StaticClass() {
  using M = TmevCOMAddInModule;
  // A property is given as a getter and setter pair, an event as a single accessor. SupportedApps
  // goes through its mask pair rather than the set itself, and its last argument is therefore a
  // mask too, that of a set holding only ohaExcel.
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
          .Event("OnError", &M::OnError)
          .Event("OnAddInInitialize", &M::OnAddInInitialize)
          .Event("OnAddInStartupComplete", &M::OnAddInStartupComplete)
          .Event("OnAddInBeginShutdown", &M::OnAddInBeginShutdown)
          .Event("OnAddInFinalize", &M::OnAddInFinalize)
          .Event("OnAfterAddinRegister", &M::OnAfterAddinRegister)
          .Event("OnBeforeAddinUnregister", &M::OnBeforeAddinUnregister)
          .Event("OnOLNewExplorer", &M::OnOLNewExplorer)
          .Event("OnOLNewInspector", &M::OnOLNewInspector)
          .Event("OnOLExplorerActivate", &M::OnOLExplorerActivate)
          .Event("OnOLExplorerFolderSwitch", &M::OnOLExplorerFolderSwitch)
          .Event("OnOLExplorerBeforeFolderSwitch", &M::OnOLExplorerBeforeFolderSwitch)
          .Event("OnOLExplorerViewSwitch", &M::OnOLExplorerViewSwitch)
          .Event("OnOLExplorerBeforeViewSwitch", &M::OnOLExplorerBeforeViewSwitch)
          .Event("OnOLExplorerDeactivate", &M::OnOLExplorerDeactivate)
          .Event("OnOLExplorerSelectionChange", &M::OnOLExplorerSelectionChange)
          .Event("OnOLExplorerClose", &M::OnOLExplorerClose)
          .Event("OnOLInspectorActivate", &M::OnOLInspectorActivate)
          .Event("OnOLInspectorDeactivate", &M::OnOLInspectorDeactivate)
          .Event("OnOLInspectorClose", &M::OnOLInspectorClose)
          .Build();
  return info;
}

}  // namespace mev
