/*
 * Renders result codes, text and VARIANT values as text and writes the table's lines. Show goes by
 * the variant's type tag and leans on the helpers for names, quoted text, decimals and
 * floating-point numbers. Values appear in raw form where rounding or scaling could hide a
 * difference between two runs.
 */
#include "tests/differential/print.h"

#include <cstdio>
#include <cstring>

namespace mev::differential {

// The width is a minimum: Hex(5, 2) gives 05, and a larger value keeps all its digits.
std::string Hex(unsigned long long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*llX", width, value);
  return buf;
}

std::string HrName(HRESULT hr) {
  switch (hr) {
    case S_OK:
      return "S_OK";
    case S_FALSE:
      return "S_FALSE";
    case DISP_E_TYPEMISMATCH:
      return "TYPEMISMATCH";
    case DISP_E_OVERFLOW:
      return "OVERFLOW";
    case DISP_E_BADVARTYPE:
      return "BADVARTYPE";
    case E_INVALIDARG:
      return "E_INVALIDARG";
    case E_OUTOFMEMORY:
      return "E_OUTOFMEMORY";
    case E_NOINTERFACE:
      return "E_NOINTERFACE";
    case E_POINTER:
      return "E_POINTER";
    case DISP_E_DIVBYZERO:
      return "DIVBYZERO";
    case DISP_E_BADINDEX:
      return "BADINDEX";
    case CO_E_CLASSSTRING:
      return "CO_E_CLASSSTRING";
    default:
      // The cast to unsigned prevents sign extension: 0x80004005 would otherwise print as
      // FFFFFFFF80004005.
      return "0x" + Hex(static_cast<unsigned>(hr));
  }
}

std::string Quote(const OLECHAR* text, std::size_t length) {
  std::string out = "\"";
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned c = static_cast<unsigned>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\u" + Hex(c, 4);
    }
  }
  return out + "\"";
}

std::string Quote(BSTR text) {
  // Uses the stored length, so embedded zeros are kept; null shows differently from an empty
  // string.
  return text ? Quote(text, SysStringLen(text)) : "(null)";
}

std::string VtName(VARTYPE vt) {
  // Indexed by the type number itself; "15" fills an unassigned slot so that I1 stays at 16.
  // 0x2011 gives ARRAY|UI1, and a number past the table, such as 24, is printed as digits.
  static const char* const kNames[] = {
      "EMPTY", "NULL",     "I2",    "I4",   "R4",      "R8",      "CY",      "DATE",
      "BSTR",  "DISPATCH", "ERROR", "BOOL", "VARIANT", "UNKNOWN", "DECIMAL", "15",
      "I1",    "UI1",      "UI2",   "UI4",  "I8",      "UI8",     "INT",     "UINT"};
  std::string prefix;
  if (vt & VT_BYREF) prefix += "BYREF|";
  if (vt & VT_ARRAY) prefix += "ARRAY|";
  const VARTYPE base = vt & VT_TYPEMASK;
  if (base < sizeof kNames / sizeof kNames[0]) return prefix + kNames[base];
  return prefix + std::to_string(base);
}

// 12.34, held as 1234 with scale 2, shows as +2: followed by 24 hex digits ending in 04D2.
std::string ShowDecimal(const DECIMAL& d) {
  // sign, scale and the 96-bit mantissa as written, so that a wrong sign or scale shows.
  return std::string(d.sign & DECIMAL_NEG ? "-" : "+") + std::to_string(d.scale) + ":" +
         Hex(d.Hi32) + Hex(d.Lo64, 16) + (d.sign & ~DECIMAL_NEG ? "!sign" : "");
}

namespace {
// Callers pass 9 digits for a float and 17 for a double, enough to tell any two finite values
// apart.
std::string Real(double x, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, x);
  return buf;
}
}  // namespace

std::string Show(const VARIANT& v) {
  const std::string name = VtName(v.vt) + " ";
  if (v.vt & VT_ARRAY) {
    if (!v.parray) return name + "(null)";
    std::string out = name + "dims " + std::to_string(SafeArrayGetDim(v.parray));
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(v.parray, 1, &lo);
    SafeArrayGetUBound(v.parray, 1, &hi);
    out += " [" + std::to_string(lo) + ".." + std::to_string(hi) + "]";
    if ((v.vt & VT_TYPEMASK) == VT_UI1) {
      void* data = nullptr;
      if (SUCCEEDED(SafeArrayAccessData(v.parray, &data))) {
        out += " ";
        for (LONG i = 0; i <= hi - lo; ++i) out += Hex(static_cast<BYTE*>(data)[i], 2);
        SafeArrayUnaccessData(v.parray);
      }
    }
    return out;
  }
  // The whole tag is compared, so a by-reference value matches no case: a BYREF I4 shows as
  // "BYREF|I4 ?". Object pointers end there too, which keeps addresses out of the table.
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return VtName(v.vt);
    case VT_I1:
      return name + std::to_string(static_cast<int>(v.cVal));
    case VT_UI1:
      return name + std::to_string(v.bVal);
    case VT_I2:
      return name + std::to_string(v.iVal);
    case VT_UI2:
      return name + std::to_string(v.uiVal);
    case VT_I4:
      return name + std::to_string(v.lVal);
    case VT_UI4:
      return name + std::to_string(v.ulVal);
    case VT_INT:
      return name + std::to_string(v.intVal);
    case VT_UINT:
      return name + std::to_string(v.uintVal);
    case VT_I8:
      return name + std::to_string(v.llVal);
    case VT_UI8:
      return name + std::to_string(v.ullVal);
    case VT_R4:
      return name + Real(v.fltVal, 9);
    case VT_R8:
      return name + Real(v.dblVal, 17);
    case VT_DATE:
      return name + Real(v.date, 17);
    case VT_CY:
      // The raw count of ten-thousandths: 1.5 prints as 15000.
      return name + std::to_string(v.cyVal.int64);
    case VT_BOOL:
      // Printed as a number, so VARIANT_TRUE shows as -1 and any other non-zero value stands out.
      return name + std::to_string(v.boolVal);
    case VT_ERROR:
      return name + Hex(static_cast<unsigned>(v.scode));
    case VT_BSTR:
      return name + Quote(v.bstrVal);
    case VT_DECIMAL:
      return name + ShowDecimal(v.decVal);
    default:
      return name + "?";
  }
}

void Line(const std::string& what, const std::string& result) {
  std::fputs(what.c_str(), stdout);
  std::fputc('\t', stdout);
  std::fputs(result.c_str(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace mev::differential
