/*
 * Connects the description of an automation class to COM's class factory protocol. A request
 * enters at CreateInstance, runs the creation function and links the new object to this factory
 * before asking it for an interface. Reference counts and LockServer both act on the server's lock
 * and do not decide when the factory is destroyed.
 */
#include "platform/comserver/auto_factory.h"

#include "platform/comserver/com_class_registration.h"
#include "platform/comserver/com_server.h"
#include "platform/ole/com_boundary.h"
#include "platform/ole/strings.h"

namespace mev {

TAutoObjectFactory::TAutoObjectFactory(TComServer& server, const TAutoClass& autoClass,
                                       TCreateObject create, TClassInstancing instancing,
                                       TThreadingModel threading)
    : server_(server),
      class_(autoClass),
      create_(create),
      instancing_(instancing),
      threading_(threading) {
  // Runs after the member initialisers, so the server receives a factory whose description and
  // settings are in place.
  server_.AddFactory(this);
}

TAutoObjectFactory::~TAutoObjectFactory() {
  server_.RemoveFactory(this);
}

std::string TAutoObjectFactory::ProgID() const {
  return server_.ServerName() + "." + std::string(class_.className);
}

void TAutoObjectFactory::UpdateRegistry(bool doRegister) {
  if (doRegister) {
    RegisterComClass(*this);
  } else {
    UnregisterComClass(*this);
  }
}

IUnknown* TAutoObjectFactory::CreateComObject() {
  TAutoObject* object = create_();  // with its creator's reference, which the caller takes over
  // Without this link the object finds no member table, and name lookups and calls on it fail.
  object->factory_ = this;
  return static_cast<IUnknown*>(object->FindInterface(IID_IUnknown));
}

HRESULT TAutoObjectFactory::QueryInterface(REFIID iid, void** out) noexcept {
  if (out == nullptr) return E_POINTER;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IClassFactory)) {
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG TAutoObjectFactory::AddRef() noexcept {
  // The count is kept by the server; the fixed 2 here and 1 in Release are not real counts.
  server_.Lock();
  return 2;
}

ULONG TAutoObjectFactory::Release() noexcept {
  server_.Unlock();
  return 1;
}

HRESULT TAutoObjectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) noexcept {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  return GuardedCall([this] { return ToWide(ProgID()); },
                     [&] {
                       // The object starts with one reference and a successful query adds the
                       // caller's. The Release below drops the first, which leaves one, or
                       // destroys the object if the query failed.
                       IUnknown* object = CreateComObject();
                       const HRESULT hr = object->QueryInterface(iid, out);
                       object->Release();
                       return hr;
                     });
}

HRESULT TAutoObjectFactory::LockServer(BOOL lock) noexcept {
  if (lock) {
    server_.Lock();
  } else {
    server_.Unlock();
  }
  return S_OK;
}

}  // namespace mev
