#pragma once
// One Outlook mail item: its item events.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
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

class TMailItem : public TOleServer {
  MEV_VCL_CLASS(TMailItem)

  explicit TMailItem(vcl::TComponent* AOwner = nullptr);
  ~TMailItem() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::outlook::_MailItem>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::outlook::_MailItem>& DefaultInterface();

  const vcl::TNotifyEvent& OnRead() const noexcept { return FOnRead; }
  void SetOnRead(vcl::TNotifyEvent Value) { FOnRead = std::move(Value); }
  const TMailItemWrite& OnWrite() const noexcept { return FOnWrite; }
  void SetOnWrite(TMailItemWrite Value) { FOnWrite = std::move(Value); }
  const TMailItemOpen& OnOpen() const noexcept { return FOnOpen; }
  void SetOnOpen(TMailItemOpen Value) { FOnOpen = std::move(Value); }
  const TMailItemClose& OnClose() const noexcept { return FOnClose; }
  void SetOnClose(TMailItemClose Value) { FOnClose = std::move(Value); }
  const TMailItemSend& OnSend() const noexcept { return FOnSend; }
  void SetOnSend(TMailItemSend Value) { FOnSend = std::move(Value); }
  const TMailItemCustomAction& OnCustomAction() const noexcept { return FOnCustomAction; }
  void SetOnCustomAction(TMailItemCustomAction Value) { FOnCustomAction = std::move(Value); }
  const TMailItemCustomPropertyChange& OnCustomPropertyChange() const noexcept {
    return FOnCustomPropertyChange;
  }
  void SetOnCustomPropertyChange(TMailItemCustomPropertyChange Value) {
    FOnCustomPropertyChange = std::move(Value);
  }
  const TMailItemPropertyChange& OnPropertyChange() const noexcept { return FOnPropertyChange; }
  void SetOnPropertyChange(TMailItemPropertyChange Value) { FOnPropertyChange = std::move(Value); }
  const TMailItemBeforeCheckNames& OnBeforeCheckNames() const noexcept {
    return FOnBeforeCheckNames;
  }
  void SetOnBeforeCheckNames(TMailItemBeforeCheckNames Value) {
    FOnBeforeCheckNames = std::move(Value);
  }
  const TMailItemAttachmentAdd& OnAttachmentAdd() const noexcept { return FOnAttachmentAdd; }
  void SetOnAttachmentAdd(TMailItemAttachmentAdd Value) { FOnAttachmentAdd = std::move(Value); }
  const TMailItemAttachmentRead& OnAttachmentRead() const noexcept { return FOnAttachmentRead; }
  void SetOnAttachmentRead(TMailItemAttachmentRead Value) { FOnAttachmentRead = std::move(Value); }
  const TMailItemBeforeAttachmentSave& OnBeforeAttachmentSave() const noexcept {
    return FOnBeforeAttachmentSave;
  }
  void SetOnBeforeAttachmentSave(TMailItemBeforeAttachmentSave Value) {
    FOnBeforeAttachmentSave = std::move(Value);
  }
  const TMailItemReply& OnReply() const noexcept { return FOnReply; }
  void SetOnReply(TMailItemReply Value) { FOnReply = std::move(Value); }
  const TMailItemReplyAll& OnReplyAll() const noexcept { return FOnReplyAll; }
  void SetOnReplyAll(TMailItemReplyAll Value) { FOnReplyAll = std::move(Value); }
  const TMailItemForward& OnForward() const noexcept { return FOnForward; }
  void SetOnForward(TMailItemForward Value) { FOnForward = std::move(Value); }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnRead", FOnRead);
    Visitor("OnWrite", FOnWrite);
    Visitor("OnOpen", FOnOpen);
    Visitor("OnClose", FOnClose);
    Visitor("OnSend", FOnSend);
    Visitor("OnCustomAction", FOnCustomAction);
    Visitor("OnCustomPropertyChange", FOnCustomPropertyChange);
    Visitor("OnPropertyChange", FOnPropertyChange);
    Visitor("OnBeforeCheckNames", FOnBeforeCheckNames);
    Visitor("OnAttachmentAdd", FOnAttachmentAdd);
    Visitor("OnAttachmentRead", FOnAttachmentRead);
    Visitor("OnBeforeAttachmentSave", FOnBeforeAttachmentSave);
    Visitor("OnReply", FOnReply);
    Visitor("OnReplyAll", FOnReplyAll);
    Visitor("OnForward", FOnForward);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  ComPtr<hostmodel::outlook::_MailItem> FIntf;
  vcl::TNotifyEvent FOnRead;
  TMailItemWrite FOnWrite;
  TMailItemOpen FOnOpen;
  TMailItemClose FOnClose;
  TMailItemSend FOnSend;
  TMailItemCustomAction FOnCustomAction;
  TMailItemCustomPropertyChange FOnCustomPropertyChange;
  TMailItemPropertyChange FOnPropertyChange;
  TMailItemBeforeCheckNames FOnBeforeCheckNames;
  TMailItemAttachmentAdd FOnAttachmentAdd;
  TMailItemAttachmentRead FOnAttachmentRead;
  TMailItemBeforeAttachmentSave FOnBeforeAttachmentSave;
  TMailItemReply FOnReply;
  TMailItemReplyAll FOnReplyAll;
  TMailItemForward FOnForward;
};

}  // namespace mev
