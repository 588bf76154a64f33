/*
 * Keeps the library's list of class factories and answers COM from it: class objects by class ID,
 * whether the library may be unloaded, and the registration of its classes. A single instance,
 * created at first use, holds the list, the name and the lock count. The entry points run inside
 * GuardedCall, so an exception leaves as an HRESULT. The list holds bare pointers that it doesn't
 * own, so a factory must be removed before it is destroyed.
 */
#include "platform/comserver/com_server.h"

#include <algorithm>
#include <filesystem>

#include "platform/comserver/auto_factory.h"
#include "platform/comserver/auto_object.h"
#include "platform/ole/com_boundary.h"
#include "platform/ole/strings.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace mev {

TComServer& TComServer::Instance() {
  static TComServer server;
  return server;
}

WideString TComServer::ServerFileName() const {
#if defined(_WIN32)
  HMODULE module = nullptr;
  // The address of a function in this code finds the module, so a DLL gets its own file and not
  // the host's. The second flag leaves the module's reference count alone, so there is nothing to
  // free.
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&TComServer::Instance), &module)) {
    return {};
  }
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A result as long as the buffer means the path was cut off. The size then doubles, 260 to 520
    // and so on, until the path fits with its closing zero.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return WideString(path.begin(), path.end());
#else
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&TComServer::Instance), &info) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  std::error_code ec;
  auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(info.dli_fname), ec);
  // When the path can't be made canonical, the name from dladdr is used as it came.
  return ToWide(ec ? std::string(info.dli_fname) : path.string());
#endif
}

void TComServer::AddFactory(TAutoObjectFactory* factory) {
  // A factory listed twice would be run twice by UpdateRegistry, so a repeated add does nothing.
  if (std::find(factories_.begin(), factories_.end(), factory) == factories_.end()) {
    factories_.push_back(factory);
  }
}

void TComServer::RemoveFactory(TAutoObjectFactory* factory) noexcept {
  std::erase(factories_, factory);
}

TAutoObjectFactory* TComServer::FindFactory(REFCLSID classId) const noexcept {
  for (TAutoObjectFactory* f : factories_) {
    if (IsEqualGUID(f->ClassID(), classId)) return f;
  }
  return nullptr;
}

WideString TComServer::ErrorSource() const {
  return ToWide(name_);
}

// The entry points answer through the boundary like every COM entry, also where nothing they
// call raises today.
HRESULT TComServer::GetClassObject(REFCLSID classId, REFIID iid, void** out) noexcept {
  return GuardedCall([this] { return ErrorSource(); },
                     [&]() -> HRESULT {
                       // The result is cleared before the lookup, so that an unknown class leaves
                       // the caller with null and not a stale pointer.
                       if (out == nullptr) return E_POINTER;
                       *out = nullptr;
                       TAutoObjectFactory* factory = FindFactory(classId);
                       if (factory == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
                       return factory->QueryInterface(iid, out);
                     });
}

HRESULT TComServer::CanUnloadNow() noexcept {
  // Both counts must be clear: with no locks but one live object the answer is still S_FALSE, as
  // that object's code must stay loaded.
  return GuardedCall(
      [this] { return ErrorSource(); },
      [&] { return TAutoObject::LiveObjects() == 0 && locks_.load() <= 0 ? S_OK : S_FALSE; });
}

HRESULT TComServer::RegisterServer() noexcept {
  return UpdateRegistry(true);
}

HRESULT TComServer::UnregisterServer() noexcept {
  return UpdateRegistry(false);
}

HRESULT TComServer::UpdateRegistry(bool doRegister) noexcept {
  const HRESULT hr = GuardedCall([this] { return ErrorSource(); },
                                 [&] {
                                   // The first factory that raises ends the loop, and those after
                                   // it aren't asked.
                                   for (TAutoObjectFactory* f : factories_)
                                     f->UpdateRegistry(doRegister);
                                 });
  // The registration tools only tell success from failure; the reason goes with the thread's
  // error information.
  return SUCCEEDED(hr) ? hr : E_FAIL;
}

}  // namespace mev
