/*
 * Keeps the current host and its main window in process globals; the start-up sets the host first,
 * because the window search matches against that host's class.
 */
#include "framework/addin/addin_process.h"

#include <cstring>

#include "platform/os/message_box.h"
#include "platform/os/win_api.h"

namespace mev {

namespace {
// Until a start-up sets a host, CurrentHostApp answers Excel.
TmevOfficeHostApp g_currentHostApp = ohaExcel;
HWND g_hostMainWindow = nullptr;
}  // namespace

TmevOfficeHostApp CurrentHostApp() {
  return g_currentHostApp;
}
void SetCurrentHostApp(TmevOfficeHostApp host) {
  g_currentHostApp = host;
}

HWND HostMainWindow() {
  return g_hostMainWindow;
}
void SetHostMainWindow(HWND window) {
  g_hostMainWindow = window;
}

std::string_view HostWindowClass(TmevOfficeHostApp host) {
  return HostAppInfoOf(host).MainWindowClass();
}

BOOL CALLBACK FindHostWindowProc(HWND Window, LPARAM) {
  char name[256] = {};
  const int length = GetClassNameA(Window, name, static_cast<int>(sizeof name));
  // A window whose class name cannot be read is passed over, and the search goes on.
  if (length <= 0) return TRUE;
  if (std::string_view(name, static_cast<std::size_t>(length)) ==
      HostWindowClass(g_currentHostApp)) {
    g_hostMainWindow = Window;
    return FALSE;
  }
  return TRUE;
}

void FindHostMainWindow() {
  // The callback leaves its find in g_hostMainWindow, so the parameter is just 0.
  EnumThreadWindows(GetCurrentThreadId(), FindHostWindowProc, 0);
}

void SetAddInOwnerWindow(HWND window) {
  os::SetMessageOwner(window);
}

}  // namespace mev
