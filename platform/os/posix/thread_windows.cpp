// The process-wide list of top-level windows: handle, class name and the thread that made
// it. EnumThreadWindows and GetClassNameA read it as they read the system's windows.
#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/ole/strings.h"
#include "platform/os/top_level_window.h"
#include "platform/os/win_api.h"

namespace {

struct Window {
  HWND handle;
  std::string className;
  DWORD thread;
};

struct Windows {
  std::mutex mutex;
  std::vector<Window> list;  // in creation order
  uintptr_t next = 1;        // handles fit in 32 bits and are never reused
};

Windows& windows() {
  static Windows* w = new Windows;
  return *w;
}

// Copies the class name; false for a window that does not exist.
bool classNameOf(HWND window, std::string& name) {
  Windows& w = windows();
  std::lock_guard lock(w.mutex);
  auto it = std::find_if(w.list.begin(), w.list.end(),
                         [window](const Window& x) { return x.handle == window; });
  if (it == w.list.end()) return false;
  name = it->className;
  return true;
}

}  // namespace

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM param) {
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A snapshot: the callback may create or destroy windows.
  std::vector<HWND> handles;
  {
    Windows& w = windows();
    std::lock_guard lock(w.mutex);
    for (const Window& x : w.list)
      if (x.thread == threadId) handles.push_back(x.handle);
  }
  // As on Windows: FALSE when the thread has no windows or the callback stopped.
  if (handles.empty()) return FALSE;
  for (HWND h : handles) {
    if (!IsWindow(h)) continue;
    if (!callback(h, param)) return FALSE;
  }
  return TRUE;
}

int GetClassNameA(HWND window, char* className, int maxCount) {
  std::string name;
  if (!classNameOf(window, name)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!className || maxCount <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const size_t n = std::min(name.size(), static_cast<size_t>(maxCount - 1));
  std::copy_n(name.begin(), n, className);
  className[n] = '\0';
  return static_cast<int>(n);
}

int GetClassNameW(HWND window, OLECHAR* className, int maxCount) {
  std::string name;
  if (!classNameOf(window, name)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!className || maxCount <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::u16string wide = mev::Utf8ToWide(name);
  const size_t n = std::min(wide.size(), static_cast<size_t>(maxCount - 1));
  std::copy_n(wide.begin(), n, className);
  className[n] = u'\0';
  return static_cast<int>(n);
}

BOOL IsWindow(HWND window) {
  std::string ignored;
  return window && classNameOf(window, ignored) ? TRUE : FALSE;
}

namespace mev::os {

TopLevelWindow::TopLevelWindow(std::string_view className) : className_(className) {
  if (className_.empty() || className_.size() > kMaxClassNameLength)
    throw std::runtime_error("A window class name has 1 to 255 characters.");
  Windows& w = windows();
  std::lock_guard lock(w.mutex);
  handle_ = reinterpret_cast<HWND>(w.next++ << 4 | 0x8);
  w.list.push_back(Window{handle_, className_, GetCurrentThreadId()});
}

TopLevelWindow::~TopLevelWindow() {
  Windows& w = windows();
  std::lock_guard lock(w.mutex);
  std::erase_if(w.list, [this](const Window& x) { return x.handle == handle_; });
}

}  // namespace mev::os
