#pragma once
// The files behind a hive: reading with the identity of what was read, replacing atomically,
// and the advisory lock that serialises writers of several processes.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace mev::os::posix {

// What identifies one version of a file: a save replaces the file by a new one, so its inode
// changes; an edit in place changes its time or size.
struct TFileStamp {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  long long ModifiedNs = 0;
  friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

TFileStamp StampOf(const std::filesystem::path& file);

// Reads the whole file; a missing file reads as empty with a stamp that says so. Throws
// ERegistryException when the file exists but cannot be read.
std::string ReadHiveFile(const std::filesystem::path& file, TFileStamp& stamp);

// Replaces file by text: a temporary file in the same folder is written and synced, beforeRename
// is called, and the temporary file is renamed over the target and the folder synced. On failure
// the temporary file is removed and the target is as it was. Throws ERegistryException.
void ReplaceFileAtomically(const std::filesystem::path& file, const std::string& text,
                           const std::function<void(const std::filesystem::path&)>& beforeRename);

// Writes text into file at offset at, cutting off whatever stood from there on: first its first
// committedAt bytes, synced, then beforeCommit is called, then the rest, synced. So the rest (an
// end line) is never on disk before what it closes. On failure the file is cut back to at, as
// far as it can be, and ERegistryException is thrown (or what beforeCommit threw).
void WriteFileTail(const std::filesystem::path& file, size_t at, const std::string& text,
                   size_t committedAt, const std::function<void()>& beforeCommit);

// An exclusive flock on a lock file beside the hive (the hive file itself is replaced on every
// save, so it cannot carry the lock).
class THiveLock {
 public:
  explicit THiveLock(const std::filesystem::path& lockFile);
  ~THiveLock();
  THiveLock(const THiveLock&) = delete;
  THiveLock& operator=(const THiveLock&) = delete;
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace mev::os::posix
