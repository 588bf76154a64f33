/*
 * Turns plain descriptions of values into VARIANTs and back into checks and messages, so that
 * conversion tests can be written as tables. The short factories build a Value, Fill makes a real
 * VARIANT from it, Holds compares a VARIANT with it bit for bit, and Describe prints either form.
 * RunConversions ties these together: it fills the source of each row, converts it, compares the
 * result and clears both variants. FakeObject stands apart as an IDispatch whose reference count
 * and last call a test can read. A variant made by Fill may own a string, so whoever fills it must
 * clear it.
 */
#pragma once
// Small helpers shared by the COM runtime tests: variants built from plain values, text
// conversion for messages, and a counting fake object.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/com/com.h"

namespace comtest {

using Text = std::basic_string<OLECHAR>;

// Copies unit by unit because char16_t and OLECHAR may be distinct types of the same width. The
// first zero unit ends the text, so embedded nulls cannot be passed this way.
inline Text W(const char16_t* s) {
  Text t;
  for (; *s; ++s) t.push_back(static_cast<OLECHAR>(*s));
  return t;
}

inline std::string Narrow(const OLECHAR* s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned c = static_cast<unsigned>(s[i]);
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    }
  }
  return out;
}

// Keeps a null BSTR apart from an empty one: the first reads "(null)", the second gives an empty
// string.
inline std::string Narrow(BSTR s) {
  return s ? Narrow(s, SysStringLen(s)) : "(null)";
}

// A plain description of a variant's value, used to build inputs and to state results.
struct Value {
  VARTYPE vt = VT_EMPTY;
  long long i = 0;           // integers, booleans, currency (scaled by 10000), error codes
  unsigned long long u = 0;  // VT_UI8
  double d = 0;              // VT_R4, VT_R8, VT_DATE
  std::u16string s;          // VT_BSTR
};

// Only the field that belongs to vt carries meaning; Fill ignores the others, so the factories
// below leave them at zero.
inline Value Make(VARTYPE vt, long long i = 0, unsigned long long u = 0, double d = 0,
                  std::u16string s = {}) {
  Value x;
  x.vt = vt;
  x.i = i;
  x.u = u;
  x.d = d;
  x.s = std::move(s);
  return x;
}

inline Value Empty() {
  return Make(VT_EMPTY);
}
inline Value Null() {
  return Make(VT_NULL);
}
inline Value I1(int v) {
  return Make(VT_I1, v);
}
inline Value UI1(int v) {
  return Make(VT_UI1, v);
}
inline Value I2(int v) {
  return Make(VT_I2, v);
}
inline Value UI2(int v) {
  return Make(VT_UI2, v);
}
inline Value I4(long long v) {
  return Make(VT_I4, v);
}
inline Value UI4(long long v) {
  return Make(VT_UI4, v);
}
inline Value Int(long long v) {
  return Make(VT_INT, v);
}
inline Value UInt(long long v) {
  return Make(VT_UINT, v);
}
inline Value I8(long long v) {
  return Make(VT_I8, v);
}
inline Value UI8(unsigned long long v) {
  return Make(VT_UI8, 0, v);
}
inline Value R4(float v) {
  return Make(VT_R4, 0, 0, v);
}
inline Value R8(double v) {
  return Make(VT_R8, 0, 0, v);
}
inline Value Date(double v) {
  return Make(VT_DATE, 0, 0, v);
}
// The amount is already multiplied by 10000, so Cy(12345) stands for 1.2345.
inline Value Cy(long long scaled) {
  return Make(VT_CY, scaled);
}
// True is stored as -1, the value of VARIANT_TRUE. Holds compares the 16 bits exactly, so a result
// of 1 would not count as true.
inline Value Bool(bool v) {
  return Make(VT_BOOL, v ? -1 : 0);
}
// A failing HRESULT is negative and is sign-extended into the wide field; the cast in Fill brings
// back the same 32 bits.
inline Value Err(HRESULT v) {
  return Make(VT_ERROR, v);
}
inline Value Str(std::u16string v) {
  return Make(VT_BSTR, 0, 0, 0, std::move(v));
}
// A decimal of at most 64 bits of mantissa: mantissa * 10^-scale.
inline Value Dec(long long mantissa, unsigned scale = 0) {
  // The mantissa travels in i and the scale in u, so Dec(-15, 1) means -1.5.
  return Make(VT_DECIMAL, mantissa, scale);
}

// Fills an empty VARIANT with the value; the caller clears it.
inline void Fill(VARIANT& v, const Value& x) {
  // VariantInit only marks the variant empty and releases nothing, so a variant that still owns a
  // string or object must be cleared before it is passed in.
  VariantInit(&v);
  v.vt = x.vt;
  switch (x.vt) {
    case VT_I1:
      v.cVal = static_cast<CHAR>(x.i);
      break;
    case VT_UI1:
      v.bVal = static_cast<BYTE>(x.i);
      break;
    case VT_I2:
      v.iVal = static_cast<SHORT>(x.i);
      break;
    case VT_UI2:
      v.uiVal = static_cast<USHORT>(x.i);
      break;
    case VT_I4:
      v.lVal = static_cast<LONG>(x.i);
      break;
    case VT_UI4:
      v.ulVal = static_cast<ULONG>(x.i);
      break;
    case VT_INT:
      v.intVal = static_cast<INT>(x.i);
      break;
    case VT_UINT:
      v.uintVal = static_cast<UINT>(x.i);
      break;
    case VT_I8:
      v.llVal = x.i;
      break;
    case VT_UI8:
      v.ullVal = x.u;
      break;
    case VT_R4:
      v.fltVal = static_cast<float>(x.d);
      break;
    case VT_R8:
      v.dblVal = x.d;
      break;
    case VT_DATE:
      v.date = x.d;
      break;
    case VT_CY:
      v.cyVal.int64 = x.i;
      break;
    case VT_BOOL:
      v.boolVal = static_cast<VARIANT_BOOL>(x.i);
      break;
    case VT_ERROR:
      v.scode = static_cast<SCODE>(x.i);
      break;
    case VT_DECIMAL: {
      DECIMAL d{};
      d.scale = static_cast<BYTE>(x.u);
      d.sign = x.i < 0 ? DECIMAL_NEG : 0;
      // The magnitude is negated in unsigned arithmetic, because the most negative long long has
      // no positive counterpart and negating it as signed would overflow. For -5 this yields 5,
      // with the minus kept in sign.
      d.Lo64 = x.i < 0 ? ~static_cast<ULONGLONG>(x.i) + 1 : static_cast<ULONGLONG>(x.i);
      v.decVal = d;
      // The DECIMAL covers the whole variant and its reserved first word lies on vt, so the
      // assignment above wiped the type and it has to be set again.
      v.vt = VT_DECIMAL;
      break;
    }
    case VT_BSTR:
      // The length is passed explicitly so that embedded nulls survive. An empty source string
      // yields an empty BSTR, not a null one.
      v.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(x.s.data()),
                                    static_cast<UINT>(x.s.size()));
      break;
    // VT_EMPTY and VT_NULL have no payload; the type set above is all they need.
    default:
      break;
  }
}

// Describes a variant for failure messages.
inline std::string Describe(const VARIANT& v) {
  std::string out = "vt=" + std::to_string(v.vt) + " ";
  switch (v.vt) {
    case VT_I1:
      return out + std::to_string(static_cast<int>(v.cVal));
    case VT_UI1:
      return out + std::to_string(v.bVal);
    case VT_I2:
      return out + std::to_string(v.iVal);
    case VT_UI2:
      return out + std::to_string(v.uiVal);
    case VT_I4:
      return out + std::to_string(v.lVal);
    case VT_UI4:
      return out + std::to_string(v.ulVal);
    case VT_INT:
      return out + std::to_string(v.intVal);
    case VT_UINT:
      return out + std::to_string(v.uintVal);
    case VT_I8:
      return out + std::to_string(v.llVal);
    case VT_UI8:
      return out + std::to_string(v.ullVal);
    case VT_R4:
      return out + std::to_string(v.fltVal);
    case VT_R8:
      return out + std::to_string(v.dblVal);
    case VT_DATE:
      return out + std::to_string(v.date);
    case VT_CY:
      // Shows the raw scaled integer, so 1.5 reads as 15000/10000 and no digit is lost to
      // rounding.
      return out + std::to_string(v.cyVal.int64) + "/10000";
    case VT_BOOL:
      return out + std::to_string(v.boolVal);
    case VT_ERROR:
      return out + std::to_string(v.scode);
    case VT_BSTR:
      return out + "\"" + Narrow(v.bstrVal) + "\"";
    case VT_DECIMAL:
      // Prints the sign, the high 32 bits, the low 64 bits and the scale separately, so equal
      // amounts with different scales look different. Dec(-15, 1) prints as -0:15e-1 after the
      // type.
      return out + (v.decVal.sign & DECIMAL_NEG ? "-" : "+") + std::to_string(v.decVal.Hi32) + ":" +
             std::to_string(v.decVal.Lo64) + "e-" + std::to_string(v.decVal.scale);
    default:
      return out;
  }
}

// Goes through a real VARIANT so that expected and actual values are printed in the same format,
// then clears it to free a possible string.
inline std::string Describe(const Value& x) {
  VARIANT v;
  Fill(v, x);
  std::string s = Describe(v);
  VariantClear(&v);
  return s;
}

// True when the variant holds exactly the value (the same type, bit-equal numbers).
inline bool Holds(const VARIANT& v, const Value& x) {
  // The type is part of the result: an I2 of 1 does not match an expected I4 of 1.
  if (v.vt != x.vt) return false;
  VARIANT e;
  Fill(e, x);
  bool same = false;
  switch (x.vt) {
    case VT_EMPTY:
    case VT_NULL:
      same = true;
      break;
    case VT_R4:
      // Comparing bytes tells 0.0 from -0.0 and lets a NaN match an identical NaN; == would do
      // neither.
      same = std::memcmp(&v.fltVal, &e.fltVal, sizeof(float)) == 0;
      break;
    case VT_R8:
    case VT_DATE:
      // A date is stored as a double in the same union slot, so dblVal reads both types.
      same = std::memcmp(&v.dblVal, &e.dblVal, sizeof(double)) == 0;
      break;
    case VT_DECIMAL:
      // The scale must match too: 10 with scale 1 and 1 with scale 0 are the same number but not
      // the same result.
      same = v.decVal.sign == e.decVal.sign && v.decVal.scale == e.decVal.scale &&
             v.decVal.Hi32 == e.decVal.Hi32 && v.decVal.Lo64 == e.decVal.Lo64;
      break;
    case VT_BSTR:
      // A null BSTR never matches, even when an empty string is expected. The lengths are compared
      // first, so memcmp stays inside both strings.
      same = v.bstrVal && SysStringLen(v.bstrVal) == SysStringLen(e.bstrVal) &&
             std::memcmp(v.bstrVal, e.bstrVal, SysStringByteLen(e.bstrVal)) == 0;
      break;
    case VT_I1:
    case VT_UI1:
      // Signed and unsigned types of one width share their bytes in the union, so comparing
      // through the unsigned member decides for both. The wider cases below do the same.
      same = v.bVal == e.bVal;
      break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      same = v.uiVal == e.uiVal;
      break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
      same = v.ulVal == e.ulVal;
      break;
    default:
      // What is left among the types Fill supports is eight bytes wide: VT_I8, VT_UI8 and VT_CY.
      same = v.llVal == e.llVal;
      break;
  }
  VariantClear(&e);
  return same;
}

// Hexadecimal text makes a mismatch readable as 0x80020005 instead of as a negative decimal
// number.
inline std::string HrText(HRESULT hr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
  return buf;
}

// One VariantChangeTypeEx case: the source, the target type and flags, the result expected.
struct ConversionCase {
  Value from;
  VARTYPE to;
  USHORT flags;
  HRESULT hr;
  Value expected;  // checked only when hr succeeds
};

// Runs the rows independently with EXPECT checks, so one wrong row does not hide the ones after
// it.
inline void RunConversions(const char* title, const std::vector<ConversionCase>& table,
                           LCID lcid = LOCALE_INVARIANT) {
  for (std::size_t n = 0; n < table.size(); ++n) {
    const ConversionCase& c = table[n];
    VARIANT src, dst;
    Fill(src, c.from);
    VariantInit(&dst);
    const HRESULT hr = VariantChangeTypeEx(&dst, &src, lcid, c.flags, c.to);
    // The trace lasts until the end of this iteration and names the row in each failure reported
    // below it.
    SCOPED_TRACE(std::string(title) + " #" + std::to_string(n) + ": " + Describe(c.from) +
                 " to vt " + std::to_string(c.to) + " flags " + std::to_string(c.flags) + " lcid " +
                 std::to_string(lcid));
    EXPECT_EQ(HrText(hr), HrText(c.hr)) << "result " << Describe(dst);
    // Both codes must succeed before the value is compared, since rows that expect a failure carry
    // only an empty placeholder.
    if (SUCCEEDED(hr) && SUCCEEDED(c.hr)) {
      EXPECT_TRUE(Holds(dst, c.expected))
          << "got " << Describe(dst) << ", expected " << Describe(c.expected);
    }
    if (FAILED(hr)) {
      EXPECT_EQ(dst.vt, VT_EMPTY) << "a failed conversion leaves the target";
    }
    // The result may own a string or a reference of its own, separate from the source, so both
    // variants are cleared for each row.
    VariantClear(&dst);
    VariantClear(&src);
  }
}

// A dispatch object that counts its references and calls, answers its default property with
// a chosen value (or failure), and can refuse IDispatch to act as a plain IUnknown.
class FakeObject final : public IDispatch {
 public:
  // Passing false makes QueryInterface refuse IID_IDispatch, while the object still answers for
  // IUnknown.
  explicit FakeObject(bool dispatchable = true) : dispatchable_(dispatchable) {
    VariantInit(&value_);
  }
  ~FakeObject() { VariantClear(&value_); }
  FakeObject(const FakeObject&) = delete;
  FakeObject& operator=(const FakeObject&) = delete;

  void SetValue(const Value& x) {
    // Releases the earlier value first, because Fill would overwrite it without freeing it.
    VariantClear(&value_);
    Fill(value_, x);
  }
  // The default property answers with another object.
  void SetObjectValue(IDispatch* object) {
    VariantClear(&value_);
    value_.vt = VT_DISPATCH;
    value_.pdispVal = object;
    // The stored variant owns this reference; the VariantClear in a later setter or in the
    // destructor gives it back.
    if (object) object->AddRef();
  }
  // The code stays in force for later calls until it is replaced; FailWith(S_OK) lets Invoke
  // answer again.
  void FailWith(HRESULT hr) { failure_ = hr; }
  ULONG refs() const { return refs_; }
  int invokes() const { return invokes_; }
  DISPID lastDispid() const { return lastDispid_; }
  WORD lastFlags() const { return lastFlags_; }
  UINT lastArgCount() const { return lastArgCount_; }
  IUnknown* unknown() { return static_cast<IUnknown*>(this); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // The pointer is cleared before this test, so a refused interface leaves the caller with null
    // and the count unchanged.
    if (IsEqualGUID(riid, IID_IUnknown) || (dispatchable_ && IsEqualGUID(riid, IID_IDispatch))) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the stack
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    if (n) *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** p) override {
    if (p) *p = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    // The call is recorded before any check, so a test can also inspect calls that end in an
    // error.
    ++invokes_;
    lastDispid_ = id;
    lastFlags_ = flags;
    lastArgCount_ = params ? params->cArgs : 0;
    if (failure_ != S_OK) return failure_;
    if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
    if (!result) return E_INVALIDARG;
    // VariantCopy clears its destination first, so the caller must pass an initialised variant.
    // The caller then owns the copy, and for an object value that includes one more reference.
    return VariantCopy(result, &value_);
  }

 private:
  bool dispatchable_;
  // Starts at one for the test that declares the object, so balanced use brings the count back to
  // 1.
  std::atomic<ULONG> refs_{1};
  int invokes_ = 0;
  // Starts at something other than DISPID_VALUE, so a test can tell that no call has arrived from
  // a call to the default property.
  DISPID lastDispid_ = 12345;
  WORD lastFlags_ = 0;
  // Differs from 0, which is what a call without arguments records.
  UINT lastArgCount_ = 99;
  HRESULT failure_ = S_OK;
  VARIANT value_;
};

}  // namespace comtest
