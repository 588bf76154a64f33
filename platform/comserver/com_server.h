// The in-process COM server of an add-in library: the list of its class factories and the
// four entry points that COM and the registration tools call.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/ole/strings.h"

namespace mev {

class TAutoObjectFactory;

class TComServer {
 public:
  // The server of this library. Every add-in library holds its own.
  static TComServer& Instance();

  // The server's name: the first half of every ProgID (the type library's name).
  const std::string& ServerName() const noexcept { return name_; }
  void SetServerName(std::string name) { name_ = std::move(name); }

  // The file of the library that holds this server (an executable when linked into one), as
  // the system gives it: UTF-16, so that a folder in any script is kept.
  WideString ServerFileName() const;

  void AddFactory(TAutoObjectFactory* factory);
  void RemoveFactory(TAutoObjectFactory* factory) noexcept;
  const std::vector<TAutoObjectFactory*>& Factories() const noexcept { return factories_; }
  TAutoObjectFactory* FindFactory(REFCLSID classId) const noexcept;

  // Locks taken through IClassFactory::LockServer and references to the factories.
  void Lock() noexcept { ++locks_; }
  void Unlock() noexcept { --locks_; }

  // The entry points, each behind the COM boundary (com_boundary.h) with the server's name as
  // the error source.
  HRESULT GetClassObject(REFCLSID classId, REFIID iid, void** out) noexcept;
  HRESULT CanUnloadNow() noexcept;
  HRESULT RegisterServer() noexcept;
  HRESULT UnregisterServer() noexcept;

 private:
  TComServer() = default;
  HRESULT UpdateRegistry(bool doRegister) noexcept;
  WideString ErrorSource() const;

  std::string name_;
  std::vector<TAutoObjectFactory*> factories_;
  std::atomic<long> locks_{0};
};

}  // namespace mev

#if defined(_WIN32)
#define MEV_DLL_EXPORT __declspec(dllexport)
#else
#define MEV_DLL_EXPORT __attribute__((visibility("default")))
#endif

// Defines the four entry points of an add-in library over its COM server, whose members answer
// behind the COM boundary. Write it once, in one source file of the library, at global scope.
#define MEV_COM_SERVER_ENTRY_POINTS()                                                              \
  extern "C" MEV_DLL_EXPORT HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, \
                                                                     void** out) {                 \
    return ::mev::TComServer::Instance().GetClassObject(classId, iid, out);                        \
  }                                                                                                \
  extern "C" MEV_DLL_EXPORT HRESULT STDAPICALLTYPE DllCanUnloadNow() {                             \
    return ::mev::TComServer::Instance().CanUnloadNow();                                           \
  }                                                                                                \
  extern "C" MEV_DLL_EXPORT HRESULT STDAPICALLTYPE DllRegisterServer() {                           \
    return ::mev::TComServer::Instance().RegisterServer();                                         \
  }                                                                                                \
  extern "C" MEV_DLL_EXPORT HRESULT STDAPICALLTYPE DllUnregisterServer() {                         \
    return ::mev::TComServer::Instance().UnregisterServer();                                       \
  }
