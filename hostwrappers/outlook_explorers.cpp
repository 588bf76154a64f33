#include "hostwrappers/outlook_explorers.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::outlook::dispid;
}  // namespace

const vcl::TClassInfo& TExplorers::StaticClass() {
  static const vcl::TClassInfo info = vcl::TClassBuilder<TExplorers, TOleServer>("TExplorers")
                                          .Event("OnNewExplorer", &TExplorers::FOnNewExplorer)
                                          .Build();
  return info;
}

TExplorers::TExplorers(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

TExplorers::~TExplorers() {
  DisconnectOnDestroy();
}

void TExplorers::SetServerDescription(TServerData& Data) {
  Data.IntfIID = IidOf<hostmodel::outlook::_Explorers>();
  Data.EventIID = IidOf<hostmodel::outlook::ExplorersEvents>();
  Data.Version = 500;
}

void TExplorers::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::outlook::_Explorers> intf = server.As<hostmodel::outlook::_Explorers>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TExplorers::ConnectTo(const ComPtr<hostmodel::outlook::_Explorers>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TExplorers::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::outlook::_Explorers> intf = std::move(FIntf);
  FLate = Dispatch();
}

const ComPtr<hostmodel::outlook::_Explorers>& TExplorers::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TExplorers::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

int TExplorers::Count() {
  return Late().Get("Count").ToInt32();
}

void TExplorers::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kNewExplorer:
      detail::RaiseEvent(FOnNewExplorer, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
