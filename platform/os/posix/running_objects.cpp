// The running object table of the process, keyed by class id: RegisterActiveObject,
// RevokeActiveObject, GetActiveObject. A strong registration holds a reference; a weak one
// does not, and its object must revoke it before it goes away (as on Windows).
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/com/com.h"

#ifndef MK_S_MONIKERALREADYREGISTERED
#define MK_S_MONIKERALREADYREGISTERED ((HRESULT)0x000401E7L)
#endif

namespace {

struct Running {
  DWORD cookie;
  CLSID clsid;
  IUnknown* object;
  bool strong;
};

struct Table {
  std::mutex mutex;
  std::vector<Running> entries;  // in registration order: the first of a class answers
  DWORD nextCookie = 1;
};

Table& table() {
  static Table* t = new Table;
  return *t;
}

}  // namespace

HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags, DWORD* pdwRegister) {
  if (!punk || !pdwRegister) return E_INVALIDARG;
  const bool strong = (dwFlags & ACTIVEOBJECT_WEAK) == 0;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const bool already = std::any_of(t.entries.begin(), t.entries.end(),
                                   [&](const Running& r) { return r.clsid == rclsid; });
  if (strong) punk->AddRef();
  *pdwRegister = t.nextCookie++;
  t.entries.push_back(Running{*pdwRegister, rclsid, punk, strong});
  return already ? MK_S_MONIKERALREADYREGISTERED : S_OK;
}

HRESULT RevokeActiveObject(DWORD dwRegister, void*) {
  Running revoked{};
  {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = std::find_if(t.entries.begin(), t.entries.end(),
                           [&](const Running& r) { return r.cookie == dwRegister; });
    if (it == t.entries.end()) return E_INVALIDARG;
    revoked = *it;
    t.entries.erase(it);
  }
  if (revoked.strong) revoked.object->Release();  // outside the lock
  return S_OK;
}

HRESULT GetActiveObject(REFCLSID rclsid, void*, IUnknown** ppunk) {
  if (!ppunk) return E_INVALIDARG;
  *ppunk = nullptr;
  IUnknown* object = nullptr;
  {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = std::find_if(t.entries.begin(), t.entries.end(),
                           [&](const Running& r) { return r.clsid == rclsid; });
    if (it == t.entries.end()) return MK_E_UNAVAILABLE;
    object = it->object;
    object->AddRef();
  }
  const HRESULT hr = object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppunk));
  object->Release();
  return hr;
}
