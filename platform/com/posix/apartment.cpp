// Apartments (a per-thread initialisation count and model) and task memory.
#include <cstdlib>

#include "platform/com/com.h"

namespace {
// The state of one thread. The model in singleThreaded means something only while count is above
// zero; the first initialisation after the count has returned to zero sets it anew.
struct Apartment {
  int count = 0;
  bool singleThreaded = false;
};
// Being thread_local, it needs no lock, and initialising one thread does nothing for another.
thread_local Apartment apartment;
}  // namespace

// For example, a first call with COINIT_APARTMENTTHREADED returns S_OK with count 1, the same call
// again returns S_FALSE with count 2, and a call with COINIT_MULTITHREADED then fails and leaves
// count at 2.
HRESULT CoInitializeEx(LPVOID, DWORD dwCoInit) {
  const bool singleThreaded = (dwCoInit & COINIT_APARTMENTTHREADED) != 0;
  if (apartment.count == 0) {
    apartment.singleThreaded = singleThreaded;
    apartment.count = 1;
    return S_OK;
  }
  // A refused call adds nothing to the count, so the caller must not pair it with CoUninitialize;
  // doing so would end someone else's initialisation.
  if (apartment.singleThreaded != singleThreaded) return RPC_E_CHANGED_MODE;
  ++apartment.count;
  // S_FALSE is a success code: the call was counted and needs its own CoUninitialize.
  return S_FALSE;
}

HRESULT CoInitialize(LPVOID pvReserved) {
  return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize(void) {
  // The guard keeps a surplus call from driving the count to -1, after which CoInitializeEx would
  // miss its first-call branch.
  if (apartment.count > 0) --apartment.count;
}

// Shares the count with CoInitializeEx, so on a thread already set up as multithreaded it fails
// with RPC_E_CHANGED_MODE.
HRESULT OleInitialize(LPVOID pvReserved) {
  return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

void OleUninitialize(void) {
  CoUninitialize();
}

LPVOID CoTaskMemAlloc(SIZE_T cb) {
  // malloc(0) may return null, so a request for zero bytes asks for one, and null here means only
  // that memory ran out.
  return std::malloc(cb ? cb : 1);
}

LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) {
  if (!pv) return CoTaskMemAlloc(cb);
  // A size of zero frees the block and returns null, which is not a failure here. It is handled
  // apart because realloc with size zero varies between C libraries.
  if (cb == 0) {
    std::free(pv);
    return nullptr;
  }
  // On failure realloc returns null and the old block stays valid and owned by the caller, so keep
  // the old pointer until the result has been checked.
  return std::realloc(pv, cb);
}

void CoTaskMemFree(LPVOID pv) {
  std::free(pv);
}
