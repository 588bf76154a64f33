#pragma once
// A top-level window of a given class, for as long as the object lives; the same on every
// platform, so that EnumThreadWindows and GetClassNameA find it. On Windows it is a real,
// hidden window of a class registered on first use (without a display Wine needs its null
// graphics driver). On POSIX it is an entry of the process-wide window list, belonging to
// the thread that created it; the simulated host makes its main windows this way.
#include <string>
#include <string_view>

#include "platform/os/win_api.h"

namespace mev::os {

class TopLevelWindow {
 public:
  // Throws std::runtime_error when the class name is empty or longer than 255 characters, or
  // when the system refuses the window.
  explicit TopLevelWindow(std::string_view className);
  TopLevelWindow(const TopLevelWindow&) = delete;
  TopLevelWindow& operator=(const TopLevelWindow&) = delete;
  ~TopLevelWindow();

  HWND Handle() const { return handle_; }
  const std::string& ClassName() const { return className_; }

 private:
  std::string className_;
  HWND handle_ = nullptr;
};

// The longest class name that a window class may have.
inline constexpr size_t kMaxClassNameLength = 255;

}  // namespace mev::os
