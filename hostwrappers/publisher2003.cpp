#include "hostwrappers/publisher2003.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev::Publisher2003 {

namespace {
namespace dispid = hostmodel::publisher::dispid;
}  // namespace

const vcl::TClassInfo& TApplication::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TApplication, TOleServer>("TApplication")
          .Bool("AutoQuit", &TApplication::AutoQuit, &TApplication::SetAutoQuit, false)
          .Event("OnWindowActivate", &TApplication::FOnWindowActivate)
          .Event("OnWindowDeactivate", &TApplication::FOnWindowDeactivate)
          .Event("OnWindowPageChange", &TApplication::FOnWindowPageChange)
          .Event("OnQuit", &TApplication::FOnQuit)
          .Event("OnNewDocument", &TApplication::FOnNewDocument)
          .Event("OnDocumentOpen", &TApplication::FOnDocumentOpen)
          .Event("OnDocumentBeforeClose", &TApplication::FOnDocumentBeforeClose)
          .Event("OnMailMergeAfterMerge", &TApplication::FOnMailMergeAfterMerge)
          .Event("OnMailMergeAfterRecordMerge", &TApplication::FOnMailMergeAfterRecordMerge)
          .Event("OnMailMergeBeforeMerge", &TApplication::FOnMailMergeBeforeMerge)
          .Event("OnMailMergeBeforeRecordMerge", &TApplication::FOnMailMergeBeforeRecordMerge)
          .Event("OnMailMergeDataSourceLoad", &TApplication::FOnMailMergeDataSourceLoad)
          .Event("OnMailMergeWizardSendToCustom", &TApplication::FOnMailMergeWizardSendToCustom)
          .Event("OnMailMergeWizardStateChange", &TApplication::FOnMailMergeWizardStateChange)
          .Event("OnMailMergeDataSourceValidate", &TApplication::FOnMailMergeDataSourceValidate)
          .Build();
  return info;
}

TApplication::TApplication(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

TApplication::~TApplication() {
  DisconnectOnDestroy();
}

void TApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::publisher::kClsidApplication;
  Data.IntfIID = IidOf<hostmodel::publisher::_Application>();
  Data.EventIID = IidOf<hostmodel::publisher::ApplicationEvents>();
  Data.Version = 500;
}

void TApplication::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::publisher::_Application> intf = server.As<hostmodel::publisher::_Application>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TApplication::ConnectTo(const ComPtr<hostmodel::publisher::_Application>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TApplication::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::publisher::_Application> intf = std::move(FIntf);
  FLate = Dispatch();
  if (FAutoQuit) Dispatch(ComPtr<IDispatch>(intf)).Call("Quit");
}

const ComPtr<hostmodel::publisher::_Application>& TApplication::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TApplication::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

void TApplication::Quit() {
  Late().Call("Quit");
}

void TApplication::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kWindowActivate:
      detail::RaiseEvent(FOnWindowActivate, this, Params);
      break;
    case dispid::kWindowDeactivate:
      detail::RaiseEvent(FOnWindowDeactivate, this, Params);
      break;
    case dispid::kWindowPageChange:
      detail::RaiseEvent(FOnWindowPageChange, this, Params);
      break;
    case dispid::kQuit:
      detail::RaiseEvent(FOnQuit, this, Params);
      break;
    case dispid::kNewDocument:
      detail::RaiseEvent(FOnNewDocument, this, Params);
      break;
    case dispid::kDocumentOpen:
      detail::RaiseEvent(FOnDocumentOpen, this, Params);
      break;
    case dispid::kDocumentBeforeClose:
      detail::RaiseEvent(FOnDocumentBeforeClose, this, Params);
      break;
    case dispid::kMailMergeAfterMerge:
      detail::RaiseEvent(FOnMailMergeAfterMerge, this, Params);
      break;
    case dispid::kMailMergeAfterRecordMerge:
      detail::RaiseEvent(FOnMailMergeAfterRecordMerge, this, Params);
      break;
    case dispid::kMailMergeBeforeMerge:
      detail::RaiseEvent(FOnMailMergeBeforeMerge, this, Params);
      break;
    case dispid::kMailMergeBeforeRecordMerge:
      detail::RaiseEvent(FOnMailMergeBeforeRecordMerge, this, Params);
      break;
    case dispid::kMailMergeDataSourceLoad:
      detail::RaiseEvent(FOnMailMergeDataSourceLoad, this, Params);
      break;
    case dispid::kMailMergeWizardSendToCustom:
      detail::RaiseEvent(FOnMailMergeWizardSendToCustom, this, Params);
      break;
    case dispid::kMailMergeWizardStateChange:
      detail::RaiseEvent(FOnMailMergeWizardStateChange, this, Params);
      break;
    case dispid::kMailMergeDataSourceValidate:
      detail::RaiseEvent(FOnMailMergeDataSourceValidate, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev::Publisher2003
