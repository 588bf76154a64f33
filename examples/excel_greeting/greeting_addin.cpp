// mevGreeting: the smallest useful add-in, for Excel. Its module (GreetingModule.dfm) puts a
// bar "Greeting" with one button into Excel; the button greets the user. Everything else is
// the framework's.
#include "framework/addin/addin.h"
#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "platform/comserver/com_server.h"
#include "platform/os/message_box.h"
#include "platform/vcl/class_builder.h"

namespace mev::greeting {

class TGreetingModule : public TmevCOMAddInModule {
  MEV_VCL_CLASS(TGreetingModule)

 public:
  explicit TGreetingModule(vcl::TComponent* Owner) : TmevCOMAddInModule(Owner) {}

  TmevCommandBar* GreetingBar = nullptr;  // from the form

  void SayHelloClick(vcl::TObject*) {
    os::ShowMessageBox(nullptr, OLESTR("Hello from Excel"), ToWide(AddInName()), MB_OK);
  }
};

const vcl::TClassInfo& TGreetingModule::StaticClass() {
  using M = TGreetingModule;
  static const vcl::TClassInfo info = vcl::TClassBuilder<M, TmevCOMAddInModule>("TGreetingModule")
                                          .Field("GreetingBar", &M::GreetingBar)
                                          .Method("SayHelloClick", &M::SayHelloClick)
                                          .Build();
  return info;
}

class TGreetingAddIn : public TmevAddin {};

const TAutoClass kGreetingClass{"Connect",
                                "mevGreeting Excel add-in",
                                ParseGuid("{93E1D479-E4C1-4C40-9D70-EA033A7A0A00}"),
                                IID_IDispatch,
                                {}};

const TmevFactory& GreetingFactory() {
  static const TmevFactory factory = [] {
    vcl::RegisterPersistentClass<TGreetingModule>();
    vcl::RegisterPersistentClass<TmevCommandBar>();
    TComServer::Instance().SetServerName("mevGreeting");
    return TmevFactory(
        TComServer::Instance(), kGreetingClass,
        +[]() -> TAutoObject* { return new TGreetingAddIn; },
        ModuleClassOf<TGreetingModule>("TGreetingModule"));
  }();
  return factory;
}

// The factory exists from the moment the library is loaded.
[[maybe_unused]] const TmevFactory& g_factory = GreetingFactory();

}  // namespace mev::greeting

MEV_COM_SERVER_ENTRY_POINTS()
