// Automation objects: reference-counted COM objects whose IDispatch answers from the
// description of their COM class's default interface, created by an automation class factory.
#pragma once

#include <span>
#include <string_view>
#include <type_traits>

#include "platform/com/com.h"
#include "platform/ole/com_object_base.h"
#include "platform/ole/interface_table.h"
#include "platform/ole/strings.h"

namespace mev {

class TAutoObject;
class TAutoObjectFactory;

// One member of a COM class's default interface as its type information gives it: the name
// that IDispatch::GetIDsOfNames answers, its dispatch ID, and the code that Invoke runs. The
// invoker gets the arguments as the caller passed them (last argument first).
struct TDispatchMember {
  std::string_view name;
  DISPID dispid;
  WORD flags;  // DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT (or a combination)
  HRESULT (*invoke)(TAutoObject& object, WORD flags, DISPPARAMS* params, VARIANT* result);
};

// The identity of a COM class: its name (the second half of the ProgID), class ID, default
// interface with its members, and the type library that describes it.
struct TAutoClass {
  std::string_view className;
  std::string_view description;
  CLSID classId;
  IID defaultInterface;
  std::span<const TDispatchMember> members;
  GUID typeLibId{};  // the null GUID when the class has no type library
  WORD typeLibMajor = 1;
  WORD typeLibMinor = 0;
  std::string_view typeLibHelpString{};  // the library's description, registered with it
};

// The state and the IUnknown/IDispatch behaviour every automation object shares: the
// reference count of ComObjectBase (starting at 1, owned by the creator; safe to use inside
// the destructor), IDispatch from the class description, and the count of live objects.
// Concrete objects derive through TAutoInterfaces below, which lays out the interfaces.
class TAutoObject : public ComObjectBase {
 public:
  TAutoObject();
  virtual ~TAutoObject();

  // The factory that created the object; null for an object made without one.
  TAutoObjectFactory* Factory() const noexcept { return factory_; }
  // The object's own IDispatch (its default interface), not counted.
  IDispatch* DispatchInterface() noexcept {
    return static_cast<IDispatch*>(FindInterface(IID_IDispatch));
  }

  // Number of automation objects alive in this library, for DllCanUnloadNow.
  static long LiveObjects() noexcept;

  // The source of the error information the object's COM entries give: its class's ProgID
  // (empty without a factory).
  WideString ErrorSource() const;

 protected:
  // The interface pointer for an IID, or null; not counted.
  virtual void* FindInterface(REFIID iid) noexcept = 0;

  HRESULT InternalQueryInterface(REFIID iid, void** out) noexcept {
    return AnswerQuery(FindInterface(iid), out);
  }
  ULONG InternalAddRef() noexcept { return AddReference(); }
  ULONG InternalRelease() noexcept {
    const ULONG left = ReleaseReference();
    if (left == 0) delete this;
    return left;
  }
  HRESULT InternalGetTypeInfoCount(UINT* count) noexcept;
  HRESULT InternalGetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) noexcept;
  HRESULT InternalGetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                DISPID* ids) noexcept;
  HRESULT InternalInvoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* excep, UINT* argErr) noexcept;

 private:
  friend class TAutoObjectFactory;
  TAutoObjectFactory* factory_ = nullptr;
};

// Puts the IUnknown and IDispatch slots of the interfaces I... onto Base (an automation object)
// and answers QueryInterface for them from their compile-time table, then from Base's. The
// first interface is the object's identity and the one IDispatch answers with.
template <class Base, class... I>
class TAutoInterfaces : public Base, public I... {
  static_assert((std::is_base_of_v<IDispatch, I> && ...), "automation interfaces are dual");
  using Table = InterfaceTable<TAutoInterfaces, I...>;

 public:
  using Base::Base;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
    return this->InternalQueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return this->InternalAddRef(); }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return this->InternalRelease(); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    return this->InternalGetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) noexcept override {
    return this->InternalGetTypeInfo(index, lcid, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) noexcept override {
    return this->InternalGetIDsOfNames(riid, names, count, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                                   UINT* argErr) noexcept override {
    return this->InternalInvoke(id, riid, lcid, flags, params, result, excep, argErr);
  }

 protected:
  void* FindInterface(REFIID iid) noexcept override {
    if (void* found = Table::Find(this, iid)) return found;
    if constexpr (std::is_same_v<Base, TAutoObject>) {
      return nullptr;
    } else {
      return Base::FindInterface(iid);
    }
  }
};

}  // namespace mev
