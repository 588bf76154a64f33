#pragma once
// Identity of the platform layer build.
namespace mev {
const char* PlatformVersion() noexcept;
const char* PlatformName() noexcept;  // "win32" or "posix"
}  // namespace mev
