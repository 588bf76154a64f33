#pragma once
// Late-bound calls as an add-in makes them: GetIDsOfNames, then Invoke with the arguments
// last first. The tests use it to act as the add-in and to see what it would see.
#include <initializer_list>
#include <string>
#include <vector>

#include "hostsim/object/text.h"
#include "hostsim/object/variant.h"
#include "platform/com/com.h"

namespace mev::hostsim::testing {

// A variant value for an argument list, owning its BSTR.
class Arg {
 public:
  Arg(int v) {
    V_VT(&v_) = VT_I4;
    V_I4(&v_) = v;
  }
  Arg(bool v) {
    V_VT(&v_) = VT_BOOL;
    V_BOOL(&v_) = v ? VARIANT_TRUE : VARIANT_FALSE;
  }
  Arg(const char* s) {
    V_VT(&v_) = VT_BSTR;
    V_BSTR(&v_) = SysAllocString(Widen(s).c_str());
  }
  Arg(IDispatch* d) {
    V_VT(&v_) = VT_DISPATCH;
    V_DISPATCH(&v_) = d;
    if (d) d->AddRef();
  }
  static Arg Missing() {
    Arg a(0);
    V_VT(&a.v_) = VT_ERROR;
    V_ERROR(&a.v_) = DISP_E_PARAMNOTFOUND;
    return a;
  }
  Arg(const Arg& o) { VariantCopy(&v_, const_cast<VARIANT*>(&o.v_)); }
  Arg& operator=(const Arg&) = delete;
  ~Arg() { VariantClear(&v_); }
  const VARIANT& get() const { return v_; }

 private:
  Arg() = default;
  VARIANT v_{};
};

struct CallResult {
  HRESULT hr = E_FAIL;
  Variant value;
  std::string error;  // EXCEPINFO description
  HRESULT scode = S_OK;
  bool ok() const { return SUCCEEDED(hr); }
  int Int() const { return VariantToInt(*value.get()); }
  bool Bool() const { return VariantToBool(*value.get()); }
  std::string String() const { return Narrow(VariantToString(*value.get())); }
  // The object returned (the caller's reference is in `value`).
  IDispatch* Object() const { return VariantToDispatch(*value.get()); }
};

DISPID IdOf(IDispatch* object, const char* name);
// `named` gives parameter names for the last arguments (as VB's Name:=value).
CallResult Call(IDispatch* object, const char* name, std::vector<Arg> args = {},
                WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                std::vector<std::string> named = {});
CallResult Get(IDispatch* object, const char* name, std::vector<Arg> args = {});
CallResult Put(IDispatch* object, const char* name, Arg value);

// An owned reference taken from a result.
struct Held {
  IDispatch* p = nullptr;
  Held() = default;
  explicit Held(const CallResult& r) : p(r.ok() ? r.Object() : nullptr) {
    if (p) p->AddRef();
  }
  Held(const Held&) = delete;
  Held(Held&& o) noexcept : p(o.p) { o.p = nullptr; }
  Held& operator=(Held&& o) noexcept {
    std::swap(p, o.p);
    return *this;
  }
  ~Held() {
    if (p) p->Release();
  }
  IDispatch* get() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

}  // namespace mev::hostsim::testing
