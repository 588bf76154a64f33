#pragma once
// Late binding by name on IDispatch: get and put properties and call methods. Arguments are
// given in declaration order (they travel last first, as IDispatch::Invoke wants them);
// OleVariant::Missing() omits an optional one; ByRef(variant) passes one by reference, so the
// callee can change it.
//
//   mev::Dispatch bar(commandBars.Call("Add", "Custom 2", OleVariant::Missing(), false, true)
//                         .ToDispatch());
//   bar.Put("Visible", true);
//   OleVariant cancel(false);
//   item.Call("Send", mev::ByRef(cancel));
//
// A failing call raises EOleException when the callee answered DISP_E_EXCEPTION (with its
// exception record's texts), else EOleSysError with the callee's HRESULT.
//
// DISPID cache: a Dispatch remembers the DISPIDs it resolved, so each name costs one
// GetIDsOfNames per object. The cache belongs to the wrapper (copies of a wrapper share it)
// and dies with it. It is deliberately not keyed by interface pointers in some global table:
// a freed object's address can be reused by another object, whose members would then be
// called by stale DISPIDs. The free functions resolve the name on every call.
#include <array>
#include <concepts>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/strings.h"

namespace mev {

// Marks an argument passed by reference (VT_BYREF | VT_VARIANT to the given variant, or the
// variant itself when it already is a reference). The variant must outlive the call.
struct ByRefArgument {
  OleVariant* target;
};
inline ByRefArgument ByRef(OleVariant& target) noexcept {
  return ByRefArgument{&target};
}

// One argument of a late-bound call: a value, or a reference to the caller's variant.
class DispatchArgument {
 public:
  template <class T>
  requires(!std::same_as<std::remove_cvref_t<T>, ByRefArgument> &&
           !std::same_as<std::remove_cvref_t<T>, DispatchArgument> &&
           std::constructible_from<OleVariant, T&&>) DispatchArgument(T&& value)
      : value_(std::forward<T>(value)) {}
  DispatchArgument(ByRefArgument ref) noexcept : ref_(ref.target) {}

  // The VARIANTARG that the callee sees; it borrows from this argument.
  VARIANTARG Borrowed() noexcept;

 private:
  OleVariant value_;
  OleVariant* ref_ = nullptr;
};

// A member name, in either kind of text.
class MemberName {
 public:
  MemberName(const char* name) : name_(ToWide(name)) {}
  MemberName(std::string_view name) : name_(ToWide(name)) {}
  MemberName(const std::string& name) : name_(ToWide(name)) {}
  MemberName(const OLECHAR* name) : name_(name ? name : OLESTR("")) {}
  MemberName(WideStringView name) : name_(name) {}
  MemberName(const WideString& name) : name_(name) {}

  const WideString& Text() const noexcept { return name_; }

 private:
  WideString name_;
};

class Dispatch {
 public:
  Dispatch() = default;
  explicit Dispatch(ComPtr<IDispatch> object) : object_(std::move(object)) {}
  explicit Dispatch(IDispatch* object) : object_(object) {}

  IDispatch* get() const noexcept { return object_.get(); }
  const ComPtr<IDispatch>& Object() const noexcept { return object_; }
  explicit operator bool() const noexcept { return static_cast<bool>(object_); }

  // DISPATCH_PROPERTYGET, with optional index arguments.
  template <class... Args>
  OleVariant Get(const MemberName& name, Args&&... args) const {
    std::array<DispatchArgument, sizeof...(Args)> list{
        DispatchArgument(std::forward<Args>(args))...};
    return Invoke(name, DISPATCH_PROPERTYGET, list, false);
  }
  // DISPATCH_PROPERTYPUT: index arguments (if any) then the value, which travels as the named
  // argument DISPID_PROPERTYPUT.
  template <class... Args>
  requires(sizeof...(Args) >= 1) void Put(const MemberName& name,
                                          Args&&... indicesThenValue) const {
    std::array<DispatchArgument, sizeof...(Args)> list{
        DispatchArgument(std::forward<Args>(indicesThenValue))...};
    Invoke(name, DISPATCH_PROPERTYPUT, list, true);
  }
  // DISPATCH_PROPERTYPUTREF, for properties that take an object by reference.
  template <class... Args>
  requires(sizeof...(Args) >= 1) void PutRef(const MemberName& name,
                                             Args&&... indicesThenValue) const {
    std::array<DispatchArgument, sizeof...(Args)> list{
        DispatchArgument(std::forward<Args>(indicesThenValue))...};
    Invoke(name, DISPATCH_PROPERTYPUTREF, list, true);
  }
  // DISPATCH_METHOD.
  template <class... Args>
  OleVariant Call(const MemberName& name, Args&&... args) const {
    std::array<DispatchArgument, sizeof...(Args)> list{
        DispatchArgument(std::forward<Args>(args))...};
    return Invoke(name, DISPATCH_METHOD, list, false);
  }

  // The member's DISPID, resolved once per wrapper (EOleSysError when the object does not know
  // the name).
  DISPID IdOf(const MemberName& name) const;

  // The general call: flags as for IDispatch::Invoke; with valueLast, the last argument is the
  // value of a property put.
  OleVariant Invoke(const MemberName& name, WORD flags, std::span<DispatchArgument> args,
                    bool valueLast) const;
  OleVariant Invoke(DISPID id, WORD flags, std::span<DispatchArgument> args, bool valueLast,
                    const WideString& nameForErrors = {}) const;

 private:
  using IdCache = std::unordered_map<WideString, DISPID>;
  ComPtr<IDispatch> object_;
  // Not thread-safe, like the apartment-threaded objects it talks to.
  mutable std::shared_ptr<IdCache> ids_;
};

template <class... Args>
OleVariant GetProperty(IDispatch* object, const MemberName& name, Args&&... args) {
  return Dispatch(object).Get(name, std::forward<Args>(args)...);
}
template <class... Args>
void PutProperty(IDispatch* object, const MemberName& name, Args&&... indicesThenValue) {
  Dispatch(object).Put(name, std::forward<Args>(indicesThenValue)...);
}
template <class... Args>
OleVariant CallMethod(IDispatch* object, const MemberName& name, Args&&... args) {
  return Dispatch(object).Call(name, std::forward<Args>(args)...);
}

}  // namespace mev
