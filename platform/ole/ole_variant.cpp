/*
 * Implements an owned VARIANT on top of the system's Variant calls. Reads first follow a reference
 * to a borrowed, bitwise view of the value and then test, copy or coerce that view, so plain and
 * by-reference variants share one path. Moves hand over the raw bits and leave the source
 * VT_EMPTY, which keeps a single owner for a string or interface count. Writes through a reference
 * go through SetValue, which resolves and converts the new value before it gives up the old one.
 */
#include "platform/ole/ole_variant.h"

#include <utility>

#include "platform/ole/exceptions.h"

namespace mev {
namespace {

// Nesting of VT_BYREF | VT_VARIANT that is followed before giving up (a reference that leads
// back to itself must not loop forever).
constexpr int kMaxReferenceDepth = 16;

// A non-owning VARIANT that shows the value a (possibly by-reference) variant stands for. It
// must never be cleared.
bool ResolveView(const VARIANT& source, VARIANT& view) noexcept {
  const VARIANT* current = &source;
  for (int depth = 0; depth < kMaxReferenceDepth; ++depth) {
    if (!(current->vt & VT_BYREF)) {
      // Only bits are copied: the view shares strings, arrays and interface pointers with the
      // source and holds no count of its own.
      view = *current;
      return true;
    }
    const VARTYPE type = static_cast<VARTYPE>(current->vt & ~VT_BYREF);
    if (!current->byref) return false;
    if (type == VT_VARIANT) {
      current = current->pvarVal;
      continue;
    }
    VariantInit(&view);
    // VT_ARRAY is a flag beside the element type, so it is tested before the switch, whose cases
    // match bare types only.
    if (type & VT_ARRAY) {
      view.parray = *current->pparray;
    } else {
      switch (type) {
        case VT_I1:
        case VT_UI1:
          view.bVal = *current->pbVal;
          break;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL:
          view.iVal = *current->piVal;
          break;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_ERROR:
        case VT_R4:
          view.lVal = *current->plVal;
          break;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
        case VT_DATE:
        case VT_CY:
          view.llVal = *current->pllVal;
          break;
        case VT_BSTR:
          view.bstrVal = *current->pbstrVal;
          break;
        case VT_UNKNOWN:
        case VT_DISPATCH:
          view.punkVal = *current->ppunkVal;
          break;
        case VT_DECIMAL:
          view.decVal = *current->pdecVal;
          break;
        default:
          return false;
      }
    }
    // Set last because decVal covers the whole VARIANT, vt included: an earlier type would be
    // overwritten by the referent's first two bytes.
    view.vt = type;
    return true;
  }
  return false;
}

VARIANT ViewOf(const VARIANT& source) {
  VARIANT view;
  if (!ResolveView(source, view)) throw EOleSysError(DISP_E_BADVARTYPE);
  return view;
}

}  // namespace

OleVariant::OleVariant(const OleVariant& other) : OleVariant(other.v_) {}

OleVariant::OleVariant(const VARIANT& other) {
  // VariantCopy clears its destination first, so v_ must be a valid empty VARIANT before the call.
  // The copy gets its own string or interface count.
  VariantInit(&v_);
  OleCheck(VariantCopy(&v_, const_cast<VARIANT*>(&other)));
}

OleVariant& OleVariant::operator=(const OleVariant& other) {
  if (this != &other) {
    // The copy, which may throw, is made before the old value is dropped, so a failed assignment
    // leaves this variant unchanged.
    OleVariant copy(other);
    *this = std::move(copy);
  }
  return *this;
}

OleVariant& OleVariant::operator=(OleVariant&& other) noexcept {
  if (this != &other) {
    Clear();
    v_ = other.v_;
    // Without this, both variants would free the same string or release the same count.
    VariantInit(&other.v_);
  }
  return *this;
}

// Stores the low bytes of value under the type for its size; the caller has already run
// VariantInit. A 4-byte unsigned 4000000000 goes into lVal as -294967296, and the same bits read
// as VT_UI4 give 4000000000 again.
void OleVariant::SetInteger(bool isSigned, std::size_t size, std::int64_t value) noexcept {
  switch (size) {
    case 1:
      v_.vt = isSigned ? VT_I1 : VT_UI1;
      v_.bVal = static_cast<BYTE>(value);
      break;
    case 2:
      v_.vt = isSigned ? VT_I2 : VT_UI2;
      v_.iVal = static_cast<SHORT>(value);
      break;
    case 4:
      v_.vt = isSigned ? VT_I4 : VT_UI4;
      v_.lVal = static_cast<LONG>(value);
      break;
    default:
      v_.vt = isSigned ? VT_I8 : VT_UI8;
      v_.llVal = static_cast<LONGLONG>(value);
      break;
  }
}

OleVariant::OleVariant(double value) noexcept {
  VariantInit(&v_);
  v_.vt = VT_R8;
  v_.dblVal = value;
}

OleVariant::OleVariant(float value) noexcept {
  VariantInit(&v_);
  v_.vt = VT_R4;
  v_.fltVal = value;
}

OleVariant::OleVariant(WideStringView text) : OleVariant(Bstr(text)) {}
OleVariant::OleVariant(const OLECHAR* text) : OleVariant(Bstr(text)) {}
OleVariant::OleVariant(std::string_view ansi) : OleVariant(Bstr(ansi)) {}
OleVariant::OleVariant(const char* ansi) : OleVariant(Bstr(ansi)) {}

OleVariant::OleVariant(Bstr&& text) noexcept {
  VariantInit(&v_);
  v_.vt = VT_BSTR;
  v_.bstrVal = text.Detach();
}

OleVariant::OleVariant(const Bstr& text) : OleVariant(Bstr(text)) {}

OleVariant::OleVariant(IDispatch* object) noexcept {
  VariantInit(&v_);
  SetInterface(VT_DISPATCH, object);
}

OleVariant::OleVariant(IUnknown* object) noexcept {
  VariantInit(&v_);
  SetInterface(VT_UNKNOWN, object);
}

void OleVariant::SetInterface(VARTYPE type, IUnknown* object) noexcept {
  v_.vt = type;
  v_.punkVal = object;
  // This count is the one that VariantClear releases later. A null object still keeps its type, so
  // the variant does not become VT_EMPTY.
  if (object) object->AddRef();
}

OleVariant OleVariant::Null() noexcept {
  OleVariant v;
  v.v_.vt = VT_NULL;
  return v;
}

OleVariant OleVariant::Error(SCODE code) noexcept {
  OleVariant v;
  v.v_.vt = VT_ERROR;
  v.v_.scode = code;
  return v;
}

OleVariant OleVariant::Date(double oleDate) noexcept {
  OleVariant v;
  v.v_.vt = VT_DATE;
  v.v_.date = oleDate;
  return v;
}

OleVariant OleVariant::RefTo(VARIANT& target) noexcept {
  OleVariant v;
  v.v_.vt = VT_BYREF | VT_VARIANT;
  v.v_.pvarVal = &target;
  return v;
}

VARTYPE OleVariant::ValueType() const noexcept {
  VARIANT view;
  // A reference that cannot be followed still reports its nominal type: a null VT_BYREF | VT_I4
  // gives VT_I4 here, while the conversions throw.
  return ResolveView(v_, view) ? view.vt : static_cast<VARTYPE>(v_.vt & ~VT_BYREF);
}

bool OleVariant::IsMissing() const noexcept {
  VARIANT view;
  return ResolveView(v_, view) && view.vt == VT_ERROR && view.scode == DISP_E_PARAMNOTFOUND;
}

// The result is a separate VARIANT that the caller must free or adopt when it holds a resource, as
// ToWideString does with its string; the numeric callers have nothing to free.
VARIANT OleVariant::ChangedTo(VARTYPE type) const {
  VARIANT view = ViewOf(v_);
  VARIANT result;
  VariantInit(&result);
  OleCheck(VariantChangeType(&result, &view, 0, type));
  return result;
}

bool OleVariant::ToBool() const {
  VARIANT view = ViewOf(v_);
  if (view.vt == VT_BOOL) return view.boolVal != VARIANT_FALSE;  // any non-zero is true
  return ChangedTo(VT_BOOL).boolVal != VARIANT_FALSE;
}

std::int32_t OleVariant::ToInt32() const {
  return ChangedTo(VT_I4).lVal;
}
std::int64_t OleVariant::ToInt64() const {
  return ChangedTo(VT_I8).llVal;
}
double OleVariant::ToDouble() const {
  return ChangedTo(VT_R8).dblVal;
}

WideString OleVariant::ToWideString() const {
  Bstr text;
  VARIANT changed = ChangedTo(VT_BSTR);
  text.Attach(changed.bstrVal);
  return text.ToWideString();
}

AnsiString OleVariant::ToAnsiString() const {
  return ToAnsi(ToWideString());
}

ComPtr<IUnknown> OleVariant::ToUnknown() const {
  VARIANT view = ViewOf(v_);
  switch (view.vt) {
    case VT_EMPTY:
      return {};
    case VT_UNKNOWN:
    case VT_DISPATCH:
      return ComPtr<IUnknown>(view.punkVal);
    default:
      throw EOleSysError(DISP_E_TYPEMISMATCH);
  }
}

ComPtr<IDispatch> OleVariant::ToDispatch() const {
  VARIANT view = ViewOf(v_);
  switch (view.vt) {
    case VT_EMPTY:
      return {};
    case VT_DISPATCH:
      return ComPtr<IDispatch>(view.pdispVal);
    case VT_UNKNOWN:
      return view.punkVal ? ComPtr<IUnknown>(view.punkVal).As<IDispatch>() : ComPtr<IDispatch>();
    default:
      throw EOleSysError(DISP_E_TYPEMISMATCH);
  }
}

OleVariant OleVariant::Value() const {
  VARIANT view = ViewOf(v_);
  return OleVariant(view);
}

void OleVariant::SetValue(const OleVariant& value) {
  // Resolve the value first: it may refer to the very place that is written.
  OleVariant plain = value.Value();
  if (!IsByRef()) {
    *this = std::move(plain);
    return;
  }
  // Follow VT_BYREF | VT_VARIANT to the VARIANT or the typed reference at its end.
  VARIANT* target = &v_;
  for (int depth = 0; target->vt == (VT_BYREF | VT_VARIANT); ++depth) {
    if (depth == kMaxReferenceDepth || !target->pvarVal) throw EOleSysError(DISP_E_BADVARTYPE);
    target = target->pvarVal;
  }
  // Detaching plain into the target leaves plain VT_EMPTY, so its destructor does not free what
  // the target now owns.
  if (!(target->vt & VT_BYREF)) {
    // A VARIANT referent takes the value as it is.
    VariantClear(target);
    *target = plain.Detach();
    return;
  }
  const VARTYPE type = static_cast<VARTYPE>(target->vt & ~VT_BYREF);
  if (!target->byref) throw EOleSysError(E_POINTER);
  if (type & VT_ARRAY) throw EOleSysError(DISP_E_BADVARTYPE);
  VARIANT changed;
  VariantInit(&changed);
  // Conversion comes before the write, so a text that is no number raises here and leaves a LONG
  // referent as it was.
  OleCheck(VariantChangeType(&changed, plain.get(), 0, type));
  switch (type) {
    case VT_I1:
    case VT_UI1:
      *target->pbVal = changed.bVal;
      break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      *target->piVal = changed.iVal;
      break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
    case VT_R4:
      *target->plVal = changed.lVal;
      break;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
    case VT_CY:
      *target->pllVal = changed.llVal;
      break;
    case VT_BSTR:
      // The referenced slot owns its string: the old one is freed and the converted one passes to
      // the slot, which is why changed is not cleared afterwards.
      SysFreeString(*target->pbstrVal);
      *target->pbstrVal = changed.bstrVal;
      break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      // changed holds its own count, so this Release cannot destroy the new object even when both
      // pointers are the same.
      if (*target->ppunkVal) (*target->ppunkVal)->Release();
      *target->ppunkVal = changed.punkVal;
      break;
    case VT_DECIMAL: {
      // The referent's first two bytes are the caller's; only the value is written.
      const USHORT reserved = target->pdecVal->wReserved;
      *target->pdecVal = changed.decVal;
      target->pdecVal->wReserved = reserved;
      break;
    }
    default:
      // The conversion succeeded but no case stores this type, so its result is freed before the
      // throw.
      VariantClear(&changed);
      throw EOleSysError(DISP_E_BADVARTYPE);
  }
}

void OleVariant::Attach(VARIANT& other) noexcept {
  Clear();
  v_ = other;
  VariantInit(&other);
}

VARIANT OleVariant::Detach() noexcept {
  VARIANT result = v_;
  VariantInit(&v_);
  return result;
}

void OleVariant::Clear() noexcept {
  VariantClear(&v_);
}

}  // namespace mev
