#pragma once
// The compile-time interface table of a COM object: the interfaces it answers, laid out as its
// base classes, and the lookup that QueryInterface runs over them. ComObject (com_object.h) and
// the automation objects (platform/comserver/auto_object.h) both answer from it.
//
// Entries of the list:
//   I                   the object derives from I and answers I's IID, IUnknown's and, when I
//                       derives from IDispatch, IDispatch's;
//   ExactIid<I>         the object derives from I and answers I's IID and IUnknown's only (for
//                       dispatch interfaces whose objects must not answer IDispatch);
//   AliasIid<Tag, Via>  no base; answers Tag's IID (MEV_DEFINE_IID on Tag, which may be an
//                       incomplete type) with the object's Via part (Via must be listed);
//                       also the way to answer an intermediate base: for I2 : I1 : IDispatch,
//                       list I2 and AliasIid<I1, I2>.
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/com/com.h"

namespace mev {

template <class I>
struct ExactIid {};
template <class Tag, class Via>
struct AliasIid {};

namespace detail {

template <class E>
struct EntryTraits {  // a plain interface
  using Base = E;
  using Answered = E;
  static constexpr bool kInherits = true;
  static constexpr bool kAnswersBases = true;
};
template <class I>
struct EntryTraits<ExactIid<I>> {
  using Base = I;
  using Answered = I;
  static constexpr bool kInherits = true;
  static constexpr bool kAnswersBases = false;
};
template <class Tag, class Via>
struct EntryTraits<AliasIid<Tag, Via>> {
  using Base = Via;
  using Answered = Tag;
  static constexpr bool kInherits = false;
  static constexpr bool kAnswersBases = false;
};

template <class E>
struct NoBase {};  // stands in for an alias entry in the base list

template <class... Entries>
struct InterfaceBases;
template <>
struct InterfaceBases<> {};
template <class E, class... Rest>
struct InterfaceBases<E, Rest...>
    : std::conditional_t<EntryTraits<E>::kInherits, typename EntryTraits<E>::Base, NoBase<E>>,
      InterfaceBases<Rest...> {};

// The first inherited entry gives the object's identity (its IUnknown).
template <class... Entries>
struct FirstInherited;
template <class E, class... Rest>
struct FirstInherited<E, Rest...> {
  using type = std::conditional_t<EntryTraits<E>::kInherits, typename EntryTraits<E>::Base,
                                  typename FirstInherited<Rest...>::type>;
};
template <>
struct FirstInherited<> {
  using type = void;
};

inline bool SameIid(REFIID a, REFIID b) noexcept {
  return std::memcmp(&a, &b, sizeof(IID)) == 0;
}

template <class Tag>
struct IidGetter {
  static const IID& Get() { return IidOf<Tag>(); }
};

}  // namespace detail

// The lookup over Entries for an Object that derives from every inherited entry (through
// detail::InterfaceBases<Entries...> or directly). The pointers it gives are not counted.
template <class Object, class... Entries>
class InterfaceTable {
 public:
  using Primary = typename detail::FirstInherited<Entries...>::type;
  static_assert(!std::is_void_v<Primary>, "a COM object needs at least one interface");

  // The object's identity: the IUnknown that QueryInterface(IID_IUnknown) gives.
  static IUnknown* Identity(Object* self) noexcept {
    return static_cast<IUnknown*>(static_cast<Primary*>(self));
  }

  // The interface for an IID, or null when the table does not list it.
  static void* Find(Object* self, REFIID iid) noexcept {
    if (detail::SameIid(iid, IidOf<IUnknown>())) return Identity(self);
    static constexpr auto kTable = Build();
    for (const Entry& entry : kTable) {
      if (detail::SameIid(iid, entry.iid())) return entry.cast(self);
    }
    return nullptr;
  }

 private:
  struct Entry {
    const IID& (*iid)();
    void* (*cast)(Object*) noexcept;
  };

  template <class E>
  static constexpr bool kAlsoDispatch =
      detail::EntryTraits<E>::kAnswersBases &&
      !std::is_same_v<typename detail::EntryTraits<E>::Base, IDispatch> &&
      std::is_base_of_v<IDispatch, typename detail::EntryTraits<E>::Base>;

  template <class E>
  static constexpr std::size_t Count() {
    return kAlsoDispatch<E> ? 2 : 1;
  }

  template <class E>
  static constexpr auto EntriesOf() {
    using T = detail::EntryTraits<E>;
    using Base = typename T::Base;
    constexpr auto cast = [](Object* self) noexcept -> void* { return static_cast<Base*>(self); };
    constexpr Entry own{&detail::IidGetter<typename T::Answered>::Get, +cast};
    if constexpr (kAlsoDispatch<E>) {
      constexpr auto toDispatch = [](Object* self) noexcept -> void* {
        return static_cast<IDispatch*>(static_cast<Base*>(self));
      };
      return std::array<Entry, 2>{own, Entry{&detail::IidGetter<IDispatch>::Get, +toDispatch}};
    } else {
      return std::array<Entry, 1>{own};
    }
  }

  static constexpr auto Build() {
    std::array<Entry, (Count<Entries>() + ... + 0)> table{};
    std::size_t at = 0;
    (
        [&] {
          for (const Entry& entry : EntriesOf<Entries>()) table[at++] = entry;
        }(),
        ...);
    return table;
  }
};

}  // namespace mev
