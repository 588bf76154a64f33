// VariantChangeType and VariantChangeTypeEx: a value is read into one of a few plain forms
// (integer, real, currency, decimal, text) and written out as the target type, with the
// overflow, rounding (half to even) and type-mismatch rules of OLE Automation. Text is read and
// written in the caller's locale.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/com/com.h"
#include "platform/com/posix/date_text.h"
#include "platform/com/posix/decimal_number.h"
#include "platform/com/posix/locale_data.h"
#include "platform/com/posix/number_text.h"
#include "platform/com/posix/variant_types.h"

using namespace mev::com_runtime;

namespace {
// Dispatch objects whose value is another dispatch object are followed this far, no further.
constexpr int kMaxValueDepth = 8;

HRESULT ChangeType(VARIANT& out, const VARIANT& in, LCID lcid, USHORT flags, VARTYPE vt, int depth);

bool IsIntegerType(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
      return true;
    default:
      return false;
  }
}

bool IsSignedType(VARTYPE vt) {
  return vt == VT_I1 || vt == VT_I2 || vt == VT_I4 || vt == VT_INT || vt == VT_I8;
}

// The integer held by an integer-typed (or boolean or empty) variant.
Integer ReadInteger(const VARIANT& v) {
  auto fromSigned = [](long long x) {
    return Integer{x < 0,
                   x < 0 ? ~static_cast<std::uint64_t>(x) + 1 : static_cast<std::uint64_t>(x)};
  };
  switch (v.vt) {
    case VT_I1:
      return fromSigned(v.cVal);
    case VT_UI1:
      return {false, v.bVal};
    case VT_I2:
      return fromSigned(v.iVal);
    case VT_UI2:
      return {false, v.uiVal};
    case VT_I4:
      return fromSigned(v.lVal);
    case VT_UI4:
      return {false, v.ulVal};
    case VT_INT:
      return fromSigned(v.intVal);
    case VT_UINT:
      return {false, v.uintVal};
    case VT_I8:
      return fromSigned(v.llVal);
    case VT_UI8:
      return {false, v.ullVal};
    case VT_BOOL:
      return fromSigned(v.boolVal);
    default:
      return {};
  }
}

void Bounds(VARTYPE vt, long long& min, unsigned long long& max) {
  switch (vt) {
    case VT_I1:
      min = -128, max = 127;
      break;
    case VT_UI1:
      min = 0, max = 0xFF;
      break;
    case VT_I2:
      min = -32768, max = 32767;
      break;
    case VT_UI2:
      min = 0, max = 0xFFFF;
      break;
    case VT_I4:
    case VT_INT:
      min = INT32_MIN, max = INT32_MAX;
      break;
    case VT_UI4:
    case VT_UINT:
      min = 0, max = 0xFFFFFFFFu;
      break;
    case VT_I8:
      min = INT64_MIN, max = INT64_MAX;
      break;
    default:
      min = 0, max = UINT64_MAX;
      break;
  }
}

// Stores an integer in an integer-typed variant, checking the type's range.
HRESULT WriteInteger(VARIANT& out, VARTYPE vt, const Integer& n) {
  long long min;
  unsigned long long max;
  Bounds(vt, min, max);
  std::uint64_t bits;
  if (n.negative) {
    const std::uint64_t limit = min == INT64_MIN ? (1ull << 63) : static_cast<std::uint64_t>(-min);
    if (n.magnitude > limit) return DISP_E_OVERFLOW;
    bits = ~n.magnitude + 1;
  } else {
    if (n.magnitude > max) return DISP_E_OVERFLOW;
    bits = n.magnitude;
  }
  out.vt = vt;
  switch (vt) {
    case VT_I1:
      out.cVal = static_cast<CHAR>(bits);
      break;
    case VT_UI1:
      out.bVal = static_cast<BYTE>(bits);
      break;
    case VT_I2:
    case VT_UI2:
      out.uiVal = static_cast<USHORT>(bits);
      break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
      out.ulVal = static_cast<ULONG>(bits);
      break;
    default:
      out.ullVal = bits;
      break;
  }
  return S_OK;
}

// Between a signed and an unsigned integer of the same size the bits are kept as they are.
bool SameSizeIntegers(VARTYPE from, VARTYPE to) {
  return IsIntegerType(from) && IsIntegerType(to) && ValueSize(from) == ValueSize(to);
}

// Rounds half to even into an integer type.
HRESULT WriteRounded(VARIANT& out, VARTYPE vt, double x) {
  if (std::isnan(x)) return DISP_E_OVERFLOW;
  long long min;
  unsigned long long max;
  Bounds(vt, min, max);
  const double low = vt == VT_I8 ? -9223372036854775808.0 : static_cast<double>(min) - 0.5;
  const double high = vt == VT_I8    ? 9223372036854775808.0
                      : vt == VT_UI8 ? 18446744073709551616.0
                                     : static_cast<double>(max) + 0.5;
  if (x < low || x >= high) return DISP_E_OVERFLOW;
  const double r = std::nearbyint(x);
  if (r >= high) return DISP_E_OVERFLOW;
  Integer n;
  n.negative = r < 0;
  const double m = std::fabs(r);
  n.magnitude = m >= 9223372036854775808.0
                    ? static_cast<std::uint64_t>(m - 9223372036854775808.0) + (1ull << 63)
                    : static_cast<std::uint64_t>(m);
  if (n.magnitude == 0) n.negative = false;
  return WriteInteger(out, vt, n);
}

// Currency units rounded half to even to whole units.
Integer CurrencyToInteger(std::int64_t units) {
  const bool negative = units < 0;
  const std::uint64_t m =
      negative ? ~static_cast<std::uint64_t>(units) + 1 : static_cast<std::uint64_t>(units);
  std::uint64_t q = m / 10000;
  const std::uint64_t r = m % 10000;
  if (r > 5000 || (r == 5000 && (q & 1))) ++q;
  return {negative && q != 0, q};
}

// Scaled with extended precision, so that a double just above a half unit rounds up.
HRESULT RealToCurrency(double x, std::int64_t& out) {
  if (std::isnan(x)) return DISP_E_OVERFLOW;
  const long double scaled = std::nearbyint(static_cast<long double>(x) * 10000.0L);
  if (scaled < -9223372036854775808.0L || scaled >= 9223372036854775808.0L) {
    return DISP_E_OVERFLOW;
  }
  out = static_cast<std::int64_t>(scaled);
  return S_OK;
}

HRESULT IntegerToCurrency(const Integer& n, std::int64_t& out) {
  constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(INT64_MAX) / 10000;
  if (n.magnitude > kLimit) return DISP_E_OVERFLOW;
  const auto v = static_cast<std::int64_t>(n.magnitude) * 10000;
  out = n.negative ? -v : v;
  return S_OK;
}

double IntegerToDouble(const Integer& n) {
  const double m = static_cast<double>(n.magnitude);
  return n.negative ? -m : m;
}

HRESULT WriteReal(VARIANT& out, VARTYPE vt, double x) {
  switch (vt) {
    case VT_R4:
      if (std::fabs(x) > FLT_MAX) return DISP_E_OVERFLOW;
      out.vt = VT_R4;
      out.fltVal = static_cast<float>(x);
      return S_OK;
    case VT_R8:
      out.vt = VT_R8;
      out.dblVal = x;
      return S_OK;
    case VT_DATE:
      if (!(x > kDateMin - 1.0 && x < kDateMax + 1.0)) return DISP_E_OVERFLOW;
      out.vt = VT_DATE;
      out.date = x;
      return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT WriteText(VARIANT& out, const std::u16string& text) {
  BSTR s = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                             static_cast<UINT>(text.size()));
  if (!s) return E_OUTOFMEMORY;
  out.vt = VT_BSTR;
  out.bstrVal = s;
  return S_OK;
}

// The ASCII letters compare without regard to case (the boolean names are ASCII).
bool EqualsIgnoringCase(const OLECHAR* s, std::size_t n, const char16_t* word) {
  std::size_t i = 0;
  for (; word[i]; ++i) {
    if (i >= n) return false;
    OLECHAR c = s[i];
    OLECHAR w = static_cast<OLECHAR>(word[i]);
    if (c >= u'A' && c <= u'Z') c = static_cast<OLECHAR>(c - u'A' + u'a');
    if (w >= u'A' && w <= u'Z') w = static_cast<OLECHAR>(w - u'A' + u'a');
    if (c != w) return false;
  }
  return i == n;
}

// The characters before the first NUL: as much of a BSTR as the system's conversions read.
std::size_t TextLength(BSTR text) {
  const std::size_t length = SysStringLen(text);
  std::size_t n = 0;
  while (n < length && text[n]) ++n;
  return n;
}

HRESULT WriteDecimalValue(VARIANT& out, const Decimal& d) {
  WriteDecimal(d, out.decVal);
  out.vt = VT_DECIMAL;
  return S_OK;
}

// Text to any non-text scalar type. The text ends at its first NUL, as the system reads it.
HRESULT FromText(VARIANT& out, BSTR text, VARTYPE vt, LCID lcid, USHORT flags) {
  const OLECHAR* s = text ? text : u"";
  const std::size_t n = TextLength(text);
  const LocaleData& locale = LocaleFor(lcid);
  if (vt == VT_DATE) {
    DATE d;
    const HRESULT hr = ParseDate(s, n, locale, d);
    if (FAILED(hr)) return hr;
    out.vt = VT_DATE;
    out.date = d;
    return S_OK;
  }
  if (vt == VT_BOOL) {
    // The English names always; the locale's own when the caller asks for them.
    const bool local = (flags & VARIANT_LOCALBOOL) != 0;
    const bool truth = EqualsIgnoringCase(s, n, u"true") || EqualsIgnoringCase(s, n, u"#true#") ||
                       (local && EqualsIgnoringCase(s, n, locale.trueWord));
    if (truth || EqualsIgnoringCase(s, n, u"false") || EqualsIgnoringCase(s, n, u"#false#") ||
        (local && EqualsIgnoringCase(s, n, locale.falseWord))) {
      out.vt = VT_BOOL;
      out.boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
  }
  DecimalNumber number;
  HRESULT hr = ParseNumber(s, n, locale, number);
  if (FAILED(hr)) return hr;
  if (IsIntegerType(vt)) {
    Integer i;
    hr = ToInteger(number, i);
    if (FAILED(hr)) return hr;
    // "&HFFFF" is -1 as a 16-bit signed number: the digits give the bits.
    const unsigned bits = static_cast<unsigned>(8 * ValueSize(vt));
    if (number.radix && IsSignedType(vt) && !i.negative &&
        (bits == 64 || i.magnitude <= (~0ull >> (64 - bits)))) {
      out.vt = vt;
      out.ullVal = 0;
      std::memcpy(&out.llVal, &i.magnitude, ValueSize(vt));
      return S_OK;
    }
    return WriteInteger(out, vt, i);
  }
  if (vt == VT_DECIMAL) {
    Decimal d;
    hr = DecimalFromNumber(number, d);
    return FAILED(hr) ? hr : WriteDecimalValue(out, d);
  }
  double x;
  hr = ToDouble(number, x);
  if (FAILED(hr)) return hr;
  if (vt == VT_BOOL) {
    out.vt = VT_BOOL;
    out.boolVal = x != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  if (vt == VT_CY) {
    // Currency from text passes through a double, as the system's conversion does.
    std::int64_t units;
    hr = RealToCurrency(x, units);
    if (FAILED(hr)) return hr;
    out.vt = VT_CY;
    out.cyVal.int64 = units;
    return S_OK;
  }
  return WriteReal(out, vt, x);
}

HRESULT ToText(VARIANT& out, const VARIANT& in, LCID lcid, USHORT flags) {
  // Integers are written alike everywhere: the locale (which may mean a look at the machine's
  // settings) is fetched only for what needs it.
  std::u16string text;
  switch (in.vt) {
    case VT_EMPTY:
      return WriteText(out, u"");
    case VT_BOOL:
      if (flags & VARIANT_LOCALBOOL) {
        const LocaleData& locale = LocaleFor(lcid);
        return WriteText(out, in.boolVal ? locale.trueWord : locale.falseWord);
      }
      if (flags & VARIANT_ALPHABOOL) return WriteText(out, in.boolVal ? u"True" : u"False");
      // Without a flag the number it holds, 1 as much as -1.
      return WriteText(out, FormatInteger(ReadInteger(in)));
    case VT_R4:
      text = FormatFloat(in.fltVal);
      break;
    case VT_R8:
      text = FormatDouble(in.dblVal);
      break;
    case VT_CY:
      text = FormatCurrency(in.cyVal.int64);
      break;
    case VT_DECIMAL: {
      Decimal d;
      const HRESULT hr = ReadDecimal(in.decVal, d);
      if (FAILED(hr)) return hr;
      text = FormatDecimal(d);
      break;
    }
    case VT_DATE: {
      const HRESULT hr = FormatDate(in.date, LocaleFor(lcid), text);
      return FAILED(hr) ? hr : WriteText(out, text);
    }
    default:
      if (IsIntegerType(in.vt)) return WriteText(out, FormatInteger(ReadInteger(in)));
      return DISP_E_TYPEMISMATCH;
  }
  if (text.find(u'.') != std::u16string::npos) LocalizeDecimalPoint(text, LocaleFor(lcid));
  return WriteText(out, text);
}

// A number, boolean or empty as a decimal.
HRESULT ToDecimal(VARIANT& out, const VARIANT& in) {
  Decimal d;
  HRESULT hr = S_OK;
  if (in.vt == VT_BOOL) {
    d.mantissa = in.boolVal ? 1 : 0;  // the system gives true as +1
  } else if (in.vt == VT_EMPTY || IsIntegerType(in.vt)) {
    d = DecimalFromInteger(ReadInteger(in));
  } else if (in.vt == VT_R4) {
    hr = DecimalFromReal(in.fltVal, 7, d);
  } else if (in.vt == VT_R8 || in.vt == VT_DATE) {
    hr = DecimalFromReal(in.dblVal, 15, d);
  } else if (in.vt == VT_CY) {
    d = DecimalFromCurrency(in.cyVal.int64);
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  return FAILED(hr) ? hr : WriteDecimalValue(out, d);
}

// A decimal as a number or boolean.
HRESULT FromDecimal(VARIANT& out, const VARIANT& in, VARTYPE vt) {
  Decimal d;
  HRESULT hr = ReadDecimal(in.decVal, d);
  if (FAILED(hr)) return hr;
  if (vt == VT_BOOL) {
    out.vt = VT_BOOL;
    out.boolVal = d.mantissa != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  if (IsIntegerType(vt)) {
    // A negative sign refuses the unsigned 64-bit type even for zero, as the system does.
    if (vt == VT_UI8 && d.negative) return DISP_E_OVERFLOW;
    Integer i;
    hr = DecimalToInteger(d, i);
    return FAILED(hr) ? hr : WriteInteger(out, vt, i);
  }
  if (vt == VT_CY) {
    long long units;
    hr = DecimalToCurrency(d, units);
    if (FAILED(hr)) return hr;
    out.vt = VT_CY;
    out.cyVal.int64 = units;
    return S_OK;
  }
  if (vt == VT_R4 || vt == VT_R8) return WriteReal(out, vt, DecimalToDouble(d));
  if (vt == VT_DATE) {
    // unchecked, as the system converts it
    out.vt = VT_DATE;
    out.date = DecimalToDouble(d);
    return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

// Numbers, booleans and empty to a number or boolean.
HRESULT FromScalar(VARIANT& out, const VARIANT& in, VARTYPE vt) {
  const bool fromInteger = in.vt == VT_EMPTY || in.vt == VT_BOOL || IsIntegerType(in.vt);
  if (vt == VT_BOOL) {
    bool truth;
    if (fromInteger) {
      truth = ReadInteger(in).magnitude != 0;
    } else if (in.vt == VT_R4) {
      truth = in.fltVal != 0;
    } else if (in.vt == VT_R8 || in.vt == VT_DATE) {
      truth = in.dblVal != 0;
    } else if (in.vt == VT_CY) {
      truth = in.cyVal.int64 != 0;
    } else {
      return DISP_E_TYPEMISMATCH;
    }
    out.vt = VT_BOOL;
    out.boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  if (IsIntegerType(vt)) {
    if (SameSizeIntegers(in.vt, vt)) {
      out.vt = vt;
      out.ullVal = 0;
      std::memcpy(&out.llVal, &in.llVal, ValueSize(vt));
      return S_OK;
    }
    if (in.vt == VT_BOOL && !IsSignedType(vt)) {
      // The 16 bits it holds, widened with their sign: true is all bits set in every unsigned
      // type, and a 1 stays 1.
      const auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(in.boolVal));
      return WriteInteger(out, vt, {false, bits & (~0ull >> (64 - 8 * ValueSize(vt)))});
    }
    if (fromInteger) return WriteInteger(out, vt, ReadInteger(in));
    if (in.vt == VT_R4) return WriteRounded(out, vt, in.fltVal);
    if (in.vt == VT_R8 || in.vt == VT_DATE) return WriteRounded(out, vt, in.dblVal);
    if (in.vt == VT_CY && vt == VT_I8 && in.cyVal.int64 < 0) {
      // The system's 64-bit conversion truncates a negative amount and takes one off.
      return WriteInteger(out, vt,
                          {true, static_cast<std::uint64_t>(-(in.cyVal.int64 / 10000)) + 1});
    }
    if (in.vt == VT_CY) return WriteInteger(out, vt, CurrencyToInteger(in.cyVal.int64));
    return DISP_E_TYPEMISMATCH;
  }
  if (vt == VT_CY) {
    std::int64_t units;
    HRESULT hr;
    if (fromInteger) {
      hr = IntegerToCurrency(ReadInteger(in), units);
    } else if (in.vt == VT_R4) {
      hr = RealToCurrency(in.fltVal, units);
    } else if (in.vt == VT_R8 || in.vt == VT_DATE) {
      hr = RealToCurrency(in.dblVal, units);
    } else {
      return DISP_E_TYPEMISMATCH;
    }
    if (FAILED(hr)) return hr;
    out.vt = VT_CY;
    out.cyVal.int64 = units;
    return S_OK;
  }
  if (vt == VT_R4 || vt == VT_R8 || vt == VT_DATE) {
    if (fromInteger) return WriteReal(out, vt, IntegerToDouble(ReadInteger(in)));
    // Floats and currency become dates unchecked, as the system converts them.
    const VARTYPE real = vt == VT_DATE ? VARTYPE{VT_R8} : vt;
    HRESULT hr = DISP_E_TYPEMISMATCH;
    if (in.vt == VT_R4) {
      hr = WriteReal(out, real, in.fltVal);
    } else if (in.vt == VT_R8 || in.vt == VT_DATE) {
      return WriteReal(out, vt, in.dblVal);
    } else if (in.vt == VT_CY) {
      hr = WriteReal(out, real, static_cast<double>(in.cyVal.int64) / 10000.0);
    }
    if (SUCCEEDED(hr)) out.vt = vt;
    return hr;
  }
  return DISP_E_TYPEMISMATCH;
}

bool IsScalarTarget(VARTYPE vt) {
  return IsIntegerType(vt) || vt == VT_R4 || vt == VT_R8 || vt == VT_DATE || vt == VT_CY ||
         vt == VT_BOOL || vt == VT_BSTR || vt == VT_DECIMAL;
}

// A byte array holds the bytes of a string, and a string the bytes of its characters.
HRESULT BytesToText(VARIANT& out, SAFEARRAY* bytes) {
  if (!bytes) return E_INVALIDARG;
  void* data = nullptr;
  HRESULT hr = SafeArrayAccessData(bytes, &data);
  if (FAILED(hr)) return hr;
  std::size_t count = 1;
  for (UINT d = 0; d < bytes->cDims; ++d) count *= bytes->rgsabound[d].cElements;
  BSTR s = SysAllocStringByteLen(static_cast<LPCSTR>(data), static_cast<UINT>(count));
  SafeArrayUnaccessData(bytes);
  if (!s) return E_OUTOFMEMORY;
  out.vt = VT_BSTR;
  out.bstrVal = s;
  return S_OK;
}

HRESULT TextToBytes(VARIANT& out, BSTR text) {
  const UINT count = SysStringByteLen(text);
  SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, count);
  if (!bytes) return E_OUTOFMEMORY;
  if (count) {
    void* data = nullptr;
    const HRESULT hr = SafeArrayAccessData(bytes, &data);
    if (FAILED(hr)) {
      SafeArrayDestroy(bytes);
      return hr;
    }
    std::memcpy(data, text, count);
    SafeArrayUnaccessData(bytes);
  }
  out.vt = VT_ARRAY | VT_UI1;
  out.parray = bytes;
  return S_OK;
}

HRESULT QueryInto(VARIANT& out, IUnknown* object, REFIID iid, VARTYPE vt) {
  void* p = nullptr;
  if (object) {
    const HRESULT hr = object->QueryInterface(iid, &p);
    if (FAILED(hr)) return hr;
  }
  out.vt = vt;
  out.punkVal = static_cast<IUnknown*>(p);
  return S_OK;
}

// A dispatch object's value: its DISPID_VALUE property, converted in turn.
HRESULT FromDispatch(VARIANT& out, IDispatch* object, LCID lcid, USHORT flags, VARTYPE vt,
                     int depth) {
  if (!object) return DISP_E_BADVARTYPE;
  if ((flags & VARIANT_NOVALUEPROP) || depth >= kMaxValueDepth) return DISP_E_TYPEMISMATCH;
  VARIANT value;
  VariantInit(&value);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  HRESULT hr = object->Invoke(DISPID_VALUE, IID_NULL, lcid, DISPATCH_PROPERTYGET, &none, &value,
                              nullptr, nullptr);
  if (FAILED(hr)) {
    VariantClear(&value);
    return DISP_E_TYPEMISMATCH;
  }
  hr = ChangeType(out, value, lcid, flags, vt, depth + 1);
  VariantClear(&value);
  return hr;
}

// in holds no reference; out is empty and receives the value when the result is S_OK.
HRESULT Coerce(VARIANT& out, const VARIANT& in, LCID lcid, USHORT flags, VARTYPE vt, int depth) {
  // Null and error values become nothing else, not even empty.
  if (in.vt == VT_NULL || in.vt == VT_ERROR) return DISP_E_TYPEMISMATCH;
  if (in.vt == (VT_ARRAY | VT_UI1) && vt == VT_BSTR) return BytesToText(out, in.parray);
  if (in.vt == VT_BSTR && vt == (VT_ARRAY | VT_UI1)) return TextToBytes(out, in.bstrVal);
  if ((in.vt & VT_ARRAY) || (vt & VT_ARRAY) || (vt & VT_BYREF)) return DISP_E_TYPEMISMATCH;
  if (vt == VT_EMPTY || vt == VT_NULL) {
    out.vt = vt;
    return S_OK;
  }

  if (in.vt == VT_DISPATCH) {
    if (vt == VT_UNKNOWN) return QueryInto(out, in.pdispVal, IID_IUnknown, VT_UNKNOWN);
    if (!IsScalarTarget(vt)) return DISP_E_TYPEMISMATCH;
    return FromDispatch(out, in.pdispVal, lcid, flags, vt, depth);
  }
  if (in.vt == VT_UNKNOWN) {
    if (vt == VT_DISPATCH) return QueryInto(out, in.punkVal, IID_IDispatch, VT_DISPATCH);
    return DISP_E_TYPEMISMATCH;
  }
  if (!IsScalarTarget(vt)) return DISP_E_TYPEMISMATCH;
  if (in.vt == VT_BSTR) return FromText(out, in.bstrVal, vt, lcid, flags);
  if (vt == VT_BSTR) return ToText(out, in, lcid, flags);
  if (in.vt == VT_DECIMAL) return FromDecimal(out, in, vt);
  if (vt == VT_DECIMAL) return ToDecimal(out, in);
  return FromScalar(out, in, vt);
}

HRESULT ChangeType(VARIANT& out, const VARIANT& in, LCID lcid, USHORT flags, VARTYPE vt,
                   int depth) {
  if (in.vt == vt) return VariantCopy(&out, const_cast<VARIANT*>(&in));
  return Coerce(out, in, lcid, flags, vt, depth);
}
}  // namespace

HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, VARIANTARG* pvarSrc, LCID lcid, USHORT wFlags,
                            VARTYPE vt) {
  if (!pvargDest || !pvarSrc) return E_INVALIDARG;
  HRESULT hr = ValidateVariantType(pvarSrc->vt);
  if (SUCCEEDED(hr)) hr = ValidateVariantType(vt);
  if (FAILED(hr)) return hr;

  // Follow references first (at most a variant holding a reference to a value).
  VARIANT source;
  VariantInit(&source);
  hr = VariantCopyInd(&source, pvarSrc);
  if (SUCCEEDED(hr) && (source.vt & VT_BYREF)) hr = VariantCopyInd(&source, &source);
  if (FAILED(hr)) {
    VariantClear(&source);
    return hr;
  }

  VARIANT result;
  VariantInit(&result);
  try {
    hr = ChangeType(result, source, lcid, wFlags, vt, 0);
  } catch (...) {  // text buffers that could not be allocated
    hr = E_OUTOFMEMORY;
  }
  VariantClear(&source);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  hr = VariantClear(pvargDest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  std::memcpy(static_cast<void*>(pvargDest), &result, sizeof(VARIANT));
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
  return VariantChangeTypeEx(pvargDest, pvarSrc, LOCALE_USER_DEFAULT, wFlags, vt);
}
