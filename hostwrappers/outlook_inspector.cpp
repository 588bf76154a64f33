#include "hostwrappers/outlook_inspector.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::outlook::dispid;
}  // namespace

const vcl::TClassInfo& TInspector::StaticClass() {
  static const vcl::TClassInfo info = vcl::TClassBuilder<TInspector, TOleServer>("TInspector")
                                          .Event("OnActivate", &TInspector::FOnActivate)
                                          .Event("OnDeactivate", &TInspector::FOnDeactivate)
                                          .Event("OnClose", &TInspector::FOnClose)
                                          .Build();
  return info;
}

TInspector::TInspector(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

TInspector::~TInspector() {
  DisconnectOnDestroy();
}

void TInspector::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::outlook::kClsidInspector;
  Data.IntfIID = IidOf<hostmodel::outlook::_Inspector>();
  Data.EventIID = IidOf<hostmodel::outlook::InspectorEvents>();
  Data.Version = 500;
}

void TInspector::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::outlook::_Inspector> intf = server.As<hostmodel::outlook::_Inspector>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TInspector::ConnectTo(const ComPtr<hostmodel::outlook::_Inspector>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TInspector::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::outlook::_Inspector> intf = std::move(FIntf);
  FLate = Dispatch();
}

const ComPtr<hostmodel::outlook::_Inspector>& TInspector::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TInspector::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

ComPtr<hostmodel::_CommandBars> TInspector::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

ComPtr<IDispatch> TInspector::CurrentItem() {
  return ResultAs<IDispatch>(Late().Get("CurrentItem"));
}

void TInspector::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kActivate:
      detail::RaiseEvent(FOnActivate, this, Params);
      break;
    case dispid::kDeactivate:
      detail::RaiseEvent(FOnDeactivate, this, Params);
      break;
    case dispid::kClose:
      detail::RaiseEvent(FOnClose, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
