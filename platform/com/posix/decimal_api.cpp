// The VarDec* functions: conversions go through VariantChangeTypeEx, so that each rule lives
// in one place; rounding and comparison work on the decimal itself.
#include "platform/com/com.h"
#include "platform/com/posix/decimal_number.h"

using namespace mev::com_runtime;

namespace {
// The fill callback sets the type and value of a scratch variant, which is then converted to
// VT_DECIMAL. On failure *out keeps its old value.
template <typename Fill>
HRESULT ToDecimal(DECIMAL* out, Fill fill, LCID lcid = LOCALE_USER_DEFAULT, ULONG flags = 0) {
  if (!out) return E_INVALIDARG;
  VARIANT in, result;
  VariantInit(&in);
  VariantInit(&result);
  fill(in);
  const HRESULT hr =
      VariantChangeTypeEx(&result, &in, lcid, static_cast<USHORT>(flags), VT_DECIMAL);
  // Runs whether or not the conversion worked, because the variant may own the string that
  // VarDecFromStr put there.
  VariantClear(&in);
  if (SUCCEEDED(hr)) {
    *out = result.decVal;
    // In a VARIANT this field shares its place with vt, so the copied decimal still carries the
    // VT_DECIMAL tag until it is cleared.
    out->wReserved = 0;
  }
  return hr;
}

// On a null decimal out is left uninitialised, so callers read it only after success.
HRESULT FromDecimal(const DECIMAL* in, VARTYPE vt, VARIANT& out, LCID lcid = LOCALE_USER_DEFAULT,
                    ULONG flags = 0) {
  if (!in) return E_INVALIDARG;
  VARIANT source;
  source.decVal = *in;
  // Set after decVal, since the decimal overlays the whole variant and copying it would overwrite
  // the tag.
  source.vt = VT_DECIMAL;
  VariantInit(&out);
  return VariantChangeTypeEx(&out, &source, lcid, static_cast<USHORT>(flags), vt);
}

// Applies op to a readable decimal and writes the result.
template <typename Op>
HRESULT Transform(LPDECIMAL in, LPDECIMAL out, Op op) {
  // The decimal is read into a local before anything is written, so in and out may be the same
  // object. An unreadable input leaves the output as it was.
  if (!in || !out) return E_INVALIDARG;
  Decimal d;
  const HRESULT hr = ReadDecimal(*in, d);
  if (FAILED(hr)) return hr;
  WriteDecimal(op(d), *out);
  return S_OK;
}

// Towards zero to whole units; away from zero when floor asks for a negative number.
Decimal WholeUnits(Decimal d, bool floor) {
  // The scale is at most 28 after ReadDecimal, so the power fits easily in 128 bits.
  unsigned __int128 p = 1;
  for (unsigned i = 0; i < d.scale; ++i) p *= 10;
  const bool fraction = d.mantissa % p != 0;
  d.mantissa /= p;
  // For -2.5 the mantissa 25 is divided by 10 to give 2 with a fraction left: floor makes it -3,
  // otherwise it stays -2. The step cannot pass 96 bits, as a fraction means the mantissa was
  // divided by at least 10.
  if (floor && fraction && d.negative) ++d.mantissa;
  d.scale = 0;
  if (d.mantissa == 0 && fraction) d.negative = false;  // what is left of -0.5 is 0
  return d;
}
}  // namespace

HRESULT VarDecFromI4(LONG lIn, DECIMAL* pdecOut) {
  return ToDecimal(pdecOut, [&](VARIANT& v) { v.vt = VT_I4, v.lVal = lIn; });
}
HRESULT VarDecFromI8(LONG64 i64In, DECIMAL* pdecOut) {
  return ToDecimal(pdecOut, [&](VARIANT& v) { v.vt = VT_I8, v.llVal = i64In; });
}
HRESULT VarDecFromUI8(ULONG64 ui64In, DECIMAL* pdecOut) {
  return ToDecimal(pdecOut, [&](VARIANT& v) { v.vt = VT_UI8, v.ullVal = ui64In; });
}
HRESULT VarDecFromR4(FLOAT fltIn, DECIMAL* pdecOut) {
  return ToDecimal(pdecOut, [&](VARIANT& v) { v.vt = VT_R4, v.fltVal = fltIn; });
}
HRESULT VarDecFromR8(DOUBLE dblIn, DECIMAL* pdecOut) {
  return ToDecimal(pdecOut, [&](VARIANT& v) { v.vt = VT_R8, v.dblVal = dblIn; });
}
HRESULT VarDecFromCy(CY cyIn, DECIMAL* pdecOut) {
  return ToDecimal(pdecOut, [&](VARIANT& v) { v.vt = VT_CY, v.cyVal = cyIn; });
}
HRESULT VarDecFromBool(VARIANT_BOOL boolIn, DECIMAL* pdecOut) {
  return ToDecimal(pdecOut, [&](VARIANT& v) { v.vt = VT_BOOL, v.boolVal = boolIn; });
}
// The locale and flags reach the conversion, so the text is read by that locale's rules; dwFlags
// is cut to its low 16 bits on the way.
HRESULT VarDecFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, DECIMAL* pdecOut) {
  if (!strIn) return E_INVALIDARG;
  return ToDecimal(
      pdecOut,
      [&](VARIANT& v) {
        v.vt = VT_BSTR;
        // The scratch variant owns this copy, and ToDecimal's VariantClear frees it.
        v.bstrVal = SysAllocString(strIn);
      },
      lcid, dwFlags);
}

// With a null plOut the conversion still runs and its status is returned; the value is dropped.
// The other numeric conversions from a decimal do the same.
HRESULT VarI4FromDec(const DECIMAL* pdecIn, LONG* plOut) {
  VARIANT out;
  const HRESULT hr = FromDecimal(pdecIn, VT_I4, out);
  if (SUCCEEDED(hr) && plOut) *plOut = out.lVal;
  return hr;
}
HRESULT VarI8FromDec(const DECIMAL* pdecIn, LONG64* pi64Out) {
  VARIANT out;
  const HRESULT hr = FromDecimal(pdecIn, VT_I8, out);
  if (SUCCEEDED(hr) && pi64Out) *pi64Out = out.llVal;
  return hr;
}
HRESULT VarR8FromDec(const DECIMAL* pdecIn, DOUBLE* pdblOut) {
  VARIANT out;
  const HRESULT hr = FromDecimal(pdecIn, VT_R8, out);
  if (SUCCEEDED(hr) && pdblOut) *pdblOut = out.dblVal;
  return hr;
}
HRESULT VarCyFromDec(const DECIMAL* pdecIn, CY* pcyOut) {
  VARIANT out;
  const HRESULT hr = FromDecimal(pdecIn, VT_CY, out);
  if (SUCCEEDED(hr) && pcyOut) *pcyOut = out.cyVal;
  return hr;
}
// The output pointer is required here, since the result is an allocated string that would
// otherwise have no owner. The caller frees it with SysFreeString; on failure it receives null.
HRESULT VarBstrFromDec(const DECIMAL* pdecIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut) {
  if (!pbstrOut) return E_INVALIDARG;
  VARIANT out;
  const HRESULT hr = FromDecimal(pdecIn, VT_BSTR, out, lcid, dwFlags);
  *pbstrOut = SUCCEEDED(hr) ? out.bstrVal : nullptr;
  return hr;
}

HRESULT VarDecRound(LPDECIMAL pdecIn, int cDecimals, LPDECIMAL pdecResult) {
  // Must come before the cast: -1 would turn into a huge number of places, and nothing would be
  // rounded.
  if (cDecimals < 0) return E_INVALIDARG;
  return Transform(pdecIn, pdecResult, [&](const Decimal& d) {
    return RoundDecimal(d, static_cast<unsigned>(cDecimals));
  });
}

// The order comes back in the HRESULT itself, so callers must test for failure before comparing it
// with the VARCMP values.
HRESULT VarDecCmp(LPDECIMAL pdecLeft, LPDECIMAL pdecRight) {
  if (!pdecLeft || !pdecRight) return E_INVALIDARG;
  Decimal a, b;
  HRESULT hr = ReadDecimal(*pdecLeft, a);
  if (SUCCEEDED(hr)) hr = ReadDecimal(*pdecRight, b);
  if (FAILED(hr)) return hr;
  const int c = CompareDecimals(a, b);
  return c < 0 ? VARCMP_LT : (c > 0 ? VARCMP_GT : VARCMP_EQ);
}

// Zero gets its sign flipped too. CompareDecimals and FormatDecimal both treat a negative zero as
// plain zero.
HRESULT VarDecNeg(LPDECIMAL pdecIn, LPDECIMAL pdecResult) {
  return Transform(pdecIn, pdecResult, [](Decimal d) {
    d.negative = !d.negative;
    return d;
  });
}
HRESULT VarDecAbs(LPDECIMAL pdecIn, LPDECIMAL pdecResult) {
  return Transform(pdecIn, pdecResult, [](Decimal d) {
    d.negative = false;
    return d;
  });
}
HRESULT VarDecFix(LPDECIMAL pdecIn, LPDECIMAL pdecResult) {
  return Transform(pdecIn, pdecResult, [](const Decimal& d) { return WholeUnits(d, false); });
}
// Differs from VarDecFix only for negative values with a fraction: -0.5 gives -1 here and 0 there.
HRESULT VarDecInt(LPDECIMAL pdecIn, LPDECIMAL pdecResult) {
  return Transform(pdecIn, pdecResult, [](const Decimal& d) { return WholeUnits(d, true); });
}
