#include "hostwrappers/access_application.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

const vcl::TClassInfo& TAccessApplication::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TAccessApplication, TOleServer>("TAccessApplication")
          .Bool("AutoQuit", &TAccessApplication::AutoQuit, &TAccessApplication::SetAutoQuit, false)
          .Build();
  return info;
}

TAccessApplication::TAccessApplication(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

TAccessApplication::~TAccessApplication() {
  DisconnectOnDestroy();
}

void TAccessApplication::SetServerDescription(TServerData& Data) {
  Data.ProgID = "Access.Application";
  Data.IntfIID = IidOf<hostmodel::access::_Application>();
  Data.Version = 500;
}

void TAccessApplication::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::access::_Application> intf = server.As<hostmodel::access::_Application>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TAccessApplication::ConnectTo(const ComPtr<hostmodel::access::_Application>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TAccessApplication::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::access::_Application> intf = std::move(FIntf);
  FLate = Dispatch();
  if (FAutoQuit) Dispatch(ComPtr<IDispatch>(intf)).Call("Quit");
}

const ComPtr<hostmodel::access::_Application>& TAccessApplication::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TAccessApplication::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

ComPtr<hostmodel::_CommandBars> TAccessApplication::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

void TAccessApplication::Quit() {
  Late().Call("Quit");
}

void TAccessApplication::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  (void)DispID;
  (void)Params;
}

}  // namespace mev
