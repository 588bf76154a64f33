#pragma once
// Outlook's collection of inspector windows: it announces every new inspector.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TInspectorsNewInspector = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Inspector)>;

class TInspectors : public TOleServer {
  MEV_VCL_CLASS(TInspectors)

  explicit TInspectors(vcl::TComponent* AOwner = nullptr);
  ~TInspectors() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::outlook::_Inspectors>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::outlook::_Inspectors>& DefaultInterface();

  // Calls on the host object by name, through DefaultInterface.
  int Count();

  const TInspectorsNewInspector& OnNewInspector() const noexcept { return FOnNewInspector; }
  void SetOnNewInspector(TInspectorsNewInspector Value) { FOnNewInspector = std::move(Value); }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnNewInspector", FOnNewInspector);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::outlook::_Inspectors> FIntf;
  Dispatch FLate;
  TInspectorsNewInspector FOnNewInspector;
};

}  // namespace mev
