#pragma once
// ComObject: the base of the project's COM objects that know their interfaces at compile time.
// It holds the reference count (ComObjectBase) and answers QueryInterface from the table of
// the listed interfaces (InterfaceTable; interface_table.h explains the entries).
//
//   class Sink : public mev::ComObject<Sink, IDispatch, ExactIid<IFooEvents>> { ... };
//   mev::ComPtr<Sink> sink = mev::MakeComObject<Sink>(args...);
//
// Derived may add `void* QueryExtraInterface(REFIID iid) noexcept`, asked for IIDs that are
// not in the table (for an IID known only at run time); it returns the interface pointer
// without counting it, or null.
//
// The count starts at 1, owned by the creator (MakeComObject adopts it); AddRef, Release and
// QueryInterface stay safe inside the destructor (see ComObjectBase).
#include <utility>

#include "platform/com/com.h"
#include "platform/ole/com_object_base.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/interface_table.h"

namespace mev {

template <class Derived, class... Entries>
class ComObject : public detail::InterfaceBases<Entries...>, public ComObjectBase {
  using Table = InterfaceTable<ComObject, Entries...>;

 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
    return AnswerQuery(Find(iid), out);
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    const ULONG left = ReleaseReference();
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

  // The object's identity: the IUnknown that QueryInterface(IID_IUnknown) gives (not counted).
  IUnknown* Identity() noexcept { return Table::Identity(this); }

 protected:
  ComObject() noexcept = default;
  virtual ~ComObject() = default;

 private:
  void* Find(REFIID iid) noexcept {
    if (void* found = Table::Find(this, iid)) return found;
    if constexpr (requires(Derived & d, REFIID i) { d.QueryExtraInterface(i); }) {
      return static_cast<Derived*>(this)->QueryExtraInterface(iid);
    } else {
      return nullptr;
    }
  }
};

// Creates a COM object and adopts the creator's reference.
template <class T, class... Args>
ComPtr<T> MakeComObject(Args&&... args) {
  return AttachComPtr(new T(std::forward<Args>(args)...));
}

}  // namespace mev
