/*
 * Declares a component that wraps Visio's application object and gives its events typed handlers.
 * Each event has its own handler alias, and one list macro pairs the event's name with that alias.
 * The class hands this list to MEV_SERVER_EVENTS together with the host model's event table, so
 * the list is the single place where names and handler types meet. Handlers start with Sender and
 * return void; application-wide events then pass a typed IVApplication pointer, while documents,
 * pages, shapes and the like arrive as plain IDispatch. The list macro is undefined after the
 * class, so it cannot reach files that include this header.
 */
#pragma once
// Visio's application (Visio2002): its 78 application events.
#include "hostmodel/visio.h"
#include "hostwrappers/ole_application_of.h"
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

// The events of hostmodel::visio::kEApplication: EVENT(Name, handler type).
#define MEV_VISIO_APPLICATION_EVENTS(EVENT)                                      \
  EVENT(DocumentCreated, TVisioApplicationDocumentCreated)                       \
  EVENT(DocumentOpened, TVisioApplicationDocumentOpened)                         \
  EVENT(DocumentSaved, TVisioApplicationDocumentSaved)                           \
  EVENT(DocumentSavedAs, TVisioApplicationDocumentSavedAs)                       \
  EVENT(RunModeEntered, TVisioApplicationRunModeEntered)                         \
  EVENT(DesignModeEntered, TVisioApplicationDesignModeEntered)                   \
  EVENT(BeforeDocumentSave, TVisioApplicationBeforeDocumentSave)                 \
  EVENT(BeforeDocumentSaveAs, TVisioApplicationBeforeDocumentSaveAs)             \
  EVENT(QueryCancelDocumentClose, TVisioApplicationQueryCancelDocumentClose)     \
  EVENT(DocumentCloseCanceled, TVisioApplicationDocumentCloseCanceled)           \
  EVENT(MustFlushScopeBeginning, TVisioApplicationMustFlushScopeBeginning)       \
  EVENT(MustFlushScopeEnded, TVisioApplicationMustFlushScopeEnded)               \
  EVENT(EnterScope, TVisioApplicationEnterScope)                                 \
  EVENT(ExitScope, TVisioApplicationExitScope)                                   \
  EVENT(QueryCancelQuit, TVisioApplicationQueryCancelQuit)                       \
  EVENT(QuitCanceled, TVisioApplicationQuitCanceled)                             \
  EVENT(QueryCancelSuspend, TVisioApplicationQueryCancelSuspend)                 \
  EVENT(SuspendCanceled, TVisioApplicationSuspendCanceled)                       \
  EVENT(BeforeSuspend, TVisioApplicationBeforeSuspend)                           \
  EVENT(AfterResume, TVisioApplicationAfterResume)                               \
  EVENT(QueryCancelStyleDelete, TVisioApplicationQueryCancelStyleDelete)         \
  EVENT(StyleDeleteCanceled, TVisioApplicationStyleDeleteCanceled)               \
  EVENT(QueryCancelMasterDelete, TVisioApplicationQueryCancelMasterDelete)       \
  EVENT(MasterDeleteCanceled, TVisioApplicationMasterDeleteCanceled)             \
  EVENT(QueryCancelPageDelete, TVisioApplicationQueryCancelPageDelete)           \
  EVENT(PageDeleteCanceled, TVisioApplicationPageDeleteCanceled)                 \
  EVENT(SelectionChanged, TVisioApplicationSelectionChanged)                     \
  EVENT(BeforeWindowSelDelete, TVisioApplicationBeforeWindowSelDelete)           \
  EVENT(BeforeWindowPageTurn, TVisioApplicationBeforeWindowPageTurn)             \
  EVENT(WindowTurnedToPage, TVisioApplicationWindowTurnedToPage)                 \
  EVENT(ViewChanged, TVisioApplicationViewChanged)                               \
  EVENT(QueryCancelWindowClose, TVisioApplicationQueryCancelWindowClose)         \
  EVENT(WindowCloseCanceled, TVisioApplicationWindowCloseCanceled)               \
  EVENT(KeystrokeMessageForAddon, TVisioApplicationKeystrokeMessageForAddon)     \
  EVENT(ShapeParentChanged, TVisioApplicationShapeParentChanged)                 \
  EVENT(BeforeShapeTextEdit, TVisioApplicationBeforeShapeTextEdit)               \
  EVENT(ShapeExitedTextEdit, TVisioApplicationShapeExitedTextEdit)               \
  EVENT(BeforeSelectionDelete, TVisioApplicationBeforeSelectionDelete)           \
  EVENT(SelectionAdded, TVisioApplicationSelectionAdded)                         \
  EVENT(QueryCancelSelectionDelete, TVisioApplicationQueryCancelSelectionDelete) \
  EVENT(SelectionDeleteCanceled, TVisioApplicationSelectionDeleteCanceled)       \
  EVENT(QueryCancelUngroup, TVisioApplicationQueryCancelUngroup)                 \
  EVENT(UngroupCanceled, TVisioApplicationUngroupCanceled)                       \
  EVENT(QueryCancelConvertToGroup, TVisioApplicationQueryCancelConvertToGroup)   \
  EVENT(ConvertToGroupCanceled, TVisioApplicationConvertToGroupCanceled)         \
  EVENT(AppActivated, TVisioApplicationAppActivated)                             \
  EVENT(AppDeactivated, TVisioApplicationAppDeactivated)                         \
  EVENT(AppObjActivated, TVisioApplicationAppObjActivated)                       \
  EVENT(AppObjDeactivated, TVisioApplicationAppObjDeactivated)                   \
  EVENT(BeforeQuit, TVisioApplicationBeforeQuit)                                 \
  EVENT(BeforeModal, TVisioApplicationBeforeModal)                               \
  EVENT(AfterModal, TVisioApplicationAfterModal)                                 \
  EVENT(WindowActivated, TVisioApplicationWindowActivated)                       \
  EVENT(MarkerEvent, TVisioApplicationMarkerEvent)                               \
  EVENT(NoEventsPending, TVisioApplicationNoEventsPending)                       \
  EVENT(VisioIsIdle, TVisioApplicationVisioIsIdle)                               \
  EVENT(WindowChanged, TVisioApplicationWindowChanged)                           \
  EVENT(DocumentChanged, TVisioApplicationDocumentChanged)                       \
  EVENT(StyleChanged, TVisioApplicationStyleChanged)                             \
  EVENT(MasterChanged, TVisioApplicationMasterChanged)                           \
  EVENT(PageChanged, TVisioApplicationPageChanged)                               \
  EVENT(ShapeChanged, TVisioApplicationShapeChanged)                             \
  EVENT(TextChanged, TVisioApplicationTextChanged)                               \
  EVENT(CellChanged, TVisioApplicationCellChanged)                               \
  EVENT(FormulaChanged, TVisioApplicationFormulaChanged)                         \
  EVENT(BeforeWindowClosed, TVisioApplicationBeforeWindowClosed)                 \
  EVENT(BeforeDocumentClose, TVisioApplicationBeforeDocumentClose)               \
  EVENT(BeforeStyleDelete, TVisioApplicationBeforeStyleDelete)                   \
  EVENT(BeforeMasterDelete, TVisioApplicationBeforeMasterDelete)                 \
  EVENT(BeforePageDelete, TVisioApplicationBeforePageDelete)                     \
  EVENT(BeforeShapeDelete, TVisioApplicationBeforeShapeDelete)                   \
  EVENT(ConnectionsDeleted, TVisioApplicationConnectionsDeleted)                 \
  EVENT(WindowOpened, TVisioApplicationWindowOpened)                             \
  EVENT(StyleAdded, TVisioApplicationStyleAdded)                                 \
  EVENT(MasterAdded, TVisioApplicationMasterAdded)                               \
  EVENT(PageAdded, TVisioApplicationPageAdded)                                   \
  EVENT(ShapeAdded, TVisioApplicationShapeAdded)                                 \
  EVENT(ConnectionsAdded, TVisioApplicationConnectionsAdded)

// The class passes itself as the first template argument, so the base can refer to the concrete
// component type, and names IVApplication as the host interface it works with. An event spans
// three places that must agree: the handler alias, the row in the list macro, and the
// hostmodel::visio::kEApplication table given to MEV_SERVER_EVENTS. The payload type does not
// always follow from the event's name: TextChanged passes the Shape that holds the text,
// FormulaChanged passes a Cell, and BeforeWindowSelDelete passes the Window, where
// BeforeSelectionDelete passes the Selection itself.
class TVisioApplication
    : public TOleApplicationOf<TVisioApplication, hostmodel::visio::IVApplication> {
  // This macro expands inside the class body and takes no semicolon. The constructor after it has
  // no access label of its own, so its access is whatever the macro leaves in force; moving the
  // constructor above this line would make it private, the default for a class.
  MEV_VCL_CLASS(TVisioApplication)

  explicit TVisioApplication(vcl::TComponent* AOwner = nullptr);

  // The list macro is passed by name, without arguments, so the preprocessor does not expand it
  // here; MEV_SERVER_EVENTS can then apply it with an EVENT macro of its own, once for each
  // purpose it has. A row such as EVENT(CellChanged, TVisioApplicationCellChanged) supplies the
  // event name first and the handler type second, and swapping them would turn a type into a name.
  // To add an event, define its alias above the list and add a row; each row but the last needs
  // its trailing backslash, or the list ends early. The #undef below must stay after this use.
  MEV_SERVER_EVENTS(TVisioApplication, hostmodel::visio::kEApplication,
                    MEV_VISIO_APPLICATION_EVENTS)

 protected:
  // Fills in the caller's TServerData through the reference and returns nothing, so the identity
  // of the Visio server lives in this one override. It is protected because it serves the base
  // class's setup and not users of the component. The override keyword makes the build fail if the
  // base signature changes, where otherwise this would silently become an unrelated function.
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_VISIO_APPLICATION_EVENTS

}  // namespace mev
