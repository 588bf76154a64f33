#include "hostwrappers/outlook_mail_item.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::outlook::dispid;
}  // namespace

const vcl::TClassInfo& TMailItem::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TMailItem, TOleServer>("TMailItem")
          .Event("OnRead", &TMailItem::FOnRead)
          .Event("OnWrite", &TMailItem::FOnWrite)
          .Event("OnOpen", &TMailItem::FOnOpen)
          .Event("OnClose", &TMailItem::FOnClose)
          .Event("OnSend", &TMailItem::FOnSend)
          .Event("OnCustomAction", &TMailItem::FOnCustomAction)
          .Event("OnCustomPropertyChange", &TMailItem::FOnCustomPropertyChange)
          .Event("OnPropertyChange", &TMailItem::FOnPropertyChange)
          .Event("OnBeforeCheckNames", &TMailItem::FOnBeforeCheckNames)
          .Event("OnAttachmentAdd", &TMailItem::FOnAttachmentAdd)
          .Event("OnAttachmentRead", &TMailItem::FOnAttachmentRead)
          .Event("OnBeforeAttachmentSave", &TMailItem::FOnBeforeAttachmentSave)
          .Event("OnReply", &TMailItem::FOnReply)
          .Event("OnReplyAll", &TMailItem::FOnReplyAll)
          .Event("OnForward", &TMailItem::FOnForward)
          .Build();
  return info;
}

TMailItem::TMailItem(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

TMailItem::~TMailItem() {
  DisconnectOnDestroy();
}

void TMailItem::SetServerDescription(TServerData& Data) {
  Data.IntfIID = IidOf<hostmodel::outlook::_MailItem>();
  Data.EventIID = IidOf<hostmodel::outlook::ItemEvents>();
  Data.Version = 500;
}

void TMailItem::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::outlook::_MailItem> intf = server.As<hostmodel::outlook::_MailItem>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TMailItem::ConnectTo(const ComPtr<hostmodel::outlook::_MailItem>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TMailItem::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::outlook::_MailItem> intf = std::move(FIntf);
}

const ComPtr<hostmodel::outlook::_MailItem>& TMailItem::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

void TMailItem::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kItemRead:
      detail::RaiseEvent(FOnRead, this, Params);
      break;
    case dispid::kItemWrite:
      detail::RaiseEvent(FOnWrite, this, Params);
      break;
    case dispid::kItemOpen:
      detail::RaiseEvent(FOnOpen, this, Params);
      break;
    case dispid::kItemClose:
      detail::RaiseEvent(FOnClose, this, Params);
      break;
    case dispid::kItemSendEvent:
      detail::RaiseEvent(FOnSend, this, Params);
      break;
    case dispid::kItemCustomAction:
      detail::RaiseEvent(FOnCustomAction, this, Params);
      break;
    case dispid::kItemCustomPropertyChange:
      detail::RaiseEvent(FOnCustomPropertyChange, this, Params);
      break;
    case dispid::kItemPropertyChange:
      detail::RaiseEvent(FOnPropertyChange, this, Params);
      break;
    case dispid::kItemBeforeCheckNames:
      detail::RaiseEvent(FOnBeforeCheckNames, this, Params);
      break;
    case dispid::kItemAttachmentAdd:
      detail::RaiseEvent(FOnAttachmentAdd, this, Params);
      break;
    case dispid::kItemAttachmentRead:
      detail::RaiseEvent(FOnAttachmentRead, this, Params);
      break;
    case dispid::kItemBeforeAttachmentSave:
      detail::RaiseEvent(FOnBeforeAttachmentSave, this, Params);
      break;
    case dispid::kItemReply:
      detail::RaiseEvent(FOnReply, this, Params);
      break;
    case dispid::kItemReplyAll:
      detail::RaiseEvent(FOnReplyAll, this, Params);
      break;
    case dispid::kItemForward:
      detail::RaiseEvent(FOnForward, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
