// Builds a class's identity: one line per published property, method and field.
//
//   const TClassInfo& TFoo::StaticClass() {
//     static const TClassInfo info = TClassBuilder<TFoo, TComponent>("TFoo")
//         .Int("Width", &TFoo::Width, &TFoo::SetWidth, 0)
//         .Enum("Position", &TFoo::Position, &TFoo::SetPosition, PositionType, 4)
//         .Event("OnClick", &TFoo::FOnClick)
//         .Build();
//     return info;
//   }
//
// Getters and setters are member functions or data members. A default of std::nullopt
// (NoDefault) means that the property is always stored.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/vcl/class_info.h"

namespace mev::vcl {

inline constexpr std::nullopt_t NoDefault = std::nullopt;

namespace detail {

// Left undefined, so a setter that is neither a data member nor a one-argument, non-const member
// function returning void fails to compile.
template <class S>
struct SetterArg;
// Gives the plain argument type: for void SetName(const AnsiString&) it is AnsiString.
template <class C, class A>
struct SetterArg<void (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};
// noexcept is part of a function's type, so such setters need their own match.
template <class C, class A>
struct SetterArg<void (C::*)(A) noexcept> {
  using type = std::remove_cvref_t<A>;
};

// decltype(auto) keeps a reference when the getter is a data member, so callers can work on the
// member in place. The cast is unchecked: the object must really be a T.
template <class T, class G>
decltype(auto) Get(G g, TObject& o) {
  return std::invoke(g, static_cast<T&>(o));
}

// Converts the value to the type that the member or the setter declares, so an int64_t ordinal can
// reach an int, an enumeration or a narrower integer. Values out of range are not checked here.
template <class T, class S, class V>
void Put(S s, TObject& o, V&& v) {
  auto& t = static_cast<T&>(o);
  if constexpr (std::is_member_object_pointer_v<S>) {
    using F = std::remove_cvref_t<decltype(std::invoke(s, t))>;
    std::invoke(s, t) = static_cast<F>(std::forward<V>(v));
  } else {
    using A = typename SetterArg<S>::type;
    std::invoke(s, t, static_cast<A>(std::forward<V>(v)));
  }
}

// The explicit cast also takes scoped enumerations, which do not convert by themselves.
template <class T>
int64_t AsOrd(const T& v) {
  return static_cast<int64_t>(v);
}

}  // namespace detail

// Each call adds one entry to info_ and returns the builder, so entries keep the order of
// declaration. Stored changes the property added last, and Build ends the chain.
template <class T, class Base>
class TClassBuilder {
 public:
  // Asking for the base's identity here completes it before the derived one. The address is kept,
  // so StaticClass must return an object that stays alive, such as a function-local static.
  explicit TClassBuilder(std::string name) : info_(std::move(name), &Base::StaticClass()) {
    // An abstract class gets no factory, since new T would not compile. Otherwise the constructors
    // T has decide: one taking a TComponent* gives a component factory, one taking a TCollection*
    // an item factory.
    if constexpr (!std::is_abstract_v<T>) {
      if constexpr (std::is_constructible_v<T, TComponent*>)
        info_.newComponent_ = [](TComponent* owner) -> TComponent* { return new T(owner); };
      if constexpr (std::is_constructible_v<T, TCollection*>)
        info_.newItem_ = [](TCollection* c) -> TCollectionItem* { return new T(c); };
    }
  }

  // Moves the result out, so the builder is spent afterwards.
  TClassInfo Build() { return std::move(info_); }

  template <class G, class S>
  TClassBuilder& Int(std::string name, G get, S set, std::optional<int64_t> def = NoDefault) {
    return Ord(std::move(name), TPropKind::Integer, get, set, def);
  }
  template <class G, class S>
  TClassBuilder& Int64(std::string name, G get, S set, std::optional<int64_t> def = NoDefault) {
    return Ord(std::move(name), TPropKind::Int64, get, set, def);
  }
  template <class G, class S>
  TClassBuilder& Bool(std::string name, G get, S set, std::optional<bool> def = NoDefault) {
    std::optional<int64_t> d;
    if (def) d = *def ? 1 : 0;
    // Ord adds the property with general accessors; the ones below replace them so that only 0 and
    // 1 are read, and any nonzero ordinal, such as 5, is written as true.
    Ord(std::move(name), TPropKind::Boolean, get, set, d);
    // This reference holds only until the next property is added, which may move the entries.
    auto& p = info_.props_.back();
    p.GetOrd = [get](TObject& o) -> int64_t { return detail::Get<T>(get, o) ? 1 : 0; };
    // With a null setter SetOrd stays as Ord left it, unset, which marks the property as having no
    // way to write it.
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetOrd = [set](TObject& o, int64_t v) { detail::Put<T>(set, o, v != 0); };
    return *this;
  }
  // 16-bit OLE boolean: the getter gives a 16-bit value, True is written as -1.
  template <class G, class S>
  TClassBuilder& WordBool(std::string name, G get, S set, std::optional<int> def = NoDefault) {
    std::optional<int64_t> d;
    // The default is taken as given, not turned into 0 or -1, so a default of True should be
    // passed as -1, the value that is written.
    if (def) d = *def;
    Ord(std::move(name), TPropKind::WordBool, get, set, d);
    auto& p = info_.props_.back();
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetOrd = [set](TObject& o, int64_t v) {
        detail::Put<T>(set, o, static_cast<int16_t>(v != 0 ? -1 : 0));
      };
    return *this;
  }
  template <class G, class S>
  TClassBuilder& Enum(std::string name, G get, S set, const TEnumType& type,
                      std::optional<int64_t> def = NoDefault) {
    Ord(std::move(name), TPropKind::Enumeration, get, set, def);
    // Only the address is kept, so the type description must outlive the class identity.
    info_.props_.back().Enum = &type;
    return *this;
  }
  template <class G, class S>
  TClassBuilder& Set(std::string name, G get, S set, const TSetType& type,
                     std::optional<int64_t> def = NoDefault) {
    Ord(std::move(name), TPropKind::Set, get, set, def);
    info_.props_.back().SetType = &type;
    return *this;
  }
  template <class G, class S>
  TClassBuilder& Float(std::string name, G get, S set) {
    TPropInfo p = Named(std::move(name), TPropKind::Float);
    p.GetFloat = [get](TObject& o) -> double {
      return static_cast<double>(detail::Get<T>(get, o));
    };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetFloat = [set](TObject& o, double v) { detail::Put<T>(set, o, v); };
    return Add(std::move(p));
  }
  template <class G, class S>
  TClassBuilder& String(std::string name, G get, S set, std::optional<AnsiString> def = NoDefault) {
    TPropInfo p = Named(std::move(name), TPropKind::String);
    // Makes a copy, so the getter may return a value or a reference.
    p.GetStr = [get](TObject& o) -> AnsiString { return AnsiString(detail::Get<T>(get, o)); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetStr = [set](TObject& o, const AnsiString& v) { detail::Put<T>(set, o, v); };
    p.StrDefault = std::move(def);
    return Add(std::move(p));
  }
  template <class G, class S>
  TClassBuilder& Wide(std::string name, G get, S set, std::optional<WideString> def = NoDefault) {
    TPropInfo p = Named(std::move(name), TPropKind::WString);
    p.GetWide = [get](TObject& o) -> WideString { return WideString(detail::Get<T>(get, o)); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetWide = [set](TObject& o, const WideString& v) { detail::Put<T>(set, o, v); };
    p.WideDefault = std::move(def);
    return Add(std::move(p));
  }
  // An owned sub-object (TStrings, a collection, a bitmap ...): read and written in place;
  // the setter, when given, receives a source to assign from.
  template <class G, class S = std::nullptr_t>
  TClassBuilder& Object(std::string name, G get, S set = nullptr) {
    using P =
        std::remove_pointer_t<std::remove_cvref_t<decltype(std::invoke(get, std::declval<T&>()))>>;
    TPropInfo p = Named(std::move(name), TPropKind::Persistent);
    // The function is stored, not called: the other class's identity is not built while this one
    // is, so two classes can refer to each other without re-entering their static initialisation.
    p.ClassOf = &P::StaticClass;
    p.GetObjectValue = [get](TObject& o) -> TObject* { return detail::Get<T>(get, o); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetObjectValue = [set](TObject& o, TObject* v) {
        // A source of another class arrives at the setter as null, the same as no source.
        detail::Put<T>(set, o, dynamic_cast<P*>(v));
      };
    return Add(std::move(p));
  }
  // A reference to another component, streamed by name and resolved after reading.
  template <class G, class S>
  TClassBuilder& Component(std::string name, G get, S set) {
    using P =
        std::remove_pointer_t<std::remove_cvref_t<decltype(std::invoke(get, std::declval<T&>()))>>;
    TPropInfo p = Named(std::move(name), TPropKind::Component);
    p.ClassOf = &P::StaticClass;
    p.GetObjectValue = [get](TObject& o) -> TObject* { return detail::Get<T>(get, o); };
    // Unlike Object, a setter or data member is required here: a null one does not compile. A
    // component of the wrong class is passed on as null.
    p.SetObjectValue = [set](TObject& o, TObject* v) {
      detail::Put<T>(set, o, dynamic_cast<P*>(v));
    };
    return Add(std::move(p));
  }
  // An event: a TEvent<Sig> data member, or a getter and a setter.
  template <class G, class S = std::nullptr_t>
  TClassBuilder& Event(std::string name, G get, S set = nullptr) {
    using E = std::remove_cvref_t<decltype(std::invoke(get, std::declval<T&>()))>;
    TPropInfo p = Named(std::move(name), TPropKind::Method);
    p.GetMethod = [get](TObject& o) -> TMethodRef { return detail::Get<T>(get, o).ToRef(); };
    p.SetMethod = [get, set](TObject& o, const TMethodRef& ref) -> bool {
      // The reference is converted into a local event first, so one that does not fit returns
      // false and leaves the current handler in place.
      E e;
      if (!e.FromRef(ref)) return false;
      if constexpr (std::is_null_pointer_v<S>) {
        (void)set;
        // Without a setter the getter must give a reference to the event itself, as a data member
        // does.
        std::invoke(get, static_cast<T&>(o)) = std::move(e);
      } else {
        detail::Put<T>(set, o, std::move(e));
      }
      return true;
    };
    return Add(std::move(p));
  }

  // Stored test of the property declared last: a member predicate or a constant.
  template <class P>
  TClassBuilder& Stored(P pred) {
    // Needs a property declared before it. Methods and fields go to lists of their own, so they
    // may stand in between.
    auto& p = info_.props_.back();
    // Only an argument of type bool itself counts as a constant; anything else is invoked on the
    // object.
    if constexpr (std::is_same_v<P, bool>) {
      p.Stored = [pred](TObject&) { return pred; };
    } else {
      p.Stored = [pred](TObject& o) -> bool { return std::invoke(pred, static_cast<T&>(o)); };
    }
    return *this;
  }

  // A method that forms bind events to by name.
  template <class C, class R, class... A>
  TClassBuilder& Method(std::string name, R (C::*method)(A...)) {
    TMethodEntry m;
    m.Name = std::move(name);
    // The function type leaves out the class, so handlers of different classes with the same
    // result and arguments have equal signatures.
    m.Signature = typeid(R(A...));
    m.Member = method;
    m.Bind = [method](TObject* target) -> std::any {
      // Goes down to T first and then to C, which may be a base of T that declares the method. The
      // function made below holds a plain pointer, so the target must outlive it.
      C* object = static_cast<C*>(static_cast<T*>(target));
      return std::function<R(A...)>(
          [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); });
    };
    m.Matches = [method](const std::any& a) {
      // The cast gives null unless the stored pointer has exactly this class and signature; only
      // then are the two pointers compared.
      const auto* p = std::any_cast<R (C::*)(A...)>(&a);
      return p != nullptr && *p == method;
    };
    info_.methods_.push_back(std::move(m));
    return *this;
  }

  // A published component field that the reader sets to the component of the same name.
  template <class C, class F>
  TClassBuilder& Field(std::string name, F* C::*field) {
    TFieldEntry f;
    f.Name = std::move(name);
    f.Set = [field](TObject& owner, TComponent* value) -> bool {
      // A null value clears the field. A component of the wrong class is refused and the field
      // keeps what it had.
      F* typed = value != nullptr ? dynamic_cast<F*>(value) : nullptr;
      if (value != nullptr && typed == nullptr) return false;
      static_cast<C&>(static_cast<T&>(owner)).*field = typed;
      return true;
    };
    info_.fields_.push_back(std::move(f));
    return *this;
  }

 private:
  static TPropInfo Named(std::string name, TPropKind kind) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = kind;
    return p;
  }
  TClassBuilder& Add(TPropInfo p) {
    info_.props_.push_back(std::move(p));
    return *this;
  }
  template <class G, class S>
  TClassBuilder& Ord(std::string name, TPropKind kind, G get, S set, std::optional<int64_t> def) {
    // Shared by the integer, boolean, enumeration and set properties, which all travel as int64_t.
    TPropInfo p = Named(std::move(name), kind);
    p.GetOrd = [get](TObject& o) -> int64_t { return detail::AsOrd(detail::Get<T>(get, o)); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetOrd = [set](TObject& o, int64_t v) { detail::Put<T>(set, o, v); };
    p.OrdDefault = def;
    return Add(std::move(p));
  }

  TClassInfo info_;
};

// Registers a class with the class registry when the binary starts.
template <class T>
struct TClassRegistration {
  // StaticClass builds the identity on its first call, so it is there whichever source file's
  // statics are initialised first.
  TClassRegistration() { RegisterPersistentClass(T::StaticClass()); }
};

}  // namespace mev::vcl

// Two steps are needed because ## does not expand its operands: pasted directly, the name would
// contain the text __LINE__ instead of the number.
#define MEV_VCL_CONCAT2(a, b) a##b
#define MEV_VCL_CONCAT(a, b) MEV_VCL_CONCAT2(a, b)
#define MEV_VCL_REGISTER_CLASS(T) \
  static const ::mev::vcl::TClassRegistration<T> MEV_VCL_CONCAT(mevVclClassRegistration_, __LINE__)
