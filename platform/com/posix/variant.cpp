// VariantInit, VariantClear, VariantCopy and VariantCopyInd.
#include <cstring>

#include "platform/com/com.h"
#include "platform/com/posix/variant_types.h"

namespace mev::com_runtime {
HRESULT ValidateVariantType(VARTYPE vt) noexcept {
  const VARTYPE base = vt & VT_TYPEMASK;
  const VARTYPE flags = vt & ~VT_TYPEMASK;
  if (flags & (VT_VECTOR | VT_RESERVED)) return DISP_E_BADVARTYPE;
  // The range up to VT_UINT has one hole, 15, which VARENUM does not define.
  const bool known = (base <= VT_UINT && base != 15) || base == VT_RECORD || base == VT_CLSID;
  if (!known) return DISP_E_BADVARTYPE;
  // A reference to, or an array of, nothing is meaningless.
  if ((flags & (VT_BYREF | VT_ARRAY)) && base <= VT_NULL) return DISP_E_BADVARTYPE;
  return S_OK;
}

// Expects a bare type: with VT_ARRAY or VT_BYREF set the result is 0, as for types that have no
// size here.
std::size_t ValueSize(VARTYPE vt) noexcept {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return sizeof(SHORT);
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_ERROR:
    case VT_INT:
    case VT_UINT:
      return sizeof(LONG);
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_UI8:
      return sizeof(LONGLONG);
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return sizeof(void*);
    case VT_DECIMAL:
      return sizeof(DECIMAL);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}
}  // namespace mev::com_runtime

using mev::com_runtime::ValidateVariantType;

namespace {
// A null BSTR is the empty string: its copy is an allocated empty string, as on Windows.
BSTR CopyBstr(BSTR s, HRESULT& hr) {
  BSTR copy = s ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(s), SysStringByteLen(s))
                : SysAllocStringLen(nullptr, 0);
  // hr is written only on failure, so callers set it to S_OK beforehand.
  if (!copy) hr = E_OUTOFMEMORY;
  return copy;
}
}  // namespace

// Releases nothing, so it is meant for fresh storage; a variant in use needs VariantClear. The
// bytes after vt stay as they were.
void VariantInit(VARIANTARG* pvarg) {
  if (pvarg) pvarg->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  HRESULT hr = ValidateVariantType(pvarg->vt);
  if (FAILED(hr)) return hr;
  // A reference does not own what it points at, so only the type word is reset.
  if (!(pvarg->vt & VT_BYREF)) {
    if (pvarg->vt & VT_ARRAY) {
      // A locked array makes this fail, and the variant then keeps its type and its array.
      hr = SafeArrayDestroy(pvarg->parray);
      if (FAILED(hr)) return hr;
    } else {
      switch (pvarg->vt) {
        case VT_BSTR:
          SysFreeString(pvarg->bstrVal);
          break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
          // punkVal and pdispVal share storage, so this serves both types.
          if (pvarg->punkVal) pvarg->punkVal->Release();
          break;
        default:
          break;
      }
    }
  }
  pvarg->vt = VT_EMPTY;
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, VARIANTARG* pvargSrc) {
  if (!pvargDest || !pvargSrc) return E_INVALIDARG;
  HRESULT hr = ValidateVariantType(pvargSrc->vt);
  if (FAILED(hr)) return hr;
  // Must come before the clear below, which would destroy the source of a self-copy.
  if (pvargDest == pvargSrc) return S_OK;
  if (pvargSrc->vt == VT_RECORD) return E_NOTIMPL;  // records are not supported
  // From here on a failure leaves the destination empty; its former value is gone.
  hr = VariantClear(pvargDest);
  if (FAILED(hr)) return hr;

  VARIANT copy;
  // The whole structure is copied, since a DECIMAL also fills the words next to vt. Owned content
  // is then replaced by a copy or given a reference of its own.
  std::memcpy(static_cast<void*>(&copy), pvargSrc, sizeof(VARIANT));
  hr = S_OK;
  if (!(pvargSrc->vt & VT_BYREF)) {
    if (pvargSrc->vt & VT_ARRAY) {
      copy.parray = nullptr;
      if (pvargSrc->parray) hr = SafeArrayCopy(pvargSrc->parray, &copy.parray);
    } else if (pvargSrc->vt == VT_BSTR) {
      copy.bstrVal = CopyBstr(pvargSrc->bstrVal, hr);
    } else if ((pvargSrc->vt == VT_DISPATCH || pvargSrc->vt == VT_UNKNOWN) && copy.punkVal) {
      copy.punkVal->AddRef();
    }
  }
  if (FAILED(hr)) return hr;
  std::memcpy(static_cast<void*>(pvargDest), &copy, sizeof(VARIANT));
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* pvarDest, VARIANTARG* pvargSrc) {
  if (!pvarDest || !pvargSrc) return E_INVALIDARG;
  if (!(pvargSrc->vt & VT_BYREF)) return VariantCopy(pvarDest, pvargSrc);
  HRESULT hr = ValidateVariantType(pvargSrc->vt);
  if (FAILED(hr)) return hr;

  const VARTYPE target = pvargSrc->vt & ~VT_BYREF;
  if (target == VT_VARIANT) {
    VARIANT* inner = pvargSrc->pvarVal;
    if (!inner) return E_INVALIDARG;
    // A reference to a reference to a variant is not followed further.
    if (inner->vt == (VT_VARIANT | VT_BYREF)) return E_INVALIDARG;
    VARIANT copy;
    VariantInit(&copy);
    // Copied before the destination is cleared, because inner may be the destination itself. If
    // inner holds a reference, the result does too; VariantChangeTypeEx calls again to follow it.
    hr = VariantCopy(&copy, inner);
    if (FAILED(hr)) return hr;
    hr = VariantClear(pvarDest);
    if (FAILED(hr)) {
      VariantClear(&copy);
      return hr;
    }
    std::memcpy(static_cast<void*>(pvarDest), &copy, sizeof(VARIANT));
    return S_OK;
  }
  if (target == VT_RECORD) return E_NOTIMPL;
  if (!pvargSrc->byref) return E_INVALIDARG;

  // Build the value aside: the destination may be the source.
  VARIANT copy;
  // Zero filling lets a null array stay null and clears the bytes that a short value leaves
  // unused.
  std::memset(static_cast<void*>(&copy), 0, sizeof(copy));
  hr = S_OK;
  if (target & VT_ARRAY) {
    SAFEARRAY* array = *pvargSrc->pparray;
    if (array) hr = SafeArrayCopy(array, &copy.parray);
  } else if (target == VT_BSTR) {
    copy.bstrVal = CopyBstr(*pvargSrc->pbstrVal, hr);
  } else if (target == VT_DISPATCH || target == VT_UNKNOWN) {
    copy.punkVal = *pvargSrc->ppunkVal;
    if (copy.punkVal) copy.punkVal->AddRef();
  } else if (target == VT_DECIMAL) {
    copy.decVal = *pvargSrc->pdecVal;
  } else {
    std::memcpy(&copy.llVal, pvargSrc->byref, mev::com_runtime::ValueSize(target));
  }
  if (FAILED(hr)) return hr;
  // Set last because storing decVal overwrites vt. The source type 0x4003, a reference to VT_I4,
  // ends up as 3.
  copy.vt = target;
  // When both are the same variant it holds just a reference, which owns nothing, so it can be
  // overwritten directly.
  if (pvarDest != pvargSrc) {
    hr = VariantClear(pvarDest);
    if (FAILED(hr)) {
      VariantClear(&copy);
      return hr;
    }
  }
  std::memcpy(static_cast<void*>(pvarDest), &copy, sizeof(VARIANT));
  return S_OK;
}
