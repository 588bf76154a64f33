#include "hostwrappers/frontpage2000.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::frontpage::dispid;
}  // namespace

const vcl::TClassInfo& TFrontPageApplication::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TFrontPageApplication, TOleServer>("TFrontPageApplication")
          .Bool("AutoQuit", &TFrontPageApplication::AutoQuit, &TFrontPageApplication::SetAutoQuit,
                false)
          .Event("OnWebNew", &TFrontPageApplication::FOnWebNew)
          .Event("OnWebOpen", &TFrontPageApplication::FOnWebOpen)
          .Event("OnWebClose", &TFrontPageApplication::FOnWebClose)
          .Event("OnBeforeWebPublish", &TFrontPageApplication::FOnBeforeWebPublish)
          .Event("OnAfterWebPublish", &TFrontPageApplication::FOnAfterWebPublish)
          .Event("OnPageNew", &TFrontPageApplication::FOnPageNew)
          .Event("OnPageOpen", &TFrontPageApplication::FOnPageOpen)
          .Event("OnPageClose", &TFrontPageApplication::FOnPageClose)
          .Event("OnBeforePageSave", &TFrontPageApplication::FOnBeforePageSave)
          .Event("OnAfterPageSave", &TFrontPageApplication::FOnAfterPageSave)
          .Event("OnWindowActivate", &TFrontPageApplication::FOnWindowActivate)
          .Event("OnWindowDeactivate", &TFrontPageApplication::FOnWindowDeactivate)
          .Build();
  return info;
}

TFrontPageApplication::TFrontPageApplication(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

TFrontPageApplication::~TFrontPageApplication() {
  DisconnectOnDestroy();
}

void TFrontPageApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::frontpage::kClsidApplication;
  Data.IntfIID = IidOf<hostmodel::frontpage::_Application>();
  Data.EventIID = IidOf<hostmodel::frontpage::ApplicationEvents>();
  Data.Version = 500;
}

void TFrontPageApplication::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::frontpage::_Application> intf = server.As<hostmodel::frontpage::_Application>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TFrontPageApplication::ConnectTo(const ComPtr<hostmodel::frontpage::_Application>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TFrontPageApplication::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::frontpage::_Application> intf = std::move(FIntf);
  FLate = Dispatch();
  if (FAutoQuit) Dispatch(ComPtr<IDispatch>(intf)).Call("Quit");
}

const ComPtr<hostmodel::frontpage::_Application>& TFrontPageApplication::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TFrontPageApplication::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

void TFrontPageApplication::Quit() {
  Late().Call("Quit");
}

void TFrontPageApplication::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kWebNew:
      detail::RaiseEvent(FOnWebNew, this, Params);
      break;
    case dispid::kWebOpen:
      detail::RaiseEvent(FOnWebOpen, this, Params);
      break;
    case dispid::kWebClose:
      detail::RaiseEvent(FOnWebClose, this, Params);
      break;
    case dispid::kBeforeWebPublish:
      detail::RaiseEvent(FOnBeforeWebPublish, this, Params);
      break;
    case dispid::kAfterWebPublish:
      detail::RaiseEvent(FOnAfterWebPublish, this, Params);
      break;
    case dispid::kPageNew:
      detail::RaiseEvent(FOnPageNew, this, Params);
      break;
    case dispid::kPageOpen:
      detail::RaiseEvent(FOnPageOpen, this, Params);
      break;
    case dispid::kPageClose:
      detail::RaiseEvent(FOnPageClose, this, Params);
      break;
    case dispid::kBeforePageSave:
      detail::RaiseEvent(FOnBeforePageSave, this, Params);
      break;
    case dispid::kAfterPageSave:
      detail::RaiseEvent(FOnAfterPageSave, this, Params);
      break;
    case dispid::kWindowActivate:
      detail::RaiseEvent(FOnWindowActivate, this, Params);
      break;
    case dispid::kWindowDeactivate:
      detail::RaiseEvent(FOnWindowDeactivate, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
