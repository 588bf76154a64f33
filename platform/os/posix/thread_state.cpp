// The calling thread's last error and the thread and process identities.
#include <unistd.h>

#include <atomic>

#include "platform/os/win_api.h"

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

// Thread ids are small numbers handed out in the order threads first ask, never reused,
// never zero (zero means "no thread" to the window and clipboard functions).
std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

}  // namespace

DWORD GetLastError(void) {
  return t_lastError;
}

void SetLastError(DWORD error) {
  t_lastError = error;
}

DWORD GetCurrentThreadId(void) {
  if (t_threadId == 0) t_threadId = g_nextThreadId.fetch_add(1);
  return t_threadId;
}

DWORD GetCurrentProcessId(void) {
  return static_cast<DWORD>(getpid());
}
