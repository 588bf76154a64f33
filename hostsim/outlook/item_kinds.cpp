/*
 * Holds one constant table of item kinds and finds rows in it by scenario word, by object class or
 * by item type. The searches walk the table from the top and return a pointer to the row itself,
 * so the address of a row serves as the identity of a kind, and the item searches of the model
 * compare these pointers. The table is constant and static, so the pointers stay good for the
 * whole run. The list of words is a separate literal and must be changed together with the table.
 */
#include "hostsim/outlook/item_kinds.h"

#include "hostmodel/outlook.h"

namespace mev::hostsim::outlook {
namespace {

namespace ol = hostmodel::outlook;

// A row with item type -1 cannot be created through CreateItem, and a profile folder cannot be
// declared to hold it. The first match wins in each lookup, so words, classes and the item types
// from 0 up have to stay unique.
constexpr ItemKind kKinds[] = {
    {"mail", ol::olMail, ol::olMailItem, "IPM.Note", ol::olFolderInbox},
    {"appointment", ol::olAppointment, ol::olAppointmentItem, "IPM.Appointment",
     ol::olFolderCalendar},
    {"contact", ol::olContact, ol::olContactItem, "IPM.Contact", ol::olFolderContacts},
    {"task", ol::olTask, ol::olTaskItem, "IPM.Task", ol::olFolderTasks},
    {"journal", ol::olJournal, ol::olJournalItem, "IPM.Activity", ol::olFolderJournal},
    {"note", ol::olNote, ol::olNoteItem, "IPM.StickyNote", ol::olFolderNotes},
    {"post", ol::olPost, ol::olPostItem, "IPM.Post", ol::olFolderInbox},
    {"distlist", ol::olDistributionList, ol::olDistributionListItem, "IPM.DistList",
     ol::olFolderContacts},
    {"meeting-request", ol::olMeetingRequest, -1, "IPM.Schedule.Meeting.Request",
     ol::olFolderInbox},
    {"meeting-cancellation", ol::olMeetingCancellation, -1, "IPM.Schedule.Meeting.Canceled",
     ol::olFolderInbox},
    {"meeting-decline", ol::olMeetingResponseNegative, -1, "IPM.Schedule.Meeting.Resp.Neg",
     ol::olFolderInbox},
    {"meeting-accept", ol::olMeetingResponsePositive, -1, "IPM.Schedule.Meeting.Resp.Pos",
     ol::olFolderInbox},
    {"meeting-tentative", ol::olMeetingResponseTentative, -1, "IPM.Schedule.Meeting.Resp.Tent",
     ol::olFolderInbox},
    {"task-request", ol::olTaskRequest, -1, "IPM.TaskRequest", ol::olFolderInbox},
    {"task-update", ol::olTaskRequestUpdate, -1, "IPM.TaskRequest.Update", ol::olFolderInbox},
    {"task-accept", ol::olTaskRequestAccept, -1, "IPM.TaskRequest.Accept", ol::olFolderInbox},
    {"task-decline", ol::olTaskRequestDecline, -1, "IPM.TaskRequest.Decline", ol::olFolderInbox},
};

}  // namespace

const ItemKind* KindByWord(std::string_view word) noexcept {
  for (const ItemKind& k : kKinds) {
    if (k.word == word) return &k;
  }
  return nullptr;
}

const ItemKind* KindByClass(int objectClass) noexcept {
  for (const ItemKind& k : kKinds) {
    if (k.objectClass == objectClass) return &k;
  }
  return nullptr;
}

// The test for 0 or more keeps -1 from matching the rows without an item type. Without it, -1
// would return meeting-request, the first such row.
const ItemKind* KindByItemType(int itemType) noexcept {
  for (const ItemKind& k : kKinds) {
    if (k.itemType == itemType && itemType >= 0) return &k;
  }
  return nullptr;
}

std::string_view KindWords() noexcept {
  return "mail, appointment, contact, task, journal, note, post, distlist, meeting-request, "
         "meeting-cancellation, meeting-decline, meeting-accept, meeting-tentative, task-request, "
         "task-update, task-accept, task-decline";
}

}  // namespace mev::hostsim::outlook
