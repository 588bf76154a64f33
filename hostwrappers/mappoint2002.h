#pragma once
// MapPoint's application (MapPoint2002): its application events and RemoveCommands.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/mappoint.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TMapPointApplicationBeforeSave =
    vcl::TEvent<void(vcl::TObject* Sender, VARIANT_BOOL SaveAsUI, VARIANT_BOOL& Cancel)>;
using TMapPointApplicationBeforeClose =
    vcl::TEvent<void(vcl::TObject* Sender, VARIANT_BOOL& Cancel)>;

class TMapPointApplication : public TOleServer {
  MEV_VCL_CLASS(TMapPointApplication)

  explicit TMapPointApplication(vcl::TComponent* AOwner = nullptr);
  ~TMapPointApplication() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::mappoint::_Application>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::mappoint::_Application>& DefaultInterface();
  // Quit the host at disconnection (the framework never sets it).
  bool AutoQuit() const noexcept { return FAutoQuit; }
  void SetAutoQuit(bool Value) noexcept { FAutoQuit = Value; }

  // Calls on the host object by name, through DefaultInterface.
  // Removes the commands that were added with Target as their target.
  void RemoveCommands(IDispatch* Target);
  void Quit();

  const vcl::TNotifyEvent& OnNew() const noexcept { return FOnNew; }
  void SetOnNew(vcl::TNotifyEvent Value) { FOnNew = std::move(Value); }
  const vcl::TNotifyEvent& OnOpen() const noexcept { return FOnOpen; }
  void SetOnOpen(vcl::TNotifyEvent Value) { FOnOpen = std::move(Value); }
  const vcl::TNotifyEvent& OnQuit() const noexcept { return FOnQuit; }
  void SetOnQuit(vcl::TNotifyEvent Value) { FOnQuit = std::move(Value); }
  const TMapPointApplicationBeforeSave& OnBeforeSave() const noexcept { return FOnBeforeSave; }
  void SetOnBeforeSave(TMapPointApplicationBeforeSave Value) { FOnBeforeSave = std::move(Value); }
  const TMapPointApplicationBeforeClose& OnBeforeClose() const noexcept { return FOnBeforeClose; }
  void SetOnBeforeClose(TMapPointApplicationBeforeClose Value) {
    FOnBeforeClose = std::move(Value);
  }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnNew", FOnNew);
    Visitor("OnOpen", FOnOpen);
    Visitor("OnQuit", FOnQuit);
    Visitor("OnBeforeSave", FOnBeforeSave);
    Visitor("OnBeforeClose", FOnBeforeClose);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::mappoint::_Application> FIntf;
  Dispatch FLate;
  bool FAutoQuit = false;
  vcl::TNotifyEvent FOnNew;
  vcl::TNotifyEvent FOnOpen;
  vcl::TNotifyEvent FOnQuit;
  TMapPointApplicationBeforeSave FOnBeforeSave;
  TMapPointApplicationBeforeClose FOnBeforeClose;
};

}  // namespace mev
