#pragma once
// ComObjectBase: the reference count that every COM object of the project holds, and the way
// its QueryInterface answers. ComObject (com_object.h) and the automation objects
// (platform/comserver/auto_object.h) build on it; their interface lookups come from
// InterfaceTable (interface_table.h).
//
// The count starts at 1, owned by the creator. When Release brings it to 0, the object deletes
// itself; the count is parked far above 0 first, so that AddRef, Release or QueryInterface from
// inside the destructor cannot delete it a second time.
#include <atomic>

#include "platform/com/com.h"

namespace mev {

class ComObjectBase {
 public:
  ComObjectBase(const ComObjectBase&) = delete;
  ComObjectBase& operator=(const ComObjectBase&) = delete;

 protected:
  ComObjectBase() noexcept = default;
  ~ComObjectBase() = default;

  ULONG AddReference() noexcept { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

  // One reference less. At 0 the count is parked and the caller deletes the object.
  ULONG ReleaseReference() noexcept {
    const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) refs_.store(kDestroying, std::memory_order_relaxed);
    return left;
  }

  // QueryInterface's answer for what a lookup found (null when nothing): the interface,
  // counted, or E_NOINTERFACE with the result cleared.
  HRESULT AnswerQuery(void* found, void** out) noexcept {
    if (!out) return E_POINTER;
    *out = found;
    if (!found) return E_NOINTERFACE;
    AddReference();
    return S_OK;
  }

 private:
  static constexpr ULONG kDestroying = 1u << 30;

  std::atomic<ULONG> refs_{1};
};

}  // namespace mev
