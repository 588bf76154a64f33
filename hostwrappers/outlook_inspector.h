#pragma once
// One Outlook inspector window (an item's window): its activation and its closing.
#include "hostmodel/office.h"
#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server_of.h"
#include "platform/vcl/events.h"

namespace mev {

// The events of hostmodel::outlook::kInspectorEvents: EVENT(Name, handler type).
#define MEV_INSPECTOR_EVENTS(EVENT)    \
  EVENT(Activate, vcl::TNotifyEvent)   \
  EVENT(Deactivate, vcl::TNotifyEvent) \
  EVENT(Close, vcl::TNotifyEvent)

class TInspector : public TOleServerOf<TInspector, hostmodel::outlook::_Inspector> {
  MEV_VCL_CLASS(TInspector)

  explicit TInspector(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();
  ComPtr<IDispatch> CurrentItem();

  MEV_SERVER_EVENTS(TInspector, hostmodel::outlook::kInspectorEvents, MEV_INSPECTOR_EVENTS)

 protected:
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_INSPECTOR_EVENTS

}  // namespace mev
