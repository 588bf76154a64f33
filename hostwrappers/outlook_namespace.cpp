#include "hostwrappers/outlook_namespace.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::outlook::dispid;
}  // namespace

const vcl::TClassInfo& TNameSpace::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TNameSpace, TOleServer>("TNameSpace")
          .Event("OnOptionsPagesAdd", &TNameSpace::FOnOptionsPagesAdd)
          .Build();
  return info;
}

TNameSpace::TNameSpace(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

TNameSpace::~TNameSpace() {
  DisconnectOnDestroy();
}

void TNameSpace::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::outlook::kClsidNameSpace;
  Data.IntfIID = IidOf<hostmodel::outlook::_NameSpace>();
  Data.EventIID = IidOf<hostmodel::outlook::NameSpaceEvents>();
  Data.Version = 500;
}

void TNameSpace::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::outlook::_NameSpace> intf = server.As<hostmodel::outlook::_NameSpace>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TNameSpace::ConnectTo(const ComPtr<hostmodel::outlook::_NameSpace>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TNameSpace::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::outlook::_NameSpace> intf = std::move(FIntf);
  FLate = Dispatch();
}

const ComPtr<hostmodel::outlook::_NameSpace>& TNameSpace::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TNameSpace::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

ComPtr<hostmodel::outlook::MAPIFolder> TNameSpace::GetDefaultFolder(int FolderType) {
  return ResultAs<hostmodel::outlook::MAPIFolder>(Late().Call("GetDefaultFolder", FolderType));
}

void TNameSpace::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kOptionsPagesAdd:
      detail::RaiseEvent(FOnOptionsPagesAdd, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
