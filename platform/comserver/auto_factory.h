// The class factory of an automation COM class: hands out new objects of the class (one per
// request) and writes and removes the class's COM registration.
#pragma once

#include <string>

#include "platform/com/com.h"
#include "platform/comserver/auto_object.h"

namespace mev {

class TComServer;

enum class TClassInstancing { ciInternal, ciSingleInstance, ciMultiInstance };
enum class TThreadingModel { tmSingle, tmApartment, tmFree, tmBoth };

class TAutoObjectFactory : public IClassFactory {
 public:
  // Makes a new object of the class (`new T`), whose one reference the factory takes over.
  using TCreateObject = TAutoObject* (*)();

  // The factory joins the server's list and stays there as long as the library is loaded.
  TAutoObjectFactory(TComServer& server, const TAutoClass& autoClass, TCreateObject create,
                     TClassInstancing instancing = TClassInstancing::ciMultiInstance,
                     TThreadingModel threading = TThreadingModel::tmApartment);
  TAutoObjectFactory(const TAutoObjectFactory&) = delete;
  TAutoObjectFactory& operator=(const TAutoObjectFactory&) = delete;
  virtual ~TAutoObjectFactory();

  TComServer& ComServer() const noexcept { return server_; }
  const TAutoClass& AutoClass() const noexcept { return class_; }
  const CLSID& ClassID() const noexcept { return class_.classId; }
  TClassInstancing Instancing() const noexcept { return instancing_; }
  TThreadingModel ThreadingModel() const noexcept { return threading_; }
  // The server's name, a point and the class name.
  std::string ProgID() const;

  // Writes (or removes) the COM class registration. Failures raise.
  virtual void UpdateRegistry(bool doRegister);

  // A new object of the class with its link to this factory; the caller holds one reference.
  IUnknown* CreateComObject();

  // IClassFactory. The factory lives as long as the library; its reference count only keeps
  // the library loaded.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid,
                                           void** out) noexcept override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) noexcept override;

 private:
  TComServer& server_;
  const TAutoClass& class_;
  TCreateObject create_;
  TClassInstancing instancing_;
  TThreadingModel threading_;
};

}  // namespace mev
