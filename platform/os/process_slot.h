#pragma once
// Process-wide pointers shared by every module of the process. On POSIX the platform is one
// shared library, so a plain variable is enough. On Windows the platform is linked into the
// program and into each add-in library separately; the slot then lives in the process
// environment, tagged with the process id so that a child process, which inherits the
// environment, never takes the parent's address for its own.
namespace mev::os::detail {

void* ReadProcessSlot(const char* name);
void WriteProcessSlot(const char* name, void* value);

}  // namespace mev::os::detail
