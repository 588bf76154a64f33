#include "hostwrappers/mappoint2002.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::mappoint::dispid;
}  // namespace

const vcl::TClassInfo& TMapPointApplication::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TMapPointApplication, TOleServer>("TMapPointApplication")
          .Bool("AutoQuit", &TMapPointApplication::AutoQuit, &TMapPointApplication::SetAutoQuit,
                false)
          .Event("OnNew", &TMapPointApplication::FOnNew)
          .Event("OnOpen", &TMapPointApplication::FOnOpen)
          .Event("OnQuit", &TMapPointApplication::FOnQuit)
          .Event("OnBeforeSave", &TMapPointApplication::FOnBeforeSave)
          .Event("OnBeforeClose", &TMapPointApplication::FOnBeforeClose)
          .Build();
  return info;
}

TMapPointApplication::TMapPointApplication(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

TMapPointApplication::~TMapPointApplication() {
  DisconnectOnDestroy();
}

void TMapPointApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::mappoint::kClsidApplication;
  Data.IntfIID = IidOf<hostmodel::mappoint::_Application>();
  Data.EventIID = IidOf<hostmodel::mappoint::ApplicationEvents>();
  Data.Version = 500;
}

void TMapPointApplication::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::mappoint::_Application> intf = server.As<hostmodel::mappoint::_Application>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TMapPointApplication::ConnectTo(const ComPtr<hostmodel::mappoint::_Application>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TMapPointApplication::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::mappoint::_Application> intf = std::move(FIntf);
  FLate = Dispatch();
  if (FAutoQuit) Dispatch(ComPtr<IDispatch>(intf)).Call("Quit");
}

const ComPtr<hostmodel::mappoint::_Application>& TMapPointApplication::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TMapPointApplication::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

void TMapPointApplication::RemoveCommands(IDispatch* Target) {
  Late().Call("RemoveCommands", Target);
}

void TMapPointApplication::Quit() {
  Late().Call("Quit");
}

void TMapPointApplication::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kNew:
      detail::RaiseEvent(FOnNew, this, Params);
      break;
    case dispid::kOpen:
      detail::RaiseEvent(FOnOpen, this, Params);
      break;
    case dispid::kQuit:
      detail::RaiseEvent(FOnQuit, this, Params);
      break;
    case dispid::kBeforeSave:
      detail::RaiseEvent(FOnBeforeSave, this, Params);
      break;
    case dispid::kBeforeClose:
      detail::RaiseEvent(FOnBeforeClose, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
