/*
 * Names Outlook's automation interfaces and describes their events as compile-time data, with no
 * run-time steps of its own. Empty interface types carry the identities that MEV_DEFINE_IID
 * attaches and IidOf reads back. Event data is built in layers: dispatch IDs and parameter lists
 * feed the event tables, and an EventInterface descriptor joins a table to its name and IID. A
 * lookup by dispatch ID has to start from the right descriptor, because one number means different
 * events on different interfaces.
 */
#pragma once
// Outlook's object model as the framework uses it: interface and class identities,
// enumerations, and the published event interfaces with their dispatch IDs.
#include "hostmodel/event_table.h"
#include "platform/com/com.h"

namespace mev::hostmodel::outlook {

// These types add no members to IDispatch, so a pointer of such a type offers no Outlook method
// directly; members are reached through GetIDsOfNames and Invoke. The type itself serves as the
// compile-time key to an IID.
struct _Application : IDispatch {};
// The macro names the type, so it follows the struct; declare a new interface as the same pair.
// The Outlook GUIDs here share all that follows the first block, so a slip in that block still
// gives a well-formed GUID, possibly another interface's.
MEV_DEFINE_IID(_Application, "00063001-0000-0000-C000-000000000046")
struct _NameSpace : IDispatch {};
MEV_DEFINE_IID(_NameSpace, "00063002-0000-0000-C000-000000000046")
struct _Explorer : IDispatch {};
MEV_DEFINE_IID(_Explorer, "00063003-0000-0000-C000-000000000046")
struct _Inspector : IDispatch {};
MEV_DEFINE_IID(_Inspector, "00063005-0000-0000-C000-000000000046")
struct MAPIFolder : IDispatch {};
MEV_DEFINE_IID(MAPIFolder, "00063006-0000-0000-C000-000000000046")
struct _Inspectors : IDispatch {};
MEV_DEFINE_IID(_Inspectors, "00063008-0000-0000-C000-000000000046")
struct _Explorers : IDispatch {};
// The collection has an identity separate from its member's: _Explorers is 0006300A, _Explorer is
// 00063003.
MEV_DEFINE_IID(_Explorers, "0006300A-0000-0000-C000-000000000046")
struct _MailItem : IDispatch {};
MEV_DEFINE_IID(_MailItem, "00063034-0000-0000-C000-000000000046")
struct _Items : IDispatch {};
MEV_DEFINE_IID(_Items, "00063041-0000-0000-C000-000000000046")
struct PropertyPage : IDispatch {};
MEV_DEFINE_IID(PropertyPage, "0006307E-0000-0000-C000-000000000046")
struct PropertyPageSite : IDispatch {};
MEV_DEFINE_IID(PropertyPageSite, "0006307F-0000-0000-C000-000000000046")
struct PropertyPages : IDispatch {};
// The collection that OptionsPagesAdd hands over as its Pages argument, to which an add-in adds
// its own pages.
MEV_DEFINE_IID(PropertyPages, "00063080-0000-0000-C000-000000000046")

// Event (dispatch) interfaces.
struct ApplicationEvents : IDispatch {};
// The host calls an event interface and the listener implements it, so such an IID selects a
// connection point rather than something to call on the host.
MEV_DEFINE_IID(ApplicationEvents, "0006304E-0000-0000-C000-000000000046")
struct ApplicationEvents_10 : IDispatch {};
// A sink has to answer QueryInterface for the generation it connects to. Answering for
// ApplicationEvents does not cover this one, as the two are separate IIDs.
MEV_DEFINE_IID(ApplicationEvents_10, "0006300E-0000-0000-C000-000000000046")
struct ApplicationEvents_11 : IDispatch {};
MEV_DEFINE_IID(ApplicationEvents_11, "0006302C-0000-0000-C000-000000000046")
struct NameSpaceEvents : IDispatch {};
MEV_DEFINE_IID(NameSpaceEvents, "0006308C-0000-0000-C000-000000000046")
struct ExplorersEvents : IDispatch {};
MEV_DEFINE_IID(ExplorersEvents, "00063078-0000-0000-C000-000000000046")
struct InspectorsEvents : IDispatch {};
MEV_DEFINE_IID(InspectorsEvents, "00063079-0000-0000-C000-000000000046")
struct ExplorerEvents : IDispatch {};
MEV_DEFINE_IID(ExplorerEvents, "0006304F-0000-0000-C000-000000000046")
struct ExplorerEvents_10 : IDispatch {};
MEV_DEFINE_IID(ExplorerEvents_10, "0006300F-0000-0000-C000-000000000046")
struct InspectorEvents : IDispatch {};
MEV_DEFINE_IID(InspectorEvents, "0006307D-0000-0000-C000-000000000046")
struct InspectorEvents_10 : IDispatch {};
MEV_DEFINE_IID(InspectorEvents_10, "0006302A-0000-0000-C000-000000000046")
struct ItemsEvents : IDispatch {};
MEV_DEFINE_IID(ItemsEvents, "00063077-0000-0000-C000-000000000046")
struct ItemEvents : IDispatch {};
MEV_DEFINE_IID(ItemEvents, "0006303A-0000-0000-C000-000000000046")
struct ItemEvents_10 : IDispatch {};
MEV_DEFINE_IID(ItemEvents_10, "0006302B-0000-0000-C000-000000000046")

enum OlItemType : int {
  // The numbering is separate from OlObjectClass, and both enumerations convert silently to int: a
  // contact is 2 here and 40 there, while 2 there is a folder.
  olMailItem = 0,
  olAppointmentItem = 1,
  olContactItem = 2,
  olTaskItem = 3,
  olJournalItem = 4,
  olNoteItem = 5,
  olPostItem = 6,
  olDistributionListItem = 7,
};

// The values leave gaps, so they cannot serve as a loop range or as dense array indexes: the inbox
// is 6 and the next one listed, the calendar, is 9.
enum OlDefaultFolders : int {
  olFolderDeletedItems = 3,
  olFolderOutbox = 4,
  olFolderSentMail = 5,
  olFolderInbox = 6,
  olFolderCalendar = 9,
  olFolderContacts = 10,
  olFolderJournal = 11,
  olFolderNotes = 12,
  olFolderTasks = 13,
  olFolderDrafts = 16,
  olFolderJunk = 23,
};

// The value an object's Class property reports, which tells items apart when they arrive as plain
// IDispatch. Requests and responses are classes of their own, so a test for olMail (43) misses a
// meeting request (53), though both turn up in an inbox.
enum OlObjectClass : int {
  olApplication = 0,
  olNamespace = 1,
  olFolder = 2,
  olAppointment = 26,
  olExplorer = 34,
  olInspector = 35,
  olContact = 40,
  olDocument = 41,
  olJournal = 42,
  olMail = 43,
  olNote = 44,
  olPost = 45,
  olReport = 46,
  olRemote = 47,
  olTask = 48,
  olTaskRequest = 49,
  olTaskRequestUpdate = 50,
  olTaskRequestAccept = 51,
  olTaskRequestDecline = 52,
  olMeetingRequest = 53,
  olMeetingCancellation = 54,
  olMeetingResponseNegative = 55,
  olMeetingResponsePositive = 56,
  olMeetingResponseTentative = 57,
  olDistributionList = 69,
};

namespace dispid {
// Application events.
inline constexpr DISPID kItemSend = 0xF002;
inline constexpr DISPID kNewMail = 0xF003;
inline constexpr DISPID kReminder = 0xF004;
// The two sources agree on the number but not on the arguments: the application passes Pages, the
// name space Pages and Folder.
inline constexpr DISPID kOptionsPagesAdd = 0xF005;  // also the name space's
inline constexpr DISPID kStartup = 0xF006;
inline constexpr DISPID kQuit = 0xF007;
// The numbers stop running on from 0xF007 here, so the ID of a further event has to be looked up,
// not counted up.
inline constexpr DISPID kAdvancedSearchComplete = 0xFA6A;
inline constexpr DISPID kAdvancedSearchStopped = 0xFA6B;
inline constexpr DISPID kMAPILogonComplete = 0xFA90;
inline constexpr DISPID kNewMailEx = 0xFAB5;
inline constexpr DISPID kItemLoad = 0xFBA7;
// Explorers and Inspectors collections.
inline constexpr DISPID kNewExplorer = 0xF001;
// Equal to kNewExplorer without conflict, because the two collections raise their events on
// separate interfaces with separate tables.
inline constexpr DISPID kNewInspector = 0xF001;
// Explorer and inspector windows.
inline constexpr DISPID kActivate = 0xF001;
// The number alone does not identify the event: 0xF002 is also the application's ItemSend, the
// Items collection's ItemChange and an item's Write.
inline constexpr DISPID kFolderSwitch = 0xF002;
inline constexpr DISPID kBeforeFolderSwitch = 0xF003;
inline constexpr DISPID kViewSwitch = 0xF004;
inline constexpr DISPID kBeforeViewSwitch = 0xF005;
inline constexpr DISPID kDeactivate = 0xF006;
inline constexpr DISPID kSelectionChange = 0xF007;
// Shared by explorer and inspector windows, and raised without a Cancel argument. An item's own
// Close is kItemClose, 0xF004, which does carry one.
inline constexpr DISPID kClose = 0xF008;
// Items collection.
inline constexpr DISPID kItemAdd = 0xF001;
inline constexpr DISPID kItemChange = 0xF002;
inline constexpr DISPID kItemRemove = 0xF003;
// Item events.
inline constexpr DISPID kItemRead = 0xF001;
inline constexpr DISPID kItemWrite = 0xF002;
inline constexpr DISPID kItemOpen = 0xF003;
inline constexpr DISPID kItemClose = 0xF004;
// The item's own Send, named apart from kItemSend (0xF002), which the application raises and which
// also passes the item.
inline constexpr DISPID kItemSendEvent = 0xF005;
inline constexpr DISPID kItemCustomAction = 0xF006;
// 0xF007 is skipped, so an ID cannot be worked out from a row's position: CustomPropertyChange is
// at index 6 of kItemEventsTable, and 0xF001 + 6 would give 0xF007.
inline constexpr DISPID kItemCustomPropertyChange = 0xF008;
inline constexpr DISPID kItemPropertyChange = 0xF009;
inline constexpr DISPID kItemBeforeCheckNames = 0xF00A;
inline constexpr DISPID kItemAttachmentAdd = 0xF00B;
inline constexpr DISPID kItemAttachmentRead = 0xF00C;
inline constexpr DISPID kItemBeforeAttachmentSave = 0xF00D;
inline constexpr DISPID kItemReply = 0xF466;
inline constexpr DISPID kItemReplyAll = 0xF467;
inline constexpr DISPID kItemForward = 0xF468;
inline constexpr DISPID kItemBeforeDelete = 0xFA75;
}  // namespace dispid

namespace detail {
using namespace param;
// Parameters are listed in declared order. A positional Invoke call holds its arguments last first
// in rgvarg, so here Cancel is at index 0 and Item at index 1. Cancel goes by reference because it
// is the handler's answer; a write to a copy would not reach the host.
inline constexpr EventParam kItemCancel[] = {{"Item", kDispatch}, {"Cancel", kBoolRef}};
inline constexpr EventParam kItem[] = {{"Item", kDispatch}};
inline constexpr EventParam kPages[] = {{"Pages", kDispatch}};
// Pages stays first in both OptionsPagesAdd signatures, yet its rgvarg index moves from 0 to 1
// once Folder follows it.
inline constexpr EventParam kPagesFolder[] = {{"Pages", kDispatch}, {"Folder", kDispatch}};
inline constexpr EventParam kSearchObject[] = {{"SearchObject", kDispatch}};
// A string rather than an object: NewMailEx gives entry IDs separated by commas, which the handler
// must resolve to items itself.
inline constexpr EventParam kEntryIDCollection[] = {{"EntryIDCollection", kBstr}};
inline constexpr EventParam kExplorer[] = {{"Explorer", kDispatch}};
inline constexpr EventParam kInspector[] = {{"Inspector", kDispatch}};
inline constexpr EventParam kNewFolderCancel[] = {{"NewFolder", kDispatch}, {"Cancel", kBoolRef}};
// NewView is a variant where NewFolder is an object, so a handler has to check what it holds
// before using it.
inline constexpr EventParam kNewViewCancel[] = {{"NewView", kVariant}, {"Cancel", kBoolRef}};
inline constexpr EventParam kCancel[] = {{"Cancel", kBoolRef}};
// With three arguments, Action is at rgvarg index 2 and Response at 1, while Cancel stays at 0.
inline constexpr EventParam kCustomAction[] = {
    {"Action", kDispatch}, {"Response", kDispatch}, {"Cancel", kBoolRef}};
inline constexpr EventParam kName[] = {{"Name", kBstr}};
inline constexpr EventParam kAttachment[] = {{"Attachment", kDispatch}};
inline constexpr EventParam kAttachmentCancel[] = {{"Attachment", kDispatch}, {"Cancel", kBoolRef}};
// Serves Reply and ReplyAll. Forward needs a list of its own only for the argument's name; the
// types are the same.
inline constexpr EventParam kResponseCancel[] = {{"Response", kDispatch}, {"Cancel", kBoolRef}};
inline constexpr EventParam kForwardCancel[] = {{"Forward", kDispatch}, {"Cancel", kBoolRef}};
}  // namespace detail

// Empty braces mark an event without arguments. The ID, name and parameter list in a row must
// describe the same event, since a sink has only the row to tell it how to read the call.
inline constexpr EventInfo kApplicationEventsTable[] = {
    {dispid::kItemSend, "ItemSend", detail::kItemCancel},
    {dispid::kNewMail, "NewMail", {}},
    {dispid::kReminder, "Reminder", detail::kItem},
    {dispid::kOptionsPagesAdd, "OptionsPagesAdd", detail::kPages},
    {dispid::kStartup, "Startup", {}},
    {dispid::kQuit, "Quit", {}},
};

// Repeats the six rows of kApplicationEventsTable and adds three, so the table is complete by
// itself and a lookup need not fall back on the older one. A change to a shared row has to be made
// in all three application tables.
inline constexpr EventInfo kApplicationEvents10Table[] = {
    {dispid::kItemSend, "ItemSend", detail::kItemCancel},
    {dispid::kNewMail, "NewMail", {}},
    {dispid::kReminder, "Reminder", detail::kItem},
    {dispid::kOptionsPagesAdd, "OptionsPagesAdd", detail::kPages},
    {dispid::kStartup, "Startup", {}},
    {dispid::kQuit, "Quit", {}},
    {dispid::kAdvancedSearchComplete, "AdvancedSearchComplete", detail::kSearchObject},
    {dispid::kAdvancedSearchStopped, "AdvancedSearchStopped", detail::kSearchObject},
    {dispid::kMAPILogonComplete, "MAPILogonComplete", {}},
};

// Holds the nine rows of the _10 table, then NewMailEx and ItemLoad. NewMail says only that mail
// has come; NewMailEx also says which.
inline constexpr EventInfo kApplicationEvents11Table[] = {
    {dispid::kItemSend, "ItemSend", detail::kItemCancel},
    {dispid::kNewMail, "NewMail", {}},
    {dispid::kReminder, "Reminder", detail::kItem},
    {dispid::kOptionsPagesAdd, "OptionsPagesAdd", detail::kPages},
    {dispid::kStartup, "Startup", {}},
    {dispid::kQuit, "Quit", {}},
    {dispid::kAdvancedSearchComplete, "AdvancedSearchComplete", detail::kSearchObject},
    {dispid::kAdvancedSearchStopped, "AdvancedSearchStopped", detail::kSearchObject},
    {dispid::kMAPILogonComplete, "MAPILogonComplete", {}},
    {dispid::kNewMailEx, "NewMailEx", detail::kEntryIDCollection},
    {dispid::kItemLoad, "ItemLoad", detail::kItem},
};

// Here the pages belong to the properties of the folder passed along, whereas the application's
// event of the same name and ID concerns the Options dialog.
inline constexpr EventInfo kNameSpaceEventsTable[] = {
    {dispid::kOptionsPagesAdd, "OptionsPagesAdd", detail::kPagesFolder},
};

inline constexpr EventInfo kExplorersEventsTable[] = {
    {dispid::kNewExplorer, "NewExplorer", detail::kExplorer},
};

inline constexpr EventInfo kInspectorsEventsTable[] = {
    {dispid::kNewInspector, "NewInspector", detail::kInspector},
};

// The two Before events can be cancelled. FolderSwitch and ViewSwitch follow the change and pass
// nothing, so a handler reads the new state from the explorer itself.
inline constexpr EventInfo kExplorerEventsTable[] = {
    {dispid::kActivate, "Activate", {}},
    {dispid::kFolderSwitch, "FolderSwitch", {}},
    {dispid::kBeforeFolderSwitch, "BeforeFolderSwitch", detail::kNewFolderCancel},
    {dispid::kViewSwitch, "ViewSwitch", {}},
    {dispid::kBeforeViewSwitch, "BeforeViewSwitch", detail::kNewViewCancel},
    {dispid::kDeactivate, "Deactivate", {}},
    {dispid::kSelectionChange, "SelectionChange", {}},
    {dispid::kClose, "Close", {}},
};

// Reuses the explorer's window IDs, so three rows do not mean three consecutive numbers: they are
// 0xF001, 0xF006 and 0xF008.
inline constexpr EventInfo kInspectorEventsTable[] = {
    {dispid::kActivate, "Activate", {}},
    {dispid::kDeactivate, "Deactivate", {}},
    {dispid::kClose, "Close", {}},
};

// ItemRemove passes no item, so a handler that must know what went has to keep its own record of
// the collection.
inline constexpr EventInfo kItemsEventsTable[] = {
    {dispid::kItemAdd, "ItemAdd", detail::kItem},
    {dispid::kItemChange, "ItemChange", detail::kItem},
    {dispid::kItemRemove, "ItemRemove", {}},
};

// The strings are the interface's event names and can differ from the constants: kItemSendEvent is
// "Send" and kItemRead is "Read".
inline constexpr EventInfo kItemEventsTable[] = {
    {dispid::kItemRead, "Read", {}},
    {dispid::kItemWrite, "Write", detail::kCancel},
    {dispid::kItemOpen, "Open", detail::kCancel},
    {dispid::kItemClose, "Close", detail::kCancel},
    {dispid::kItemSendEvent, "Send", detail::kCancel},
    {dispid::kItemCustomAction, "CustomAction", detail::kCustomAction},
    {dispid::kItemCustomPropertyChange, "CustomPropertyChange", detail::kName},
    {dispid::kItemPropertyChange, "PropertyChange", detail::kName},
    {dispid::kItemBeforeCheckNames, "BeforeCheckNames", detail::kCancel},
    {dispid::kItemAttachmentAdd, "AttachmentAdd", detail::kAttachment},
    {dispid::kItemAttachmentRead, "AttachmentRead", detail::kAttachment},
    {dispid::kItemBeforeAttachmentSave, "BeforeAttachmentSave", detail::kAttachmentCancel},
    {dispid::kItemReply, "Reply", detail::kResponseCancel},
    {dispid::kItemReplyAll, "ReplyAll", detail::kResponseCancel},
    {dispid::kItemForward, "Forward", detail::kForwardCancel},
};

// The IID and the table must belong to the same generation; otherwise a sink connected to one
// interface would read its calls by another's rows.
inline constexpr EventInterface kApplicationEvents{"ApplicationEvents", IidOf<ApplicationEvents>(),
                                                   kApplicationEventsTable};
inline constexpr EventInterface kApplicationEvents10{
    "ApplicationEvents_10", IidOf<ApplicationEvents_10>(), kApplicationEvents10Table};
inline constexpr EventInterface kApplicationEvents11{
    "ApplicationEvents_11", IidOf<ApplicationEvents_11>(), kApplicationEvents11Table};
inline constexpr EventInterface kNameSpaceEvents{"NameSpaceEvents", IidOf<NameSpaceEvents>(),
                                                 kNameSpaceEventsTable};
inline constexpr EventInterface kExplorersEvents{"ExplorersEvents", IidOf<ExplorersEvents>(),
                                                 kExplorersEventsTable};
inline constexpr EventInterface kInspectorsEvents{"InspectorsEvents", IidOf<InspectorsEvents>(),
                                                  kInspectorsEventsTable};
inline constexpr EventInterface kExplorerEvents{"ExplorerEvents", IidOf<ExplorerEvents>(),
                                                kExplorerEventsTable};
inline constexpr EventInterface kInspectorEvents{"InspectorEvents", IidOf<InspectorEvents>(),
                                                 kInspectorEventsTable};
inline constexpr EventInterface kItemsEvents{"ItemsEvents", IidOf<ItemsEvents>(),
                                             kItemsEventsTable};
inline constexpr EventInterface kItemEvents{"ItemEvents", IidOf<ItemEvents>(), kItemEventsTable};
// Class IDs name the classes, not their interfaces: the application's class is 0006F03A, its
// _Application interface 00063001 and its ApplicationEvents interface 0006304E. ParseGuid runs at
// compile time, as the result initialises a constexpr variable.
inline constexpr CLSID kClsidApplication = ParseGuid("0006F03A-0000-0000-C000-000000000046");
inline constexpr CLSID kClsidNameSpace = ParseGuid("0006308B-0000-0000-C000-000000000046");
inline constexpr CLSID kClsidItems = ParseGuid("00063052-0000-0000-C000-000000000046");
inline constexpr CLSID kClsidInspector = ParseGuid("00063058-0000-0000-C000-000000000046");
}  // namespace mev::hostmodel::outlook
