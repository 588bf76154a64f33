#include "hostwrappers/excel_application.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::excel::dispid;
}  // namespace

const vcl::TClassInfo& TExcelApplication::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TExcelApplication, TOleServer>("TExcelApplication")
          .Bool("AutoQuit", &TExcelApplication::AutoQuit, &TExcelApplication::SetAutoQuit, false)
          .Event("OnWindowActivate", &TExcelApplication::FOnWindowActivate)
          .Event("OnSheetSelectionChange", &TExcelApplication::FOnSheetSelectionChange)
          .Event("OnSheetChange", &TExcelApplication::FOnSheetChange)
          .Event("OnNewWorkbook", &TExcelApplication::FOnNewWorkbook)
          .Event("OnWorkbookOpen", &TExcelApplication::FOnWorkbookOpen)
          .Event("OnWorkbookBeforeClose", &TExcelApplication::FOnWorkbookBeforeClose)
          .Event("OnWorkbookBeforeSave", &TExcelApplication::FOnWorkbookBeforeSave)
          .Build();
  return info;
}

TExcelApplication::TExcelApplication(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

TExcelApplication::~TExcelApplication() {
  DisconnectOnDestroy();
}

void TExcelApplication::SetServerDescription(TServerData& Data) {
  Data.ProgID = "Excel.Application";
  Data.IntfIID = IidOf<hostmodel::excel::_Application>();
  Data.EventIID = IidOf<hostmodel::excel::AppEvents>();
  Data.Version = 500;
}

void TExcelApplication::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::excel::_Application> intf = server.As<hostmodel::excel::_Application>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TExcelApplication::ConnectTo(const ComPtr<hostmodel::excel::_Application>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TExcelApplication::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::excel::_Application> intf = std::move(FIntf);
  FLate = Dispatch();
  if (FAutoQuit) Dispatch(ComPtr<IDispatch>(intf)).Call("Quit");
}

const ComPtr<hostmodel::excel::_Application>& TExcelApplication::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TExcelApplication::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

ComPtr<hostmodel::_CommandBars> TExcelApplication::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

void TExcelApplication::Quit() {
  Late().Call("Quit");
}

void TExcelApplication::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kWindowActivate:
      detail::RaiseEvent(FOnWindowActivate, this, Params);
      break;
    case dispid::kSheetSelectionChange:
      detail::RaiseEvent(FOnSheetSelectionChange, this, Params);
      break;
    case dispid::kSheetChange:
      detail::RaiseEvent(FOnSheetChange, this, Params);
      break;
    case dispid::kNewWorkbook:
      detail::RaiseEvent(FOnNewWorkbook, this, Params);
      break;
    case dispid::kWorkbookOpen:
      detail::RaiseEvent(FOnWorkbookOpen, this, Params);
      break;
    case dispid::kWorkbookBeforeClose:
      detail::RaiseEvent(FOnWorkbookBeforeClose, this, Params);
      break;
    case dispid::kWorkbookBeforeSave:
      detail::RaiseEvent(FOnWorkbookBeforeSave, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
