#pragma once
// ComPtr<T>: one counted reference to a COM interface.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/com/com.h"
#include "platform/ole/exceptions.h"

namespace mev {

template <class T>
class ComPtr {
 public:
  using Interface = T;

  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  // Takes a reference of its own (AddRef); use Attach to adopt one.
  ComPtr(T* p) noexcept : p_(p) { AddRefIfSet(); }
  ComPtr(const ComPtr& other) noexcept : p_(other.p_) { AddRefIfSet(); }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> ComPtr(const ComPtr<U>& other)
  noexcept : p_(other.get()) { AddRefIfSet(); }
  template <class U>
  requires std::is_convertible_v<U*, T*> ComPtr(ComPtr<U>&& other)
  noexcept : p_(other.Detach()) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(const ComPtr& other) noexcept {
    Assign(other.p_);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) Attach(std::exchange(other.p_, nullptr));
    return *this;
  }
  ComPtr& operator=(T* p) noexcept {
    Assign(p);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }

  // For out parameters: releases the current reference first, so that a filled ComPtr
  // never leaks when it is passed again.
  T** put() noexcept {
    Reset();
    return &p_;
  }
  void** put_void() noexcept { return reinterpret_cast<void**>(put()); }

  // Adopts a reference the caller owns (no AddRef); releases the current one.
  void Attach(T* p) noexcept {
    T* old = std::exchange(p_, p);
    if (old) old->Release();
  }
  // Gives up the reference without releasing it.
  [[nodiscard]] T* Detach() noexcept { return std::exchange(p_, nullptr); }
  void Reset() noexcept { Attach(nullptr); }

  // QueryInterface for U by its compile-time IID. As raises EOleSysError (E_NOINTERFACE or
  // the callee's failure) when the object does not give U, or when this is empty; TryAs gives
  // an empty ComPtr instead.
  template <class U>
  ComPtr<U> TryAs() const noexcept {
    ComPtr<U> result;
    if (p_) {
      if (FAILED(p_->QueryInterface(IidOf<U>(), result.put_void()))) result.Reset();
    }
    return result;
  }
  template <class U>
  ComPtr<U> As() const {
    if (!p_) throw EOleSysError(E_POINTER);
    ComPtr<U> result;
    const HRESULT hr = p_->QueryInterface(IidOf<U>(), result.put_void());
    if (FAILED(hr)) throw EOleSysError(hr);
    if (!result) throw EOleSysError(E_NOINTERFACE);
    return result;
  }

  void swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

 private:
  void AddRefIfSet() const noexcept {
    if (p_) p_->AddRef();
  }
  void Assign(T* p) noexcept {
    // AddRef before Release: assigning the object to itself must not free it.
    if (p) p->AddRef();
    Attach(p);
  }

  T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const ComPtr<T>& a, const ComPtr<U>& b) noexcept {
  return a.get() == b.get();
}
template <class T>
bool operator==(const ComPtr<T>& a, std::nullptr_t) noexcept {
  return a.get() == nullptr;
}

// Adopts a reference that a call returned (no AddRef).
template <class T>
ComPtr<T> AttachComPtr(T* p) noexcept {
  ComPtr<T> result;
  result.Attach(p);
  return result;
}

// True when both pointers are interfaces of the same COM object (compares the IUnknown that
// QueryInterface gives, which is the object's identity).
inline bool SameObject(IUnknown* a, IUnknown* b) noexcept {
  if (a == b) return true;
  if (!a || !b) return false;
  ComPtr<IUnknown> ua, ub;
  if (FAILED(a->QueryInterface(IidOf<IUnknown>(), ua.put_void()))) return false;
  if (FAILED(b->QueryInterface(IidOf<IUnknown>(), ub.put_void()))) return false;
  return ua.get() == ub.get();
}

}  // namespace mev
