/*
 * Finds add-in libraries, loads them and calls their registration entry points, with the Windows
 * loader or dlopen behind one interface. A scenario's name goes through FindLibrary to a path, and
 * a Library holds the module loaded from that path for as long as it lives. Symbols are valid only
 * during that time. A failed load or a missing entry point raises, while a registration that runs
 * and fails returns its HRESULT.
 */
#include "hostsim/scenario/library.h"

#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace mev::hostsim {

Library::Library(const std::filesystem::path& path) {
#ifdef _WIN32
  handle_ = LoadLibraryW(path.wstring().c_str());
  if (handle_ == nullptr) {
    throw std::runtime_error("cannot load " + path.string() + " (error " +
                             std::to_string(GetLastError()) + ")");
  }
#else
  // RTLD_NOW resolves the symbols at once, so an unresolved function shows up here as an error and
  // not later in the middle of a call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    throw std::runtime_error("cannot load " + path.string() + ": " + (why ? why : "?"));
  }
#endif
}

// The handle is never null here: the constructor throws when loading fails, and then no destructor
// runs.
Library::~Library() {
#ifdef _WIN32
  FreeLibrary(static_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
}

void* Library::Symbol(const char* name) const {
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
  return dlsym(handle_, name);
#endif
}

HRESULT Library::CallRegistration(bool doRegister) const {
  using Entry = HRESULT(STDAPICALLTYPE*)();
  void* p = Symbol(doRegister ? "DllRegisterServer" : "DllUnregisterServer");
  if (p == nullptr) throw std::runtime_error("the library has no registration entry point");
  return reinterpret_cast<Entry>(p)();
}

std::filesystem::path FindLibrary(const std::string& name,
                                  const std::vector<std::filesystem::path>& folders) {
#ifdef _WIN32
  const char* const kSuffix = ".dll";
#else
  const char* const kSuffix = ".so";
#endif
  // The order of the names is the order of preference. On Linux "addin" is tried as addin,
  // addin.so and libaddin.so, each in all places before the next; a name with an extension is
  // tried only as written.
  std::vector<std::string> names{name};
  const std::filesystem::path given(name);
  if (given.extension().empty()) {
    names.push_back(name + kSuffix);
    const std::string file = given.filename().string();
    if (file.rfind("lib", 0) != 0) {
      names.push_back((given.parent_path() / ("lib" + file + kSuffix)).string());
    }
  }
  // With an error code, exists does not throw; a path that cannot be examined counts as absent.
  std::error_code ec;
  for (const std::string& n : names) {
    const std::filesystem::path p(n);
    if (p.is_absolute()) {
      if (std::filesystem::exists(p, ec)) return p;
      continue;
    }
    // The path is made absolute because dlopen looks for a bare file name in the system's library
    // folders, not in the current one.
    if (std::filesystem::exists(p, ec)) return std::filesystem::absolute(p, ec);
    for (const auto& folder : folders) {
      if (std::filesystem::exists(folder / p, ec)) return folder / p;
    }
  }
  return {};
}

std::filesystem::path ProgramFolder() {
#ifdef _WIN32
  wchar_t buffer[MAX_PATH * 4] = {};
  const DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  return std::filesystem::path(std::wstring(buffer, n)).parent_path();
#else
  std::error_code ec;
  // When the link cannot be read the result is an empty path, not an exception.
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
#endif
}

}  // namespace mev::hostsim
