// mevMailNote: an Outlook add-in with a group "Mail Note" in the Message tab of the mail
// inspector (its customUI in MailNoteModule.dfm, one for reading and one for writing a mail). Its
// button names the mail of the window it was clicked in, from the control's context; its
// check box keeps its state in the add-in; the edit box of a new mail keeps the text typed.
#include "framework/addin/addin.h"
#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "framework/host/host_calls.h"
#include "framework/ribbon/ribbon.h"
#include "framework/ribbon/ribbon_control.h"
#include "hostmodel/ribbon.h"
#include "platform/comserver/com_server.h"
#include "platform/os/message_box.h"
#include "platform/vcl/class_builder.h"

namespace mev::mail_note {

class TMailNoteModule : public TmevCOMAddInModule {
  MEV_VCL_CLASS(TMailNoteModule)

 public:
  explicit TMailNoteModule(vcl::TComponent* Owner) : TmevCOMAddInModule(Owner) {}

  // From the form: the customUI of a mail being read, and of one being written.
  TmevRibbon* ReadRibbon = nullptr;
  TmevRibbon* ComposeRibbon = nullptr;

  void RibbonLoad(hostmodel::IRibbonUI*) {}

  // The inspector the button sits in tells which mail it is.
  void NoteClick(const TmevRibbonControl& Control) {
    WideString subject = OLESTR("(no window)");
    if (Control.Context) {
      ComPtr<IDispatch> item =
          host_calls::DispatchOf(host_calls::Get(Control.Context.get(), "CurrentItem"));
      if (item) subject = host_calls::Get(item.get(), "Subject").ToWideString();
    }
    os::ShowMessageBox(nullptr, OLESTR("Noted: ") + subject, ToWide(AddInName()), MB_OK);
  }

  bool KeepPressed(const TmevRibbonControl&) { return FKeep; }
  // Outlook asks getPressed again; every mail window shows the same state.
  void KeepClick(const TmevRibbonControl& Control, bool Pressed) {
    FKeep = Pressed;
    // Told to every ribbon of the add-in; the compose ribbon has no such control and refuses.
    ReadRibbon->InvalidateControl(Control.Id);
  }

  WideString NoteText(const TmevRibbonControl&) { return FNote; }
  void NoteChange(const TmevRibbonControl&, const WideString& Text) { FNote = Text; }

 private:
  bool FKeep = true;
  WideString FNote;
};

const vcl::TClassInfo& TMailNoteModule::StaticClass() {
  using M = TMailNoteModule;
  static const vcl::TClassInfo info = vcl::TClassBuilder<M, TmevCOMAddInModule>("TMailNoteModule")
                                          .Field("ReadRibbon", &M::ReadRibbon)
                                          .Field("ComposeRibbon", &M::ComposeRibbon)
                                          .Method("RibbonLoad", &M::RibbonLoad)
                                          .Method("NoteClick", &M::NoteClick)
                                          .Method("KeepPressed", &M::KeepPressed)
                                          .Method("KeepClick", &M::KeepClick)
                                          .Method("NoteText", &M::NoteText)
                                          .Method("NoteChange", &M::NoteChange)
                                          .Build();
  return info;
}

class TMailNoteAddIn : public TmevAddin {};

const TAutoClass kMailNoteClass{"Connect",
                                "mevMailNote Outlook add-in",
                                ParseGuid("{0E6B3F52-8C1D-4A7E-B925-61F04D2C8B37}"),
                                IID_IDispatch,
                                {}};

const TmevFactory& MailNoteFactory() {
  static const TmevFactory factory = [] {
    vcl::RegisterPersistentClass<TMailNoteModule>();
    vcl::RegisterPersistentClass<TmevRibbon>();
    TComServer::Instance().SetServerName("mevMailNote");
    return TmevFactory(
        TComServer::Instance(), kMailNoteClass,
        +[]() -> TAutoObject* { return new TMailNoteAddIn; },
        ModuleClassOf<TMailNoteModule>("TMailNoteModule"));
  }();
  return factory;
}

// The factory exists from the moment the library is loaded.
[[maybe_unused]] const TmevFactory& g_factory = MailNoteFactory();

}  // namespace mev::mail_note

MEV_COM_SERVER_ENTRY_POINTS()
