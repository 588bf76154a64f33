// VariantChangeTypeEx over every source value, target type and locale of the table, and the
// boolean text flags where they matter.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/differential/print.h"

namespace mev::differential {
namespace {

// Converts a table of source values to a fixed set of target types under several locales, and
// prints the result code and, on success, the converted variant. A Source pairs the text used in
// the label with a function that fills a VARIANT, so each conversion starts from a newly made
// value that owns its memory. Scalar, Text, Decimal and Bytes build such pairs and Sources gathers
// them. VariantCases loops over source, locale and target and calls Convert, which fills,
// converts, prints and clears. The names also steer the control flow: their prefix picks the
// sources that get extra runs with the boolean text flags.
struct Source {
  std::string name;
  std::function<void(VARIANT&)> fill;
};

// T must be the C type that belongs to vt and at most 8 bytes long; nothing checks this. The value
// is captured by copy, so fill can run many times after Scalar has returned.
template <typename T>
Source Scalar(VARTYPE vt, T value, const std::string& text) {
  return {VtName(vt) + " " + text, [vt, value](VARIANT& v) {
            v.vt = vt;
            // Clears the eight data bytes first, so a short value leaves no random bytes behind
            // it: VT_I1 with -1 becomes FF followed by seven zero bytes.
            v.ullVal = 0;
            // The scalar members of the union start at the same address, so copying the bytes to
            // llVal sets the member that vt selects, without a case for each type.
            std::memcpy(&v.llVal, &value, sizeof value);
          }};
}

// The length is passed explicitly, so a NUL inside the text stays part of the BSTR. The lambda
// owns a copy of the text because the argument may be a temporary, and each fill allocates a new
// BSTR that VariantClear frees.
Source Text(const std::u16string& text) {
  return {"BSTR " + Quote(reinterpret_cast<const OLECHAR*>(text.data()), text.size()),
          [text](VARIANT& v) {
            v.vt = VT_BSTR;
            v.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                          static_cast<UINT>(text.size()));
          }};
}

// Here hi comes before lo: Decimal(false, 1, 0, 15) is 1.5, and Decimal(false, 0, 1, 0) is two to
// the power of 64. The label is made from the same DECIMAL that fill stores.
Source Decimal(bool negative, BYTE scale, ULONG hi, ULONGLONG lo) {
  DECIMAL d{};
  d.scale = scale;
  d.sign = negative ? DECIMAL_NEG : 0;
  d.Hi32 = hi;
  d.Lo64 = lo;
  return {"DECIMAL " + ShowDecimal(d), [d](VARIANT& v) {
            // A DECIMAL covers the whole VARIANT, and its reserved first word lies where vt is.
            // The type must therefore be set after the value; in the other order the copy would
            // overwrite it with zero.
            v.decVal = d;
            v.vt = VT_DECIMAL;
          }};
}

// The name lists the bytes in hexadecimal, so the array 0x41, 0x42, 0x43 is labelled ARRAY|UI1
// 414243. An empty list gives an array with no elements.
Source Bytes(const std::vector<BYTE>& bytes) {
  std::string name = "ARRAY|UI1 ";
  for (BYTE b : bytes) name += Hex(b, 2);
  return {name, [bytes](VARIANT& v) {
            v.vt = VT_ARRAY | VT_UI1;
            v.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
            void* data = nullptr;
            // SafeArrayAccessData locks the array until SafeArrayUnaccessData is called. Without
            // that call VariantClear could not destroy the array afterwards.
            if (v.parray && SUCCEEDED(SafeArrayAccessData(v.parray, &data))) {
              // An empty vector may return a null data pointer, which memcpy must not be given
              // even for zero bytes.
              if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
              SafeArrayUnaccessData(v.parray);
            }
          }};
}

// The order of the list is the order of the output, and the names end up in the labels, so two
// entries with the same type and text could not be told apart there.
std::vector<Source> Sources() {
  using L = std::numeric_limits<long long>;
  // Many numbers sit on a limit of their type or just past one. VT_CY holds ten-thousandths, so
  // 15000 is 1.5 and -5 is -0.0005. VT_DATE counts days from 30 December 1899 with the time as the
  // fraction: 0.25 is 6:00, and -1.25 is 6:00 on the 29th, since the fraction of a negative date
  // still counts forward. -657434 and 2958465 are the first and last valid days, 1 January 100 and
  // 31 December 9999. A VT_BOOL of 1 or 2 is neither VARIANT_TRUE nor VARIANT_FALSE.
  std::vector<Source> s = {
      {"EMPTY", [](VARIANT& v) { v.vt = VT_EMPTY; }},
      {"NULL", [](VARIANT& v) { v.vt = VT_NULL; }},
      Scalar<SCODE>(VT_ERROR, DISP_E_PARAMNOTFOUND, "PARAMNOTFOUND"),
      Scalar<CHAR>(VT_I1, -128, "-128"),
      Scalar<CHAR>(VT_I1, -1, "-1"),
      Scalar<BYTE>(VT_UI1, 255, "255"),
      Scalar<SHORT>(VT_I2, -32768, "-32768"),
      Scalar<SHORT>(VT_I2, 1, "1"),
      Scalar<USHORT>(VT_UI2, 65535, "65535"),
      Scalar<LONG>(VT_I4, 0, "0"),
      Scalar<LONG>(VT_I4, -1, "-1"),
      Scalar<LONG>(VT_I4, 12345678, "12345678"),
      Scalar<LONG>(VT_I4, 2147483647, "2147483647"),
      Scalar<LONG>(VT_I4, -2147483647 - 1, "-2147483648"),
      Scalar<ULONG>(VT_UI4, 4294967295u, "4294967295"),
      Scalar<INT>(VT_INT, -5, "-5"),
      Scalar<UINT>(VT_UINT, 7, "7"),
      Scalar<LONGLONG>(VT_I8, L::min(), "min"),
      Scalar<LONGLONG>(VT_I8, L::max(), "max"),
      Scalar<LONGLONG>(VT_I8, 1000000000000000LL, "1e15"),
      Scalar<ULONGLONG>(VT_UI8, ~0ULL, "max"),
      Scalar<float>(VT_R4, 1.5f, "1.5"),
      Scalar<float>(VT_R4, -2.5f, "-2.5"),
      Scalar<float>(VT_R4, 0.1f, "0.1"),
      Scalar<float>(VT_R4, 3.4e38f, "3.4e38"),
      Scalar<double>(VT_R8, 0.0, "0"),
      Scalar<double>(VT_R8, 0.5, "0.5"),
      Scalar<double>(VT_R8, 2.5, "2.5"),
      Scalar<double>(VT_R8, -1.5, "-1.5"),
      Scalar<double>(VT_R8, 0.1, "0.1"),
      Scalar<double>(VT_R8, 1.0 / 3.0, "1/3"),
      Scalar<double>(VT_R8, 1234.5678, "1234.5678"),
      Scalar<double>(VT_R8, 1234567.891, "1234567.891"),
      Scalar<double>(VT_R8, -9876543.21, "-9876543.21"),
      Scalar<double>(VT_R8, 1e20, "1e20"),
      Scalar<double>(VT_R8, 1e-5, "1e-5"),
      Scalar<double>(VT_R8, 1e-30, "1e-30"),
      Scalar<double>(VT_R8, 7.9228162514264338e28, "7.92e28"),
      Scalar<double>(VT_R8, 1e300, "1e300"),
      Scalar<double>(VT_R8, -0.0, "-0"),
      Scalar<double>(VT_R8, std::nan(""), "nan"),
      Scalar<LONGLONG>(VT_CY, 15000, "15000"),
      Scalar<LONGLONG>(VT_CY, 12345, "12345"),
      Scalar<LONGLONG>(VT_CY, -5, "-5"),
      Scalar<LONGLONG>(VT_CY, 12345678900000LL, "12345678900000"),
      Scalar<LONGLONG>(VT_CY, L::max(), "max"),
      Scalar<LONGLONG>(VT_CY, L::min(), "min"),
      Scalar<double>(VT_DATE, 0.0, "0"),
      Scalar<double>(VT_DATE, 0.25, "0.25"),
      Scalar<double>(VT_DATE, 0.75, "0.75"),
      Scalar<double>(VT_DATE, 36526.0, "36526"),
      Scalar<double>(VT_DATE, 36892.5, "36892.5"),
      Scalar<double>(VT_DATE, 36527.5208333333, "36527.5208333333"),
      Scalar<double>(VT_DATE, -1.25, "-1.25"),
      Scalar<double>(VT_DATE, -657434.0, "-657434"),
      Scalar<double>(VT_DATE, -657434.5, "-657434.5"),
      Scalar<double>(VT_DATE, 2958465.0, "2958465"),
      Scalar<double>(VT_DATE, 2958465.999999, "2958465.999999"),
      Scalar<double>(VT_DATE, 1e7, "1e7"),
      Scalar<SHORT>(VT_BOOL, VARIANT_TRUE, "-1"),
      Scalar<SHORT>(VT_BOOL, VARIANT_FALSE, "0"),
      Scalar<SHORT>(VT_BOOL, 1, "1"),
      Scalar<SHORT>(VT_BOOL, 2, "2"),
      Decimal(false, 1, 0, 15),
      Decimal(true, 1, 0, 25),
      Decimal(false, 0, 0, 0),
      Decimal(true, 0, 0, 0),
      Decimal(false, 4, 0, 1234567),
      Decimal(false, 0, 0xFFFFFFFF, ~0ULL),
      Decimal(true, 0, 0xFFFFFFFF, ~0ULL),
      Decimal(false, 28, 0, 1),
      Decimal(false, 28, 0xFFFFFFFF, ~0ULL),
      Decimal(false, 0, 1, 0),
      Decimal(false, 0, 0, 0x8000000000000000ULL),
      Decimal(false, 2, 0, 250),
      Decimal(false, 29, 0, 1),
      Bytes({0x31, 0x00, 0x32, 0x00}),
      Bytes({0x41, 0x42, 0x43}),
      Bytes({}),
  };
  // A string object holding one NUL is needed because the texts below are read through plain
  // pointers, which end at the first NUL; joining with + keeps it.
  const std::u16string nul(1, u'\0');
  // The texts cover both uses of comma and point, signs and currency marks before and after the
  // number, hexadecimal, exponents, boolean words and dates in several languages. Some form pairs
  // around a limit: 79228162514264337593543950335 is the largest DECIMAL and the next entry is one
  // more; 29 February exists in 2000 but not in 1900.
  const char16_t* const texts[] = {u"12",
                                   u" 12 ",
                                   u"-7",
                                   u"1,5",
                                   u"1.5",
                                   u"1,000",
                                   u"1.000",
                                   u"1.234,5",
                                   u"1,234.5",
                                   u"1\u00A0234,5",
                                   u"1 234,5",
                                   u"(5)",
                                   u"5-",
                                   u"&H1F",
                                   u"&HFFFF",
                                   u"1e3",
                                   u"1.5E+20",
                                   u"abc",
                                   u"",
                                   u"True",
                                   u"false",
                                   u"Wahr",
                                   u"Falsch",
                                   u"Vrai",
                                   u"Faux",
                                   u"#TRUE#",
                                   u"0.00005",
                                   u"0,00005",
                                   u"-$5",
                                   u"($5)",
                                   u"$-5",
                                   u"5$",
                                   u"\uFFE55",
                                   u"1/2/99",
                                   u"1/2/29",
                                   u"1/2/30",
                                   u"24:00",
                                   u"23:59:60",
                                   u"1/2/2000 18:00 PM",
                                   u"12:00 AM",
                                   u"0:30 PM",
                                   u"1,5e3",
                                   u"1.5e-3",
                                   u" $ 5 ",
                                   u"5 $",
                                   u"-5 \u20AC",
                                   u"1.2.3",
                                   u"2000-13-01",
                                   u"Feb 30, 2000",
                                   u"Feb 29, 2000",
                                   u"Feb 29, 1900",
                                   u"29 f\u00E9vr. 2000",
                                   u"3 M\u00E4rz 2000",
                                   u"3 Mrz 2000",
                                   u"2000\u5E74",
                                   u"79228162514264337593543950335",
                                   u"79228162514264337593543950336",
                                   u"0.0000000000000000000000000001",
                                   u"1.00000000000000000000000000005",
                                   u"0.5",
                                   u"2.5",
                                   u"$5",
                                   u"$1,234.50",
                                   u"\u20AC5",
                                   u"5 \u20AC",
                                   u"1.234,50 \u20AC",
                                   u"\u00A35",
                                   u"\u00A55",
                                   u"01/01/2000",
                                   u"1/2/2000",
                                   u"31/12/2000",
                                   u"12/31/2000",
                                   u"2000-01-02",
                                   u"2000/01/02",
                                   u"02.01.2000",
                                   u"31.12.2000",
                                   u"Jan 2, 2000",
                                   u"January 2, 2000",
                                   u"2 January 2000",
                                   u"2 Jan 2000",
                                   u"2. Januar 2000",
                                   u"2 janvier 2000",
                                   u"2000\u5E741\u67082\u65E5",
                                   u"12:30",
                                   u"6:00 PM",
                                   u"18:00:00",
                                   u"1/2/2000 6:00 PM",
                                   u"01/01/2000 18:00:00",
                                   u"13/45/2000",
                                   u"not a date",
                                   u"2958465",
                                   u"12/31/9999",
                                   u"1/1/100",
                                   u"Infinity"};
  for (const char16_t* t : texts) s.push_back(Text(t));
  // Text after the first NUL of a BSTR does not count.
  s.push_back(Text(u"12" + nul));
  s.push_back(Text(u"12" + nul + u"x"));
  // The character after the NUL is a digit here, so reading on would give another valid number,
  // 1.57 in place of 1.5, and not merely an error.
  s.push_back(Text(u"1.5" + nul + u"7"));
  s.push_back(Text(u"True" + nul));
  s.push_back(Text(u"01/01/2000" + nul + u"x"));
  return s;
}

// There are 21 targets. VT_EMPTY, VT_NULL and VT_ERROR are among them so that the refusals are
// recorded too, and the byte array is the counterpart of the BSTR and Bytes sources.
const VARTYPE kTargets[] = {
    VT_EMPTY, VT_NULL, VT_I1,   VT_UI1,  VT_I2,    VT_UI2,     VT_I4,
    VT_UI4,   VT_INT,  VT_UINT, VT_I8,   VT_UI8,   VT_R4,      VT_R8,
    VT_CY,    VT_DATE, VT_BSTR, VT_BOOL, VT_ERROR, VT_DECIMAL, VT_ARRAY | VT_UI1};

// The last entry stands for the locale of the user running the program, so its lines can differ
// between accounts and machines, although the label shows the same number.
const LCID kLocales[] = {0x007F, 0x0409, 0x0809, 0x0407, 0x040C, 0x0411, LOCALE_USER_DEFAULT};

// Source and result are separate variants, so a failing conversion cannot disturb its input. The
// label carries source, locale, flags and target, which identify the line.
void Convert(const Source& source, LCID lcid, USHORT flags, VARTYPE vt) {
  VARIANT src, dst;
  // Both must be initialised first: the conversion clears what dst holds before it writes, and
  // fill sets only the fields its type needs.
  VariantInit(&src);
  VariantInit(&dst);
  source.fill(src);
  const HRESULT hr = VariantChangeTypeEx(&dst, &src, lcid, flags, vt);
  Line("vct " + source.name + " | lcid " + Hex(lcid, 4) + " | flags " + Hex(flags, 2) + " | " +
           VtName(vt),
       HrName(hr) + (SUCCEEDED(hr) ? " " + Show(dst) : ""));
  // Frees a string or array the conversion made. After a failure dst is still a valid variant, so
  // the same call serves both outcomes.
  VariantClear(&dst);
  VariantClear(&src);
}

}  // namespace

// A source gets 21 targets in 7 locales, 147 lines. BOOL and BSTR sources get three more lines in
// each locale, 168 together.
void VariantCases() {
  const std::vector<Source> sources = Sources();
  for (const Source& source : sources) {
    for (LCID lcid : kLocales) {
      for (VARTYPE vt : kTargets) Convert(source, lcid, 0, vt);
      // The boolean names: the words of the locale, or the English ones.
      const bool boolText = source.name.rfind("BOOL", 0) == 0 || source.name.rfind("BSTR", 0) == 0;
      if (boolText) {
        // The two flags are tried alone and together; the loop above has already run the same
        // conversion with neither.
        for (USHORT flags : {USHORT{VARIANT_ALPHABOOL}, USHORT{VARIANT_LOCALBOOL},
                             USHORT{VARIANT_ALPHABOOL | VARIANT_LOCALBOOL}}) {
          // The second letter of the name tells the two kinds apart: the O of BOOL converts to
          // text, and the S of BSTR converts to a boolean. Renaming these sources would change
          // which conversions run.
          Convert(source, lcid, flags, source.name[1] == 'O' ? VT_BSTR : VT_BOOL);
        }
      }
    }
  }
}

}  // namespace mev::differential
