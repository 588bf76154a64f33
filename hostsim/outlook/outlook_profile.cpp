/*
 * Keeps the profile as two flat lists, store names and folder entries, where a folder's place in
 * the tree is nothing but its backslash-separated path. The calls that change the lists check
 * their arguments first and throw before they touch anything, so a refused call leaves the profile
 * as it was. Names are compared without regard to letter case. AddFolder wants the store and the
 * parent to be there, so callers add from the top down, and a parent stands before its children in
 * the list.
 */
#include "hostsim/outlook/outlook_profile.h"

#include <algorithm>
#include <stdexcept>

#include "hostmodel/outlook.h"
#include "hostsim/object/text.h"

namespace mev::hostsim::outlook {
namespace {

namespace ol = hostmodel::outlook;

bool PathIs(std::string_view a, std::string_view b) noexcept {
  return EqualsNoCase(a, b);
}

// `path` is `prefix` or lies below it.
bool Below(std::string_view path, std::string_view prefix) noexcept {
  if (PathIs(path, prefix)) return true;
  // The character after the prefix must be a backslash, so "A\Inbox2" is not below "A\Inbox". The
  // size test comes first to keep that index in range.
  return path.size() > prefix.size() && path[prefix.size()] == '\\' &&
         EqualsNoCase(path.substr(0, prefix.size()), prefix);
}

}  // namespace

std::vector<std::string> SplitFolderPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('\\', start);
    // A trailing backslash still yields a last, empty part: "A\" gives "A" and "".
    parts.emplace_back(path.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

OutlookProfile OutlookProfile::Default() {
  OutlookProfile p;
  p.stores_.push_back("Personal Folders");
  const std::string root = "Personal Folders\\";
  p.folders_ = {
      {root + "Deleted Items", ol::olMailItem, ol::olFolderDeletedItems},
      {root + "Calendar", ol::olAppointmentItem, ol::olFolderCalendar},
      {root + "Contacts", ol::olContactItem, ol::olFolderContacts},
      {root + "Drafts", ol::olMailItem, ol::olFolderDrafts},
      {root + "Inbox", ol::olMailItem, ol::olFolderInbox},
      {root + "Journal", ol::olJournalItem, ol::olFolderJournal},
      {root + "Notes", ol::olNoteItem, ol::olFolderNotes},
      {root + "Outbox", ol::olMailItem, ol::olFolderOutbox},
      {root + "Sent Items", ol::olMailItem, ol::olFolderSentMail},
      {root + "Tasks", ol::olTaskItem, ol::olFolderTasks},
  };
  return p;
}

bool OutlookProfile::HasStore(std::string_view name) const noexcept {
  return std::any_of(stores_.begin(), stores_.end(),
                     [&](const std::string& s) { return PathIs(s, name); });
}

bool OutlookProfile::HasFolder(std::string_view path) const noexcept {
  return std::any_of(folders_.begin(), folders_.end(),
                     [&](const FolderSpec& f) { return PathIs(f.path, path); });
}

void OutlookProfile::RenameStore(std::string_view fromName, std::string to) {
  // Copied: the name may be one of the stores about to change.
  const std::string from(fromName);
  if (!HasStore(from)) throw std::invalid_argument("no store " + Quote(from));
  if (to.empty() || to.find('\\') != std::string::npos) {
    throw std::invalid_argument("a store name is one non-empty name");
  }
  // A change of letter case alone, "Mail" to "MAIL", passes, since HasStore would only find the
  // store itself.
  if (!PathIs(from, to) && HasStore(to))
    throw std::invalid_argument("a store " + Quote(to) + " is there already");
  for (auto& s : stores_) {
    if (PathIs(s, from)) s = to;
  }
  for (auto& f : folders_) {
    // From "Mail" to "Work", "Mail\Inbox" keeps its tail "\Inbox" and becomes "Work\Inbox".
    if (Below(f.path, from)) f.path = to + f.path.substr(from.size());
  }
}

void OutlookProfile::AddStore(std::string name) {
  if (name.empty() || name.find('\\') != std::string::npos) {
    throw std::invalid_argument("a store name is one non-empty name");
  }
  if (HasStore(name)) throw std::invalid_argument("a store " + Quote(name) + " is there already");
  stores_.push_back(std::move(name));
}

void OutlookProfile::AddFolder(std::string path, int itemType) {
  const auto parts = SplitFolderPath(path);
  if (parts.size() < 2 ||
      std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); })) {
    throw std::invalid_argument("a folder is named \"Store\\Folder\"");
  }
  if (!HasStore(parts[0])) throw std::invalid_argument("no store " + Quote(parts[0]));
  const std::string parent = path.substr(0, path.rfind('\\'));
  // With two parts the parent is the store, which was checked above and is not in the folder list.
  if (parts.size() > 2 && !HasFolder(parent))
    throw std::invalid_argument("no folder " + Quote(parent));
  if (HasFolder(path)) throw std::invalid_argument("a folder " + Quote(path) + " is there already");
  folders_.push_back(FolderSpec{std::move(path), itemType, 0});
}

void OutlookProfile::RemoveFolder(std::string_view path) {
  if (!HasFolder(path)) throw std::invalid_argument("no folder " + Quote(path));
  // The whole subtree goes, so no folder is left without its parent.
  std::erase_if(folders_, [&](const FolderSpec& f) { return Below(f.path, path); });
}

}  // namespace mev::hostsim::outlook
