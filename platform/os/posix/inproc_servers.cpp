// The cache of loaded server libraries. The lock is recursive and held across the calls into
// a library, so that a DllGetClassObject that activates another class (on the same thread)
// works and CoFreeUnusedLibraries never closes a library while it is being asked.
#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/os/posix/inproc_servers.h"

namespace {

struct Library {
  void* handle = nullptr;
  LPFNGETCLASSOBJECT getClassObject = nullptr;
  LPFNCANUNLOADNOW canUnloadNow = nullptr;
};

struct Libraries {
  std::recursive_mutex mutex;
  std::map<std::string, Library> loaded;  // by absolute path
};

Libraries& libraries() {
  static Libraries* l = new Libraries;
  return *l;
}

std::string normalised(const std::string& path) {
  std::error_code error;
  const auto absolute = std::filesystem::weakly_canonical(path, error);
  return error ? path : absolute.string();
}

}  // namespace

namespace mev::os::detail {

HRESULT InprocClassObject(const std::string& path, const CLSID& clsid, const IID& iid, void** ppv) {
  Libraries& l = libraries();
  std::lock_guard lock(l.mutex);
  const std::string key = normalised(path);
  auto it = l.loaded.find(key);
  if (it == l.loaded.end()) {
    void* handle = ::dlopen(key.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return CO_E_DLLNOTFOUND;
    Library library;
    library.handle = handle;
    library.getClassObject =
        reinterpret_cast<LPFNGETCLASSOBJECT>(::dlsym(handle, "DllGetClassObject"));
    library.canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(::dlsym(handle, "DllCanUnloadNow"));
    if (!library.getClassObject) {
      ::dlclose(handle);
      return CO_E_ERRORINDLL;
    }
    it = l.loaded.emplace(key, library).first;
  }
  return it->second.getClassObject(clsid, iid, ppv);
}

}  // namespace mev::os::detail

void CoFreeUnusedLibraries(void) {
  Libraries& l = libraries();
  std::lock_guard lock(l.mutex);
  for (auto it = l.loaded.begin(); it != l.loaded.end();) {
    // A library without DllCanUnloadNow cannot tell, so it stays.
    if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
      ::dlclose(it->second.handle);
      it = l.loaded.erase(it);
    } else {
      ++it;
    }
  }
}
