// An add-in library that lists itself among Excel's automation add-ins, for the tests that
// register it with the registration tools as a person would.
#include "framework/addin/addin.h"
#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "platform/comserver/com_server.h"
#include "platform/vcl/class_builder.h"

namespace {

using namespace mev;

class TRegistrationModule : public TmevCOMAddInModule {
  MEV_VCL_CLASS(TRegistrationModule)

 public:
  explicit TRegistrationModule(vcl::TComponent* Owner) : TmevCOMAddInModule(Owner) {
    SetAddInName("Registration Library");
    SetDescription("Registered by the tool");
    SetSupportedApps(TmevHostAppSet{ohaExcel, ohaOutlook});
    SetXLAutomationAddIn(true);
  }
};

const vcl::TClassInfo& TRegistrationModule::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TRegistrationModule, TmevCOMAddInModule>("TRegistrationModule").Build();
  return info;
}

class TRegistrationAddIn : public TmevAddin {};

const TAutoClass kRegistrationClass{"RegistrationAddIn",
                                    "mevAddIn registration test add-in",
                                    ParseGuid("3F9A6C21-7B48-4D05-8E13-A2C5D7E9B046"),
                                    IID_IDispatch,
                                    {}};

const TmevFactory& RegistrationFactory() {
  static TmevFactory factory = [] {
    TComServer::Instance().SetServerName("mevFrameworkRegistration");
    return TmevFactory(
        TComServer::Instance(), kRegistrationClass,
        +[]() -> TAutoObject* { return new TRegistrationAddIn; },
        ModuleClassOf<TRegistrationModule>("TRegistrationModule"));
  }();
  return factory;
}

// The factory exists from the moment the library is loaded.
[[maybe_unused]] const TmevFactory& g_factory = RegistrationFactory();

}  // namespace

MEV_COM_SERVER_ENTRY_POINTS()
