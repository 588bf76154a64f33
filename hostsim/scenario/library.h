#pragma once
// An add-in library loaded by the scenario runner to call its registration entry points, as
// regsvr32 does.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/com.h"

namespace mev::hostsim {

class Library {
 public:
  explicit Library(const std::filesystem::path& path);  // raises std::runtime_error
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  void* Symbol(const char* name) const;  // nullptr when absent
  // Calls DllRegisterServer or DllUnregisterServer.
  HRESULT CallRegistration(bool doRegister) const;

 private:
  void* handle_ = nullptr;
};

// The file a scenario means by NAME: as given, then in each folder, each with the platform's
// library prefix and suffix added when they are missing. Empty when none exists.
std::filesystem::path FindLibrary(const std::string& name,
                                  const std::vector<std::filesystem::path>& folders);

// The folder of the running program.
std::filesystem::path ProgramFolder();

}  // namespace mev::hostsim
