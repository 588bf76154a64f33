/*
 * Connects an Outlook add-in's module to Outlook's events and declares its COM class to the
 * framework. The start-up handler creates the list of mail connections, hooks sending and connects
 * three default folders; after that, each new inspector showing a mail item adds a connection to
 * the list. A Close event takes its own connection out again, and the shutdown handler ends those
 * that are left. The list pointer doubles as the running flag: handlers that use it return early
 * while it is null.
 */
#include "sample/mevPellorn_IMPL.h"

#include <algorithm>

#include "framework/host/host_calls.h"
#include "hostmodel/outlook.h"
#include "hostwrappers/outlook_application.h"
#include "platform/os/message_box.h"

namespace mev::mevPellorn_IMPL {

namespace {
namespace ol = hostmodel::outlook;
}  // namespace

TAddInModule::TAddInModule(vcl::TComponent* Owner) : TmevCOMAddInModule(Owner) {}

TAddInModule::~TAddInModule() = default;

// The hook captures this, so the module must outlive each server component it is set on.
void TAddInModule::ReportToModule(TOleServer& Server) {
  // What an event handler or an argument conversion raises is shown as the add-in's error.
  Server.SetErrorHook([this](vcl::TObject*, std::exception_ptr error) {
    try {
      // The error arrives as an exception_ptr and is thrown again to recover its type; one not
      // derived from std::exception ends here without a message.
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      DoError(e);
    } catch (...) {
    }
  });
}

void TAddInModule::mevBuiltInControl1Action(vcl::TObject*) {
  os::ShowMessageBox(nullptr, OLESTR("Click"), ToWide(AddInName()), MB_OK);
}

std::unique_ptr<TItems> TAddInModule::ConnectFolderItems(int DefaultFolder) {
  ComPtr<ol::_NameSpace> nameSpace = OutlookApp()->GetNamespace(OLESTR("MAPI"));
  ComPtr<IDispatch> folder = host_calls::DispatchOf(
      host_calls::Call(nameSpace.get(), "GetDefaultFolder", {OleVariant(DefaultFolder)}));
  if (!folder) return nullptr;
  auto items = std::make_unique<TItems>(nullptr);
  // Set before the connection is made, so a fault in an early event already has somewhere to go.
  ReportToModule(*items);
  items->ConnectTo(host_calls::Cast<ol::_Items>(
      host_calls::DispatchOf(host_calls::Get(folder.get(), "Items")).get()));
  items->SetOnItemAdd(TItemsItemAdd(this, &TAddInModule::FolderItemAdd));
  return items;
}

void TAddInModule::mevCOMAddInModuleAddInStartupComplete(vcl::TObject*) {
  FMailItems = std::make_unique<std::vector<std::unique_ptr<TMailItem>>>();
  TOutlookApplication* outlook = OutlookApp();
  if (outlook == nullptr) return;  // registered for Outlook only; nothing to follow elsewhere
  outlook->SetOnItemSend(TOutlookApplicationItemSend(this, &TAddInModule::OutlookItemSend));
  // In this order; a failing call leaves the folders after it unconnected.
  FInboxItems = ConnectFolderItems(ol::olFolderInbox);
  FDeletedItems = ConnectFolderItems(ol::olFolderDeletedItems);
  FSentItems = ConnectFolderItems(ol::olFolderSentMail);
}

void TAddInModule::mevCOMAddInModuleAddInBeginShutdown(vcl::TObject*) {
  // The reverse of the connecting order, skipping folders that never connected. Only the
  // connections end here; the TItems objects stay with the module.
  for (TItems* items : {FSentItems.get(), FDeletedItems.get(), FInboxItems.get()}) {
    if (items != nullptr) items->Disconnect();
  }
  if (FMailItems) {
    // Destroyed in order, each ending its connection to its mail item.
    for (auto& mail : *FMailItems) mail.reset();
    // A null list makes later inspector and Close events return at once.
    FMailItems.reset();
  }
}

void TAddInModule::mevCOMAddInModuleOLNewInspector(vcl::TObject*, ol::_Inspector* Inspector) {
  if (!FMailItems || Inspector == nullptr) return;
  ComPtr<IDispatch> item = host_calls::DispatchOf(host_calls::Get(Inspector, "CurrentItem"));
  if (!item) return;
  ComPtr<ol::_MailItem> mail = host_calls::Query<ol::_MailItem>(item.get());
  if (!mail) return;  // a contact, an appointment, a task, ...
  auto connection = std::make_unique<TMailItem>(nullptr);
  ReportToModule(*connection);
  connection->ConnectTo(mail);
  connection->SetOnOpen(TMailItemOpen(this, &TAddInModule::MailItemOpen));
  connection->SetOnClose(TMailItemClose(this, &TAddInModule::MailItemClose));
  connection->SetOnForward(TMailItemForward(this, &TAddInModule::MailItemForward));
  connection->SetOnReply(TMailItemReply(this, &TAddInModule::MailItemReply));
  connection->SetOnReplyAll(TMailItemReplyAll(this, &TAddInModule::MailItemReplyAll));
  connection->SetOnCustomPropertyChange(
      TMailItemCustomPropertyChange(this, &TAddInModule::MailItemCustomPropertyChange));
  // Added last, so a call that raises above destroys the half-prepared connection instead of
  // leaving it in the list. An item shown twice gets two entries, as nothing looks for an earlier
  // one.
  FMailItems->push_back(std::move(connection));
}

void TAddInModule::OutlookItemSend(vcl::TObject*, OleVariant&, OleVariant&) {}

void TAddInModule::FolderItemAdd(vcl::TObject*, OleVariant&) {}

void TAddInModule::MailItemOpen(vcl::TObject*, OleVariant&) {}

void TAddInModule::MailItemClose(vcl::TObject* Sender, OleVariant&) {
  if (!FMailItems) return;
  // The sender's address identifies the entry, so each connection removes only itself.
  auto found = std::find_if(FMailItems->begin(), FMailItems->end(),
                            [Sender](const auto& mail) { return mail.get() == Sender; });
  // The connection ends inside the delivery of its own Close; the delivery allows that.
  if (found != FMailItems->end()) FMailItems->erase(found);
}

void TAddInModule::MailItemForward(vcl::TObject*, OleVariant&, OleVariant&) {}

void TAddInModule::MailItemReply(vcl::TObject*, OleVariant&, OleVariant&) {}

void TAddInModule::MailItemReplyAll(vcl::TObject*, OleVariant&, OleVariant&) {}

void TAddInModule::MailItemCustomPropertyChange(vcl::TObject*, OleVariant&) {}

namespace {
// Fetches the class description during static initialisation, which is why MEV_PellornClass builds
// it on first call.
const authoring::TAddInDeclaration<TAddInModule, TMEV_Pellorn> kDeclaration(
    mevPellorn_TLB::kLibraryName, mevPellorn_TLB::MEV_PellornClass());
}  // namespace

const TmevFactory& MEV_PellornFactory() {
  return kDeclaration.Factory();
}

}  // namespace mev::mevPellorn_IMPL
