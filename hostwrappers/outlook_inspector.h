#pragma once
// One Outlook inspector window (an item's window): its activation and its closing.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/office.h"
#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

class TInspector : public TOleServer {
  MEV_VCL_CLASS(TInspector)

  explicit TInspector(vcl::TComponent* AOwner = nullptr);
  ~TInspector() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::outlook::_Inspector>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::outlook::_Inspector>& DefaultInterface();

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();
  ComPtr<IDispatch> CurrentItem();

  const vcl::TNotifyEvent& OnActivate() const noexcept { return FOnActivate; }
  void SetOnActivate(vcl::TNotifyEvent Value) { FOnActivate = std::move(Value); }
  const vcl::TNotifyEvent& OnDeactivate() const noexcept { return FOnDeactivate; }
  void SetOnDeactivate(vcl::TNotifyEvent Value) { FOnDeactivate = std::move(Value); }
  const vcl::TNotifyEvent& OnClose() const noexcept { return FOnClose; }
  void SetOnClose(vcl::TNotifyEvent Value) { FOnClose = std::move(Value); }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnActivate", FOnActivate);
    Visitor("OnDeactivate", FOnDeactivate);
    Visitor("OnClose", FOnClose);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::outlook::_Inspector> FIntf;
  Dispatch FLate;
  vcl::TNotifyEvent FOnActivate;
  vcl::TNotifyEvent FOnDeactivate;
  vcl::TNotifyEvent FOnClose;
};

}  // namespace mev
