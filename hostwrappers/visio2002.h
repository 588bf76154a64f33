#pragma once
// Visio's application (Visio2002): its 78 application events.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/visio.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TVisioApplicationDocumentCreated =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationDocumentOpened =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationDocumentSaved =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationDocumentSavedAs =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationRunModeEntered =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationDesignModeEntered =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationBeforeDocumentSave =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationBeforeDocumentSaveAs =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationQueryCancelDocumentClose =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationDocumentCloseCanceled =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationMustFlushScopeBeginning =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationMustFlushScopeEnded =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationEnterScope =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app,
                     int nScopeID, const WideString& bstrDescription)>;
using TVisioApplicationExitScope = vcl::TEvent<void(
    vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app, int nScopeID,
    const WideString& bstrDescription, VARIANT_BOOL bErrOrCancelled)>;
using TVisioApplicationQueryCancelQuit =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationQuitCanceled =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationQueryCancelSuspend =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationSuspendCanceled =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationBeforeSuspend =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationAfterResume =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationQueryCancelStyleDelete =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Style)>;
using TVisioApplicationStyleDeleteCanceled =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Style)>;
using TVisioApplicationQueryCancelMasterDelete =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Master)>;
using TVisioApplicationMasterDeleteCanceled =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Master)>;
using TVisioApplicationQueryCancelPageDelete =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Page)>;
using TVisioApplicationPageDeleteCanceled =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Page)>;
using TVisioApplicationSelectionChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationBeforeWindowSelDelete =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationBeforeWindowPageTurn =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationWindowTurnedToPage =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationViewChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationQueryCancelWindowClose =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationWindowCloseCanceled =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationKeystrokeMessageForAddon =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& MSG)>;
using TVisioApplicationShapeParentChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Shape)>;
using TVisioApplicationBeforeShapeTextEdit =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Shape)>;
using TVisioApplicationShapeExitedTextEdit =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Shape)>;
using TVisioApplicationBeforeSelectionDelete =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Selection)>;
using TVisioApplicationSelectionAdded =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Selection)>;
using TVisioApplicationQueryCancelSelectionDelete =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Selection)>;
using TVisioApplicationSelectionDeleteCanceled =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Selection)>;
using TVisioApplicationQueryCancelUngroup =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Selection)>;
using TVisioApplicationUngroupCanceled =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Selection)>;
using TVisioApplicationQueryCancelConvertToGroup =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Selection)>;
using TVisioApplicationConvertToGroupCanceled =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Selection)>;
using TVisioApplicationAppActivated =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationAppDeactivated =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationAppObjActivated =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationAppObjDeactivated =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationBeforeQuit =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationBeforeModal =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationAfterModal =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationWindowActivated =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationMarkerEvent =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app,
                     int SequenceNum, const WideString& ContextString)>;
using TVisioApplicationNoEventsPending =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationVisioIsIdle =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<hostmodel::visio::IVApplication>& app)>;
using TVisioApplicationWindowChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationDocumentChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationStyleChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Style)>;
using TVisioApplicationMasterChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Master)>;
using TVisioApplicationPageChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Page)>;
using TVisioApplicationShapeChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Shape)>;
using TVisioApplicationTextChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Shape)>;
using TVisioApplicationCellChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Cell)>;
using TVisioApplicationFormulaChanged =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Cell)>;
using TVisioApplicationBeforeWindowClosed =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationBeforeDocumentClose =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& doc)>;
using TVisioApplicationBeforeStyleDelete =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Style)>;
using TVisioApplicationBeforeMasterDelete =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Master)>;
using TVisioApplicationBeforePageDelete =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Page)>;
using TVisioApplicationBeforeShapeDelete =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Shape)>;
using TVisioApplicationConnectionsDeleted =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Connects)>;
using TVisioApplicationWindowOpened =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Window)>;
using TVisioApplicationStyleAdded =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Style)>;
using TVisioApplicationMasterAdded =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Master)>;
using TVisioApplicationPageAdded =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Page)>;
using TVisioApplicationShapeAdded =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Shape)>;
using TVisioApplicationConnectionsAdded =
    vcl::TEvent<void(vcl::TObject* Sender, const ComPtr<IDispatch>& Connects)>;

class TVisioApplication : public TOleServer {
  MEV_VCL_CLASS(TVisioApplication)

  explicit TVisioApplication(vcl::TComponent* AOwner = nullptr);
  ~TVisioApplication() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::visio::IVApplication>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::visio::IVApplication>& DefaultInterface();
  // Quit the host at disconnection (the framework never sets it).
  bool AutoQuit() const noexcept { return FAutoQuit; }
  void SetAutoQuit(bool Value) noexcept { FAutoQuit = Value; }

  // Calls on the host object by name, through DefaultInterface.
  void Quit();

  const TVisioApplicationDocumentCreated& OnDocumentCreated() const noexcept {
    return FOnDocumentCreated;
  }
  void SetOnDocumentCreated(TVisioApplicationDocumentCreated Value) {
    FOnDocumentCreated = std::move(Value);
  }
  const TVisioApplicationDocumentOpened& OnDocumentOpened() const noexcept {
    return FOnDocumentOpened;
  }
  void SetOnDocumentOpened(TVisioApplicationDocumentOpened Value) {
    FOnDocumentOpened = std::move(Value);
  }
  const TVisioApplicationDocumentSaved& OnDocumentSaved() const noexcept {
    return FOnDocumentSaved;
  }
  void SetOnDocumentSaved(TVisioApplicationDocumentSaved Value) {
    FOnDocumentSaved = std::move(Value);
  }
  const TVisioApplicationDocumentSavedAs& OnDocumentSavedAs() const noexcept {
    return FOnDocumentSavedAs;
  }
  void SetOnDocumentSavedAs(TVisioApplicationDocumentSavedAs Value) {
    FOnDocumentSavedAs = std::move(Value);
  }
  const TVisioApplicationRunModeEntered& OnRunModeEntered() const noexcept {
    return FOnRunModeEntered;
  }
  void SetOnRunModeEntered(TVisioApplicationRunModeEntered Value) {
    FOnRunModeEntered = std::move(Value);
  }
  const TVisioApplicationDesignModeEntered& OnDesignModeEntered() const noexcept {
    return FOnDesignModeEntered;
  }
  void SetOnDesignModeEntered(TVisioApplicationDesignModeEntered Value) {
    FOnDesignModeEntered = std::move(Value);
  }
  const TVisioApplicationBeforeDocumentSave& OnBeforeDocumentSave() const noexcept {
    return FOnBeforeDocumentSave;
  }
  void SetOnBeforeDocumentSave(TVisioApplicationBeforeDocumentSave Value) {
    FOnBeforeDocumentSave = std::move(Value);
  }
  const TVisioApplicationBeforeDocumentSaveAs& OnBeforeDocumentSaveAs() const noexcept {
    return FOnBeforeDocumentSaveAs;
  }
  void SetOnBeforeDocumentSaveAs(TVisioApplicationBeforeDocumentSaveAs Value) {
    FOnBeforeDocumentSaveAs = std::move(Value);
  }
  const TVisioApplicationQueryCancelDocumentClose& OnQueryCancelDocumentClose() const noexcept {
    return FOnQueryCancelDocumentClose;
  }
  void SetOnQueryCancelDocumentClose(TVisioApplicationQueryCancelDocumentClose Value) {
    FOnQueryCancelDocumentClose = std::move(Value);
  }
  const TVisioApplicationDocumentCloseCanceled& OnDocumentCloseCanceled() const noexcept {
    return FOnDocumentCloseCanceled;
  }
  void SetOnDocumentCloseCanceled(TVisioApplicationDocumentCloseCanceled Value) {
    FOnDocumentCloseCanceled = std::move(Value);
  }
  const TVisioApplicationMustFlushScopeBeginning& OnMustFlushScopeBeginning() const noexcept {
    return FOnMustFlushScopeBeginning;
  }
  void SetOnMustFlushScopeBeginning(TVisioApplicationMustFlushScopeBeginning Value) {
    FOnMustFlushScopeBeginning = std::move(Value);
  }
  const TVisioApplicationMustFlushScopeEnded& OnMustFlushScopeEnded() const noexcept {
    return FOnMustFlushScopeEnded;
  }
  void SetOnMustFlushScopeEnded(TVisioApplicationMustFlushScopeEnded Value) {
    FOnMustFlushScopeEnded = std::move(Value);
  }
  const TVisioApplicationEnterScope& OnEnterScope() const noexcept { return FOnEnterScope; }
  void SetOnEnterScope(TVisioApplicationEnterScope Value) { FOnEnterScope = std::move(Value); }
  const TVisioApplicationExitScope& OnExitScope() const noexcept { return FOnExitScope; }
  void SetOnExitScope(TVisioApplicationExitScope Value) { FOnExitScope = std::move(Value); }
  const TVisioApplicationQueryCancelQuit& OnQueryCancelQuit() const noexcept {
    return FOnQueryCancelQuit;
  }
  void SetOnQueryCancelQuit(TVisioApplicationQueryCancelQuit Value) {
    FOnQueryCancelQuit = std::move(Value);
  }
  const TVisioApplicationQuitCanceled& OnQuitCanceled() const noexcept { return FOnQuitCanceled; }
  void SetOnQuitCanceled(TVisioApplicationQuitCanceled Value) {
    FOnQuitCanceled = std::move(Value);
  }
  const TVisioApplicationQueryCancelSuspend& OnQueryCancelSuspend() const noexcept {
    return FOnQueryCancelSuspend;
  }
  void SetOnQueryCancelSuspend(TVisioApplicationQueryCancelSuspend Value) {
    FOnQueryCancelSuspend = std::move(Value);
  }
  const TVisioApplicationSuspendCanceled& OnSuspendCanceled() const noexcept {
    return FOnSuspendCanceled;
  }
  void SetOnSuspendCanceled(TVisioApplicationSuspendCanceled Value) {
    FOnSuspendCanceled = std::move(Value);
  }
  const TVisioApplicationBeforeSuspend& OnBeforeSuspend() const noexcept {
    return FOnBeforeSuspend;
  }
  void SetOnBeforeSuspend(TVisioApplicationBeforeSuspend Value) {
    FOnBeforeSuspend = std::move(Value);
  }
  const TVisioApplicationAfterResume& OnAfterResume() const noexcept { return FOnAfterResume; }
  void SetOnAfterResume(TVisioApplicationAfterResume Value) { FOnAfterResume = std::move(Value); }
  const TVisioApplicationQueryCancelStyleDelete& OnQueryCancelStyleDelete() const noexcept {
    return FOnQueryCancelStyleDelete;
  }
  void SetOnQueryCancelStyleDelete(TVisioApplicationQueryCancelStyleDelete Value) {
    FOnQueryCancelStyleDelete = std::move(Value);
  }
  const TVisioApplicationStyleDeleteCanceled& OnStyleDeleteCanceled() const noexcept {
    return FOnStyleDeleteCanceled;
  }
  void SetOnStyleDeleteCanceled(TVisioApplicationStyleDeleteCanceled Value) {
    FOnStyleDeleteCanceled = std::move(Value);
  }
  const TVisioApplicationQueryCancelMasterDelete& OnQueryCancelMasterDelete() const noexcept {
    return FOnQueryCancelMasterDelete;
  }
  void SetOnQueryCancelMasterDelete(TVisioApplicationQueryCancelMasterDelete Value) {
    FOnQueryCancelMasterDelete = std::move(Value);
  }
  const TVisioApplicationMasterDeleteCanceled& OnMasterDeleteCanceled() const noexcept {
    return FOnMasterDeleteCanceled;
  }
  void SetOnMasterDeleteCanceled(TVisioApplicationMasterDeleteCanceled Value) {
    FOnMasterDeleteCanceled = std::move(Value);
  }
  const TVisioApplicationQueryCancelPageDelete& OnQueryCancelPageDelete() const noexcept {
    return FOnQueryCancelPageDelete;
  }
  void SetOnQueryCancelPageDelete(TVisioApplicationQueryCancelPageDelete Value) {
    FOnQueryCancelPageDelete = std::move(Value);
  }
  const TVisioApplicationPageDeleteCanceled& OnPageDeleteCanceled() const noexcept {
    return FOnPageDeleteCanceled;
  }
  void SetOnPageDeleteCanceled(TVisioApplicationPageDeleteCanceled Value) {
    FOnPageDeleteCanceled = std::move(Value);
  }
  const TVisioApplicationSelectionChanged& OnSelectionChanged() const noexcept {
    return FOnSelectionChanged;
  }
  void SetOnSelectionChanged(TVisioApplicationSelectionChanged Value) {
    FOnSelectionChanged = std::move(Value);
  }
  const TVisioApplicationBeforeWindowSelDelete& OnBeforeWindowSelDelete() const noexcept {
    return FOnBeforeWindowSelDelete;
  }
  void SetOnBeforeWindowSelDelete(TVisioApplicationBeforeWindowSelDelete Value) {
    FOnBeforeWindowSelDelete = std::move(Value);
  }
  const TVisioApplicationBeforeWindowPageTurn& OnBeforeWindowPageTurn() const noexcept {
    return FOnBeforeWindowPageTurn;
  }
  void SetOnBeforeWindowPageTurn(TVisioApplicationBeforeWindowPageTurn Value) {
    FOnBeforeWindowPageTurn = std::move(Value);
  }
  const TVisioApplicationWindowTurnedToPage& OnWindowTurnedToPage() const noexcept {
    return FOnWindowTurnedToPage;
  }
  void SetOnWindowTurnedToPage(TVisioApplicationWindowTurnedToPage Value) {
    FOnWindowTurnedToPage = std::move(Value);
  }
  const TVisioApplicationViewChanged& OnViewChanged() const noexcept { return FOnViewChanged; }
  void SetOnViewChanged(TVisioApplicationViewChanged Value) { FOnViewChanged = std::move(Value); }
  const TVisioApplicationQueryCancelWindowClose& OnQueryCancelWindowClose() const noexcept {
    return FOnQueryCancelWindowClose;
  }
  void SetOnQueryCancelWindowClose(TVisioApplicationQueryCancelWindowClose Value) {
    FOnQueryCancelWindowClose = std::move(Value);
  }
  const TVisioApplicationWindowCloseCanceled& OnWindowCloseCanceled() const noexcept {
    return FOnWindowCloseCanceled;
  }
  void SetOnWindowCloseCanceled(TVisioApplicationWindowCloseCanceled Value) {
    FOnWindowCloseCanceled = std::move(Value);
  }
  const TVisioApplicationKeystrokeMessageForAddon& OnKeystrokeMessageForAddon() const noexcept {
    return FOnKeystrokeMessageForAddon;
  }
  void SetOnKeystrokeMessageForAddon(TVisioApplicationKeystrokeMessageForAddon Value) {
    FOnKeystrokeMessageForAddon = std::move(Value);
  }
  const TVisioApplicationShapeParentChanged& OnShapeParentChanged() const noexcept {
    return FOnShapeParentChanged;
  }
  void SetOnShapeParentChanged(TVisioApplicationShapeParentChanged Value) {
    FOnShapeParentChanged = std::move(Value);
  }
  const TVisioApplicationBeforeShapeTextEdit& OnBeforeShapeTextEdit() const noexcept {
    return FOnBeforeShapeTextEdit;
  }
  void SetOnBeforeShapeTextEdit(TVisioApplicationBeforeShapeTextEdit Value) {
    FOnBeforeShapeTextEdit = std::move(Value);
  }
  const TVisioApplicationShapeExitedTextEdit& OnShapeExitedTextEdit() const noexcept {
    return FOnShapeExitedTextEdit;
  }
  void SetOnShapeExitedTextEdit(TVisioApplicationShapeExitedTextEdit Value) {
    FOnShapeExitedTextEdit = std::move(Value);
  }
  const TVisioApplicationBeforeSelectionDelete& OnBeforeSelectionDelete() const noexcept {
    return FOnBeforeSelectionDelete;
  }
  void SetOnBeforeSelectionDelete(TVisioApplicationBeforeSelectionDelete Value) {
    FOnBeforeSelectionDelete = std::move(Value);
  }
  const TVisioApplicationSelectionAdded& OnSelectionAdded() const noexcept {
    return FOnSelectionAdded;
  }
  void SetOnSelectionAdded(TVisioApplicationSelectionAdded Value) {
    FOnSelectionAdded = std::move(Value);
  }
  const TVisioApplicationQueryCancelSelectionDelete& OnQueryCancelSelectionDelete() const noexcept {
    return FOnQueryCancelSelectionDelete;
  }
  void SetOnQueryCancelSelectionDelete(TVisioApplicationQueryCancelSelectionDelete Value) {
    FOnQueryCancelSelectionDelete = std::move(Value);
  }
  const TVisioApplicationSelectionDeleteCanceled& OnSelectionDeleteCanceled() const noexcept {
    return FOnSelectionDeleteCanceled;
  }
  void SetOnSelectionDeleteCanceled(TVisioApplicationSelectionDeleteCanceled Value) {
    FOnSelectionDeleteCanceled = std::move(Value);
  }
  const TVisioApplicationQueryCancelUngroup& OnQueryCancelUngroup() const noexcept {
    return FOnQueryCancelUngroup;
  }
  void SetOnQueryCancelUngroup(TVisioApplicationQueryCancelUngroup Value) {
    FOnQueryCancelUngroup = std::move(Value);
  }
  const TVisioApplicationUngroupCanceled& OnUngroupCanceled() const noexcept {
    return FOnUngroupCanceled;
  }
  void SetOnUngroupCanceled(TVisioApplicationUngroupCanceled Value) {
    FOnUngroupCanceled = std::move(Value);
  }
  const TVisioApplicationQueryCancelConvertToGroup& OnQueryCancelConvertToGroup() const noexcept {
    return FOnQueryCancelConvertToGroup;
  }
  void SetOnQueryCancelConvertToGroup(TVisioApplicationQueryCancelConvertToGroup Value) {
    FOnQueryCancelConvertToGroup = std::move(Value);
  }
  const TVisioApplicationConvertToGroupCanceled& OnConvertToGroupCanceled() const noexcept {
    return FOnConvertToGroupCanceled;
  }
  void SetOnConvertToGroupCanceled(TVisioApplicationConvertToGroupCanceled Value) {
    FOnConvertToGroupCanceled = std::move(Value);
  }
  const TVisioApplicationAppActivated& OnAppActivated() const noexcept { return FOnAppActivated; }
  void SetOnAppActivated(TVisioApplicationAppActivated Value) {
    FOnAppActivated = std::move(Value);
  }
  const TVisioApplicationAppDeactivated& OnAppDeactivated() const noexcept {
    return FOnAppDeactivated;
  }
  void SetOnAppDeactivated(TVisioApplicationAppDeactivated Value) {
    FOnAppDeactivated = std::move(Value);
  }
  const TVisioApplicationAppObjActivated& OnAppObjActivated() const noexcept {
    return FOnAppObjActivated;
  }
  void SetOnAppObjActivated(TVisioApplicationAppObjActivated Value) {
    FOnAppObjActivated = std::move(Value);
  }
  const TVisioApplicationAppObjDeactivated& OnAppObjDeactivated() const noexcept {
    return FOnAppObjDeactivated;
  }
  void SetOnAppObjDeactivated(TVisioApplicationAppObjDeactivated Value) {
    FOnAppObjDeactivated = std::move(Value);
  }
  const TVisioApplicationBeforeQuit& OnBeforeQuit() const noexcept { return FOnBeforeQuit; }
  void SetOnBeforeQuit(TVisioApplicationBeforeQuit Value) { FOnBeforeQuit = std::move(Value); }
  const TVisioApplicationBeforeModal& OnBeforeModal() const noexcept { return FOnBeforeModal; }
  void SetOnBeforeModal(TVisioApplicationBeforeModal Value) { FOnBeforeModal = std::move(Value); }
  const TVisioApplicationAfterModal& OnAfterModal() const noexcept { return FOnAfterModal; }
  void SetOnAfterModal(TVisioApplicationAfterModal Value) { FOnAfterModal = std::move(Value); }
  const TVisioApplicationWindowActivated& OnWindowActivated() const noexcept {
    return FOnWindowActivated;
  }
  void SetOnWindowActivated(TVisioApplicationWindowActivated Value) {
    FOnWindowActivated = std::move(Value);
  }
  const TVisioApplicationMarkerEvent& OnMarkerEvent() const noexcept { return FOnMarkerEvent; }
  void SetOnMarkerEvent(TVisioApplicationMarkerEvent Value) { FOnMarkerEvent = std::move(Value); }
  const TVisioApplicationNoEventsPending& OnNoEventsPending() const noexcept {
    return FOnNoEventsPending;
  }
  void SetOnNoEventsPending(TVisioApplicationNoEventsPending Value) {
    FOnNoEventsPending = std::move(Value);
  }
  const TVisioApplicationVisioIsIdle& OnVisioIsIdle() const noexcept { return FOnVisioIsIdle; }
  void SetOnVisioIsIdle(TVisioApplicationVisioIsIdle Value) { FOnVisioIsIdle = std::move(Value); }
  const TVisioApplicationWindowChanged& OnWindowChanged() const noexcept {
    return FOnWindowChanged;
  }
  void SetOnWindowChanged(TVisioApplicationWindowChanged Value) {
    FOnWindowChanged = std::move(Value);
  }
  const TVisioApplicationDocumentChanged& OnDocumentChanged() const noexcept {
    return FOnDocumentChanged;
  }
  void SetOnDocumentChanged(TVisioApplicationDocumentChanged Value) {
    FOnDocumentChanged = std::move(Value);
  }
  const TVisioApplicationStyleChanged& OnStyleChanged() const noexcept { return FOnStyleChanged; }
  void SetOnStyleChanged(TVisioApplicationStyleChanged Value) {
    FOnStyleChanged = std::move(Value);
  }
  const TVisioApplicationMasterChanged& OnMasterChanged() const noexcept {
    return FOnMasterChanged;
  }
  void SetOnMasterChanged(TVisioApplicationMasterChanged Value) {
    FOnMasterChanged = std::move(Value);
  }
  const TVisioApplicationPageChanged& OnPageChanged() const noexcept { return FOnPageChanged; }
  void SetOnPageChanged(TVisioApplicationPageChanged Value) { FOnPageChanged = std::move(Value); }
  const TVisioApplicationShapeChanged& OnShapeChanged() const noexcept { return FOnShapeChanged; }
  void SetOnShapeChanged(TVisioApplicationShapeChanged Value) {
    FOnShapeChanged = std::move(Value);
  }
  const TVisioApplicationTextChanged& OnTextChanged() const noexcept { return FOnTextChanged; }
  void SetOnTextChanged(TVisioApplicationTextChanged Value) { FOnTextChanged = std::move(Value); }
  const TVisioApplicationCellChanged& OnCellChanged() const noexcept { return FOnCellChanged; }
  void SetOnCellChanged(TVisioApplicationCellChanged Value) { FOnCellChanged = std::move(Value); }
  const TVisioApplicationFormulaChanged& OnFormulaChanged() const noexcept {
    return FOnFormulaChanged;
  }
  void SetOnFormulaChanged(TVisioApplicationFormulaChanged Value) {
    FOnFormulaChanged = std::move(Value);
  }
  const TVisioApplicationBeforeWindowClosed& OnBeforeWindowClosed() const noexcept {
    return FOnBeforeWindowClosed;
  }
  void SetOnBeforeWindowClosed(TVisioApplicationBeforeWindowClosed Value) {
    FOnBeforeWindowClosed = std::move(Value);
  }
  const TVisioApplicationBeforeDocumentClose& OnBeforeDocumentClose() const noexcept {
    return FOnBeforeDocumentClose;
  }
  void SetOnBeforeDocumentClose(TVisioApplicationBeforeDocumentClose Value) {
    FOnBeforeDocumentClose = std::move(Value);
  }
  const TVisioApplicationBeforeStyleDelete& OnBeforeStyleDelete() const noexcept {
    return FOnBeforeStyleDelete;
  }
  void SetOnBeforeStyleDelete(TVisioApplicationBeforeStyleDelete Value) {
    FOnBeforeStyleDelete = std::move(Value);
  }
  const TVisioApplicationBeforeMasterDelete& OnBeforeMasterDelete() const noexcept {
    return FOnBeforeMasterDelete;
  }
  void SetOnBeforeMasterDelete(TVisioApplicationBeforeMasterDelete Value) {
    FOnBeforeMasterDelete = std::move(Value);
  }
  const TVisioApplicationBeforePageDelete& OnBeforePageDelete() const noexcept {
    return FOnBeforePageDelete;
  }
  void SetOnBeforePageDelete(TVisioApplicationBeforePageDelete Value) {
    FOnBeforePageDelete = std::move(Value);
  }
  const TVisioApplicationBeforeShapeDelete& OnBeforeShapeDelete() const noexcept {
    return FOnBeforeShapeDelete;
  }
  void SetOnBeforeShapeDelete(TVisioApplicationBeforeShapeDelete Value) {
    FOnBeforeShapeDelete = std::move(Value);
  }
  const TVisioApplicationConnectionsDeleted& OnConnectionsDeleted() const noexcept {
    return FOnConnectionsDeleted;
  }
  void SetOnConnectionsDeleted(TVisioApplicationConnectionsDeleted Value) {
    FOnConnectionsDeleted = std::move(Value);
  }
  const TVisioApplicationWindowOpened& OnWindowOpened() const noexcept { return FOnWindowOpened; }
  void SetOnWindowOpened(TVisioApplicationWindowOpened Value) {
    FOnWindowOpened = std::move(Value);
  }
  const TVisioApplicationStyleAdded& OnStyleAdded() const noexcept { return FOnStyleAdded; }
  void SetOnStyleAdded(TVisioApplicationStyleAdded Value) { FOnStyleAdded = std::move(Value); }
  const TVisioApplicationMasterAdded& OnMasterAdded() const noexcept { return FOnMasterAdded; }
  void SetOnMasterAdded(TVisioApplicationMasterAdded Value) { FOnMasterAdded = std::move(Value); }
  const TVisioApplicationPageAdded& OnPageAdded() const noexcept { return FOnPageAdded; }
  void SetOnPageAdded(TVisioApplicationPageAdded Value) { FOnPageAdded = std::move(Value); }
  const TVisioApplicationShapeAdded& OnShapeAdded() const noexcept { return FOnShapeAdded; }
  void SetOnShapeAdded(TVisioApplicationShapeAdded Value) { FOnShapeAdded = std::move(Value); }
  const TVisioApplicationConnectionsAdded& OnConnectionsAdded() const noexcept {
    return FOnConnectionsAdded;
  }
  void SetOnConnectionsAdded(TVisioApplicationConnectionsAdded Value) {
    FOnConnectionsAdded = std::move(Value);
  }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnDocumentCreated", FOnDocumentCreated);
    Visitor("OnDocumentOpened", FOnDocumentOpened);
    Visitor("OnDocumentSaved", FOnDocumentSaved);
    Visitor("OnDocumentSavedAs", FOnDocumentSavedAs);
    Visitor("OnRunModeEntered", FOnRunModeEntered);
    Visitor("OnDesignModeEntered", FOnDesignModeEntered);
    Visitor("OnBeforeDocumentSave", FOnBeforeDocumentSave);
    Visitor("OnBeforeDocumentSaveAs", FOnBeforeDocumentSaveAs);
    Visitor("OnQueryCancelDocumentClose", FOnQueryCancelDocumentClose);
    Visitor("OnDocumentCloseCanceled", FOnDocumentCloseCanceled);
    Visitor("OnMustFlushScopeBeginning", FOnMustFlushScopeBeginning);
    Visitor("OnMustFlushScopeEnded", FOnMustFlushScopeEnded);
    Visitor("OnEnterScope", FOnEnterScope);
    Visitor("OnExitScope", FOnExitScope);
    Visitor("OnQueryCancelQuit", FOnQueryCancelQuit);
    Visitor("OnQuitCanceled", FOnQuitCanceled);
    Visitor("OnQueryCancelSuspend", FOnQueryCancelSuspend);
    Visitor("OnSuspendCanceled", FOnSuspendCanceled);
    Visitor("OnBeforeSuspend", FOnBeforeSuspend);
    Visitor("OnAfterResume", FOnAfterResume);
    Visitor("OnQueryCancelStyleDelete", FOnQueryCancelStyleDelete);
    Visitor("OnStyleDeleteCanceled", FOnStyleDeleteCanceled);
    Visitor("OnQueryCancelMasterDelete", FOnQueryCancelMasterDelete);
    Visitor("OnMasterDeleteCanceled", FOnMasterDeleteCanceled);
    Visitor("OnQueryCancelPageDelete", FOnQueryCancelPageDelete);
    Visitor("OnPageDeleteCanceled", FOnPageDeleteCanceled);
    Visitor("OnSelectionChanged", FOnSelectionChanged);
    Visitor("OnBeforeWindowSelDelete", FOnBeforeWindowSelDelete);
    Visitor("OnBeforeWindowPageTurn", FOnBeforeWindowPageTurn);
    Visitor("OnWindowTurnedToPage", FOnWindowTurnedToPage);
    Visitor("OnViewChanged", FOnViewChanged);
    Visitor("OnQueryCancelWindowClose", FOnQueryCancelWindowClose);
    Visitor("OnWindowCloseCanceled", FOnWindowCloseCanceled);
    Visitor("OnKeystrokeMessageForAddon", FOnKeystrokeMessageForAddon);
    Visitor("OnShapeParentChanged", FOnShapeParentChanged);
    Visitor("OnBeforeShapeTextEdit", FOnBeforeShapeTextEdit);
    Visitor("OnShapeExitedTextEdit", FOnShapeExitedTextEdit);
    Visitor("OnBeforeSelectionDelete", FOnBeforeSelectionDelete);
    Visitor("OnSelectionAdded", FOnSelectionAdded);
    Visitor("OnQueryCancelSelectionDelete", FOnQueryCancelSelectionDelete);
    Visitor("OnSelectionDeleteCanceled", FOnSelectionDeleteCanceled);
    Visitor("OnQueryCancelUngroup", FOnQueryCancelUngroup);
    Visitor("OnUngroupCanceled", FOnUngroupCanceled);
    Visitor("OnQueryCancelConvertToGroup", FOnQueryCancelConvertToGroup);
    Visitor("OnConvertToGroupCanceled", FOnConvertToGroupCanceled);
    Visitor("OnAppActivated", FOnAppActivated);
    Visitor("OnAppDeactivated", FOnAppDeactivated);
    Visitor("OnAppObjActivated", FOnAppObjActivated);
    Visitor("OnAppObjDeactivated", FOnAppObjDeactivated);
    Visitor("OnBeforeQuit", FOnBeforeQuit);
    Visitor("OnBeforeModal", FOnBeforeModal);
    Visitor("OnAfterModal", FOnAfterModal);
    Visitor("OnWindowActivated", FOnWindowActivated);
    Visitor("OnMarkerEvent", FOnMarkerEvent);
    Visitor("OnNoEventsPending", FOnNoEventsPending);
    Visitor("OnVisioIsIdle", FOnVisioIsIdle);
    Visitor("OnWindowChanged", FOnWindowChanged);
    Visitor("OnDocumentChanged", FOnDocumentChanged);
    Visitor("OnStyleChanged", FOnStyleChanged);
    Visitor("OnMasterChanged", FOnMasterChanged);
    Visitor("OnPageChanged", FOnPageChanged);
    Visitor("OnShapeChanged", FOnShapeChanged);
    Visitor("OnTextChanged", FOnTextChanged);
    Visitor("OnCellChanged", FOnCellChanged);
    Visitor("OnFormulaChanged", FOnFormulaChanged);
    Visitor("OnBeforeWindowClosed", FOnBeforeWindowClosed);
    Visitor("OnBeforeDocumentClose", FOnBeforeDocumentClose);
    Visitor("OnBeforeStyleDelete", FOnBeforeStyleDelete);
    Visitor("OnBeforeMasterDelete", FOnBeforeMasterDelete);
    Visitor("OnBeforePageDelete", FOnBeforePageDelete);
    Visitor("OnBeforeShapeDelete", FOnBeforeShapeDelete);
    Visitor("OnConnectionsDeleted", FOnConnectionsDeleted);
    Visitor("OnWindowOpened", FOnWindowOpened);
    Visitor("OnStyleAdded", FOnStyleAdded);
    Visitor("OnMasterAdded", FOnMasterAdded);
    Visitor("OnPageAdded", FOnPageAdded);
    Visitor("OnShapeAdded", FOnShapeAdded);
    Visitor("OnConnectionsAdded", FOnConnectionsAdded);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::visio::IVApplication> FIntf;
  Dispatch FLate;
  bool FAutoQuit = false;
  TVisioApplicationDocumentCreated FOnDocumentCreated;
  TVisioApplicationDocumentOpened FOnDocumentOpened;
  TVisioApplicationDocumentSaved FOnDocumentSaved;
  TVisioApplicationDocumentSavedAs FOnDocumentSavedAs;
  TVisioApplicationRunModeEntered FOnRunModeEntered;
  TVisioApplicationDesignModeEntered FOnDesignModeEntered;
  TVisioApplicationBeforeDocumentSave FOnBeforeDocumentSave;
  TVisioApplicationBeforeDocumentSaveAs FOnBeforeDocumentSaveAs;
  TVisioApplicationQueryCancelDocumentClose FOnQueryCancelDocumentClose;
  TVisioApplicationDocumentCloseCanceled FOnDocumentCloseCanceled;
  TVisioApplicationMustFlushScopeBeginning FOnMustFlushScopeBeginning;
  TVisioApplicationMustFlushScopeEnded FOnMustFlushScopeEnded;
  TVisioApplicationEnterScope FOnEnterScope;
  TVisioApplicationExitScope FOnExitScope;
  TVisioApplicationQueryCancelQuit FOnQueryCancelQuit;
  TVisioApplicationQuitCanceled FOnQuitCanceled;
  TVisioApplicationQueryCancelSuspend FOnQueryCancelSuspend;
  TVisioApplicationSuspendCanceled FOnSuspendCanceled;
  TVisioApplicationBeforeSuspend FOnBeforeSuspend;
  TVisioApplicationAfterResume FOnAfterResume;
  TVisioApplicationQueryCancelStyleDelete FOnQueryCancelStyleDelete;
  TVisioApplicationStyleDeleteCanceled FOnStyleDeleteCanceled;
  TVisioApplicationQueryCancelMasterDelete FOnQueryCancelMasterDelete;
  TVisioApplicationMasterDeleteCanceled FOnMasterDeleteCanceled;
  TVisioApplicationQueryCancelPageDelete FOnQueryCancelPageDelete;
  TVisioApplicationPageDeleteCanceled FOnPageDeleteCanceled;
  TVisioApplicationSelectionChanged FOnSelectionChanged;
  TVisioApplicationBeforeWindowSelDelete FOnBeforeWindowSelDelete;
  TVisioApplicationBeforeWindowPageTurn FOnBeforeWindowPageTurn;
  TVisioApplicationWindowTurnedToPage FOnWindowTurnedToPage;
  TVisioApplicationViewChanged FOnViewChanged;
  TVisioApplicationQueryCancelWindowClose FOnQueryCancelWindowClose;
  TVisioApplicationWindowCloseCanceled FOnWindowCloseCanceled;
  TVisioApplicationKeystrokeMessageForAddon FOnKeystrokeMessageForAddon;
  TVisioApplicationShapeParentChanged FOnShapeParentChanged;
  TVisioApplicationBeforeShapeTextEdit FOnBeforeShapeTextEdit;
  TVisioApplicationShapeExitedTextEdit FOnShapeExitedTextEdit;
  TVisioApplicationBeforeSelectionDelete FOnBeforeSelectionDelete;
  TVisioApplicationSelectionAdded FOnSelectionAdded;
  TVisioApplicationQueryCancelSelectionDelete FOnQueryCancelSelectionDelete;
  TVisioApplicationSelectionDeleteCanceled FOnSelectionDeleteCanceled;
  TVisioApplicationQueryCancelUngroup FOnQueryCancelUngroup;
  TVisioApplicationUngroupCanceled FOnUngroupCanceled;
  TVisioApplicationQueryCancelConvertToGroup FOnQueryCancelConvertToGroup;
  TVisioApplicationConvertToGroupCanceled FOnConvertToGroupCanceled;
  TVisioApplicationAppActivated FOnAppActivated;
  TVisioApplicationAppDeactivated FOnAppDeactivated;
  TVisioApplicationAppObjActivated FOnAppObjActivated;
  TVisioApplicationAppObjDeactivated FOnAppObjDeactivated;
  TVisioApplicationBeforeQuit FOnBeforeQuit;
  TVisioApplicationBeforeModal FOnBeforeModal;
  TVisioApplicationAfterModal FOnAfterModal;
  TVisioApplicationWindowActivated FOnWindowActivated;
  TVisioApplicationMarkerEvent FOnMarkerEvent;
  TVisioApplicationNoEventsPending FOnNoEventsPending;
  TVisioApplicationVisioIsIdle FOnVisioIsIdle;
  TVisioApplicationWindowChanged FOnWindowChanged;
  TVisioApplicationDocumentChanged FOnDocumentChanged;
  TVisioApplicationStyleChanged FOnStyleChanged;
  TVisioApplicationMasterChanged FOnMasterChanged;
  TVisioApplicationPageChanged FOnPageChanged;
  TVisioApplicationShapeChanged FOnShapeChanged;
  TVisioApplicationTextChanged FOnTextChanged;
  TVisioApplicationCellChanged FOnCellChanged;
  TVisioApplicationFormulaChanged FOnFormulaChanged;
  TVisioApplicationBeforeWindowClosed FOnBeforeWindowClosed;
  TVisioApplicationBeforeDocumentClose FOnBeforeDocumentClose;
  TVisioApplicationBeforeStyleDelete FOnBeforeStyleDelete;
  TVisioApplicationBeforeMasterDelete FOnBeforeMasterDelete;
  TVisioApplicationBeforePageDelete FOnBeforePageDelete;
  TVisioApplicationBeforeShapeDelete FOnBeforeShapeDelete;
  TVisioApplicationConnectionsDeleted FOnConnectionsDeleted;
  TVisioApplicationWindowOpened FOnWindowOpened;
  TVisioApplicationStyleAdded FOnStyleAdded;
  TVisioApplicationMasterAdded FOnMasterAdded;
  TVisioApplicationPageAdded FOnPageAdded;
  TVisioApplicationShapeAdded FOnShapeAdded;
  TVisioApplicationConnectionsAdded FOnConnectionsAdded;
};

}  // namespace mev
