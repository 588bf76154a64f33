// Process-wide pointers in the process environment, as "<process id>:<address>" in
// hexadecimal, so that every module of the process (program and add-in libraries, each with
// its own copy of this code) reads the same value, and a child process ignores its parent's.
#include <cstdio>
#include <cstdlib>

#include "platform/os/process_slot.h"
#include "platform/os/win_api.h"

namespace mev::os::detail {

void* ReadProcessSlot(const char* name) {
  char text[64] = {};
  const DWORD length = GetEnvironmentVariableA(name, text, sizeof text);
  if (length == 0 || length >= sizeof text) return nullptr;
  unsigned long process = 0;
  unsigned long long address = 0;
  if (std::sscanf(text, "%lx:%llx", &process, &address) != 2) return nullptr;
  if (process != GetCurrentProcessId()) return nullptr;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(address));
}

void WriteProcessSlot(const char* name, void* value) {
  if (!value) {
    SetEnvironmentVariableA(name, nullptr);
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%lx:%llx", static_cast<unsigned long>(GetCurrentProcessId()),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(value)));
  SetEnvironmentVariableA(name, text);
}

}  // namespace mev::os::detail
