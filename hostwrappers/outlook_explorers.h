#pragma once
// Outlook's collection of explorer windows: it announces every new explorer.
#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TExplorersNewExplorer = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Explorer)>;

// The events of hostmodel::outlook::kExplorersEvents: EVENT(Name, handler type).
#define MEV_EXPLORERS_EVENTS(EVENT) EVENT(NewExplorer, TExplorersNewExplorer)

class TExplorers : public TOleServerOf<TExplorers, hostmodel::outlook::_Explorers> {
  MEV_VCL_CLASS(TExplorers)

  explicit TExplorers(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  int Count();

  MEV_SERVER_EVENTS(TExplorers, hostmodel::outlook::kExplorersEvents, MEV_EXPLORERS_EVENTS)

 protected:
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_EXPLORERS_EVENTS

}  // namespace mev
