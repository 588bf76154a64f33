#pragma once
// ComObject: the base of the project's COM objects. It holds the reference count and answers
// QueryInterface from a table that is built at compile time from the listed interfaces.
//
//   class Sink : public mev::ComObject<Sink, IDispatch, ExactIid<IFooEvents>> { ... };
//   mev::ComPtr<Sink> sink = mev::MakeComObject<Sink>(args...);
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
//
// Derived may add `void* QueryExtraInterface(REFIID iid) noexcept`, asked for IIDs that are
// not in the table (for an IID known only at run time); it returns the interface pointer
// without counting it, or null.
//
// The count starts at 1, owned by the creator (MakeComObject adopts it). When Release brings
// it to 0, the object deletes itself; the count is parked far above 0 first, so that AddRef,
// Release or QueryInterface from inside the destructor cannot delete it a second time.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"

namespace mev {

template <class I>
struct ExactIid {};
template <class Tag, class Via>
struct AliasIid {};

namespace detail {

template <class E>
struct EntryTraits {  // a plain interface
  using Base = E;
  static constexpr bool kInherits = true;
  static constexpr bool kAnswersBases = true;
};
template <class I>
struct EntryTraits<ExactIid<I>> {
  using Base = I;
  static constexpr bool kInherits = true;
  static constexpr bool kAnswersBases = false;
};
template <class Tag, class Via>
struct EntryTraits<AliasIid<Tag, Via>> {
  using Base = Via;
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

template <class Object>
struct TableEntry {
  const IID& (*iid)();
  void* (*cast)(Object*) noexcept;
};

inline bool SameIid(REFIID a, REFIID b) noexcept {
  return std::memcmp(&a, &b, sizeof(IID)) == 0;
}

template <class Tag>
struct IidGetter {
  static const IID& Get() { return IidOf<Tag>(); }
};

}  // namespace detail

template <class Derived, class... Entries>
class ComObject : public detail::InterfaceBases<Entries...> {
  using Primary = typename detail::FirstInherited<Entries...>::type;
  static_assert(!std::is_void_v<Primary>, "a COM object needs at least one interface");

 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
    if (!out) return E_POINTER;
    *out = nullptr;
    void* found = Find(iid);
    if (!found) return E_NOINTERFACE;
    static_cast<IUnknown*>(found)->AddRef();
    *out = found;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override {
    return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
      refs_.store(kDestroying, std::memory_order_relaxed);
      delete static_cast<Derived*>(this);
    }
    return left;
  }

  // The object's identity: the IUnknown that QueryInterface(IID_IUnknown) gives (not counted).
  IUnknown* Identity() noexcept { return static_cast<IUnknown*>(static_cast<Primary*>(this)); }

 protected:
  ComObject() noexcept = default;
  virtual ~ComObject() = default;

 private:
  static constexpr ULONG kDestroying = 1u << 30;

  template <class E>
  static constexpr std::size_t EntryCount() {
    using T = detail::EntryTraits<E>;
    if constexpr (!T::kAnswersBases) {
      return 1;
    } else if constexpr (std::is_same_v<typename T::Base, IDispatch> ||
                         !std::is_base_of_v<IDispatch, typename T::Base>) {
      return 1;
    } else {
      return 2;  // the interface and IDispatch
    }
  }

  template <class E>
  static constexpr auto EntriesOf() {
    using T = detail::EntryTraits<E>;
    using Base = typename T::Base;
    using Entry = detail::TableEntry<ComObject>;
    constexpr auto cast = [](ComObject* self) noexcept -> void* {
      return static_cast<Base*>(static_cast<Derived*>(self));
    };
    if constexpr (std::is_same_v<E, Base>) {
      if constexpr (EntryCount<E>() == 2) {
        constexpr auto toDispatch = [](ComObject* self) noexcept -> void* {
          return static_cast<IDispatch*>(static_cast<Base*>(static_cast<Derived*>(self)));
        };
        return std::array<Entry, 2>{Entry{&detail::IidGetter<Base>::Get, +cast},
                                    Entry{&detail::IidGetter<IDispatch>::Get, +toDispatch}};
      } else {
        return std::array<Entry, 1>{Entry{&detail::IidGetter<Base>::Get, +cast}};
      }
    } else if constexpr (T::kInherits) {  // ExactIid<I>
      return std::array<Entry, 1>{Entry{&detail::IidGetter<Base>::Get, +cast}};
    } else {  // AliasIid<Tag, Via>
      return std::array<Entry, 1>{Entry{&detail::IidGetter<TagOf<E>>::Get, +cast}};
    }
  }

  template <class E>
  struct TagOfImpl;
  template <class Tag, class Via>
  struct TagOfImpl<AliasIid<Tag, Via>> {
    using type = Tag;
  };
  template <class E>
  using TagOf = typename TagOfImpl<E>::type;

  static constexpr auto BuildTable() {
    using Entry = detail::TableEntry<ComObject>;
    constexpr std::size_t count = (EntryCount<Entries>() + ... + 0);
    std::array<Entry, count> table{};
    std::size_t at = 0;
    (
        [&] {
          for (const Entry& entry : EntriesOf<Entries>()) table[at++] = entry;
        }(),
        ...);
    return table;
  }

  void* Find(REFIID iid) noexcept {
    if (detail::SameIid(iid, IidOf<IUnknown>())) return Identity();
    static constexpr auto kTable = BuildTable();
    for (const auto& entry : kTable) {
      if (detail::SameIid(iid, entry.iid())) return entry.cast(this);
    }
    if constexpr (requires(Derived & d, REFIID i) { d.QueryExtraInterface(i); }) {
      return static_cast<Derived*>(this)->QueryExtraInterface(iid);
    } else {
      return nullptr;
    }
  }

  std::atomic<ULONG> refs_{1};
};

// Creates a COM object and adopts the creator's reference.
template <class T, class... Args>
ComPtr<T> MakeComObject(Args&&... args) {
  return AttachComPtr(new T(std::forward<Args>(args)...));
}

}  // namespace mev
