#pragma once
// The simulated machine folder: where the POSIX registry keeps its hives (<machine>/registry)
// and the simulated hosts keep their user profiles (<machine>/profiles).
#include <filesystem>

namespace mev::os {

// The folder set by SetMachineDirectory, else the environment variable MEV_MACHINE, else
// $HOME/.local/share/mevaddin/machine (%LOCALAPPDATA%\mevaddin\machine on Windows).
std::filesystem::path MachineDirectory();

// Sets the folder for the whole process (the simulated host and tests do). Changing it makes
// the registry write what is pending to the old folder and read the new one afresh. An empty
// path goes back to the environment and the default.
void SetMachineDirectory(const std::filesystem::path& directory);

// <machine>/registry: the folder of the hive files.
std::filesystem::path RegistryDirectory();

}  // namespace mev::os
