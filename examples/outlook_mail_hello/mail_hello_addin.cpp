// mevMailHello: an Outlook add-in whose bar "Mail Hello" shows in Outlook's explorer windows
// while they show a mail folder; its button says which folder that is.
#include "framework/addin/authoring.h"
#include "framework/host/host_calls.h"
#include "hostwrappers/outlook_application.h"

namespace mail_hello {

class TMailHelloModule : public mev::TmevCOMAddInModule {
  MEV_MODULE(TMailHelloModule, HelloBar, HelloClick)

  mev::TmevOlExplorerCommandbar* HelloBar = nullptr;  // from the form

  void HelloClick(mev::vcl::TObject*) {
    // Host objects are reached late-bound, by name.
    auto explorer = OutlookApp()->ActiveExplorer();
    auto folder =
        mev::host_calls::DispatchOf(mev::host_calls::Get(explorer.get(), "CurrentFolder"));
    const mev::WideString name = mev::host_calls::Get(folder.get(), "Name").ToWideString();
    ShowMessage(*this, "Hello from " + mev::ToAnsi(name));
  }
};

}  // namespace mail_hello

MEV_ADDIN(mail_hello::TMailHelloModule, "mevMailHello.Connect",
          "{C7D2A4E9-5B31-4E86-9F0C-2A6B8D1E3F57}", "mevMailHello Outlook add-in")
