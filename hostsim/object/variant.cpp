/*
 * Reads VARIANT arguments as plain C++ values, describes them for the trace and writes results
 * into the caller's slot. The readers first strip nested variant references with Deref, then
 * switch on the type without its VT_BYREF bit and read either the value or the pointer to it. The
 * numeric and boolean readers build on VariantToDouble, and types with no conversion end in
 * Mismatch. The Result setters do nothing without a slot; otherwise they clear it before storing,
 * so it must already hold an initialized VARIANT.
 */
#include "hostsim/object/variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "hostsim/object/host_error.h"
#include "hostsim/object/host_object.h"

namespace mev::hostsim {
namespace {

// Marked noreturn so that the readers can end their switches here without returning a value.
[[noreturn]] void Mismatch() {
  throw HostError(DISP_E_TYPEMISMATCH, "Type mismatch");
}

bool ParseNumber(const WString& text, double& out) {
  const std::string s = Narrow(text);
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
  // Only blanks may follow the number: "12 " gives 12, while "12px" is refused.
  return end != nullptr && *end == '\0';
}

}  // namespace

// Follows only references to another VARIANT, however deep. A typed one such as VT_I4|VT_BYREF is
// returned as it is, and the reader follows its pointer.
const VARIANT* Deref(const VARIANT* v) noexcept {
  while (v != nullptr && V_VT(v) == (VT_VARIANT | VT_BYREF)) v = V_VARIANTREF(v);
  return v;
}

bool IsMissing(const VARIANT* v) noexcept {
  v = Deref(v);
  return v == nullptr || (V_VT(v) == VT_ERROR && V_ERROR(v) == DISP_E_PARAMNOTFOUND);
}

double VariantToDouble(const VARIANT& in) {
  const VARIANT& v = *Deref(&in);
  const bool ref = (V_VT(&v) & VT_BYREF) != 0;
  // Only the reference bit is masked off. An array keeps its VT_ARRAY bit, so it matches no case
  // and is a mismatch.
  switch (V_VT(&v) & ~VT_BYREF) {
    case VT_EMPTY:
      return 0;
    case VT_I1:
      return ref ? *v.pcVal : V_I1(&v);
    case VT_UI1:
      return ref ? *v.pbVal : V_UI1(&v);
    case VT_I2:
      return ref ? *V_I2REF(&v) : V_I2(&v);
    case VT_UI2:
      return ref ? *v.puiVal : V_UI2(&v);
    case VT_I4:
      return ref ? *V_I4REF(&v) : V_I4(&v);
    case VT_UI4:
      return ref ? *v.pulVal : V_UI4(&v);
    case VT_INT:
      return ref ? *v.pintVal : V_INT(&v);
    case VT_UINT:
      return ref ? *v.puintVal : V_UINT(&v);
    case VT_R4:
      return ref ? *v.pfltVal : V_R4(&v);
    case VT_R8:
      return ref ? *V_R8REF(&v) : V_R8(&v);
    case VT_BOOL:
      // Automation's True is -1 as a number, not 1.
      return (ref ? *V_BOOLREF(&v) : V_BOOL(&v)) ? -1 : 0;
    case VT_BSTR: {
      const BSTR b = ref ? *V_BSTRREF(&v) : V_BSTR(&v);
      double d = 0;
      if (!ParseNumber(b ? WString(b) : WString(), d)) Mismatch();
      return d;
    }
    default:
      Mismatch();
  }
}

int32_t VariantToInt(const VARIANT& v) {
  const double d = VariantToDouble(v);
  // Written as a negation so that NaN, which fails both comparisons, also raises Overflow. The
  // check comes before the conversion because an out-of-range double has no defined int32_t value.
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) throw HostError(DISP_E_OVERFLOW, "Overflow");
  return static_cast<int32_t>(std::lround(d));
}

bool VariantToBool(const VARIANT& in) {
  const VARIANT& v = *Deref(&in);
  if ((V_VT(&v) & ~VT_BYREF) == VT_BSTR) {
    const bool ref = (V_VT(&v) & VT_BYREF) != 0;
    const BSTR b = ref ? *V_BSTRREF(&v) : V_BSTR(&v);
    const WString text = b ? WString(b) : WString();
    // The two words are tried before the numeric reading, in any letter case. Other text must be a
    // number: "0" is false, "2" is true and "yes" is a type mismatch.
    if (EqualsNoCase(WStringView(text), WStringView(Widen("true")))) return true;
    if (EqualsNoCase(WStringView(text), WStringView(Widen("false")))) return false;
  }
  return VariantToDouble(v) != 0;
}

WString VariantToString(const VARIANT& in) {
  const VARIANT& v = *Deref(&in);
  const bool ref = (V_VT(&v) & VT_BYREF) != 0;
  switch (V_VT(&v) & ~VT_BYREF) {
    case VT_EMPTY:
      return {};
    case VT_BSTR: {
      const BSTR b = ref ? *V_BSTRREF(&v) : V_BSTR(&v);
      // The explicit length keeps NULs inside the BSTR, where a plain pointer would stop at the
      // first.
      return b ? WString(b, SysStringLen(b)) : WString();
    }
    case VT_BOOL:
      return Widen((ref ? *V_BOOLREF(&v) : V_BOOL(&v)) ? "True" : "False");
    case VT_R4:
    case VT_R8: {
      char buf[64];
      // Fifteen significant digits hide binary rounding noise: the double sum 0.1 + 0.2 prints as
      // "0.3".
      std::snprintf(buf, sizeof buf, "%.15g", VariantToDouble(v));
      return Widen(buf);
    }
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
      // Going through double loses nothing, as these types have at most 32 bits; long long also
      // holds the largest VT_UI4, 4294967295.
      return Widen(std::to_string(static_cast<long long>(VariantToDouble(v))));
    default:
      Mismatch();
  }
}

IDispatch* VariantToDispatch(const VARIANT& in) {
  const VARIANT& v = *Deref(&in);
  const bool ref = (V_VT(&v) & VT_BYREF) != 0;
  switch (V_VT(&v) & ~VT_BYREF) {
    case VT_EMPTY:
      return nullptr;
    case VT_DISPATCH:
      return ref ? *V_DISPATCHREF(&v) : V_DISPATCH(&v);
    default:
      Mismatch();
  }
}

std::string DescribeVariant(const VARIANT* in) {
  // Handles nullptr and omitted arguments first, so the dereference below has a VARIANT to read.
  if (IsMissing(in)) return "missing";
  const VARIANT& v = *Deref(in);
  const VARTYPE vt = V_VT(&v) & ~VT_BYREF;
  // Marks a typed reference: a VT_I4 of 3 passed by reference prints as "&3". A reference to a
  // whole VARIANT prints plain "3", because Deref has already followed it.
  const std::string prefix = (V_VT(&v) & VT_BYREF) ? "&" : "";
  switch (vt) {
    case VT_EMPTY:
      return prefix + "Empty";
    case VT_NULL:
      return prefix + "Null";
    case VT_BSTR:
      return prefix + Quote(Narrow(VariantToString(v)));
    case VT_BOOL:
      return prefix + (VariantToBool(v) ? "True" : "False");
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      // VT_UNKNOWN is read here directly, since VariantToDispatch would raise a mismatch for it.
      IUnknown* p = vt == VT_DISPATCH ? VariantToDispatch(v)
                                      : ((V_VT(&v) & VT_BYREF) ? *V_UNKNOWNREF(&v) : V_UNKNOWN(&v));
      if (p == nullptr) return prefix + "Nothing";
      if (HostObject* o = HostObject::FromUnknown(p)) return prefix + "<" + o->TraceName() + ">";
      return prefix + "<object>";
    }
    case VT_ERROR: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "Error 0x%08X", static_cast<unsigned>(V_ERROR(&v)));
      return prefix + buf;
    }
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
      return prefix + Narrow(VariantToString(v));
    default: {
      if (V_VT(&v) & VT_ARRAY) return prefix + "Array";
      // Types without a text of their own show their number, so a VT_DATE passed by value prints
      // as "vt 7".
      return prefix + "vt " + std::to_string(V_VT(&v));
    }
  }
}

void Result::SetInt(int32_t value) {
  if (!slot_) return;
  VariantClear(slot_);
  V_VT(slot_) = VT_I4;
  V_I4(slot_) = value;
}

void Result::SetBool(bool value) {
  if (!slot_) return;
  VariantClear(slot_);
  V_VT(slot_) = VT_BOOL;
  // VARIANT_TRUE is -1, so storing the C++ value 1 would not compare equal to it.
  V_BOOL(slot_) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void Result::SetDouble(double value) {
  if (!slot_) return;
  VariantClear(slot_);
  V_VT(slot_) = VT_R8;
  V_R8(slot_) = value;
}

void Result::SetString(WStringView value) {
  if (!slot_) return;
  VariantClear(slot_);
  BSTR b = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
  if (b == nullptr) throw HostError(E_OUTOFMEMORY, "Out of memory");
  // The type is set only once the string exists; if the allocation fails, the slot stays empty
  // rather than claiming a BSTR it lacks.
  V_VT(slot_) = VT_BSTR;
  V_BSTR(slot_) = b;
}

void Result::SetObject(HostObject* object) {
  SetDispatch(object);
}

void Result::SetDispatch(IDispatch* object) {
  if (!slot_) return;
  VariantClear(slot_);
  V_VT(slot_) = VT_DISPATCH;
  V_DISPATCH(slot_) = object;
  // This reference belongs to the caller, whose VariantClear on the slot releases it.
  if (object) object->AddRef();
}

void Result::SetEmpty() {
  if (!slot_) return;
  VariantClear(slot_);
}

void Result::SetVariant(const VARIANT& value) {
  if (!slot_) return;
  VariantClear(slot_);
  // VariantCopy duplicates a string and adds a reference to an interface, so clearing either
  // VARIANT leaves the other's contents valid.
  const HRESULT h = VariantCopy(slot_, const_cast<VARIANT*>(&value));
  if (FAILED(h)) throw HostError(h, "The value cannot be copied");
}

}  // namespace mev::hostsim
