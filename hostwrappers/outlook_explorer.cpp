#include "hostwrappers/outlook_explorer.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::outlook::dispid;
}  // namespace

const vcl::TClassInfo& TExplorer::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TExplorer, TOleServer>("TExplorer")
          .Event("OnActivate", &TExplorer::FOnActivate)
          .Event("OnFolderSwitch", &TExplorer::FOnFolderSwitch)
          .Event("OnBeforeFolderSwitch", &TExplorer::FOnBeforeFolderSwitch)
          .Event("OnViewSwitch", &TExplorer::FOnViewSwitch)
          .Event("OnBeforeViewSwitch", &TExplorer::FOnBeforeViewSwitch)
          .Event("OnDeactivate", &TExplorer::FOnDeactivate)
          .Event("OnSelectionChange", &TExplorer::FOnSelectionChange)
          .Event("OnClose", &TExplorer::FOnClose)
          .Build();
  return info;
}

TExplorer::TExplorer(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckAttachToInterface);
  InitServerData();
}

TExplorer::~TExplorer() {
  DisconnectOnDestroy();
}

void TExplorer::SetServerDescription(TServerData& Data) {
  Data.IntfIID = IidOf<hostmodel::outlook::_Explorer>();
  Data.EventIID = IidOf<hostmodel::outlook::ExplorerEvents>();
  Data.Version = 500;
}

void TExplorer::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::outlook::_Explorer> intf = server.As<hostmodel::outlook::_Explorer>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TExplorer::ConnectTo(const ComPtr<hostmodel::outlook::_Explorer>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TExplorer::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::outlook::_Explorer> intf = std::move(FIntf);
  FLate = Dispatch();
}

const ComPtr<hostmodel::outlook::_Explorer>& TExplorer::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TExplorer::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

ComPtr<hostmodel::_CommandBars> TExplorer::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

ComPtr<hostmodel::outlook::MAPIFolder> TExplorer::CurrentFolder() {
  return ResultAs<hostmodel::outlook::MAPIFolder>(Late().Get("CurrentFolder"));
}

void TExplorer::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kActivate:
      detail::RaiseEvent(FOnActivate, this, Params);
      break;
    case dispid::kFolderSwitch:
      detail::RaiseEvent(FOnFolderSwitch, this, Params);
      break;
    case dispid::kBeforeFolderSwitch:
      detail::RaiseEvent(FOnBeforeFolderSwitch, this, Params);
      break;
    case dispid::kViewSwitch:
      detail::RaiseEvent(FOnViewSwitch, this, Params);
      break;
    case dispid::kBeforeViewSwitch:
      detail::RaiseEvent(FOnBeforeViewSwitch, this, Params);
      break;
    case dispid::kDeactivate:
      detail::RaiseEvent(FOnDeactivate, this, Params);
      break;
    case dispid::kSelectionChange:
      detail::RaiseEvent(FOnSelectionChange, this, Params);
      break;
    case dispid::kClose:
      detail::RaiseEvent(FOnClose, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
