#pragma once
// How the processes of one machine tell each other that a hive changed: the first 8 bytes of
// the hive's lock file hold a count that every save raises while it holds the lock. A process
// that watches the hive maps those bytes, so that asking costs one memory read and no system
// call; a cache of something read from the registry (the user's locale) asks at every use.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace mev::os::posix {

// Raises the count in the lock file open as lockFd; the caller holds the lock.
void RaiseChangeCount(int lockFd);

class THiveChangeWatch {
 public:
  explicit THiveChangeWatch(std::filesystem::path lockFile);
  ~THiveChangeWatch();
  THiveChangeWatch(const THiveChangeWatch&) = delete;
  THiveChangeWatch& operator=(const THiveChangeWatch&) = delete;

  // The saves counted so far: 0 while the machine has no registry folder, nullopt while the
  // count cannot be mapped (a folder that cannot be written), so that the caller trusts nothing
  // it cached. Until it is mapped, each call tries again: one failed system call.
  std::optional<uint64_t> Count();

 private:
  enum class TMapped { Mapped, NoFolder, Failed };
  TMapped Map();

  std::filesystem::path lockFile_;
  const uint64_t* count_ = nullptr;
};

}  // namespace mev::os::posix
