#include "hostwrappers/word_application.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::word::dispid;
}  // namespace

const vcl::TClassInfo& TWordApplication::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TWordApplication, TOleServer>("TWordApplication")
          .Bool("AutoQuit", &TWordApplication::AutoQuit, &TWordApplication::SetAutoQuit, false)
          .Event("OnStartup", &TWordApplication::FOnStartup)
          .Event("OnQuit", &TWordApplication::FOnQuit)
          .Event("OnDocumentChange", &TWordApplication::FOnDocumentChange)
          .Event("OnDocumentOpen", &TWordApplication::FOnDocumentOpen)
          .Event("OnDocumentBeforeClose", &TWordApplication::FOnDocumentBeforeClose)
          .Event("OnDocumentBeforePrint", &TWordApplication::FOnDocumentBeforePrint)
          .Event("OnDocumentBeforeSave", &TWordApplication::FOnDocumentBeforeSave)
          .Event("OnNewDocument", &TWordApplication::FOnNewDocument)
          .Event("OnWindowActivate", &TWordApplication::FOnWindowActivate)
          .Event("OnWindowDeactivate", &TWordApplication::FOnWindowDeactivate)
          .Event("OnWindowSelectionChange", &TWordApplication::FOnWindowSelectionChange)
          .Event("OnWindowBeforeRightClick", &TWordApplication::FOnWindowBeforeRightClick)
          .Event("OnWindowBeforeDoubleClick", &TWordApplication::FOnWindowBeforeDoubleClick)
          .Build();
  return info;
}

TWordApplication::TWordApplication(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

TWordApplication::~TWordApplication() {
  DisconnectOnDestroy();
}

void TWordApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::word::kClsidApplication;
  Data.ProgID = "Word.Application";
  Data.IntfIID = IidOf<hostmodel::word::_Application>();
  Data.EventIID = IidOf<hostmodel::word::ApplicationEvents2>();
  Data.Version = 500;
}

void TWordApplication::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::word::_Application> intf = server.As<hostmodel::word::_Application>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TWordApplication::ConnectTo(const ComPtr<hostmodel::word::_Application>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TWordApplication::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::word::_Application> intf = std::move(FIntf);
  FLate = Dispatch();
  if (FAutoQuit) Dispatch(ComPtr<IDispatch>(intf)).Call("Quit");
}

const ComPtr<hostmodel::word::_Application>& TWordApplication::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TWordApplication::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

ComPtr<hostmodel::_CommandBars> TWordApplication::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

ComPtr<IDispatch> TWordApplication::NormalTemplate() {
  return ResultAs<IDispatch>(Late().Get("NormalTemplate"));
}

void TWordApplication::Quit() {
  Late().Call("Quit");
}

void TWordApplication::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kStartup:
      detail::RaiseEvent(FOnStartup, this, Params);
      break;
    case dispid::kQuit:
      detail::RaiseEvent(FOnQuit, this, Params);
      break;
    case dispid::kDocumentChange:
      detail::RaiseEvent(FOnDocumentChange, this, Params);
      break;
    case dispid::kDocumentOpen:
      detail::RaiseEvent(FOnDocumentOpen, this, Params);
      break;
    case dispid::kDocumentBeforeClose:
      detail::RaiseEvent(FOnDocumentBeforeClose, this, Params);
      break;
    case dispid::kDocumentBeforePrint:
      detail::RaiseEvent(FOnDocumentBeforePrint, this, Params);
      break;
    case dispid::kDocumentBeforeSave:
      detail::RaiseEvent(FOnDocumentBeforeSave, this, Params);
      break;
    case dispid::kNewDocument:
      detail::RaiseEvent(FOnNewDocument, this, Params);
      break;
    case dispid::kWindowActivate:
      detail::RaiseEvent(FOnWindowActivate, this, Params);
      break;
    case dispid::kWindowDeactivate:
      detail::RaiseEvent(FOnWindowDeactivate, this, Params);
      break;
    case dispid::kWindowSelectionChange:
      detail::RaiseEvent(FOnWindowSelectionChange, this, Params);
      break;
    case dispid::kWindowBeforeRightClick:
      detail::RaiseEvent(FOnWindowBeforeRightClick, this, Params);
      break;
    case dispid::kWindowBeforeDoubleClick:
      detail::RaiseEvent(FOnWindowBeforeDoubleClick, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
