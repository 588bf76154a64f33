/*
 * ReplaceProfileFile runs two steps that each platform branch supplies in its own way:
 * WriteTemporary, which returns only once the text is flushed and its handle closed, and
 * RenameOver, which puts the finished file in the target's place. The target is not touched until
 * the flush has succeeded. A failed open, write, flush or rename ends in CannotWrite as a
 * ProfileError naming the path and the system's reason, and the temporary file is then removed.
 */
#include "hostsim/host/profile_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "hostsim/host/profile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mev::hostsim {
namespace {

[[noreturn]] void CannotWrite(const std::filesystem::path& path, const std::string& why) {
  throw ProfileError("cannot write " + path.string() + ": " + why);
}

#ifdef _WIN32

// A file handle, closed on every way out.
class FileHandle {
 public:
  explicit FileHandle(HANDLE h) noexcept : h_(h) {}
  ~FileHandle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const noexcept { return h_; }

 private:
  HANDLE h_;
};

std::string LastError() {
  return std::system_category().message(static_cast<int>(GetLastError()));
}

void WriteTemporary(const std::filesystem::path& temp, std::string_view text) {
  // Share mode 0 shuts out other opens during the write, and the rename as well, so the handle
  // must be closed before RenameOver runs.
  FileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) CannotWrite(temp, LastError());
  size_t done = 0;
  while (done < text.size()) {
    DWORD wrote = 0;
    // WriteFile counts in a DWORD, so the text goes out in pieces of at most 1 MiB: 2.5 MiB takes
    // at least three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1 << 20));
    if (!WriteFile(file.get(), text.data() + done, chunk, &wrote, nullptr)) {
      CannotWrite(temp, LastError());
    }
    done += wrote;
  }
  if (!FlushFileBuffers(file.get())) CannotWrite(temp, LastError());
}

void RenameOver(const std::filesystem::path& temp, const std::filesystem::path& path) {
  if (!MoveFileExW(temp.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    CannotWrite(path, LastError());
  }
}

#else

// A file descriptor, closed on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

void WriteTemporary(const std::filesystem::path& temp, std::string_view text) {
  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) CannotWrite(temp, std::strerror(errno));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
    // A signal that came before anything was written is no failure; the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) CannotWrite(temp, std::strerror(errno));
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd.get()) != 0) CannotWrite(temp, std::strerror(errno));
}

void RenameOver(const std::filesystem::path& temp, const std::filesystem::path& path) {
  if (::rename(temp.c_str(), path.c_str()) != 0) CannotWrite(path, std::strerror(errno));
  // The rename itself is on the disk once the folder is.
  FileDescriptor folder(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new profile is already in place, so a folder that cannot be opened or synced raises
  // nothing.
  if (folder.get() >= 0) ::fsync(folder.get());
}

#endif

}  // namespace

void ReplaceProfileFile(const std::filesystem::path& path, std::string_view text) {
  std::error_code ec;
  // An error here is left to WriteTemporary, whose open fails when the folder is missing and gives
  // the reason.
  std::filesystem::create_directories(path.parent_path(), ec);
  const auto temp = path.parent_path() / (path.filename().string() + ".new");
  try {
    WriteTemporary(temp, text);
    RenameOver(temp, path);
  } catch (...) {
    // The error_code form reports no failure by throwing, so the original exception is the one
    // that goes on.
    std::filesystem::remove(temp, ec);
    throw;
  }
}

}  // namespace mev::hostsim
