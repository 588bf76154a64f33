// SAFEARRAY: the descriptor is preceded by 16 bytes that hold the element VARTYPE at offset -4,
// where Windows keeps it; the data is one zero-filled block. As on Windows, rgsabound holds the
// dimensions last first, while index vectors name them first first, and the first index varies
// fastest in memory.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/com/com.h"
#include "platform/com/posix/variant_types.h"

namespace {
// Room for the stored type. Being a multiple of 16, it also keeps the descriptor as well aligned
// as the block from calloc.
constexpr std::size_t kHidden = 16;
constexpr ULONG kMaxLocks = 0xffff;

// Only valid for a descriptor that has the hidden bytes in front of it, which FADF_HAVEVARTYPE
// signals.
VARTYPE* StoredType(SAFEARRAY* psa) {
  return reinterpret_cast<VARTYPE*>(reinterpret_cast<char*>(psa) - sizeof(DWORD));
}

// Each type accepted here has a non-zero ValueSize, which SafeArrayCreate relies on for
// cbElements. A type added here needs a size there as well.
bool Supported(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_DECIMAL:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
      return true;
    default:
      return false;
  }
}

// The ownership flags chosen here steer ReleaseCells, CopyCell and SafeArrayPutElement; a type
// with no such flag is handled as raw bytes.
USHORT FeaturesOf(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR:
      return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN:
      return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH:
      return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT:
      return FADF_HAVEVARTYPE | FADF_VARIANT;
    default:
      return FADF_HAVEVARTYPE;
  }
}

// Number of cells, or false when it does not fit in memory.
bool CellCount(const SAFEARRAY* psa, std::size_t& cells) {
  cells = 1;
  for (USHORT d = 0; d < psa->cDims; ++d) {
    const std::size_t n = psa->rgsabound[d].cElements;
    // Dividing first finds an overflow before the multiplication can wrap. A dimension of zero
    // elements makes the count 0 and skips the test.
    if (n != 0 && cells > SIZE_MAX / n) return false;
    cells *= n;
  }
  // The size in bytes must fit too, not just the count; a zero element size is taken as 1 to avoid
  // dividing by zero.
  return cells <= SIZE_MAX / (psa->cbElements ? psa->cbElements : 1);
}

SAFEARRAY* AllocateDescriptor(UINT cDims) {
  // The structure already contains one bound, so three dimensions add two more.
  const std::size_t bytes = kHidden + sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
  auto* block = static_cast<char*>(std::calloc(1, bytes));
  if (!block) return nullptr;
  return reinterpret_cast<SAFEARRAY*>(block + kHidden);
}

// The pointer given to free must be the one calloc returned, kHidden bytes before the descriptor.
void FreeDescriptor(SAFEARRAY* psa) {
  std::free(reinterpret_cast<char*>(psa) - kHidden);
}

// Offset of the cell named by rgIndices, or false when an index is out of its bounds.
bool CellOffset(const SAFEARRAY* psa, const LONG* rgIndices, std::size_t& offset) {
  std::size_t cell = 0;
  std::size_t stride = 1;
  for (USHORT d = 0; d < psa->cDims; ++d) {
    // Walks rgsabound backwards to pair it with the index vector. With a first dimension of 1 to 3
    // and a second of 0 to 1, indexes {2, 1} give 1 + 1 * 3 = cell 4, which is byte 16 for 4-byte
    // elements.
    const SAFEARRAYBOUND& b = psa->rgsabound[psa->cDims - 1 - d];
    // Widened so that the difference of two distant LONG values cannot overflow.
    const long long rel = static_cast<long long>(rgIndices[d]) - b.lLbound;
    if (rel < 0 || rel >= static_cast<long long>(b.cElements)) return false;
    cell += static_cast<std::size_t>(rel) * stride;
    stride *= b.cElements;
  }
  offset = cell * psa->cbElements;
  return true;
}

void ReleaseCells(SAFEARRAY* psa, std::size_t cells) {
  if (!psa->pvData) return;
  if (psa->fFeatures & FADF_BSTR) {
    auto* p = static_cast<BSTR*>(psa->pvData);
    for (std::size_t i = 0; i < cells; ++i) SysFreeString(p[i]);
  } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    // IDispatch derives from IUnknown, so both kinds of pointer can be released through this one
    // type.
    auto* p = static_cast<IUnknown**>(psa->pvData);
    for (std::size_t i = 0; i < cells; ++i) {
      if (p[i]) p[i]->Release();
    }
  } else if (psa->fFeatures & FADF_VARIANT) {
    auto* p = static_cast<VARIANT*>(psa->pvData);
    for (std::size_t i = 0; i < cells; ++i) VariantClear(&p[i]);
  }
  // Zeroed cells own nothing: they read as null pointers or VT_EMPTY.
  std::memset(psa->pvData, 0, cells * psa->cbElements);
}

// Writes over the target without releasing what it held, so the target must not own anything. The
// new value belongs to whoever owns the target.
HRESULT CopyCell(SAFEARRAY* psa, const void* from, void* to) {
  if (psa->fFeatures & FADF_BSTR) {
    BSTR s = *static_cast<const BSTR*>(from);
    BSTR copy = nullptr;
    if (s) {
      // Copying by byte length keeps embedded NULs and odd byte counts.
      copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(s), SysStringByteLen(s));
      if (!copy) return E_OUTOFMEMORY;
    }
    *static_cast<BSTR*>(to) = copy;
  } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    IUnknown* p = *static_cast<IUnknown* const*>(from);
    if (p) p->AddRef();
    *static_cast<IUnknown**>(to) = p;
  } else if (psa->fFeatures & FADF_VARIANT) {
    auto* target = static_cast<VARIANT*>(to);
    // VariantCopy clears its destination first, and the target may be uninitialised memory with a
    // random type word.
    VariantInit(target);
    return VariantCopy(target, const_cast<VARIANT*>(static_cast<const VARIANT*>(from)));
  } else {
    std::memcpy(to, from, psa->cbElements);
  }
  return S_OK;
}
}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  // The dimension count has to fit the 16-bit cDims field.
  if (!Supported(vt) || cDims == 0 || cDims > 0xffff || !rgsabound) return nullptr;
  SAFEARRAY* psa = AllocateDescriptor(cDims);
  if (!psa) return nullptr;
  psa->cDims = static_cast<USHORT>(cDims);
  psa->fFeatures = FeaturesOf(vt);
  psa->cbElements = static_cast<ULONG>(mev::com_runtime::ValueSize(vt));
  // Turns the caller's first-to-last order into the stored last-to-first order.
  for (UINT d = 0; d < cDims; ++d) psa->rgsabound[d] = rgsabound[cDims - 1 - d];
  *StoredType(psa) = vt;
  std::size_t cells = 0;
  if (!CellCount(psa, cells)) {
    FreeDescriptor(psa);
    return nullptr;
  }
  // An empty array still gets one cell, so a null pointer here can only mean that memory ran out.
  psa->pvData = std::calloc(cells ? cells : 1, psa->cbElements);
  if (!psa->pvData) {
    FreeDescriptor(psa);
    return nullptr;
  }
  return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  SAFEARRAYBOUND bound{cElements, lLbound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  // Refused before anything is released, so a locked array stays whole and usable.
  if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  std::size_t cells = 0;
  if (CellCount(psa, cells)) ReleaseCells(psa, cells);
  std::free(psa->pvData);
  FreeDescriptor(psa);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) {
  return psa ? psa->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* psa) {
  return psa ? psa->cbElements : 0;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (!psa || !plUbound) return E_INVALIDARG;
  if (nDim == 0 || nDim > psa->cDims) return DISP_E_BADINDEX;
  // nDim counts from 1, so dimension 1 is the last entry. An empty dimension has an upper bound
  // one below its lower bound: 0 gives -1.
  const SAFEARRAYBOUND& b = psa->rgsabound[psa->cDims - nDim];
  *plUbound = static_cast<LONG>(static_cast<long long>(b.lLbound) + b.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (!psa || !plLbound) return E_INVALIDARG;
  if (nDim == 0 || nDim > psa->cDims) return DISP_E_BADINDEX;
  *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (!psa || !pvt) return E_INVALIDARG;
  // Prefers the stored type and falls back on the ownership flags, which can tell only four types
  // apart.
  if (psa->fFeatures & FADF_HAVEVARTYPE) {
    *pvt = *StoredType(psa);
  } else if (psa->fFeatures & FADF_BSTR) {
    *pvt = VT_BSTR;
  } else if (psa->fFeatures & FADF_UNKNOWN) {
    *pvt = VT_UNKNOWN;
  } else if (psa->fFeatures & FADF_DISPATCH) {
    *pvt = VT_DISPATCH;
  } else if (psa->fFeatures & FADF_VARIANT) {
    *pvt = VT_VARIANT;
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks >= kMaxLocks) return E_UNEXPECTED;
  ++psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

// Each successful call must be matched by SafeArrayUnaccessData, or the array can never be
// destroyed.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (!psa || !ppvData) return E_INVALIDARG;
  const HRESULT hr = SafeArrayLock(psa);
  *ppvData = SUCCEEDED(hr) ? psa->pvData : nullptr;
  return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) {
  return SafeArrayUnlock(psa);
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (!psa || !rgIndices || !pv) return E_INVALIDARG;
  std::size_t offset = 0;
  if (!CellOffset(psa, rgIndices, offset)) return DISP_E_BADINDEX;
  // Copying a cell can run an object's AddRef; the lock makes SafeArrayDestroy refuse the array
  // meanwhile.
  HRESULT hr = SafeArrayLock(psa);
  if (FAILED(hr)) return hr;
  hr = CopyCell(psa, static_cast<char*>(psa->pvData) + offset, pv);
  SafeArrayUnlock(psa);
  return hr;
}

// A null pv stores a null string or interface, but is an error for other element types.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (!psa || !rgIndices) return E_INVALIDARG;
  std::size_t offset = 0;
  if (!CellOffset(psa, rgIndices, offset)) return DISP_E_BADINDEX;
  HRESULT hr = SafeArrayLock(psa);
  if (FAILED(hr)) return hr;
  void* cell = static_cast<char*>(psa->pvData) + offset;
  if (psa->fFeatures & FADF_BSTR) {
    // BSTRs and interfaces are passed themselves, not by a pointer to them.
    BSTR s = static_cast<BSTR>(pv);
    BSTR copy = nullptr;
    // The copy is made before the old string is freed: a failed allocation leaves the cell as it
    // was, and a cell's own string can be put back into it.
    if (s) copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(s), SysStringByteLen(s));
    if (s && !copy) {
      hr = E_OUTOFMEMORY;
    } else {
      SysFreeString(*static_cast<BSTR*>(cell));
      *static_cast<BSTR*>(cell) = copy;
    }
  } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    auto* p = static_cast<IUnknown*>(pv);
    // Taken before the old pointer is released, because both may be the same object with this cell
    // holding its last reference.
    if (p) p->AddRef();
    IUnknown* old = *static_cast<IUnknown**>(cell);
    *static_cast<IUnknown**>(cell) = p;
    if (old) old->Release();
  } else if (psa->fFeatures & FADF_VARIANT) {
    if (!pv) {
      hr = E_INVALIDARG;
    } else {
      hr = VariantCopy(static_cast<VARIANT*>(cell), static_cast<VARIANT*>(pv));
    }
  } else if (!pv) {
    hr = E_INVALIDARG;
  } else {
    std::memcpy(cell, pv, psa->cbElements);
  }
  SafeArrayUnlock(psa);
  return hr;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (!ppsaOut) return E_INVALIDARG;
  *ppsaOut = nullptr;
  // A null array copies successfully to a null array.
  if (!psa) return S_OK;
  std::size_t cells = 0;
  if (!CellCount(psa, cells)) return E_OUTOFMEMORY;
  SAFEARRAY* copy = AllocateDescriptor(psa->cDims);
  if (!copy) return E_OUTOFMEMORY;
  copy->cDims = psa->cDims;
  copy->fFeatures = psa->fFeatures & ~(FADF_AUTO | FADF_STATIC | FADF_EMBEDDED | FADF_FIXEDSIZE);
  copy->cbElements = psa->cbElements;
  // Both sides use the stored order, so the bounds are not reversed again.
  std::memcpy(copy->rgsabound, psa->rgsabound, psa->cDims * sizeof(SAFEARRAYBOUND));
  if (psa->fFeatures & FADF_HAVEVARTYPE) *StoredType(copy) = *StoredType(psa);
  copy->pvData = std::calloc(cells ? cells : 1, psa->cbElements ? psa->cbElements : 1);
  if (!copy->pvData) {
    FreeDescriptor(copy);
    return E_OUTOFMEMORY;
  }
  HRESULT hr = S_OK;
  // Cells are copied in memory order, so no index vectors are needed.
  for (std::size_t i = 0; i < cells && SUCCEEDED(hr); ++i) {
    const std::size_t at = i * psa->cbElements;
    hr = CopyCell(psa, static_cast<char*>(psa->pvData) + at, static_cast<char*>(copy->pvData) + at);
  }
  if (FAILED(hr)) {
    // The cells not reached are still zero and the failed one owns nothing, so destroying the
    // partial copy releases just what was copied.
    SafeArrayDestroy(copy);
    return hr;
  }
  *ppsaOut = copy;
  return S_OK;
}
