#pragma once
// The IUnknown and IDispatch plumbing of a test's own COM object (a sink, a command target): it
// answers IUnknown, IDispatch and the one interface it is made for, and counts references
// without freeing itself, as it lives on the test's stack. It has no type information, and no
// names unless it says so.
#include "hostsim/object/host_object.h"

namespace mev::hostsim::testing {

class TestDispatch : public IDispatch {
 public:
  explicit TestDispatch(const IID& iid = IidOf<IDispatch>(), ULONG initialRefs = 0)
      : refs(initialRefs), iid_(iid) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
    if (SameIid(iid, IidOf<IUnknown>()) || SameIid(iid, IidOf<IDispatch>()) || SameIid(iid, iid_)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return --refs; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID,
                                          DISPID*) noexcept override {
    return E_NOTIMPL;
  }

  ULONG refs;

 protected:
  const IID& Iid() const { return iid_; }

 private:
  IID iid_;
};

}  // namespace mev::hostsim::testing
