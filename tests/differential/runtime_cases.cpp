// BSTRs, GUID text, safe arrays and error information: what a caller sees of each.
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/differential/print.h"

namespace mev::differential {
namespace {

// Prints what the OLE Automation runtime answers to calls on strings, GUID text, safe arrays,
// decimals and error objects. RuntimeCases is the entry point and runs the five groups one after
// another, so the order of its calls is the order of the output. A group makes its own inputs,
// calls the runtime, and hands Line a label naming the call and its input beside a text of the
// outcome. Output values mostly appear only when the HRESULT reports success. The groups pass no
// data to each other; the thread's error object, used by ErrorInfoCases, is state the runtime
// keeps outside them.
std::string Bytes(BSTR s) {
  if (!s) return "(null)";
  // Both lengths are shown because they can disagree: a BSTR of 3 bytes holds only 1 whole
  // character, so it prints len 1 bytes 3.
  std::string out = "len " + std::to_string(SysStringLen(s)) + " bytes " +
                    std::to_string(SysStringByteLen(s)) + " ";
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  // The bytes with the terminating zeros after them.
  for (UINT i = 0; i < SysStringByteLen(s) + 2; ++i) out += Hex(p[i], 2);
  return out;
}

// The reallocating calls may put a different pointer into s, so s is printed and freed only after
// the call, and no earlier copy of the pointer is kept.
void BstrCases() {
  const OLECHAR hello[] = {'h', 'e', 'l', 'l', 'o', 0};
  // The counts stay within the five characters of hello. A count of 0 still allocates, so it
  // yields an empty string of length 0, not a null one; 3 copies hel, which is 6 bytes.
  for (UINT n : {0u, 1u, 3u, 5u}) {
    BSTR s = SysAllocStringLen(hello, n);
    Line("bstr SysAllocStringLen hello " + std::to_string(n), Bytes(s));
    SysFreeString(s);
  }
  // Here the count is in bytes and the source is narrow text copied without conversion, so the odd
  // counts 1 and 3 make strings that end in half a character.
  for (UINT n : {0u, 1u, 3u, 4u}) {
    BSTR s = SysAllocStringByteLen("abcd", n);
    Line("bstr SysAllocStringByteLen abcd " + std::to_string(n), Bytes(s));
    SysFreeString(s);
  }
  BSTR none = SysAllocString(nullptr);
  Line("bstr SysAllocString null", Bytes(none));
  Line("bstr SysStringLen null", std::to_string(SysStringLen(nullptr)));
  Line("bstr SysStringByteLen null", std::to_string(SysStringByteLen(nullptr)));
  for (UINT n : {0u, 2u, 5u}) {
    BSTR s = SysAllocString(hello);
    // With a null source only the length changes. The count given to Quote is capped at the five
    // characters of hello, so a larger n added to the list would not show undefined text.
    const INT ok = SysReAllocStringLen(&s, nullptr, n);
    // Beyond the old text the characters are undefined; only what is kept is compared.
    Line("bstr SysReAllocStringLen hello null " + std::to_string(n),
         std::to_string(ok) + " " + Quote(s, n < 5 ? n : 5) + " len " +
             std::to_string(SysStringLen(s)));
    SysFreeString(s);
  }
  {
    BSTR s = SysAllocString(hello);
    // The source lies inside the string being reallocated: three characters from s + 1 are ell,
    // and s + 2 up to the terminator is llo. The printed bytes show what is left when the old text
    // is also the input.
    const INT ok = SysReAllocStringLen(&s, s + 1, 3);
    Line("bstr SysReAllocStringLen hello from itself+1 3", std::to_string(ok) + " " + Bytes(s));
    SysFreeString(s);
    s = SysAllocString(hello);
    SysReAllocString(&s, s + 2);
    Line("bstr SysReAllocString hello from itself+2", Bytes(s));
    SysFreeString(s);
    s = SysAllocString(hello);
    SysReAllocString(&s, nullptr);
    Line("bstr SysReAllocString hello null", Bytes(s));
    // s may be null after the call above; SysFreeString accepts that.
    SysFreeString(s);
  }
}

// Both parsers get the same texts because they differ: CLSIDFromString can also look up a ProgID,
// while IIDFromString takes only the GUID form.
void GuidCases() {
  // Most entries change one thing in the first text: letter case, braces, a digit too few or too
  // many, a letter that is not hexadecimal, a hyphen, or a space outside the braces. The last is a
  // ProgID in form, for the lookup path.
  const char16_t* const texts[] = {u"{00020400-0000-0000-C000-000000000046}",
                                   u"{00020400-0000-0000-c000-000000000046}",
                                   u"00020400-0000-0000-C000-000000000046",
                                   u"{00020400-0000-0000-C000-00000000004}",
                                   u"{00020400-0000-0000-C000-0000000000467}",
                                   u"{00020400-0000-0000-C000-00000000004G}",
                                   u"{00020400 0000-0000-C000-000000000046}",
                                   u"",
                                   u"{}",
                                   u" {00020400-0000-0000-C000-000000000046}",
                                   u"{00020400-0000-0000-C000-000000000046} ",
                                   u"Scripting.Dictionary.NoSuchProgId"};
  for (const char16_t* t : texts) {
    const auto* text = reinterpret_cast<const OLECHAR*>(t);
    std::size_t n = 0;
    while (text[n]) ++n;
    GUID g{};
    const HRESULT hr = CLSIDFromString(text, &g);
    // A GUID in braces takes 38 characters and a terminator, so 40 units suffice. StringFromGUID2
    // counts the terminator in its result, hence 39 - 1 = 38 characters to quote, and returns 0
    // when the buffer is too small.
    OLECHAR out[40] = {};
    const int length = StringFromGUID2(g, out, 40);
    Line("guid CLSIDFromString " + Quote(text, n),
         HrName(hr) + (SUCCEEDED(hr) ? " " + Quote(out, length > 0 ? length - 1 : 0) : ""));
    const HRESULT iidHr = IIDFromString(text, &g);
    Line("guid IIDFromString " + Quote(text, n), HrName(iidHr));
  }
  // The fields hold distinct bytes, so a swapped order would show: the text is
  // {12345678-9ABC-DEF0-0102-030405060708}.
  GUID g{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  // The sizes lie around the 39 units needed: 0 and 38 are too small, 39 fits exactly and 40 has
  // one to spare.
  for (int room : {0, 38, 39, 40}) {
    OLECHAR out[40] = {};
    const int length = StringFromGUID2(g, out, room);
    Line("guid StringFromGUID2 room " + std::to_string(room),
         std::to_string(length) + " " + Quote(out, length > 0 ? length - 1 : 0));
  }
}

void SafeArrayCases() {
  // A bound is an element count followed by the lowest index, so the first dimension runs from 1
  // to 3 and the second from -1 to 0.
  SAFEARRAYBOUND bounds[2] = {{3, 1}, {2, -1}};
  SAFEARRAY* a = SafeArrayCreate(VT_I4, 2, bounds);
  Line("sa create I4 2 dims", a ? "dims " + std::to_string(SafeArrayGetDim(a)) + " size " +
                                      std::to_string(SafeArrayGetElemsize(a))
                                : "(null)");
  // Dimensions count from 1, which makes 0 and 3 invalid for this array. The 99 in lo and hi shows
  // whether a failing call left its output alone.
  for (UINT dim : {0u, 1u, 2u, 3u}) {
    LONG lo = 99, hi = 99;
    const HRESULT l = SafeArrayGetLBound(a, dim, &lo);
    const HRESULT h = SafeArrayGetUBound(a, dim, &hi);
    Line("sa bounds dim " + std::to_string(dim),
         HrName(l) + " " + std::to_string(lo) + " " + HrName(h) + " " + std::to_string(hi));
  }
  // The first two pairs are opposite corners of the array. The others each leave one dimension by
  // a step: 0 and 4 miss 1 to 3, and 1 misses -1 to 0.
  LONG indices[][2] = {{1, -1}, {3, 0}, {0, 0}, {4, 0}, {2, 1}};
  for (auto& index : indices) {
    LONG value = 7;
    const HRESULT put = SafeArrayPutElement(a, index, &value);
    LONG back = 0;
    const HRESULT get = SafeArrayGetElement(a, index, &back);
    Line("sa element " + std::to_string(index[0]) + "," + std::to_string(index[1]),
         HrName(put) + " " + HrName(get) + " " + std::to_string(back));
  }
  VARTYPE vt = 0;
  Line("sa vartype", HrName(SafeArrayGetVartype(a, &vt)) + " " + VtName(vt));
  // The order matters here. A locked array refuses to be destroyed, so a is still valid for the
  // two unlocks, the second of which finds no lock left, and for the destroy that then frees it.
  Line("sa lock", HrName(SafeArrayLock(a)));
  Line("sa destroy locked", HrName(SafeArrayDestroy(a)));
  Line("sa unlock", HrName(SafeArrayUnlock(a)));
  Line("sa unlock again", HrName(SafeArrayUnlock(a)));
  Line("sa destroy", HrName(SafeArrayDestroy(a)));
  Line("sa destroy null", HrName(SafeArrayDestroy(nullptr)));
  Line("sa create bad type", SafeArrayCreateVector(VT_EMPTY, 0, 3) ? "array" : "(null)");
  SAFEARRAY* v = SafeArrayCreateVector(VT_BSTR, 0, 2);
  BSTR text = SysAllocString(OLESTR("x"));
  LONG i = 1;
  // For VT_BSTR the element argument is the BSTR itself, not its address, and the array stores its
  // own copy. That is why text is still freed below.
  Line("sa put bstr", HrName(SafeArrayPutElement(v, &i, text)));
  SAFEARRAY* copy = nullptr;
  Line("sa copy", HrName(SafeArrayCopy(v, &copy)));
  BSTR back = nullptr;
  // The copied array has strings of its own, and SafeArrayGetElement hands out another copy, so
  // back, text and both arrays are released separately.
  Line("sa get bstr from copy", HrName(SafeArrayGetElement(copy, &i, &back)) + " " + Quote(back));
  SysFreeString(back);
  SysFreeString(text);
  SafeArrayDestroy(copy);
  SafeArrayDestroy(v);
}

// The value is the 96-bit integer made of hi and lo, divided by ten to the power of scale:
// Dec(true, 3, 12345) is -12.345. The scale is not checked, so the table can hold 29, one above
// the 28 a DECIMAL allows.
DECIMAL Dec(bool negative, BYTE scale, ULONGLONG lo, ULONG hi = 0) {
  DECIMAL d{};
  d.sign = negative ? DECIMAL_NEG : 0;
  d.scale = scale;
  d.Lo64 = lo;
  d.Hi32 = hi;
  return d;
}

// The decimal operations themselves, beside the conversions of the variant table.
void DecimalCases() {
  const DECIMAL values[] = {Dec(false, 1, 15),   Dec(true, 1, 25),   Dec(false, 3, 12345),
                            Dec(true, 3, 12345), Dec(false, 2, 250), Dec(false, 0, 0),
                            Dec(true, 0, 0),     Dec(false, 28, 1),  Dec(false, 0, ~0ULL, ~0u),
                            Dec(true, 2, 5),     Dec(false, 29, 1),  Dec(false, 4, 99995)};
  for (const DECIMAL& value : values) {
    DECIMAL in = value;
    const std::string name = ShowDecimal(in);
    // The places go below zero and above 28, so the calls with unusable arguments are recorded as
    // well.
    for (int places : {-1, 0, 1, 2, 30}) {
      DECIMAL out{};
      const HRESULT hr = VarDecRound(&in, places, &out);
      Line("dec VarDecRound " + name + " " + std::to_string(places),
           HrName(hr) + (SUCCEEDED(hr) ? " " + ShowDecimal(out) : ""));
    }
    DECIMAL out{};
    // VarDecFix cuts the fraction off towards zero while VarDecInt goes down to the next integer:
    // -2.5 becomes -2 in one and -3 in the other.
    HRESULT hr = VarDecFix(&in, &out);
    Line("dec VarDecFix " + name, HrName(hr) + (SUCCEEDED(hr) ? " " + ShowDecimal(out) : ""));
    hr = VarDecInt(&in, &out);
    Line("dec VarDecInt " + name, HrName(hr) + (SUCCEEDED(hr) ? " " + ShowDecimal(out) : ""));
    hr = VarDecNeg(&in, &out);
    Line("dec VarDecNeg " + name, HrName(hr) + (SUCCEEDED(hr) ? " " + ShowDecimal(out) : ""));
    hr = VarDecAbs(&in, &out);
    Line("dec VarDecAbs " + name, HrName(hr) + (SUCCEEDED(hr) ? " " + ShowDecimal(out) : ""));
    // Both orders of each pair and each value against itself are compared. VarDecCmp returns the
    // order as its result code, 0 for less, 1 for equal and 2 for greater, so there is no output
    // value to print.
    for (const DECIMAL& other : values) {
      DECIMAL right = other;
      Line("dec VarDecCmp " + name + " " + ShowDecimal(right), HrName(VarDecCmp(&in, &right)));
    }
    LONG i4 = 0;
    hr = VarI4FromDec(&in, &i4);
    Line("dec VarI4FromDec " + name, HrName(hr) + (SUCCEEDED(hr) ? " " + std::to_string(i4) : ""));
    BSTR text = nullptr;
    hr = VarBstrFromDec(&in, 0x0407, 0, &text);
    Line("dec VarBstrFromDec 0407 " + name, HrName(hr) + " " + Quote(text));
    SysFreeString(text);
  }
  const char16_t* const texts[] = {u"1,5", u"-0,25", u"1.5", u"1e-3", u"abc", u""};
  for (const char16_t* t : texts) {
    DECIMAL out{};
    const HRESULT hr =
        VarDecFromStr(const_cast<OLECHAR*>(reinterpret_cast<const OLECHAR*>(t)), 0x0407, 0, &out);
    std::size_t n = 0;
    while (t[n]) ++n;
    Line("dec VarDecFromStr 0407 " + Quote(reinterpret_cast<const OLECHAR*>(t), n),
         HrName(hr) + (SUCCEEDED(hr) ? " " + ShowDecimal(out) : ""));
  }
  // 1e29 lies above the largest DECIMAL, about 7.9e28. Seventeen significant digits in the label
  // are enough to tell any two doubles apart.
  for (double x : {0.1, 2.5, -1e-10, 1e29, 123456789.123456789}) {
    DECIMAL out{};
    const HRESULT hr = VarDecFromR8(x, &out);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    Line(std::string("dec VarDecFromR8 ") + buf,
         HrName(hr) + (SUCCEEDED(hr) ? " " + ShowDecimal(out) : ""));
  }
  for (long long x : {0LL, -7LL, 9223372036854775807LL}) {
    DECIMAL out{};
    VarDecFromI8(x, &out);
    double back = 0;
    const HRESULT hr = VarR8FromDec(&out, &back);
    Line("dec VarDecFromI8 " + std::to_string(x), ShowDecimal(out) + " " + HrName(hr));
  }
}

void ErrorInfoCases() {
  // The pointer starts as a non-null dummy, so the line shows whether GetErrorInfo writes null
  // when there is no error object. It is only tested, not dereferenced.
  IErrorInfo* info = reinterpret_cast<IErrorInfo*>(1);
  Line("errinfo get none", HrName(GetErrorInfo(0, &info)) + (info ? " object" : " null"));
  ICreateErrorInfo* create = nullptr;
  Line("errinfo create", HrName(CreateErrorInfo(&create)));
  if (!create) return;
  create->SetDescription(const_cast<LPOLESTR>(OLESTR("Broken")));
  create->SetSource(const_cast<LPOLESTR>(OLESTR("mev.Source")));
  IErrorInfo* made = nullptr;
  // SetErrorInfo takes an IErrorInfo, so the object that was filled through ICreateErrorInfo is
  // asked for that interface. This adds a reference, which is why made and create are both
  // released at the end.
  create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&made));
  Line("errinfo set", HrName(SetErrorInfo(0, made)));
  IErrorInfo* got = nullptr;
  const HRESULT hr = GetErrorInfo(0, &got);
  BSTR description = nullptr, source = nullptr, help = nullptr;
  // No help context was set, so 99 would remain visible if GetHelpContext did not write its
  // output.
  DWORD context = 99;
  if (got) {
    got->GetDescription(&description);
    got->GetSource(&source);
    got->GetHelpFile(&help);
    got->GetHelpContext(&context);
  }
  // The GUID is left out: nothing set it, and the system's answer is then undefined.
  Line("errinfo get", HrName(hr) + " " + Quote(description) + " " + Quote(source) + " " +
                          Quote(help) + " " + std::to_string(context));
  SysFreeString(description);
  SysFreeString(source);
  SysFreeString(help);
  if (got) got->Release();
  // GetErrorInfo takes the object away from the thread, so a second call should find none. Until
  // this call overwrites it, got still holds the pointer released above.
  Line("errinfo get again", HrName(GetErrorInfo(0, &got)));
  if (made) made->Release();
  create->Release();
}

}  // namespace

void RuntimeCases() {
  BstrCases();
  GuidCases();
  SafeArrayCases();
  DecimalCases();
  ErrorInfoCases();
}

}  // namespace mev::differential
