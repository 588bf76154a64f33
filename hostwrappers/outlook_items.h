#pragma once
// The items of an Outlook folder: an item added, changed or removed.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TItemsItemAdd = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Item)>;
using TItemsItemChange = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Item)>;

class TItems : public TOleServer {
  MEV_VCL_CLASS(TItems)

  explicit TItems(vcl::TComponent* AOwner = nullptr);
  ~TItems() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::outlook::_Items>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::outlook::_Items>& DefaultInterface();

  // Calls on the host object by name, through DefaultInterface.
  int Count();

  const TItemsItemAdd& OnItemAdd() const noexcept { return FOnItemAdd; }
  void SetOnItemAdd(TItemsItemAdd Value) { FOnItemAdd = std::move(Value); }
  const TItemsItemChange& OnItemChange() const noexcept { return FOnItemChange; }
  void SetOnItemChange(TItemsItemChange Value) { FOnItemChange = std::move(Value); }
  const vcl::TNotifyEvent& OnItemRemove() const noexcept { return FOnItemRemove; }
  void SetOnItemRemove(vcl::TNotifyEvent Value) { FOnItemRemove = std::move(Value); }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnItemAdd", FOnItemAdd);
    Visitor("OnItemChange", FOnItemChange);
    Visitor("OnItemRemove", FOnItemRemove);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::outlook::_Items> FIntf;
  Dispatch FLate;
  TItemsItemAdd FOnItemAdd;
  TItemsItemChange FOnItemChange;
  vcl::TNotifyEvent FOnItemRemove;
};

}  // namespace mev
