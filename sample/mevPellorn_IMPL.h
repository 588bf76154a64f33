// The sample Outlook add-in: its module (two inspector bars with two buttons each and the hook
// of the built-in control 1079, all showing "Click"; event connections to the mail items seen
// in inspectors and to the items of three default folders) and its COM class.
#pragma once

#include <memory>
#include <vector>

#include "framework/addin/authoring.h"
#include "hostwrappers/outlook_items.h"
#include "hostwrappers/outlook_mail_item.h"
#include "sample/mevPellorn_TLB.h"

namespace mev::mevPellorn_IMPL {

class TAddInModule : public TmevCOMAddInModule {
  MEV_MODULE(TAddInModule, mevOlInspectorCommandBar1, mevBuiltInControl1, mevOlInspectorCommandBar2,
             mevBuiltInControl1Action, mevCOMAddInModuleAddInStartupComplete,
             mevCOMAddInModuleAddInBeginShutdown, mevCOMAddInModuleOLNewInspector, OutlookItemSend,
             FolderItemAdd, MailItemOpen, MailItemClose, MailItemForward, MailItemReply,
             MailItemReplyAll, MailItemCustomPropertyChange)

  explicit TAddInModule(vcl::TComponent* Owner);
  ~TAddInModule() override;

  // Published, set from the form.
  TmevOlInspectorCommandBar* mevOlInspectorCommandBar1 = nullptr;
  TmevBuiltInControl* mevBuiltInControl1 = nullptr;
  TmevOlInspectorCommandBar* mevOlInspectorCommandBar2 = nullptr;

  // Event connections from the start-up to the shutdown; none outside that span. A folder's
  // connection stays none when the profile has no such folder.
  std::unique_ptr<TItems> FInboxItems;
  std::unique_ptr<TItems> FDeletedItems;
  std::unique_ptr<TItems> FSentItems;
  // One connection per mail item shown in an inspector, until the item closes.
  std::unique_ptr<std::vector<std::unique_ptr<TMailItem>>> FMailItems;

  // Handlers named in the form.
  void mevBuiltInControl1Action(vcl::TObject* Sender);
  void mevCOMAddInModuleAddInStartupComplete(vcl::TObject* Sender);
  void mevCOMAddInModuleAddInBeginShutdown(vcl::TObject* Sender);
  void mevCOMAddInModuleOLNewInspector(vcl::TObject* ASender,
                                       hostmodel::outlook::_Inspector* Inspector);

  // Handlers assigned in code. Only MailItemClose does something; none of them cancels.
  void OutlookItemSend(vcl::TObject* Sender, OleVariant& Item, OleVariant& Cancel);
  void FolderItemAdd(vcl::TObject* Sender, OleVariant& Item);
  void MailItemOpen(vcl::TObject* Sender, OleVariant& Cancel);
  void MailItemClose(vcl::TObject* Sender, OleVariant& Cancel);
  void MailItemForward(vcl::TObject* Sender, OleVariant& Forward, OleVariant& Cancel);
  void MailItemReply(vcl::TObject* Sender, OleVariant& Response, OleVariant& Cancel);
  void MailItemReplyAll(vcl::TObject* Sender, OleVariant& Response, OleVariant& Cancel);
  void MailItemCustomPropertyChange(vcl::TObject* Sender, OleVariant& Name);

 private:
  // Faults inside a server component's event delivery go to DoError, not to Outlook.
  void ReportToModule(TOleServer& Server);
  // The items of one default folder with FolderItemAdd as their ItemAdd handler, or none when
  // the profile has no such folder. A failing Outlook call raises.
  std::unique_ptr<TItems> ConnectFolderItems(int DefaultFolder);
};

// The add-in's COM class: the framework's add-in object with IMEV_Pellorn as its default
// interface.
class TMEV_Pellorn : public TAutoInterfaces<TmevAddin, mevPellorn_TLB::IMEV_Pellorn> {};

// The factory of TMEV_Pellorn, which exists from the moment the library is loaded.
const TmevFactory& MEV_PellornFactory();

}  // namespace mev::mevPellorn_IMPL
