#include "hostwrappers/visio2002.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::visio::dispid;
}  // namespace

const vcl::TClassInfo& TVisioApplication::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TVisioApplication, TOleServer>("TVisioApplication")
          .Bool("AutoQuit", &TVisioApplication::AutoQuit, &TVisioApplication::SetAutoQuit, false)
          .Event("OnDocumentCreated", &TVisioApplication::FOnDocumentCreated)
          .Event("OnDocumentOpened", &TVisioApplication::FOnDocumentOpened)
          .Event("OnDocumentSaved", &TVisioApplication::FOnDocumentSaved)
          .Event("OnDocumentSavedAs", &TVisioApplication::FOnDocumentSavedAs)
          .Event("OnRunModeEntered", &TVisioApplication::FOnRunModeEntered)
          .Event("OnDesignModeEntered", &TVisioApplication::FOnDesignModeEntered)
          .Event("OnBeforeDocumentSave", &TVisioApplication::FOnBeforeDocumentSave)
          .Event("OnBeforeDocumentSaveAs", &TVisioApplication::FOnBeforeDocumentSaveAs)
          .Event("OnQueryCancelDocumentClose", &TVisioApplication::FOnQueryCancelDocumentClose)
          .Event("OnDocumentCloseCanceled", &TVisioApplication::FOnDocumentCloseCanceled)
          .Event("OnMustFlushScopeBeginning", &TVisioApplication::FOnMustFlushScopeBeginning)
          .Event("OnMustFlushScopeEnded", &TVisioApplication::FOnMustFlushScopeEnded)
          .Event("OnEnterScope", &TVisioApplication::FOnEnterScope)
          .Event("OnExitScope", &TVisioApplication::FOnExitScope)
          .Event("OnQueryCancelQuit", &TVisioApplication::FOnQueryCancelQuit)
          .Event("OnQuitCanceled", &TVisioApplication::FOnQuitCanceled)
          .Event("OnQueryCancelSuspend", &TVisioApplication::FOnQueryCancelSuspend)
          .Event("OnSuspendCanceled", &TVisioApplication::FOnSuspendCanceled)
          .Event("OnBeforeSuspend", &TVisioApplication::FOnBeforeSuspend)
          .Event("OnAfterResume", &TVisioApplication::FOnAfterResume)
          .Event("OnQueryCancelStyleDelete", &TVisioApplication::FOnQueryCancelStyleDelete)
          .Event("OnStyleDeleteCanceled", &TVisioApplication::FOnStyleDeleteCanceled)
          .Event("OnQueryCancelMasterDelete", &TVisioApplication::FOnQueryCancelMasterDelete)
          .Event("OnMasterDeleteCanceled", &TVisioApplication::FOnMasterDeleteCanceled)
          .Event("OnQueryCancelPageDelete", &TVisioApplication::FOnQueryCancelPageDelete)
          .Event("OnPageDeleteCanceled", &TVisioApplication::FOnPageDeleteCanceled)
          .Event("OnSelectionChanged", &TVisioApplication::FOnSelectionChanged)
          .Event("OnBeforeWindowSelDelete", &TVisioApplication::FOnBeforeWindowSelDelete)
          .Event("OnBeforeWindowPageTurn", &TVisioApplication::FOnBeforeWindowPageTurn)
          .Event("OnWindowTurnedToPage", &TVisioApplication::FOnWindowTurnedToPage)
          .Event("OnViewChanged", &TVisioApplication::FOnViewChanged)
          .Event("OnQueryCancelWindowClose", &TVisioApplication::FOnQueryCancelWindowClose)
          .Event("OnWindowCloseCanceled", &TVisioApplication::FOnWindowCloseCanceled)
          .Event("OnKeystrokeMessageForAddon", &TVisioApplication::FOnKeystrokeMessageForAddon)
          .Event("OnShapeParentChanged", &TVisioApplication::FOnShapeParentChanged)
          .Event("OnBeforeShapeTextEdit", &TVisioApplication::FOnBeforeShapeTextEdit)
          .Event("OnShapeExitedTextEdit", &TVisioApplication::FOnShapeExitedTextEdit)
          .Event("OnBeforeSelectionDelete", &TVisioApplication::FOnBeforeSelectionDelete)
          .Event("OnSelectionAdded", &TVisioApplication::FOnSelectionAdded)
          .Event("OnQueryCancelSelectionDelete", &TVisioApplication::FOnQueryCancelSelectionDelete)
          .Event("OnSelectionDeleteCanceled", &TVisioApplication::FOnSelectionDeleteCanceled)
          .Event("OnQueryCancelUngroup", &TVisioApplication::FOnQueryCancelUngroup)
          .Event("OnUngroupCanceled", &TVisioApplication::FOnUngroupCanceled)
          .Event("OnQueryCancelConvertToGroup", &TVisioApplication::FOnQueryCancelConvertToGroup)
          .Event("OnConvertToGroupCanceled", &TVisioApplication::FOnConvertToGroupCanceled)
          .Event("OnAppActivated", &TVisioApplication::FOnAppActivated)
          .Event("OnAppDeactivated", &TVisioApplication::FOnAppDeactivated)
          .Event("OnAppObjActivated", &TVisioApplication::FOnAppObjActivated)
          .Event("OnAppObjDeactivated", &TVisioApplication::FOnAppObjDeactivated)
          .Event("OnBeforeQuit", &TVisioApplication::FOnBeforeQuit)
          .Event("OnBeforeModal", &TVisioApplication::FOnBeforeModal)
          .Event("OnAfterModal", &TVisioApplication::FOnAfterModal)
          .Event("OnWindowActivated", &TVisioApplication::FOnWindowActivated)
          .Event("OnMarkerEvent", &TVisioApplication::FOnMarkerEvent)
          .Event("OnNoEventsPending", &TVisioApplication::FOnNoEventsPending)
          .Event("OnVisioIsIdle", &TVisioApplication::FOnVisioIsIdle)
          .Event("OnWindowChanged", &TVisioApplication::FOnWindowChanged)
          .Event("OnDocumentChanged", &TVisioApplication::FOnDocumentChanged)
          .Event("OnStyleChanged", &TVisioApplication::FOnStyleChanged)
          .Event("OnMasterChanged", &TVisioApplication::FOnMasterChanged)
          .Event("OnPageChanged", &TVisioApplication::FOnPageChanged)
          .Event("OnShapeChanged", &TVisioApplication::FOnShapeChanged)
          .Event("OnTextChanged", &TVisioApplication::FOnTextChanged)
          .Event("OnCellChanged", &TVisioApplication::FOnCellChanged)
          .Event("OnFormulaChanged", &TVisioApplication::FOnFormulaChanged)
          .Event("OnBeforeWindowClosed", &TVisioApplication::FOnBeforeWindowClosed)
          .Event("OnBeforeDocumentClose", &TVisioApplication::FOnBeforeDocumentClose)
          .Event("OnBeforeStyleDelete", &TVisioApplication::FOnBeforeStyleDelete)
          .Event("OnBeforeMasterDelete", &TVisioApplication::FOnBeforeMasterDelete)
          .Event("OnBeforePageDelete", &TVisioApplication::FOnBeforePageDelete)
          .Event("OnBeforeShapeDelete", &TVisioApplication::FOnBeforeShapeDelete)
          .Event("OnConnectionsDeleted", &TVisioApplication::FOnConnectionsDeleted)
          .Event("OnWindowOpened", &TVisioApplication::FOnWindowOpened)
          .Event("OnStyleAdded", &TVisioApplication::FOnStyleAdded)
          .Event("OnMasterAdded", &TVisioApplication::FOnMasterAdded)
          .Event("OnPageAdded", &TVisioApplication::FOnPageAdded)
          .Event("OnShapeAdded", &TVisioApplication::FOnShapeAdded)
          .Event("OnConnectionsAdded", &TVisioApplication::FOnConnectionsAdded)
          .Build();
  return info;
}

TVisioApplication::TVisioApplication(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

TVisioApplication::~TVisioApplication() {
  DisconnectOnDestroy();
}

void TVisioApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::visio::kClsidApplication;
  Data.IntfIID = IidOf<hostmodel::visio::IVApplication>();
  Data.EventIID = IidOf<hostmodel::visio::EApplication>();
  Data.Version = 500;
}

void TVisioApplication::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::visio::IVApplication> intf = server.As<hostmodel::visio::IVApplication>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TVisioApplication::ConnectTo(const ComPtr<hostmodel::visio::IVApplication>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TVisioApplication::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::visio::IVApplication> intf = std::move(FIntf);
  FLate = Dispatch();
  if (FAutoQuit) Dispatch(ComPtr<IDispatch>(intf)).Call("Quit");
}

const ComPtr<hostmodel::visio::IVApplication>& TVisioApplication::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TVisioApplication::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

void TVisioApplication::Quit() {
  Late().Call("Quit");
}

void TVisioApplication::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kDocumentCreated:
      detail::RaiseEvent(FOnDocumentCreated, this, Params);
      break;
    case dispid::kDocumentOpened:
      detail::RaiseEvent(FOnDocumentOpened, this, Params);
      break;
    case dispid::kDocumentSaved:
      detail::RaiseEvent(FOnDocumentSaved, this, Params);
      break;
    case dispid::kDocumentSavedAs:
      detail::RaiseEvent(FOnDocumentSavedAs, this, Params);
      break;
    case dispid::kRunModeEntered:
      detail::RaiseEvent(FOnRunModeEntered, this, Params);
      break;
    case dispid::kDesignModeEntered:
      detail::RaiseEvent(FOnDesignModeEntered, this, Params);
      break;
    case dispid::kBeforeDocumentSave:
      detail::RaiseEvent(FOnBeforeDocumentSave, this, Params);
      break;
    case dispid::kBeforeDocumentSaveAs:
      detail::RaiseEvent(FOnBeforeDocumentSaveAs, this, Params);
      break;
    case dispid::kQueryCancelDocumentClose:
      detail::RaiseEvent(FOnQueryCancelDocumentClose, this, Params);
      break;
    case dispid::kDocumentCloseCanceled:
      detail::RaiseEvent(FOnDocumentCloseCanceled, this, Params);
      break;
    case dispid::kMustFlushScopeBeginning:
      detail::RaiseEvent(FOnMustFlushScopeBeginning, this, Params);
      break;
    case dispid::kMustFlushScopeEnded:
      detail::RaiseEvent(FOnMustFlushScopeEnded, this, Params);
      break;
    case dispid::kEnterScope:
      detail::RaiseEvent(FOnEnterScope, this, Params);
      break;
    case dispid::kExitScope:
      detail::RaiseEvent(FOnExitScope, this, Params);
      break;
    case dispid::kQueryCancelQuit:
      detail::RaiseEvent(FOnQueryCancelQuit, this, Params);
      break;
    case dispid::kQuitCanceled:
      detail::RaiseEvent(FOnQuitCanceled, this, Params);
      break;
    case dispid::kQueryCancelSuspend:
      detail::RaiseEvent(FOnQueryCancelSuspend, this, Params);
      break;
    case dispid::kSuspendCanceled:
      detail::RaiseEvent(FOnSuspendCanceled, this, Params);
      break;
    case dispid::kBeforeSuspend:
      detail::RaiseEvent(FOnBeforeSuspend, this, Params);
      break;
    case dispid::kAfterResume:
      detail::RaiseEvent(FOnAfterResume, this, Params);
      break;
    case dispid::kQueryCancelStyleDelete:
      detail::RaiseEvent(FOnQueryCancelStyleDelete, this, Params);
      break;
    case dispid::kStyleDeleteCanceled:
      detail::RaiseEvent(FOnStyleDeleteCanceled, this, Params);
      break;
    case dispid::kQueryCancelMasterDelete:
      detail::RaiseEvent(FOnQueryCancelMasterDelete, this, Params);
      break;
    case dispid::kMasterDeleteCanceled:
      detail::RaiseEvent(FOnMasterDeleteCanceled, this, Params);
      break;
    case dispid::kQueryCancelPageDelete:
      detail::RaiseEvent(FOnQueryCancelPageDelete, this, Params);
      break;
    case dispid::kPageDeleteCanceled:
      detail::RaiseEvent(FOnPageDeleteCanceled, this, Params);
      break;
    case dispid::kSelectionChanged:
      detail::RaiseEvent(FOnSelectionChanged, this, Params);
      break;
    case dispid::kBeforeWindowSelDelete:
      detail::RaiseEvent(FOnBeforeWindowSelDelete, this, Params);
      break;
    case dispid::kBeforeWindowPageTurn:
      detail::RaiseEvent(FOnBeforeWindowPageTurn, this, Params);
      break;
    case dispid::kWindowTurnedToPage:
      detail::RaiseEvent(FOnWindowTurnedToPage, this, Params);
      break;
    case dispid::kViewChanged:
      detail::RaiseEvent(FOnViewChanged, this, Params);
      break;
    case dispid::kQueryCancelWindowClose:
      detail::RaiseEvent(FOnQueryCancelWindowClose, this, Params);
      break;
    case dispid::kWindowCloseCanceled:
      detail::RaiseEvent(FOnWindowCloseCanceled, this, Params);
      break;
    case dispid::kKeystrokeMessageForAddon:
      detail::RaiseEvent(FOnKeystrokeMessageForAddon, this, Params);
      break;
    case dispid::kShapeParentChanged:
      detail::RaiseEvent(FOnShapeParentChanged, this, Params);
      break;
    case dispid::kBeforeShapeTextEdit:
      detail::RaiseEvent(FOnBeforeShapeTextEdit, this, Params);
      break;
    case dispid::kShapeExitedTextEdit:
      detail::RaiseEvent(FOnShapeExitedTextEdit, this, Params);
      break;
    case dispid::kBeforeSelectionDelete:
      detail::RaiseEvent(FOnBeforeSelectionDelete, this, Params);
      break;
    case dispid::kSelectionAdded:
      detail::RaiseEvent(FOnSelectionAdded, this, Params);
      break;
    case dispid::kQueryCancelSelectionDelete:
      detail::RaiseEvent(FOnQueryCancelSelectionDelete, this, Params);
      break;
    case dispid::kSelectionDeleteCanceled:
      detail::RaiseEvent(FOnSelectionDeleteCanceled, this, Params);
      break;
    case dispid::kQueryCancelUngroup:
      detail::RaiseEvent(FOnQueryCancelUngroup, this, Params);
      break;
    case dispid::kUngroupCanceled:
      detail::RaiseEvent(FOnUngroupCanceled, this, Params);
      break;
    case dispid::kQueryCancelConvertToGroup:
      detail::RaiseEvent(FOnQueryCancelConvertToGroup, this, Params);
      break;
    case dispid::kConvertToGroupCanceled:
      detail::RaiseEvent(FOnConvertToGroupCanceled, this, Params);
      break;
    case dispid::kAppActivated:
      detail::RaiseEvent(FOnAppActivated, this, Params);
      break;
    case dispid::kAppDeactivated:
      detail::RaiseEvent(FOnAppDeactivated, this, Params);
      break;
    case dispid::kAppObjActivated:
      detail::RaiseEvent(FOnAppObjActivated, this, Params);
      break;
    case dispid::kAppObjDeactivated:
      detail::RaiseEvent(FOnAppObjDeactivated, this, Params);
      break;
    case dispid::kBeforeQuit:
      detail::RaiseEvent(FOnBeforeQuit, this, Params);
      break;
    case dispid::kBeforeModal:
      detail::RaiseEvent(FOnBeforeModal, this, Params);
      break;
    case dispid::kAfterModal:
      detail::RaiseEvent(FOnAfterModal, this, Params);
      break;
    case dispid::kWindowActivated:
      detail::RaiseEvent(FOnWindowActivated, this, Params);
      break;
    case dispid::kMarkerEvent:
      detail::RaiseEvent(FOnMarkerEvent, this, Params);
      break;
    case dispid::kNoEventsPending:
      detail::RaiseEvent(FOnNoEventsPending, this, Params);
      break;
    case dispid::kVisioIsIdle:
      detail::RaiseEvent(FOnVisioIsIdle, this, Params);
      break;
    case dispid::kWindowChanged:
      detail::RaiseEvent(FOnWindowChanged, this, Params);
      break;
    case dispid::kDocumentChanged:
      detail::RaiseEvent(FOnDocumentChanged, this, Params);
      break;
    case dispid::kStyleChanged:
      detail::RaiseEvent(FOnStyleChanged, this, Params);
      break;
    case dispid::kMasterChanged:
      detail::RaiseEvent(FOnMasterChanged, this, Params);
      break;
    case dispid::kPageChanged:
      detail::RaiseEvent(FOnPageChanged, this, Params);
      break;
    case dispid::kShapeChanged:
      detail::RaiseEvent(FOnShapeChanged, this, Params);
      break;
    case dispid::kTextChanged:
      detail::RaiseEvent(FOnTextChanged, this, Params);
      break;
    case dispid::kCellChanged:
      detail::RaiseEvent(FOnCellChanged, this, Params);
      break;
    case dispid::kFormulaChanged:
      detail::RaiseEvent(FOnFormulaChanged, this, Params);
      break;
    case dispid::kBeforeWindowClosed:
      detail::RaiseEvent(FOnBeforeWindowClosed, this, Params);
      break;
    case dispid::kBeforeDocumentClose:
      detail::RaiseEvent(FOnBeforeDocumentClose, this, Params);
      break;
    case dispid::kBeforeStyleDelete:
      detail::RaiseEvent(FOnBeforeStyleDelete, this, Params);
      break;
    case dispid::kBeforeMasterDelete:
      detail::RaiseEvent(FOnBeforeMasterDelete, this, Params);
      break;
    case dispid::kBeforePageDelete:
      detail::RaiseEvent(FOnBeforePageDelete, this, Params);
      break;
    case dispid::kBeforeShapeDelete:
      detail::RaiseEvent(FOnBeforeShapeDelete, this, Params);
      break;
    case dispid::kConnectionsDeleted:
      detail::RaiseEvent(FOnConnectionsDeleted, this, Params);
      break;
    case dispid::kWindowOpened:
      detail::RaiseEvent(FOnWindowOpened, this, Params);
      break;
    case dispid::kStyleAdded:
      detail::RaiseEvent(FOnStyleAdded, this, Params);
      break;
    case dispid::kMasterAdded:
      detail::RaiseEvent(FOnMasterAdded, this, Params);
      break;
    case dispid::kPageAdded:
      detail::RaiseEvent(FOnPageAdded, this, Params);
      break;
    case dispid::kShapeAdded:
      detail::RaiseEvent(FOnShapeAdded, this, Params);
      break;
    case dispid::kConnectionsAdded:
      detail::RaiseEvent(FOnConnectionsAdded, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
