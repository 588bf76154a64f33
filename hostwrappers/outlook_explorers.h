#pragma once
// Outlook's collection of explorer windows: it announces every new explorer.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TExplorersNewExplorer = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Explorer)>;

class TExplorers : public TOleServer {
  MEV_VCL_CLASS(TExplorers)

  explicit TExplorers(vcl::TComponent* AOwner = nullptr);
  ~TExplorers() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::outlook::_Explorers>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::outlook::_Explorers>& DefaultInterface();

  // Calls on the host object by name, through DefaultInterface.
  int Count();

  const TExplorersNewExplorer& OnNewExplorer() const noexcept { return FOnNewExplorer; }
  void SetOnNewExplorer(TExplorersNewExplorer Value) { FOnNewExplorer = std::move(Value); }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnNewExplorer", FOnNewExplorer);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::outlook::_Explorers> FIntf;
  Dispatch FLate;
  TExplorersNewExplorer FOnNewExplorer;
};

}  // namespace mev
