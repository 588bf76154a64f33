#include "platform/os/posix/registry_change_count.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <utility>

namespace mev::os::posix {

void RaiseChangeCount(int lockFd) {
  uint64_t count = 0;
  // A lock file of an older build is empty: its count starts at 0.
  if (::pread(lockFd, &count, sizeof count, 0) != static_cast<ssize_t>(sizeof count)) count = 0;
  ++count;
  // What was saved is on disk already; a count that could not be raised only costs the
  // watchers of other processes the news, so it is not worth failing the save for.
  [[maybe_unused]] const ssize_t written = ::pwrite(lockFd, &count, sizeof count, 0);
}

THiveChangeWatch::THiveChangeWatch(std::filesystem::path lockFile)
    : lockFile_(std::move(lockFile)) {}

THiveChangeWatch::~THiveChangeWatch() {
  if (count_) ::munmap(const_cast<uint64_t*>(count_), sizeof *count_);
}

std::optional<uint64_t> THiveChangeWatch::Count() {
  if (!count_) {
    const TMapped mapped = Map();
    // No registry folder: no process has saved on this machine yet.
    if (mapped == TMapped::NoFolder) return 0;
    if (mapped == TMapped::Failed) return std::nullopt;
  }
  // Written by pwrite in other processes: the same page, read as one aligned word.
  return std::atomic_ref<uint64_t>(*const_cast<uint64_t*>(count_)).load(std::memory_order_acquire);
}

THiveChangeWatch::TMapped THiveChangeWatch::Map() {
  // The lock file is made here when missing, but not the folder: watching a machine does not
  // make it one with a registry.
  const int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return errno == ENOENT ? TMapped::NoFolder : TMapped::Failed;
  struct stat st {};
  // Grown, never cut: a writer may be raising the count right now.
  const bool sized = ::fstat(fd, &st) == 0 && (st.st_size >= static_cast<off_t>(sizeof(uint64_t)) ||
                                               ::ftruncate(fd, sizeof(uint64_t)) == 0);
  void* at = sized ? ::mmap(nullptr, sizeof(uint64_t), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
  ::close(fd);  // the mapping keeps the file
  if (at == MAP_FAILED) return TMapped::Failed;
  count_ = static_cast<const uint64_t*>(at);
  return TMapped::Mapped;
}

}  // namespace mev::os::posix
