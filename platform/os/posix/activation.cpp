// Class activation: ProgIDs, class objects and instances. A class object registered in this
// process is preferred; otherwise an in-process server from the registry is loaded. Local
// servers (programs) are not started: a class that has only a LocalServer32 is available
// while its program, running in this process, has registered its class object.
#include <cstring>

#include "platform/ole/strings.h"
#include "platform/os/posix/activation_registry.h"
#include "platform/os/posix/class_table.h"
#include "platform/os/posix/inproc_servers.h"

#ifndef CO_E_SERVER_EXEC_FAILURE
#define CO_E_SERVER_EXEC_FAILURE ((HRESULT)0x80080005L)
#endif

using namespace mev::os::detail;

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  if (!lpszProgID || !lpclsid) return E_INVALIDARG;
  try {
    const auto clsid = ClassOfProgId(mev::WideToUtf8(lpszProgID));
    if (!clsid) {
      *lpclsid = CLSID{};
      return CO_E_CLASSSTRING;
    }
    *lpclsid = *clsid;
    return S_OK;
  } catch (...) {
    *lpclsid = CLSID{};
    return REGDB_E_READREGDB;
  }
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
  if (!lplpszProgID) return E_INVALIDARG;
  *lplpszProgID = nullptr;
  try {
    const auto progId = ProgIdOfClass(clsid);
    if (!progId) return REGDB_E_CLASSNOTREG;
    const mev::WideString wide = mev::Utf8ToWide(*progId);
    auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
    if (!text) return E_OUTOFMEMORY;
    std::memcpy(text, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
    *lplpszProgID = text;
    return S_OK;
  } catch (...) {
    return REGDB_E_READREGDB;
  }
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (IUnknown* registered = RegisteredClassObject(rclsid, dwClsContext)) {
    const HRESULT hr = registered->QueryInterface(riid, ppv);
    registered->Release();
    return hr;
  }
  try {
    const ClassServers servers = ServersOfClass(rclsid);
    if (!servers.registered) return REGDB_E_CLASSNOTREG;
    if ((dwClsContext & CLSCTX_INPROC_SERVER) && !servers.inprocServer.empty())
      return InprocClassObject(servers.inprocServer, rclsid, riid, ppv);
    if ((dwClsContext & CLSCTX_LOCAL_SERVER) && servers.localServer)
      return CO_E_SERVER_EXEC_FAILURE;
    return REGDB_E_CLASSNOTREG;
  } catch (...) {
    return REGDB_E_READREGDB;
  }
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  factory->Release();
  return hr;
}
