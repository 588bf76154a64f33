// DECIMAL in VariantChangeType(Ex) and the VarDec functions: 96 bits of mantissa, 28 places,
// rounding half to even, overflow past the range. The same tables run against the system under
// Wine, but for the cases where Wine is known to be wrong (tests/differential).
#include <gtest/gtest.h>

#include <string>

#include "platform/com/com.h"
#include "tests/platform/com/com_test_support.h"

namespace {
using namespace comtest;

// The value is (hi * 2^64 + lo) / 10^scale, with the sign kept apart: Make96(true, 4, 0, 5) is
// -0.0005. The scale is not checked, which lets a later test build an invalid decimal. The braces
// zero the reserved field, which matters once the decimal is stored in a VARIANT.
DECIMAL Make96(bool negative, BYTE scale, ULONG hi, ULONGLONG lo) {
  DECIMAL d{};
  d.sign = negative ? DECIMAL_NEG : 0;
  d.scale = scale;
  d.Hi32 = hi;
  d.Lo64 = lo;
  return d;
}

// Prints the representation, not the value, so comparing two of these texts also compares scale
// and sign: 1.5 gives "+0:15e-1" while 1.50 gives "+0:150e-2", though both are the same number.
std::string Show(const DECIMAL& d) {
  return std::string(d.sign & DECIMAL_NEG ? "-" : "+") + std::to_string(d.Hi32) + ":" +
         std::to_string(d.Lo64) + "e-" + std::to_string(d.scale);
}

TEST(VariantDecimal, FromEveryNumberAndText) {
  // Each row holds source, target type, flags, expected result and expected value, the last left
  // empty for a failure. Currency counts ten-thousandths, so 15000 is 1.5. The double 0.1 must
  // give exactly one tenth, not the digits of its binary approximation. 1e-30 lies below the 28th
  // place and becomes zero, and the 29-digit text is 2^96, one more than the mantissa can hold.
  RunConversions("to decimal",
                 {
                     {I4(-5), VT_DECIMAL, 0, S_OK, Dec(-5)},
                     {I8(9223372036854775807LL), VT_DECIMAL, 0, S_OK, Dec(9223372036854775807LL)},
                     {Cy(15000), VT_DECIMAL, 0, S_OK, Dec(15000, 4)},
                     {R8(1.5), VT_DECIMAL, 0, S_OK, Dec(15, 1)},
                     {R8(0.1), VT_DECIMAL, 0, S_OK, Dec(1, 1)},
                     {R8(-9876543.21), VT_DECIMAL, 0, S_OK, Dec(-987654321, 2)},
                     {R4(0.1f), VT_DECIMAL, 0, S_OK, Dec(1, 1)},
                     {R8(1e-30), VT_DECIMAL, 0, S_OK, Dec(0)},
                     {R8(-0.0), VT_DECIMAL, 0, S_OK, Dec(0)},
                     {R8(1e300), VT_DECIMAL, 0, DISP_E_OVERFLOW, {}},
                     {Date(36892.5), VT_DECIMAL, 0, S_OK, Dec(368925, 1)},
                     {Empty(), VT_DECIMAL, 0, S_OK, Dec(0)},
                     {Null(), VT_DECIMAL, 0, DISP_E_TYPEMISMATCH, {}},
                     {Str(u"-7"), VT_DECIMAL, 0, S_OK, Dec(-7)},
                     {Str(u"1.5E+3"), VT_DECIMAL, 0, S_OK, Dec(1500)},
                     {Str(u"1,234.5"), VT_DECIMAL, 0, S_OK, Dec(12345, 1)},
                     {Str(u"0.0000000000000000000000000001"), VT_DECIMAL, 0, S_OK, Dec(1, 28)},
                     {Str(u"79228162514264337593543950336"), VT_DECIMAL, 0, DISP_E_OVERFLOW, {}},
                     {Str(u"abc"), VT_DECIMAL, 0, DISP_E_TYPEMISMATCH, {}},
                 });
}

TEST(VariantDecimal, ToEveryNumberAndText) {
  // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and -3.5 gives -4. Range is judged
  // after rounding, so 255.4 fits a byte as 255 while 255.5 becomes 256 and overflows. Currency
  // keeps four places: 123.456785 is 1234567.85 ten-thousandths, rounded to 1234568. For a boolean
  // no rounding takes place, so even -1e-28 is true. Text drops trailing zeros, turning 2.50 into
  // "2.5".
  RunConversions("from decimal",
                 {
                     {Dec(15, 1), VT_I4, 0, S_OK, I4(2)},
                     {Dec(25, 1), VT_I4, 0, S_OK, I4(2)},
                     {Dec(-25, 1), VT_I2, 0, S_OK, I2(-2)},
                     {Dec(-35, 1), VT_I8, 0, S_OK, I8(-4)},
                     {Dec(-25, 1), VT_UI4, 0, DISP_E_OVERFLOW, {}},
                     {Dec(2554, 1), VT_UI1, 0, S_OK, UI1(255)},
                     {Dec(2555, 1), VT_UI1, 0, DISP_E_OVERFLOW, {}},
                     {Dec(2545, 1), VT_UI1, 0, S_OK, UI1(254)},
                     {Dec(1234567, 4), VT_R8, 0, S_OK, R8(123.4567)},
                     {Dec(1234567, 4), VT_R4, 0, S_OK, R4(123.4567f)},
                     {Dec(123456789, 6), VT_CY, 0, S_OK, Cy(1234568)},
                     {Dec(123456785, 6), VT_CY, 0, S_OK, Cy(1234568)},
                     {Dec(123456775, 6), VT_CY, 0, S_OK, Cy(1234568)},
                     {Dec(368925, 1), VT_DATE, 0, S_OK, Date(36892.5)},
                     {Dec(0, 3), VT_BOOL, 0, S_OK, Bool(false)},
                     {Dec(-1, 28), VT_BOOL, 0, S_OK, Bool(true)},
                     {Dec(250, 2), VT_BSTR, 0, S_OK, Str(u"2.5")},
                     {Dec(-5, 2), VT_BSTR, 0, S_OK, Str(u"-0.05")},
                     {Dec(1, 28), VT_BSTR, 0, S_OK, Str(u"0.0000000000000000000000000001")},
                     {Dec(0, 5), VT_BSTR, 0, S_OK, Str(u"0")},
                     {Dec(15, 1), VT_DECIMAL, 0, S_OK, Dec(15, 1)},
                     {Dec(15, 1), VT_ERROR, 0, DISP_E_TYPEMISMATCH, {}},
                 });
  // All 96 bits.
  VARIANT big, out;
  big.decVal = Make96(false, 0, 0xFFFFFFFF, ~0ULL);
  // The type must be set after the decimal. A DECIMAL fills the whole VARIANT and its reserved
  // field lies over vt, so storing the decimal last would reset the type to zero.
  big.vt = VT_DECIMAL;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &big, 0, VT_BSTR), S_OK);
  EXPECT_TRUE(Holds(out, Str(u"79228162514264337593543950335")));
  VariantClear(&out);
  EXPECT_EQ(VariantChangeType(&out, &big, 0, VT_I8), DISP_E_OVERFLOW);
  EXPECT_EQ(VariantChangeType(&out, &big, 0, VT_CY), DISP_E_OVERFLOW);
  ASSERT_EQ(VariantChangeType(&out, &big, 0, VT_R8), S_OK);
  // A double cannot hold all 96 bits. The literal is rounded to the nearest double, 2^96, and the
  // conversion has to arrive at the same one.
  EXPECT_EQ(out.dblVal, 79228162514264337593543950335.0);
}

TEST(VarDec, FromAndToOtherTypes) {
  DECIMAL d;
  // 2.5 is stored with the fewest digits that express it: mantissa 25, scale 1.
  ASSERT_EQ(VarDecFromR8(2.5, &d), S_OK);
  EXPECT_EQ(Show(d), Show(Make96(false, 1, 0, 25)));
  ASSERT_EQ(VarDecFromI4(-12, &d), S_OK);
  EXPECT_EQ(Show(d), Show(Make96(true, 0, 0, 12)));
  // This locale is German, so the comma is the decimal sign and "-0,25" becomes mantissa 25 with
  // scale 2.
  ASSERT_EQ(VarDecFromStr(const_cast<OLECHAR*>(OLESTR("-0,25")), 0x0407, 0, &d), S_OK);
  EXPECT_EQ(Show(d), Show(Make96(true, 2, 0, 25)));
  EXPECT_EQ(VarDecFromStr(const_cast<OLECHAR*>(OLESTR("x")), 0x0407, 0, &d), DISP_E_TYPEMISMATCH);
  CY cy;
  // Currency -5 means five ten-thousandths below zero, so the expected decimal has mantissa 5 and
  // scale 4.
  cy.int64 = -5;
  ASSERT_EQ(VarDecFromCy(cy, &d), S_OK);
  EXPECT_EQ(Show(d), Show(Make96(true, 4, 0, 5)));

  DECIMAL value = Make96(false, 3, 0, 12345);  // 12.345
  LONG i4 = 0;
  ASSERT_EQ(VarI4FromDec(&value, &i4), S_OK);
  EXPECT_EQ(i4, 12);
  double r8 = 0;
  ASSERT_EQ(VarR8FromDec(&value, &r8), S_OK);
  EXPECT_EQ(r8, 12.345);
  ASSERT_EQ(VarCyFromDec(&value, &cy), S_OK);
  EXPECT_EQ(cy.int64, 123450);
  BSTR text = nullptr;
  // The text is allocated for the caller, who frees it. French also writes a decimal comma.
  ASSERT_EQ(VarBstrFromDec(&value, 0x040C, 0, &text), S_OK);
  EXPECT_EQ(Narrow(text), "12,345");
  SysFreeString(text);
}

TEST(VarDec, CompareNegateAndWholeParts) {
  DECIMAL a = Make96(false, 1, 0, 15), b = Make96(false, 2, 0, 150), c = Make96(true, 0, 0, 2);
  // A zero can carry a sign and a scale, here -0.000. Comparison goes by value and must find it
  // equal to plain zero.
  DECIMAL zero = Make96(false, 0, 0, 0), negativeZero = Make96(true, 3, 0, 0);
  // The comparison result travels in the HRESULT itself, and VARCMP_LT has the same value as S_OK.
  // It has to be tested against the VARCMP names, not for success.
  EXPECT_EQ(VarDecCmp(&a, &b), VARCMP_EQ) << "1.5 is 1.50";
  EXPECT_EQ(VarDecCmp(&a, &c), VARCMP_GT);
  EXPECT_EQ(VarDecCmp(&c, &a), VARCMP_LT);
  EXPECT_EQ(VarDecCmp(&zero, &negativeZero), VARCMP_EQ);
  DECIMAL out;
  ASSERT_EQ(VarDecNeg(&a, &out), S_OK);
  EXPECT_EQ(Show(out), Show(Make96(true, 1, 0, 15)));
  ASSERT_EQ(VarDecAbs(&c, &out), S_OK);
  EXPECT_EQ(Show(out), Show(Make96(false, 0, 0, 2)));
  DECIMAL minus = Make96(true, 3, 0, 12345);  // -12.345
  // Fix cuts towards zero, so -12.345 becomes -12; the scale drops to 0 with the fraction.
  ASSERT_EQ(VarDecFix(&minus, &out), S_OK);
  EXPECT_EQ(Show(out), Show(Make96(true, 0, 0, 12)));
  EXPECT_EQ(VarDecRound(&a, -1, &out), E_INVALIDARG);
}

#ifndef _WIN32
// Wine rounds every dropped digit up and truncates in VarDecInt (tests/differential); the
// system rounds half to even and VarDecInt goes down.
TEST(VarDec, RoundHalfToEvenAndIntDown) {
  struct Row {
    DECIMAL in;
    int places;
    DECIMAL out;
  };
  // 12.345 to two places is a tie and goes to the even 12.34, while 12.355 goes up to 12.36.
  // 12.346 is past the half and simply rounds up to 12.35. Asking for five places of 2.5 leaves
  // mantissa and scale alone; no zeros are added.
  const Row rows[] = {
      {Make96(false, 3, 0, 12345), 2, Make96(false, 2, 0, 1234)},
      {Make96(false, 3, 0, 12355), 2, Make96(false, 2, 0, 1236)},
      {Make96(false, 1, 0, 25), 0, Make96(false, 0, 0, 2)},
      {Make96(true, 1, 0, 35), 0, Make96(true, 0, 0, 4)},
      {Make96(false, 3, 0, 12346), 2, Make96(false, 2, 0, 1235)},
      {Make96(false, 1, 0, 25), 5, Make96(false, 1, 0, 25)},
  };
  for (const Row& row : rows) {
    DECIMAL in = row.in, out;
    ASSERT_EQ(VarDecRound(&in, row.places, &out), S_OK);
    EXPECT_EQ(Show(out), Show(row.out)) << Show(in) << " to " << row.places;
  }
  DECIMAL minus = Make96(true, 3, 0, 12345), out;
  // Int goes to the next lower whole number, so -12.345 gives -13 where VarDecFix gives -12.
  ASSERT_EQ(VarDecInt(&minus, &out), S_OK);
  EXPECT_EQ(Show(out), Show(Make96(true, 0, 0, 13)));
}

// A scale beyond 28 is no decimal.
TEST(VarDec, InvalidDecimalsAreRefused) {
  DECIMAL bad = Make96(false, 29, 0, 1), out;
  EXPECT_EQ(VarDecNeg(&bad, &out), E_INVALIDARG);
  // The failure code arrives through the same return value as the comparison result, so a caller
  // has to tell it from the VARCMP values.
  EXPECT_EQ(VarDecCmp(&bad, &bad), E_INVALIDARG);
  VARIANT v, text;
  v.decVal = bad;
  // Set after decVal, which covers vt.
  v.vt = VT_DECIMAL;
  VariantInit(&text);
  EXPECT_EQ(VariantChangeType(&text, &v, 0, VT_BSTR), E_INVALIDARG);
  // The refused conversion must leave the target as VariantInit made it.
  EXPECT_EQ(text.vt, VT_EMPTY);
}
#endif

}  // namespace
