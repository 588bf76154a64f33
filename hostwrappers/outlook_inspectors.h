#pragma once
// Outlook's collection of inspector windows: it announces every new inspector.
#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TInspectorsNewInspector = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Inspector)>;

// The events of hostmodel::outlook::kInspectorsEvents: EVENT(Name, handler type).
#define MEV_INSPECTORS_EVENTS(EVENT) EVENT(NewInspector, TInspectorsNewInspector)

class TInspectors : public TOleServerOf<TInspectors, hostmodel::outlook::_Inspectors> {
  MEV_VCL_CLASS(TInspectors)

  explicit TInspectors(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  int Count();

  MEV_SERVER_EVENTS(TInspectors, hostmodel::outlook::kInspectorsEvents, MEV_INSPECTORS_EVENTS)

 protected:
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_INSPECTORS_EVENTS

}  // namespace mev
