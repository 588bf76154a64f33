/*
 * Answers the layer's version and the platform chosen at compile time.
 */
#include "platform/platform_info.h"

namespace mev {
const char* PlatformVersion() noexcept {
  return "0.1.0";
}
const char* PlatformName() noexcept {
#ifdef _WIN32
  return "win32";
#else
  return "posix";
#endif
}
}  // namespace mev
