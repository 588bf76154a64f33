// What the add-in keeps for the whole host process, across connections: the host of the
// latest start-up and the host's main window, which owns the add-in's message boxes.
#pragma once

#include <array>
#include <string_view>

#include "framework/host/host_apps.h"
#include "platform/com/com.h"

namespace mev {

// The host of the connection that last ran its start-up.
TmevOfficeHostApp CurrentHostApp();
void SetCurrentHostApp(TmevOfficeHostApp host);

// The host's main window as the latest search found it; none at first.
HWND HostMainWindow();
void SetHostMainWindow(HWND window);

// The class of the host's main window, for the hosts whose windows own the add-in's boxes.
std::string_view HostWindowClass(TmevOfficeHostApp host);

// Window enumeration callback: stops at the first window of the current host's main window
// class and keeps it as HostMainWindow.
BOOL CALLBACK FindHostWindowProc(HWND Window, LPARAM Param);

// Searches the calling thread's top-level windows for the host's main window. When none is
// found HostMainWindow keeps what an earlier search found.
void FindHostMainWindow();

// Makes a window (or none) the owner of the add-in's message boxes and dialogs.
void SetAddInOwnerWindow(HWND window);

}  // namespace mev
