// A server library that mevregsvr's tests register: each entry point appends its name, its
// arguments and the library's own path to the log that MEV_PROBE_LOG names, and fails with an
// error description when MEV_PROBE_FAIL names it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ole/com_boundary.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/strings.h"

#ifdef _WIN32
#include <windows.h>
#define MEV_PROBE_EXPORT
#else
#include <dlfcn.h>
#define MEV_PROBE_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// The library's own file, as the system loaded it (UTF-8).
std::string OwnPath() {
#ifdef _WIN32
  HMODULE self = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&OwnPath), &self);
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(self, buffer, MAX_PATH * 4);
  return mev::WideToUtf8(mev::WideString(buffer, buffer + length));
#else
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&OwnPath), &info);
  return info.dli_fname ? info.dli_fname : "";
#endif
}

void Log(const std::string& line) {
  const char* file = std::getenv("MEV_PROBE_LOG");
  if (file == nullptr || *file == '\0') return;
  if (FILE* f = std::fopen(file, "ab")) {
    std::fprintf(f, "%s in %s\n", line.c_str(), OwnPath().c_str());
    std::fclose(f);
  }
}

HRESULT Entry(const char* name, const std::string& arguments) noexcept {
  return mev::GuardedCall(mev::ToWide("mevRegsvrProbe"), [&] {
    Log(name + arguments);
    const char* failing = std::getenv("MEV_PROBE_FAIL");
    if (failing != nullptr && std::string(failing) == name) {
      throw mev::EOleSysError("the probe refuses " + std::string(name), E_ACCESSDENIED);
    }
  });
}

}  // namespace

extern "C" MEV_PROBE_EXPORT HRESULT STDAPICALLTYPE DllRegisterServer() {
  return Entry("DllRegisterServer", "");
}

extern "C" MEV_PROBE_EXPORT HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return Entry("DllUnregisterServer", "");
}

extern "C" MEV_PROBE_EXPORT HRESULT STDAPICALLTYPE DllInstall(BOOL install,
                                                              const OLECHAR* commandLine) {
  const std::string text = commandLine ? mev::WideToUtf8(commandLine) : std::string();
  return Entry("DllInstall", std::string(install ? "(TRUE, " : "(FALSE, ") + "\"" + text + "\")");
}
