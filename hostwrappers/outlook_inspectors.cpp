#include "hostwrappers/outlook_inspectors.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::outlook::dispid;
}  // namespace

const vcl::TClassInfo& TInspectors::StaticClass() {
  static const vcl::TClassInfo info = vcl::TClassBuilder<TInspectors, TOleServer>("TInspectors")
                                          .Event("OnNewInspector", &TInspectors::FOnNewInspector)
                                          .Build();
  return info;
}

TInspectors::TInspectors(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

TInspectors::~TInspectors() {
  DisconnectOnDestroy();
}

void TInspectors::SetServerDescription(TServerData& Data) {
  Data.IntfIID = IidOf<hostmodel::outlook::_Inspectors>();
  Data.EventIID = IidOf<hostmodel::outlook::InspectorsEvents>();
  Data.Version = 500;
}

void TInspectors::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::outlook::_Inspectors> intf = server.As<hostmodel::outlook::_Inspectors>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TInspectors::ConnectTo(const ComPtr<hostmodel::outlook::_Inspectors>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TInspectors::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::outlook::_Inspectors> intf = std::move(FIntf);
  FLate = Dispatch();
}

const ComPtr<hostmodel::outlook::_Inspectors>& TInspectors::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TInspectors::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

int TInspectors::Count() {
  return Late().Get("Count").ToInt32();
}

void TInspectors::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kNewInspector:
      detail::RaiseEvent(FOnNewInspector, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
