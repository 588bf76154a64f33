#include "hostwrappers/outlook_items.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::outlook::dispid;
}  // namespace

const vcl::TClassInfo& TItems::StaticClass() {
  static const vcl::TClassInfo info = vcl::TClassBuilder<TItems, TOleServer>("TItems")
                                          .Event("OnItemAdd", &TItems::FOnItemAdd)
                                          .Event("OnItemChange", &TItems::FOnItemChange)
                                          .Event("OnItemRemove", &TItems::FOnItemRemove)
                                          .Build();
  return info;
}

TItems::TItems(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

TItems::~TItems() {
  DisconnectOnDestroy();
}

void TItems::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::outlook::kClsidItems;
  Data.IntfIID = IidOf<hostmodel::outlook::_Items>();
  Data.EventIID = IidOf<hostmodel::outlook::ItemsEvents>();
  Data.Version = 500;
}

void TItems::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::outlook::_Items> intf = server.As<hostmodel::outlook::_Items>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TItems::ConnectTo(const ComPtr<hostmodel::outlook::_Items>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TItems::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::outlook::_Items> intf = std::move(FIntf);
  FLate = Dispatch();
}

const ComPtr<hostmodel::outlook::_Items>& TItems::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TItems::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

int TItems::Count() {
  return Late().Get("Count").ToInt32();
}

void TItems::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kItemAdd:
      detail::RaiseEvent(FOnItemAdd, this, Params);
      break;
    case dispid::kItemChange:
      detail::RaiseEvent(FOnItemChange, this, Params);
      break;
    case dispid::kItemRemove:
      detail::RaiseEvent(FOnItemRemove, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
