#pragma once
// Access's application. Access raises no application events.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/access.h"
#include "hostmodel/office.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

class TAccessApplication : public TOleServer {
  MEV_VCL_CLASS(TAccessApplication)

  explicit TAccessApplication(vcl::TComponent* AOwner = nullptr);
  ~TAccessApplication() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::access::_Application>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::access::_Application>& DefaultInterface();
  // Quit the host at disconnection (the framework never sets it).
  bool AutoQuit() const noexcept { return FAutoQuit; }
  void SetAutoQuit(bool Value) noexcept { FAutoQuit = Value; }

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();
  void Quit();

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::access::_Application> FIntf;
  Dispatch FLate;
  bool FAutoQuit = false;
};

}  // namespace mev
