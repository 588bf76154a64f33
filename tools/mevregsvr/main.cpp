// mevregsvr [/u] LIBRARY: loads an in-process server library and calls its DllRegisterServer
// (or, with /u, DllUnregisterServer), as regsvr32 does.
// Exit code: 0 success; 1 the entry point answered a failure (its HRESULT and the thread's
// error information are printed); 2 the library or the entry point cannot be loaded, or the
// command line is wrong.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/com/com.h"
#include "platform/ole/strings.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

using EntryPoint = HRESULT(STDAPICALLTYPE*)();

struct LoadedLibrary {
#ifdef _WIN32
  explicit LoadedLibrary(const std::string& path)
      : handle(LoadLibraryExW(mev::ToWide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {}
  ~LoadedLibrary() {
    if (handle) FreeLibrary(handle);
  }
  EntryPoint Find(const char* name) const {
    return reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
  }
  static std::string LastError() {
    return "error " + std::to_string(GetLastError());
  }
  HMODULE handle;
#else
  explicit LoadedLibrary(const std::string& path)
      : handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() {
    if (handle) ::dlclose(handle);
  }
  EntryPoint Find(const char* name) const {
    return reinterpret_cast<EntryPoint>(::dlsym(handle, name));
  }
  static std::string LastError() {
    const char* text = ::dlerror();
    return text ? text : "unknown error";
  }
  void* handle;
#endif
};

// The description of the calling thread's error information, or empty.
std::string ErrorInfoText() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return {};
  BSTR description = nullptr;
  std::string text;
  if (SUCCEEDED(info->GetDescription(&description)) && description) {
    text = mev::ToAnsi(description);
    SysFreeString(description);
  }
  info->Release();
  return text;
}

int Usage() {
  std::fputs("usage: mevregsvr [/u] LIBRARY\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  std::string library;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "/u" || arg == "-u" || arg == "/U") {
      unregister = true;
    } else if (library.empty()) {
      library = arg;
    } else {
      return Usage();
    }
  }
  if (library.empty()) return Usage();

  const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  const HRESULT init = OleInitialize(nullptr);
  int exitCode = 0;
  {
    LoadedLibrary loaded(library);
    if (!loaded.handle) {
      std::fprintf(stderr, "mevregsvr: cannot load %s: %s\n", library.c_str(),
                   LoadedLibrary::LastError().c_str());
      exitCode = 2;
    } else if (EntryPoint entry = loaded.Find(entryName); !entry) {
      std::fprintf(stderr, "mevregsvr: %s has no entry point %s\n", library.c_str(), entryName);
      exitCode = 2;
    } else {
      SetErrorInfo(0, nullptr);
      const HRESULT hr = entry();
      if (FAILED(hr)) {
        std::fprintf(stderr, "mevregsvr: %s in %s failed: HRESULT 0x%08lX\n", entryName,
                     library.c_str(), static_cast<unsigned long>(static_cast<uint32_t>(hr)));
        const std::string text = ErrorInfoText();
        if (!text.empty()) std::fprintf(stderr, "mevregsvr: %s\n", text.c_str());
        exitCode = 1;
      } else {
        std::printf("%s in %s succeeded.\n", entryName, library.c_str());
      }
    }
  }
  if (SUCCEEDED(init)) OleUninitialize();
  return exitCode;
}
