// A complete add-in library, as an add-in developer writes one: its module, its COM class,
// the factory that joins them and the four entry points. The tests register it and let a
// simulated host load it through the registry.
#include "framework/addin/addin.h"
#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "platform/comserver/com_server.h"
#include "platform/os/message_box.h"
#include "platform/vcl/class_builder.h"

namespace {

using namespace mev;

class TLibraryModule : public TmevCOMAddInModule {
  MEV_VCL_CLASS(TLibraryModule)

 public:
  explicit TLibraryModule(vcl::TComponent* Owner) : TmevCOMAddInModule(Owner) {
    SetAddInName("Library Add-In");
    SetSupportedApps(TmevHostAppSet{ohaExcel, ohaWord, ohaOutlook});
    // The host's transcript shows that the module's events ran inside the library.
    SetOnAddInStartupComplete(TNotifyEvent([](vcl::TObject*) {
      os::ShowMessageBox(nullptr, OLESTR("library add-in started"), OLESTR("Library Add-In"),
                         MB_OK);
    }));
    SetOnAddInFinalize(TNotifyEvent([](vcl::TObject*) {
      os::ShowMessageBox(nullptr, OLESTR("library add-in finished"), OLESTR("Library Add-In"),
                         MB_OK);
    }));
  }
};

const vcl::TClassInfo& TLibraryModule::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TLibraryModule, TmevCOMAddInModule>("TLibraryModule").Build();
  return info;
}

class TLibraryAddIn : public TmevAddin {};

const TAutoClass kLibraryClass{"LibraryAddIn",
                               "mevAddIn library test add-in",
                               ParseGuid("0B7C2E4D-5A61-4F38-9E27-C4D1A3B5F690"),
                               IID_IDispatch,
                               {}};

const TmevFactory& LibraryFactory() {
  static TmevFactory factory = [] {
    TComServer::Instance().SetServerName("mevFrameworkLibrary");
    return TmevFactory(
        TComServer::Instance(), kLibraryClass, +[]() -> TAutoObject* { return new TLibraryAddIn; },
        ModuleClassOf<TLibraryModule>("TLibraryModule"));
  }();
  return factory;
}

// The factory exists from the moment the library is loaded.
[[maybe_unused]] const TmevFactory& g_factory = LibraryFactory();

}  // namespace

MEV_COM_SERVER_ENTRY_POINTS()
