/*
 * Reads, replaces and appends to files through plain POSIX calls, and takes the lock that keeps
 * writers apart. The store first takes a THiveLock, then either replaces the whole hive by way of
 * a temporary file and a rename, or writes a new tail at a known offset of the journal. Neither
 * writer takes the lock itself, so the caller must hold it until the write returns. The stamp that
 * comes with a read lets the caller tell later, from a stat, whether it must read again.
 */
#include "platform/os/posix/registry_hive_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/ole/scope_exit.h"
#include "platform/os/registry_error.h"

namespace mev::os::posix {
namespace {

// The error number comes in as an argument because building the message can itself change errno.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int error) {
  throw ERegistryException(what + " " + file.string() + ": " + std::strerror(error));
}

// The time becomes one count of nanoseconds: 2 s and 5 ns give 2000000005.
TFileStamp FromStat(const struct stat& st) {
  TFileStamp stamp;
  stamp.Exists = true;
  stamp.Device = st.st_dev;
  stamp.Inode = st.st_ino;
  stamp.Size = st.st_size;
  stamp.ModifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return stamp;
}

// Owns one descriptor and closes it on every way out, a throw included; Release leaves -1 behind,
// so that the destructor does not close it again.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

// A failed stat, whatever its reason, gives the default stamp, which equals the one ReadHiveFile
// sets for a missing file.
TFileStamp StampOf(const std::filesystem::path& file) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return {};
  return FromStat(st);
}

std::string ReadHiveFile(const std::filesystem::path& file, TFileStamp& stamp) {
  TFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) {
      stamp = {};
      return {};
    }
    Fail("cannot open registry hive", file, errno);
  }
  // The stamp is taken from the open descriptor, so it describes the file being read even if a
  // rename puts another at this path meanwhile. It is taken before the first read: a change made
  // during the read then differs from the stamp and is noticed later.
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) Fail("cannot read registry hive", file, errno);
  std::string text;
  text.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (true) {
    // The size from fstat is only a first guess. A read into no space would return 0 and look like
    // the end, so a full buffer grows first: a file of 100 bytes fills 100, grows to 4196, reads 0
    // and is cut back to 100.
    if (done == text.size()) text.resize(text.size() + 4096);
    const ssize_t n = ::read(fd.Get(), text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read registry hive", file, errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  text.resize(done);
  stamp = FromStat(st);
  return text;
}

void ReplaceFileAtomically(const std::filesystem::path& file, const std::string& text,
                           const std::function<void(const std::filesystem::path&)>& beforeRename) {
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Fail("cannot create the registry folder for", file, ec.value());

  // Only the holder of the hive's lock writes this name, so a leftover of a crashed writer is
  // simply overwritten.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  // Covers every throw from here to the rename, one from beforeRename included.
  auto removeTemporary = MakeScopeExit([&temporary]() noexcept { ::unlink(temporary.c_str()); });

  {
    TFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) Fail("cannot write registry hive", temporary, errno);
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd.Get(), text.data() + done, text.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("cannot write registry hive", temporary, errno);
      }
      done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a power cut could leave the hive's name on a
    // file without its content.
    if (::fsync(fd.Get()) != 0) Fail("cannot write registry hive", temporary, errno);
    // Closed by hand because a destructor could not report the error.
    if (::close(fd.Release()) != 0) Fail("cannot write registry hive", temporary, errno);
  }
  // The temporary file is whole here and the target still the old one, so a throw leaves the hive
  // as it was.
  if (beforeRename) beforeRename(temporary);
  if (::rename(temporary.c_str(), file.c_str()) != 0)
    Fail("cannot replace registry hive", file, errno);
  removeTemporary.Release();
  // The folder is not synced: after a power cut the rename may be lost, which leaves the old
  // file, whole; syncing it would double the cost of every save.
}

void WriteFileTail(const std::filesystem::path& file, size_t at, const std::string& text,
                   size_t committedAt, const std::function<void()>& beforeCommit) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) Fail("cannot create the registry folder for", file, ec.value());
  TFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (fd.Get() < 0) Fail("cannot write registry journal", file, errno);
  const off_t start = static_cast<off_t>(at);
  // Declared after fd, so it runs while the descriptor is still open; it also runs when
  // beforeCommit throws.
  auto cutBack = MakeScopeExit([&]() noexcept { (void)::ftruncate(fd.Get(), start); });
  // What stood after start goes first: a torn batch longer than the new text would otherwise show
  // behind it.
  if (::ftruncate(fd.Get(), start) != 0) Fail("cannot write registry journal", file, errno);
  // from and to are offsets in text: with at 1000, byte 40 of text lands at 1040. It returns only
  // once the bytes are synced, which gives the two calls below their order on disk.
  const auto write = [&](size_t from, size_t to) {
    while (from < to) {
      const ssize_t n =
          ::pwrite(fd.Get(), text.data() + from, to - from, start + static_cast<off_t>(from));
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("cannot write registry journal", file, errno);
      }
      from += static_cast<size_t>(n);
    }
    if (::fdatasync(fd.Get()) != 0) Fail("cannot write registry journal", file, errno);
  };
  write(0, committedAt);
  if (beforeCommit) beforeCommit();
  write(committedAt, text.size());
  cutBack.Release();
}

// Waits until no other holder is left. The file is opened without O_TRUNC because its first bytes
// hold the change count, which must outlive each lock.
THiveLock::THiveLock(const std::filesystem::path& lockFile) {
  std::error_code ec;
  // The result is not looked at: without the folder the open below fails and reports it.
  std::filesystem::create_directories(lockFile.parent_path(), ec);
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) Fail("cannot open registry lock", lockFile, errno);
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      // Kept because close may overwrite errno.
      const int error = errno;
      ::close(fd_);
      Fail("cannot lock registry", lockFile, error);
    }
  }
}

THiveLock::~THiveLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace mev::os::posix
