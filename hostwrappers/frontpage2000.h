#pragma once
// FrontPage's application (FrontPage2000): its application events.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/frontpage.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TFrontPageApplicationWebNew = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWeb)>;
using TFrontPageApplicationWebOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWeb)>;
using TFrontPageApplicationWebClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWeb, OleVariant& Cancel)>;
using TFrontPageApplicationBeforeWebPublish = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& pWeb, OleVariant& Destination, OleVariant& Cancel)>;
using TFrontPageApplicationAfterWebPublish =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWeb, OleVariant& Success)>;
using TFrontPageApplicationPageNew = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pPage)>;
using TFrontPageApplicationPageOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pPage)>;
using TFrontPageApplicationPageClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pPage, OleVariant& Cancel)>;
using TFrontPageApplicationBeforePageSave = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& pPage, OleVariant& SaveAsUI, OleVariant& Cancel)>;
using TFrontPageApplicationAfterPageSave =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pPage, OleVariant& Success)>;
using TFrontPageApplicationWindowActivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWebWindow)>;
using TFrontPageApplicationWindowDeactivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWebWindow)>;

class TFrontPageApplication : public TOleServer {
  MEV_VCL_CLASS(TFrontPageApplication)

  explicit TFrontPageApplication(vcl::TComponent* AOwner = nullptr);
  ~TFrontPageApplication() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::frontpage::_Application>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::frontpage::_Application>& DefaultInterface();
  // Quit the host at disconnection (the framework never sets it).
  bool AutoQuit() const noexcept { return FAutoQuit; }
  void SetAutoQuit(bool Value) noexcept { FAutoQuit = Value; }

  // Calls on the host object by name, through DefaultInterface.
  void Quit();

  const TFrontPageApplicationWebNew& OnWebNew() const noexcept { return FOnWebNew; }
  void SetOnWebNew(TFrontPageApplicationWebNew Value) { FOnWebNew = std::move(Value); }
  const TFrontPageApplicationWebOpen& OnWebOpen() const noexcept { return FOnWebOpen; }
  void SetOnWebOpen(TFrontPageApplicationWebOpen Value) { FOnWebOpen = std::move(Value); }
  const TFrontPageApplicationWebClose& OnWebClose() const noexcept { return FOnWebClose; }
  void SetOnWebClose(TFrontPageApplicationWebClose Value) { FOnWebClose = std::move(Value); }
  const TFrontPageApplicationBeforeWebPublish& OnBeforeWebPublish() const noexcept {
    return FOnBeforeWebPublish;
  }
  void SetOnBeforeWebPublish(TFrontPageApplicationBeforeWebPublish Value) {
    FOnBeforeWebPublish = std::move(Value);
  }
  const TFrontPageApplicationAfterWebPublish& OnAfterWebPublish() const noexcept {
    return FOnAfterWebPublish;
  }
  void SetOnAfterWebPublish(TFrontPageApplicationAfterWebPublish Value) {
    FOnAfterWebPublish = std::move(Value);
  }
  const TFrontPageApplicationPageNew& OnPageNew() const noexcept { return FOnPageNew; }
  void SetOnPageNew(TFrontPageApplicationPageNew Value) { FOnPageNew = std::move(Value); }
  const TFrontPageApplicationPageOpen& OnPageOpen() const noexcept { return FOnPageOpen; }
  void SetOnPageOpen(TFrontPageApplicationPageOpen Value) { FOnPageOpen = std::move(Value); }
  const TFrontPageApplicationPageClose& OnPageClose() const noexcept { return FOnPageClose; }
  void SetOnPageClose(TFrontPageApplicationPageClose Value) { FOnPageClose = std::move(Value); }
  const TFrontPageApplicationBeforePageSave& OnBeforePageSave() const noexcept {
    return FOnBeforePageSave;
  }
  void SetOnBeforePageSave(TFrontPageApplicationBeforePageSave Value) {
    FOnBeforePageSave = std::move(Value);
  }
  const TFrontPageApplicationAfterPageSave& OnAfterPageSave() const noexcept {
    return FOnAfterPageSave;
  }
  void SetOnAfterPageSave(TFrontPageApplicationAfterPageSave Value) {
    FOnAfterPageSave = std::move(Value);
  }
  const TFrontPageApplicationWindowActivate& OnWindowActivate() const noexcept {
    return FOnWindowActivate;
  }
  void SetOnWindowActivate(TFrontPageApplicationWindowActivate Value) {
    FOnWindowActivate = std::move(Value);
  }
  const TFrontPageApplicationWindowDeactivate& OnWindowDeactivate() const noexcept {
    return FOnWindowDeactivate;
  }
  void SetOnWindowDeactivate(TFrontPageApplicationWindowDeactivate Value) {
    FOnWindowDeactivate = std::move(Value);
  }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnWebNew", FOnWebNew);
    Visitor("OnWebOpen", FOnWebOpen);
    Visitor("OnWebClose", FOnWebClose);
    Visitor("OnBeforeWebPublish", FOnBeforeWebPublish);
    Visitor("OnAfterWebPublish", FOnAfterWebPublish);
    Visitor("OnPageNew", FOnPageNew);
    Visitor("OnPageOpen", FOnPageOpen);
    Visitor("OnPageClose", FOnPageClose);
    Visitor("OnBeforePageSave", FOnBeforePageSave);
    Visitor("OnAfterPageSave", FOnAfterPageSave);
    Visitor("OnWindowActivate", FOnWindowActivate);
    Visitor("OnWindowDeactivate", FOnWindowDeactivate);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::frontpage::_Application> FIntf;
  Dispatch FLate;
  bool FAutoQuit = false;
  TFrontPageApplicationWebNew FOnWebNew;
  TFrontPageApplicationWebOpen FOnWebOpen;
  TFrontPageApplicationWebClose FOnWebClose;
  TFrontPageApplicationBeforeWebPublish FOnBeforeWebPublish;
  TFrontPageApplicationAfterWebPublish FOnAfterWebPublish;
  TFrontPageApplicationPageNew FOnPageNew;
  TFrontPageApplicationPageOpen FOnPageOpen;
  TFrontPageApplicationPageClose FOnPageClose;
  TFrontPageApplicationBeforePageSave FOnBeforePageSave;
  TFrontPageApplicationAfterPageSave FOnAfterPageSave;
  TFrontPageApplicationWindowActivate FOnWindowActivate;
  TFrontPageApplicationWindowDeactivate FOnWindowDeactivate;
};

}  // namespace mev
