#pragma once
// The base of the typed late-bound proxies: a thin class over one host object's IDispatch
// whose members call the host by name. A proxy may be empty ("none"): a host answers a
// lookup that finds nothing with an empty or null object, and the proxy says so through
// operator bool. Calls on an empty proxy raise EOleSysError(E_POINTER); failing host calls
// raise as the late binding does.
#include <optional>
#include <utility>

#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/late_binding.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/strings.h"

namespace mev::hostmodel {

// An optional argument: the value when given, otherwise the omitted-argument variant.
template <class T>
OleVariant Optional(const std::optional<T>& value) {
  return value ? OleVariant(*value) : OleVariant::Missing();
}

// The object a host returned, or none for VT_EMPTY, VT_NULL and a null object.
ComPtr<IDispatch> ObjectOf(const OleVariant& value);

class Proxy {
 public:
  Proxy() = default;
  explicit Proxy(ComPtr<IDispatch> object) : late_(std::move(object)) {}
  explicit Proxy(IDispatch* object) : late_(object) {}
  // The object held in a variant (VT_DISPATCH or VT_UNKNOWN); none when it holds none.
  explicit Proxy(const OleVariant& value) : late_(ObjectOf(value)) {}

  explicit operator bool() const noexcept { return static_cast<bool>(late_); }
  IDispatch* get() const noexcept { return late_.get(); }
  const ComPtr<IDispatch>& Object() const noexcept { return late_.Object(); }
  // The late binding itself, for members that have no typed proxy.
  Dispatch& Late();

 protected:
  template <class... Args>
  OleVariant Get(const char* name, Args&&... args) {
    return Late().Get(name, std::forward<Args>(args)...);
  }
  template <class... Args>
  void Put(const char* name, Args&&... args) {
    Late().Put(name, std::forward<Args>(args)...);
  }
  template <class... Args>
  OleVariant Call(const char* name, Args&&... args) {
    return Late().Call(name, std::forward<Args>(args)...);
  }
  bool GetBool(const char* name) { return Get(name).ToBool(); }
  int GetInt(const char* name) { return Get(name).ToInt32(); }
  WideString GetText(const char* name) { return Get(name).ToWideString(); }
  ComPtr<IDispatch> GetDispatch(const char* name) { return ObjectOf(Get(name)); }

 private:
  Dispatch late_;
};

}  // namespace mev::hostmodel
