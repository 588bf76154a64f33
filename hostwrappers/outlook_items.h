#pragma once
// The items of an Outlook folder: an item added, changed or removed.
#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TItemsItemAdd = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Item)>;
using TItemsItemChange = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Item)>;

// The events of hostmodel::outlook::kItemsEvents: EVENT(Name, handler type).
#define MEV_ITEMS_EVENTS(EVENT)       \
  EVENT(ItemAdd, TItemsItemAdd)       \
  EVENT(ItemChange, TItemsItemChange) \
  EVENT(ItemRemove, vcl::TNotifyEvent)

class TItems : public TOleServerOf<TItems, hostmodel::outlook::_Items> {
  MEV_VCL_CLASS(TItems)

  explicit TItems(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  int Count();

  MEV_SERVER_EVENTS(TItems, hostmodel::outlook::kItemsEvents, MEV_ITEMS_EVENTS)

 protected:
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_ITEMS_EVENTS

}  // namespace mev
