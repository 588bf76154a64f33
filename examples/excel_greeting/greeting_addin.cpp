// mevGreeting: the smallest useful add-in, for Excel. Its form (GreetingModule.dfm) puts a bar
// "Greeting" with one button into Excel; the button greets the user. Everything else is the
// framework's.
#include "framework/addin/authoring.h"

namespace greeting {

class TGreetingModule : public mev::TmevCOMAddInModule {
  MEV_MODULE(TGreetingModule, GreetingBar, SayHelloClick)

  mev::TmevCommandBar* GreetingBar = nullptr;  // from the form

  void SayHelloClick(mev::vcl::TObject*) { ShowMessage(*this, "Hello from Excel"); }
};

}  // namespace greeting

MEV_ADDIN(greeting::TGreetingModule, "mevGreeting.Connect",
          "{93E1D479-E4C1-4C40-9D70-EA033A7A0A00}", "mevGreeting Excel add-in")
