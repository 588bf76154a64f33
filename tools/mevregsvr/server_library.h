#pragma once
// An in-process server library loaded for its entry points (LoadLibraryEx on Windows, dlopen
// elsewhere), freed when this goes.
#include <filesystem>
#include <string>

#include "platform/com/com.h"

namespace mev::tools {

using RegistrationEntry = HRESULT(STDAPICALLTYPE*)();
using InstallEntry = HRESULT(STDAPICALLTYPE*)(BOOL install, const OLECHAR* commandLine);

class ServerLibrary {
 public:
  explicit ServerLibrary(const std::filesystem::path& path);
  ~ServerLibrary();
  ServerLibrary(const ServerLibrary&) = delete;
  ServerLibrary& operator=(const ServerLibrary&) = delete;

  bool Loaded() const noexcept { return handle_ != nullptr; }
  // Why the load failed: the system's text for its error (UTF-8).
  const std::string& Error() const noexcept { return error_; }

  template <typename Entry>
  Entry Find(const char* name) const {
    return reinterpret_cast<Entry>(Symbol(name));
  }

 private:
  void* Symbol(const char* name) const;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace mev::tools
