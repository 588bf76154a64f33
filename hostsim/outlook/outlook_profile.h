#pragma once
// The mail profile a simulated Outlook opens: its stores and their folders. The default one
// has the store "Personal Folders" with the default folders; a scenario or a test can rename
// the store, leave folders out and add stores and folders before Outlook starts.
#include <string>
#include <string_view>
#include <vector>

namespace mev::hostsim::outlook {

struct FolderSpec {
  std::string path;       // "Personal Folders\Inbox", the store's name first
  int itemType = 0;       // OlItemType of what it holds
  int defaultFolder = 0;  // OlDefaultFolders, 0 for an ordinary folder
};

class OutlookProfile {
 public:
  // "Personal Folders" with Deleted Items, Calendar, Contacts, Drafts, Inbox, Journal, Notes,
  // Outbox, Sent Items and Tasks.
  static OutlookProfile Default();

  const std::vector<std::string>& Stores() const noexcept { return stores_; }
  const std::vector<FolderSpec>& Folders() const noexcept { return folders_; }

  // Each raises std::invalid_argument for a path that does not fit (an unknown store, a
  // folder that is there already, a parent that is not).
  void RenameStore(std::string_view from, std::string to);
  void AddStore(std::string name);
  void AddFolder(std::string path, int itemType);
  void RemoveFolder(std::string_view path);  // and the folders below it

 private:
  bool HasStore(std::string_view name) const noexcept;
  bool HasFolder(std::string_view path) const noexcept;
  std::vector<std::string> stores_;
  std::vector<FolderSpec> folders_;
};

// "A\B\C" split at the backslashes; empty parts are kept so that callers can refuse them.
std::vector<std::string> SplitFolderPath(std::string_view path);

}  // namespace mev::hostsim::outlook
