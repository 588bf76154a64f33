/*
 * Holds Visio's application events as constant data: the dispatch IDs and the parameter lists meet
 * in kEApplicationTable, and kEApplication binds that table to the IID of EApplication. The
 * interface structs add no members to IDispatch; they exist as types that carry an IID. IDs, lists
 * and rows are grouped by the object an event concerns, not by number. A new event needs an ID, a
 * fitting parameter list and a row, and a mismatch between them still compiles.
 */
#pragma once
// Visio's application object and its application event interface (78 events). Every event
// passes the Visio object it concerns (document, application, style, master, page, window,
// keystroke message, shape, selection, cell or connections) as a dispatch interface; three
// pass more.
#include "hostmodel/event_table.h"
#include "platform/com/com.h"

namespace mev::hostmodel::visio {

// With no members beyond IDispatch, this type gives no vtable access to Visio's own methods;
// callers have to go through Invoke by name or ID.
struct IVApplication : IDispatch {};
MEV_DEFINE_IID(IVApplication, "000D0700-0000-0000-C000-000000000046")
struct EApplication : IDispatch {};
MEV_DEFINE_IID(EApplication, "000D0B00-0000-0000-C000-000000000046")

inline constexpr CLSID kClsidApplication = ParseGuid("00021A20-0000-0000-C000-000000000046");

namespace dispid {
inline constexpr DISPID kDocumentCreated = 1;
inline constexpr DISPID kDocumentOpened = 2;
inline constexpr DISPID kDocumentSaved = 3;
inline constexpr DISPID kDocumentSavedAs = 4;
inline constexpr DISPID kRunModeEntered = 5;
inline constexpr DISPID kDesignModeEntered = 6;
inline constexpr DISPID kBeforeDocumentSave = 7;
inline constexpr DISPID kBeforeDocumentSaveAs = 8;
// A handler answers Visio's QueryCancel events through its return value. That is why they pass
// only the object concerned and have no Cancel parameter by reference, unlike the Before events of
// Word and Publisher. A matching Canceled event, here 10 after 9, has an ID of its own.
inline constexpr DISPID kQueryCancelDocumentClose = 9;
inline constexpr DISPID kDocumentCloseCanceled = 10;
// From here two kinds of numbers mix: small running ones and sums. 8194 is 8192 + 2 and the 16386
// below is 16384 + 2, so the two document events share the low part and differ in the high one.
inline constexpr DISPID kDocumentChanged = 8194;
inline constexpr DISPID kBeforeDocumentClose = 16386;
inline constexpr DISPID kMustFlushScopeBeginning = 200;
inline constexpr DISPID kMustFlushScopeEnded = 201;
inline constexpr DISPID kQueryCancelQuit = 204;
inline constexpr DISPID kQuitCanceled = 205;
inline constexpr DISPID kQueryCancelSuspend = 206;
inline constexpr DISPID kSuspendCanceled = 207;
inline constexpr DISPID kBeforeSuspend = 208;
inline constexpr DISPID kAfterResume = 209;
// The application IDs from here to kVisioIsIdle are 4096 plus one single bit: 4097 adds 1, 4098
// adds 2, 4100 adds 4, and so on up to 5120, which adds 1024. They are not consecutive, so a loop
// over a range of IDs would hit numbers without an event.
inline constexpr DISPID kAppActivated = 4097;
inline constexpr DISPID kAppDeactivated = 4098;
inline constexpr DISPID kAppObjActivated = 4100;
inline constexpr DISPID kAppObjDeactivated = 4104;
inline constexpr DISPID kBeforeQuit = 4112;
inline constexpr DISPID kBeforeModal = 4128;
inline constexpr DISPID kAfterModal = 4160;
inline constexpr DISPID kNoEventsPending = 4608;
inline constexpr DISPID kVisioIsIdle = 5120;
// Back to the small numbers: 202 and 203 lie between the flush scope events (200, 201) and
// kQueryCancelQuit (204), although they are listed later, next to the marker event that also has
// extra parameters.
inline constexpr DISPID kEnterScope = 202;
inline constexpr DISPID kExitScope = 203;
// 4352 is 4096 + 256 and so fills the gap between 4224 (kWindowActivated) and 4608
// (kNoEventsPending).
inline constexpr DISPID kMarkerEvent = 4352;
inline constexpr DISPID kQueryCancelStyleDelete = 300;
inline constexpr DISPID kStyleDeleteCanceled = 301;
// Changed, before delete and added share a low part of 4 for styles: 8192 + 4, 16384 + 4 and 32768
// + 4. Masters repeat the pattern with 8 and pages with 16.
inline constexpr DISPID kStyleChanged = 8196;
inline constexpr DISPID kBeforeStyleDelete = 16388;
// 32772 is above 32767, the largest signed 16-bit value. The added events therefore need the full
// width of DISPID; squeezed into a short they would turn negative and match no row.
inline constexpr DISPID kStyleAdded = 32772;
inline constexpr DISPID kQueryCancelMasterDelete = 400;
inline constexpr DISPID kMasterDeleteCanceled = 401;
inline constexpr DISPID kMasterChanged = 8200;
inline constexpr DISPID kBeforeMasterDelete = 16392;
inline constexpr DISPID kMasterAdded = 32776;
inline constexpr DISPID kQueryCancelPageDelete = 500;
inline constexpr DISPID kPageDeleteCanceled = 501;
inline constexpr DISPID kPageChanged = 8208;
inline constexpr DISPID kBeforePageDelete = 16400;
inline constexpr DISPID kPageAdded = 32784;
// The events from here to kWindowOpened pass the window, even this one, which is about a
// selection. A handler has to ask the window for what is selected; only the events from
// kBeforeSelectionDelete on hand over a selection itself.
inline constexpr DISPID kSelectionChanged = 701;
inline constexpr DISPID kBeforeWindowSelDelete = 702;
inline constexpr DISPID kBeforeWindowPageTurn = 703;
inline constexpr DISPID kWindowTurnedToPage = 704;
inline constexpr DISPID kViewChanged = 705;
inline constexpr DISPID kQueryCancelWindowClose = 706;
inline constexpr DISPID kWindowCloseCanceled = 707;
// 4224 is 4096 + 128, so activation is numbered with the application events, while the three IDs
// below are 8192, 16384 and 32768 plus 1.
inline constexpr DISPID kWindowActivated = 4224;
inline constexpr DISPID kWindowChanged = 8193;
inline constexpr DISPID kBeforeWindowClosed = 16385;
inline constexpr DISPID kWindowOpened = 32769;
inline constexpr DISPID kKeystrokeMessageForAddon = 708;
inline constexpr DISPID kShapeParentChanged = 802;
inline constexpr DISPID kBeforeShapeTextEdit = 803;
inline constexpr DISPID kShapeExitedTextEdit = 804;
// Shapes use the low part 64: 8192 + 64 here, 16384 + 64 for the delete and 32768 + 64 for the
// add.
inline constexpr DISPID kShapeChanged = 8256;
// 8192 + 128, a number apart from kShapeChanged, though both events pass the shape.
inline constexpr DISPID kTextChanged = 8320;
inline constexpr DISPID kBeforeShapeDelete = 16448;
inline constexpr DISPID kShapeAdded = 32832;
inline constexpr DISPID kBeforeSelectionDelete = 901;
inline constexpr DISPID kSelectionAdded = 902;
inline constexpr DISPID kQueryCancelSelectionDelete = 903;
inline constexpr DISPID kSelectionDeleteCanceled = 904;
inline constexpr DISPID kQueryCancelUngroup = 905;
inline constexpr DISPID kUngroupCanceled = 906;
inline constexpr DISPID kQueryCancelConvertToGroup = 907;
inline constexpr DISPID kConvertToGroupCanceled = 908;
// 8192 + 2048 here and 8192 + 4096 for kFormulaChanged; both events pass the cell, so only the ID
// tells a handler which one it got.
inline constexpr DISPID kCellChanged = 10240;
inline constexpr DISPID kFormulaChanged = 12288;
// 16384 + 256 and, below, 32768 + 256. There is no changed event for connections.
inline constexpr DISPID kConnectionsDeleted = 16640;
inline constexpr DISPID kConnectionsAdded = 33024;
}  // namespace dispid

namespace detail {
using namespace param;
// The name is lower case here but "Doc" in the Word and Publisher lists, so an exact comparison of
// parameter names does not carry over between hosts.
inline constexpr EventParam kDoc[] = {{"doc", kDispatch}};
inline constexpr EventParam kApp[] = {{"app", kDispatch}};
// This list and the event's dispatch ID are both called kEnterScope; the namespaces detail and
// dispid keep them apart, so the table has to qualify both.
inline constexpr EventParam kEnterScope[] = {
    {"app", kDispatch}, {"nScopeID", kInt}, {"bstrDescription", kBstr}};
// The first three parameters match kEnterScope, and nScopeID lets a handler pair an exit with its
// entry. bErrOrCancelled goes by value, so it only informs. COM passes arguments last first: app
// is at index 3 here but at index 2 for EnterScope.
inline constexpr EventParam kExitScope[] = {
    {"app", kDispatch}, {"nScopeID", kInt}, {"bstrDescription", kBstr}, {"bErrOrCancelled", kBool}};
inline constexpr EventParam kMarker[] = {
    {"app", kDispatch}, {"SequenceNum", kInt}, {"ContextString", kBstr}};
inline constexpr EventParam kStyle[] = {{"Style", kDispatch}};
inline constexpr EventParam kMaster[] = {{"Master", kDispatch}};
inline constexpr EventParam kPage[] = {{"Page", kDispatch}};
inline constexpr EventParam kWindow[] = {{"Window", kDispatch}};
// The keystroke message comes as an object with its own dispatch interface, not as a pointer to
// the Win32 structure of that name.
inline constexpr EventParam kMSG[] = {{"MSG", kDispatch}};
inline constexpr EventParam kShape[] = {{"Shape", kDispatch}};
inline constexpr EventParam kSelection[] = {{"Selection", kDispatch}};
inline constexpr EventParam kCell[] = {{"Cell", kDispatch}};
inline constexpr EventParam kConnects[] = {{"Connects", kDispatch}};
}  // namespace detail

// The rows follow the order of the constants above, which is not ascending: 10 is followed by
// 8194, 16386 and then 200. A lookup by ID must therefore scan the rows or build its own index; a
// binary search would miss events. Many rows share one list, for instance all window events use
// kWindow, so editing a list changes every event that refers to it.
inline constexpr EventInfo kEApplicationTable[] = {
    {dispid::kDocumentCreated, "DocumentCreated", detail::kDoc},
    {dispid::kDocumentOpened, "DocumentOpened", detail::kDoc},
    {dispid::kDocumentSaved, "DocumentSaved", detail::kDoc},
    {dispid::kDocumentSavedAs, "DocumentSavedAs", detail::kDoc},
    {dispid::kRunModeEntered, "RunModeEntered", detail::kDoc},
    {dispid::kDesignModeEntered, "DesignModeEntered", detail::kDoc},
    {dispid::kBeforeDocumentSave, "BeforeDocumentSave", detail::kDoc},
    {dispid::kBeforeDocumentSaveAs, "BeforeDocumentSaveAs", detail::kDoc},
    {dispid::kQueryCancelDocumentClose, "QueryCancelDocumentClose", detail::kDoc},
    {dispid::kDocumentCloseCanceled, "DocumentCloseCanceled", detail::kDoc},
    {dispid::kDocumentChanged, "DocumentChanged", detail::kDoc},
    {dispid::kBeforeDocumentClose, "BeforeDocumentClose", detail::kDoc},
    {dispid::kMustFlushScopeBeginning, "MustFlushScopeBeginning", detail::kApp},
    {dispid::kMustFlushScopeEnded, "MustFlushScopeEnded", detail::kApp},
    {dispid::kQueryCancelQuit, "QueryCancelQuit", detail::kApp},
    {dispid::kQuitCanceled, "QuitCanceled", detail::kApp},
    {dispid::kQueryCancelSuspend, "QueryCancelSuspend", detail::kApp},
    {dispid::kSuspendCanceled, "SuspendCanceled", detail::kApp},
    {dispid::kBeforeSuspend, "BeforeSuspend", detail::kApp},
    {dispid::kAfterResume, "AfterResume", detail::kApp},
    {dispid::kAppActivated, "AppActivated", detail::kApp},
    {dispid::kAppDeactivated, "AppDeactivated", detail::kApp},
    {dispid::kAppObjActivated, "AppObjActivated", detail::kApp},
    {dispid::kAppObjDeactivated, "AppObjDeactivated", detail::kApp},
    {dispid::kBeforeQuit, "BeforeQuit", detail::kApp},
    {dispid::kBeforeModal, "BeforeModal", detail::kApp},
    {dispid::kAfterModal, "AfterModal", detail::kApp},
    {dispid::kNoEventsPending, "NoEventsPending", detail::kApp},
    {dispid::kVisioIsIdle, "VisioIsIdle", detail::kApp},
    {dispid::kEnterScope, "EnterScope", detail::kEnterScope},
    {dispid::kExitScope, "ExitScope", detail::kExitScope},
    {dispid::kMarkerEvent, "MarkerEvent", detail::kMarker},
    {dispid::kQueryCancelStyleDelete, "QueryCancelStyleDelete", detail::kStyle},
    {dispid::kStyleDeleteCanceled, "StyleDeleteCanceled", detail::kStyle},
    {dispid::kStyleChanged, "StyleChanged", detail::kStyle},
    {dispid::kBeforeStyleDelete, "BeforeStyleDelete", detail::kStyle},
    {dispid::kStyleAdded, "StyleAdded", detail::kStyle},
    {dispid::kQueryCancelMasterDelete, "QueryCancelMasterDelete", detail::kMaster},
    {dispid::kMasterDeleteCanceled, "MasterDeleteCanceled", detail::kMaster},
    {dispid::kMasterChanged, "MasterChanged", detail::kMaster},
    {dispid::kBeforeMasterDelete, "BeforeMasterDelete", detail::kMaster},
    {dispid::kMasterAdded, "MasterAdded", detail::kMaster},
    {dispid::kQueryCancelPageDelete, "QueryCancelPageDelete", detail::kPage},
    {dispid::kPageDeleteCanceled, "PageDeleteCanceled", detail::kPage},
    {dispid::kPageChanged, "PageChanged", detail::kPage},
    {dispid::kBeforePageDelete, "BeforePageDelete", detail::kPage},
    {dispid::kPageAdded, "PageAdded", detail::kPage},
    {dispid::kSelectionChanged, "SelectionChanged", detail::kWindow},
    {dispid::kBeforeWindowSelDelete, "BeforeWindowSelDelete", detail::kWindow},
    {dispid::kBeforeWindowPageTurn, "BeforeWindowPageTurn", detail::kWindow},
    {dispid::kWindowTurnedToPage, "WindowTurnedToPage", detail::kWindow},
    {dispid::kViewChanged, "ViewChanged", detail::kWindow},
    {dispid::kQueryCancelWindowClose, "QueryCancelWindowClose", detail::kWindow},
    {dispid::kWindowCloseCanceled, "WindowCloseCanceled", detail::kWindow},
    {dispid::kWindowActivated, "WindowActivated", detail::kWindow},
    {dispid::kWindowChanged, "WindowChanged", detail::kWindow},
    {dispid::kBeforeWindowClosed, "BeforeWindowClosed", detail::kWindow},
    {dispid::kWindowOpened, "WindowOpened", detail::kWindow},
    {dispid::kKeystrokeMessageForAddon, "KeystrokeMessageForAddon", detail::kMSG},
    {dispid::kShapeParentChanged, "ShapeParentChanged", detail::kShape},
    {dispid::kBeforeShapeTextEdit, "BeforeShapeTextEdit", detail::kShape},
    {dispid::kShapeExitedTextEdit, "ShapeExitedTextEdit", detail::kShape},
    {dispid::kShapeChanged, "ShapeChanged", detail::kShape},
    {dispid::kTextChanged, "TextChanged", detail::kShape},
    {dispid::kBeforeShapeDelete, "BeforeShapeDelete", detail::kShape},
    {dispid::kShapeAdded, "ShapeAdded", detail::kShape},
    {dispid::kBeforeSelectionDelete, "BeforeSelectionDelete", detail::kSelection},
    {dispid::kSelectionAdded, "SelectionAdded", detail::kSelection},
    {dispid::kQueryCancelSelectionDelete, "QueryCancelSelectionDelete", detail::kSelection},
    {dispid::kSelectionDeleteCanceled, "SelectionDeleteCanceled", detail::kSelection},
    {dispid::kQueryCancelUngroup, "QueryCancelUngroup", detail::kSelection},
    {dispid::kUngroupCanceled, "UngroupCanceled", detail::kSelection},
    {dispid::kQueryCancelConvertToGroup, "QueryCancelConvertToGroup", detail::kSelection},
    {dispid::kConvertToGroupCanceled, "ConvertToGroupCanceled", detail::kSelection},
    {dispid::kCellChanged, "CellChanged", detail::kCell},
    {dispid::kFormulaChanged, "FormulaChanged", detail::kCell},
    {dispid::kConnectionsDeleted, "ConnectionsDeleted", detail::kConnects},
    {dispid::kConnectionsAdded, "ConnectionsAdded", detail::kConnects},
};

// The IID and the table must belong to the same interface, since dispatch IDs have a meaning only
// within it: 1 is DocumentCreated here but Startup in Word.
inline constexpr EventInterface kEApplication{"EApplication", IidOf<EApplication>(),
                                              kEApplicationTable};
}  // namespace mev::hostmodel::visio
