#include "hostwrappers/outlook_application.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::outlook::dispid;
}  // namespace

const vcl::TClassInfo& TOutlookApplication::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TOutlookApplication, TOleServer>("TOutlookApplication")
          .Bool("AutoQuit", &TOutlookApplication::AutoQuit, &TOutlookApplication::SetAutoQuit,
                false)
          .Event("OnItemSend", &TOutlookApplication::FOnItemSend)
          .Event("OnNewMail", &TOutlookApplication::FOnNewMail)
          .Event("OnReminder", &TOutlookApplication::FOnReminder)
          .Event("OnOptionsPagesAdd", &TOutlookApplication::FOnOptionsPagesAdd)
          .Event("OnStartup", &TOutlookApplication::FOnStartup)
          .Event("OnQuit", &TOutlookApplication::FOnQuit)
          .Build();
  return info;
}

TOutlookApplication::TOutlookApplication(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

TOutlookApplication::~TOutlookApplication() {
  DisconnectOnDestroy();
}

void TOutlookApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::outlook::kClsidApplication;
  Data.ProgID = "Outlook.Application";
  Data.IntfIID = IidOf<hostmodel::outlook::_Application>();
  Data.EventIID = IidOf<hostmodel::outlook::ApplicationEvents>();
  Data.Version = 500;
}

void TOutlookApplication::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::outlook::_Application> intf = server.As<hostmodel::outlook::_Application>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TOutlookApplication::ConnectTo(const ComPtr<hostmodel::outlook::_Application>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TOutlookApplication::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::outlook::_Application> intf = std::move(FIntf);
  FLate = Dispatch();
  if (FAutoQuit) Dispatch(ComPtr<IDispatch>(intf)).Call("Quit");
}

const ComPtr<hostmodel::outlook::_Application>& TOutlookApplication::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TOutlookApplication::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

ComPtr<hostmodel::outlook::_NameSpace> TOutlookApplication::GetNamespace(const WideString& Type) {
  return ResultAs<hostmodel::outlook::_NameSpace>(Late().Call("GetNamespace", Type));
}

ComPtr<hostmodel::outlook::_Explorer> TOutlookApplication::ActiveExplorer() {
  return ResultAs<hostmodel::outlook::_Explorer>(Late().Call("ActiveExplorer"));
}

ComPtr<hostmodel::outlook::_Inspector> TOutlookApplication::ActiveInspector() {
  return ResultAs<hostmodel::outlook::_Inspector>(Late().Call("ActiveInspector"));
}

ComPtr<IDispatch> TOutlookApplication::ActiveWindow() {
  return ResultAs<IDispatch>(Late().Call("ActiveWindow"));
}

ComPtr<hostmodel::outlook::_Explorers> TOutlookApplication::Explorers() {
  return ResultAs<hostmodel::outlook::_Explorers>(Late().Get("Explorers"));
}

ComPtr<hostmodel::outlook::_Inspectors> TOutlookApplication::Inspectors() {
  return ResultAs<hostmodel::outlook::_Inspectors>(Late().Get("Inspectors"));
}

void TOutlookApplication::Quit() {
  Late().Call("Quit");
}

void TOutlookApplication::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kItemSend:
      detail::RaiseEvent(FOnItemSend, this, Params);
      break;
    case dispid::kNewMail:
      detail::RaiseEvent(FOnNewMail, this, Params);
      break;
    case dispid::kReminder:
      detail::RaiseEvent(FOnReminder, this, Params);
      break;
    case dispid::kOptionsPagesAdd:
      detail::RaiseEvent(FOnOptionsPagesAdd, this, Params);
      break;
    case dispid::kStartup:
      detail::RaiseEvent(FOnStartup, this, Params);
      break;
    case dispid::kQuit:
      detail::RaiseEvent(FOnQuit, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
