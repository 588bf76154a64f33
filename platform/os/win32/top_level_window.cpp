// A hidden top-level window of a class registered here on first use.
#include "platform/os/top_level_window.h"

#include <stdexcept>
#include <string>

#include "platform/ole/strings.h"

namespace mev::os {

TopLevelWindow::TopLevelWindow(std::string_view className) : className_(className) {
  if (className_.empty() || className_.size() > kMaxClassNameLength)
    throw std::runtime_error("A window class name has 1 to 255 characters.");
  // Must live until the window is created: the class description and the creation call both point
  // into its buffer.
  const WideString wideName = ToWide(className_);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = wideName.c_str();
  // A second window of the same class finds it registered and goes on to use it.
  if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw std::runtime_error("The window class " + className_ + " cannot be registered.");
  // Without WS_VISIBLE the window stays hidden, and the null parent makes it top-level.
  handle_ = CreateWindowExW(0, wideName.c_str(), L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                            nullptr, instance, nullptr);
  if (!handle_) {
    throw std::runtime_error("A window of class " + className_ + " cannot be created (error " +
                             std::to_string(GetLastError()) + ").");
  }
}

TopLevelWindow::~TopLevelWindow() {
  // Windows lets only the creating thread destroy a window, so the object must end on that thread.
  // The class stays registered.
  if (handle_) DestroyWindow(handle_);
}

}  // namespace mev::os
