#include "tools/mevregsvr/server_library.h"

#include "platform/ole/exceptions.h"
#include "platform/ole/strings.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace mev::tools {

#ifdef _WIN32
ServerLibrary::ServerLibrary(const std::filesystem::path& path) {
  // A path with a folder in it is made full, so that the library's own dependencies are
  // looked for beside it; a bare name is looked for as the system looks for DLLs.
  std::error_code ec;
  const std::filesystem::path full =
      path.has_parent_path() ? std::filesystem::absolute(path, ec) : path;
  handle_ = LoadLibraryExW((ec ? path : full).c_str(), nullptr,
                           path.has_parent_path() ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
  if (handle_ == nullptr) {
    const DWORD code = GetLastError();
    error_ = WideToUtf8(SysErrorMessage(static_cast<HRESULT>(code)));
    if (error_.empty()) error_ = "Windows error " + std::to_string(code);
  }
}

ServerLibrary::~ServerLibrary() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* ServerLibrary::Symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}
#else
ServerLibrary::ServerLibrary(const std::filesystem::path& path) {
  // dlopen looks a name without a slash up in the library path, not in the working folder.
  const std::string name = path.has_parent_path() ? path.string() : "./" + path.string();
  handle_ = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* text = ::dlerror();
    error_ = text ? text : "unknown error";
  }
}

ServerLibrary::~ServerLibrary() {
  if (handle_) ::dlclose(handle_);
}

void* ServerLibrary::Symbol(const char* name) const {
  return ::dlsym(handle_, name);
}
#endif

}  // namespace mev::tools
