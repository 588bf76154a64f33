/*
 * Resolves the folder that holds the simulated machine's state, and the registry folder beneath
 * it. A path chosen by the program is kept in one process-wide variable under a mutex and wins
 * over the environment and the per-user default, which are looked up again on each call while no
 * path is chosen. Outside Windows, changing the path also resets the registry store, once the lock
 * is released.
 */
#include "platform/os/machine.h"

#include <cstdlib>
#include <mutex>

#ifndef _WIN32
#include "platform/os/posix/registry_store.h"
#endif

namespace mev::os {
namespace {

std::mutex& DirectoryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& ChosenDirectory() {
  static std::filesystem::path directory;
  return directory;
}

std::filesystem::path DefaultDirectory() {
  if (const char* env = std::getenv("MEV_MACHINE"); env && *env) return env;
#ifdef _WIN32
  if (const char* local = std::getenv("LOCALAPPDATA"); local && *local) {
    return std::filesystem::path(local) / "mevaddin" / "machine";
  }
  if (const char* profile = std::getenv("USERPROFILE"); profile && *profile) {
    return std::filesystem::path(profile) / "mevaddin" / "machine";
  }
#else
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "mevaddin" / "machine";
  }
#endif
  return std::filesystem::current_path() / "mevaddin-machine";
}

}  // namespace

std::filesystem::path MachineDirectory() {
  std::lock_guard lock(DirectoryMutex());
  if (!ChosenDirectory().empty()) return ChosenDirectory();
  return DefaultDirectory();
}

void SetMachineDirectory(const std::filesystem::path& directory) {
  {
    std::lock_guard lock(DirectoryMutex());
    if (directory == ChosenDirectory()) return;
    // Made absolute at once, so that a later change of working directory does not move the folder.
    // Empty is stored as it is, since it stands for no choice.
    ChosenDirectory() = directory.empty() ? directory : std::filesystem::absolute(directory);
  }
#ifndef _WIN32
  // The hives remember their files: what is pending goes to the old folder, then the cache is
  // dropped so that the next access reads the new folder.
  posix::TRegistryStore::Instance().Reset();
#endif
}

std::filesystem::path RegistryDirectory() {
  return MachineDirectory() / "registry";
}

}  // namespace mev::os
