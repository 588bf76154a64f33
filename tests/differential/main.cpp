// The differential table: every group of cases in turn, on standard output.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/com/com.h"
#include "platform/os/machine.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace mev::differential {
void VariantCases();
void RuntimeCases();
void RegistryCases();
}  // namespace mev::differential

int main() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // the same line ends as the native run
#endif
#ifndef _WIN32
  // A machine of its own, so that the table never depends on what is installed or set (the
  // user's locale included).
  const auto machine =
      std::filesystem::temp_directory_path() / ("mev-differential-" + std::to_string(::getpid()));
  std::filesystem::remove_all(machine);
  mev::os::SetMachineDirectory(machine);
#endif
  CoInitialize(nullptr);
  mev::differential::VariantCases();
  mev::differential::RuntimeCases();
  mev::differential::RegistryCases();
  CoUninitialize();
#ifndef _WIN32
  mev::os::SetMachineDirectory({});
  std::filesystem::remove_all(machine);
#endif
  std::fflush(stdout);
  return 0;
}
