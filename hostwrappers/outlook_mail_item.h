/*
 * Declares the component through which a program listens to one mail item's events. The handler
 * types declared here take the sender first and then the event's own arguments as OleVariant
 * references, so a handler can assign to one, as with Cancel. The X-list pairs each event name
 * with its handler type, and MEV_SERVER_EVENTS expands that list three times inside the class:
 * into accessors, table rows and private fields. An incoming DISPID is looked up in the table,
 * whose row leads to the field and so to the handler.
 */
#pragma once
// One Outlook mail item: its item events.
#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TMailItemWrite = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Cancel)>;
using TMailItemOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Cancel)>;
using TMailItemClose = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Cancel)>;
using TMailItemSend = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Cancel)>;
using TMailItemCustomAction = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Action,
                                               OleVariant& Response, OleVariant& Cancel)>;
using TMailItemCustomPropertyChange = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Name)>;
using TMailItemPropertyChange = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Name)>;
using TMailItemBeforeCheckNames = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Cancel)>;
using TMailItemAttachmentAdd = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Attachment)>;
using TMailItemAttachmentRead = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Attachment)>;
using TMailItemBeforeAttachmentSave =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Attachment, OleVariant& Cancel)>;
using TMailItemReply =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Response, OleVariant& Cancel)>;
using TMailItemReplyAll =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Response, OleVariant& Cancel)>;
using TMailItemForward =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Forward, OleVariant& Cancel)>;

// The events of hostmodel::outlook::kItemEvents: EVENT(Name, handler type).
#define MEV_MAIL_ITEM_EVENTS(EVENT)                          \
  EVENT(Read, vcl::TNotifyEvent)                             \
  EVENT(Write, TMailItemWrite)                               \
  EVENT(Open, TMailItemOpen)                                 \
  EVENT(Close, TMailItemClose)                               \
  EVENT(Send, TMailItemSend)                                 \
  EVENT(CustomAction, TMailItemCustomAction)                 \
  EVENT(CustomPropertyChange, TMailItemCustomPropertyChange) \
  EVENT(PropertyChange, TMailItemPropertyChange)             \
  EVENT(BeforeCheckNames, TMailItemBeforeCheckNames)         \
  EVENT(AttachmentAdd, TMailItemAttachmentAdd)               \
  EVENT(AttachmentRead, TMailItemAttachmentRead)             \
  EVENT(BeforeAttachmentSave, TMailItemBeforeAttachmentSave) \
  EVENT(Reply, TMailItemReply)                               \
  EVENT(ReplyAll, TMailItemReplyAll)                         \
  EVENT(Forward, TMailItemForward)

// Makes no calls of its own on the host object; it adds a server description and fifteen events to
// its base.
class TMailItem : public TOleServerOf<TMailItem, hostmodel::outlook::_MailItem> {
  MEV_VCL_CLASS(TMailItem)

  explicit TMailItem(vcl::TComponent* AOwner = nullptr);

  // Reply, for example, gives OnReply, SetOnReply and the field FOnReply. The table drops "On"
  // from the published name, finds Reply in kItemEvents and takes its DISPID, once the host's
  // argument count equals two: Response and Cancel, with Sender not counted.
  MEV_SERVER_EVENTS(TMailItem, hostmodel::outlook::kItemEvents, MEV_MAIL_ITEM_EVENTS)

 protected:
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_MAIL_ITEM_EVENTS

}  // namespace mev
