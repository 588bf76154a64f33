// Method references for events: the code, the object it belongs to and the method's name,
// so that a form binds "OnClick = Button1Click" by name and writes the name back.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <typeindex>
#include <utility>

namespace mev::vcl {

class TObject;

// An untyped method reference as published-property access sees it. Code holds a
// std::function of the event's signature, or nothing.
struct TMethodRef {
  std::any Code;
  TObject* Data = nullptr;
  std::string Name;

  bool Assigned() const { return Code.has_value(); }
};

namespace detail {
// Finds the name under which a member function is published by the object's class.
std::string FindMethodName(const TObject* object, const std::any& member);
}  // namespace detail

template <class Sig>
class TEvent;

// A typed event property: assigned when its code is set.
template <class R, class... A>
class TEvent<R(A...)> {
 public:
  using Function = std::function<R(A...)>;
  using Signature = R(A...);

  TEvent() = default;
  TEvent(Function code, TObject* data = nullptr, std::string name = {})
      : code_(std::move(code)), data_(data), name_(std::move(name)) {}
  // Binds a member function; its name comes from the class's method table when published.
  template <class C>
  TEvent(C* object, R (C::*method)(A...))
      : code_([object, method](A... args) -> R {
          return (object->*method)(std::forward<A>(args)...);
        }),
        data_(object),
        name_(detail::FindMethodName(object, std::any(method))) {}

  bool Assigned() const { return static_cast<bool>(code_); }
  explicit operator bool() const { return Assigned(); }
  R operator()(A... args) const { return code_(std::forward<A>(args)...); }

  const Function& Code() const { return code_; }
  TObject* Data() const { return data_; }
  const std::string& Name() const { return name_; }
  void Clear() { *this = TEvent(); }

  TMethodRef ToRef() const {
    TMethodRef r;
    if (code_) r.Code = code_;
    r.Data = data_;
    r.Name = name_;
    return r;
  }
  // False when the reference holds code of another signature.
  bool FromRef(const TMethodRef& ref) {
    if (!ref.Code.has_value()) {
      Clear();
      return true;
    }
    const auto* f = std::any_cast<Function>(&ref.Code);
    if (f == nullptr) return false;
    *this = TEvent(*f, ref.Data, ref.Name);
    return true;
  }

 private:
  Function code_;
  TObject* data_ = nullptr;
  std::string name_;
};

class TObject;
using TNotifyEvent = TEvent<void(TObject* Sender)>;

// One named method of a class's method table.
struct TMethodEntry {
  std::string Name;
  std::type_index Signature = typeid(void);
  std::any Member;                               // the member function pointer
  std::function<std::any(TObject*)> Bind;        // a std::function of the signature on an object
  std::function<bool(const std::any&)> Matches;  // whether a member pointer names this method
};

}  // namespace mev::vcl
