// CoRegisterClassObject and CoRevokeClassObject. A registration is found by every request
// whose contexts overlap its own: a class object registered for CLSCTX_LOCAL_SERVER (a
// simulated host "started through automation") answers CoCreateInstance with
// CLSCTX_LOCAL_SERVER or CLSCTX_SERVER, and is preferred to any library in the registry.
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/os/posix/class_table.h"

namespace {

struct Registration {
  DWORD cookie;
  CLSID clsid;
  IUnknown* object;  // one reference held
  DWORD contexts;
  DWORD flags;
  bool used = false;  // a single-use registration that has been handed out
};

struct ClassTable {
  std::mutex mutex;
  std::vector<Registration> entries;
  DWORD nextCookie = 1;
};

ClassTable& table() {
  static ClassTable* t = new ClassTable;
  return *t;
}

}  // namespace

namespace mev::os::detail {

IUnknown* RegisteredClassObject(const CLSID& clsid, DWORD contexts) {
  ClassTable& t = table();
  std::lock_guard lock(t.mutex);
  for (Registration& r : t.entries) {
    if (r.clsid != clsid || (r.contexts & contexts) == 0 || r.used) continue;
    if ((r.flags & REGCLS_SUSPENDED) != 0) continue;
    if (r.flags == REGCLS_SINGLEUSE) r.used = true;
    r.object->AddRef();
    return r.object;
  }
  return nullptr;
}

}  // namespace mev::os::detail

HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                              LPDWORD lpdwRegister) {
  if (!pUnk || !lpdwRegister || dwClsContext == 0) return E_INVALIDARG;
  *lpdwRegister = 0;
  ClassTable& t = table();
  {
    std::lock_guard lock(t.mutex);
    const bool taken = std::any_of(t.entries.begin(), t.entries.end(), [&](const Registration& r) {
      return r.clsid == rclsid && (r.contexts & dwClsContext) != 0 && !r.used &&
             r.flags != REGCLS_SINGLEUSE;
    });
    if (taken) return CO_E_OBJISREG;
    pUnk->AddRef();
    *lpdwRegister = t.nextCookie++;
    t.entries.push_back(Registration{*lpdwRegister, rclsid, pUnk, dwClsContext, flags});
  }
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD dwRegister) {
  IUnknown* object = nullptr;
  {
    ClassTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = std::find_if(t.entries.begin(), t.entries.end(),
                           [&](const Registration& r) { return r.cookie == dwRegister; });
    if (it == t.entries.end()) return E_INVALIDARG;
    object = it->object;
    t.entries.erase(it);
  }
  object->Release();  // outside the lock: the object's destructor may call COM
  return S_OK;
}
