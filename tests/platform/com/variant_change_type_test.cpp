// VariantChangeType(Ex): a table of conversions with the results Windows gives, errors
// included. The same table runs against the system's oleaut32 in the Windows build.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/com/com.h"
#include "tests/platform/com/com_test_support.h"

namespace {
using namespace comtest;

using Case = ConversionCase;

// The lowest 64-bit value has no positive counterpart, so code that negates a number before
// writing its digits would overflow on it. The row that turns it into text covers that case.
constexpr long long kI8Min = std::numeric_limits<long long>::min();
// One more than this needs the unsigned type, and a double cannot hold it exactly: the nearest
// double is 2^63.
constexpr long long kI8Max = std::numeric_limits<long long>::max();

// A row reads: source value, target type, flags, expected HRESULT, expected value. Rows that
// expect a failure leave the value empty, so the error code is what they state. The title names
// the group of rows.
void RunTable(const char* title, const std::vector<Case>& table) {
  RunConversions(title, table);
}

// Two rules meet here. In general the value must fit the target, so I4(40000) to VT_I2 overflows.
// Between signed and unsigned types of one size the range is not checked and the bits carry over,
// so I4(-1) becomes 0xFFFFFFFF. The exemption depends on equal size: I2(-1) to VT_UI4 and I4(-1)
// to VT_UI8 overflow, because the target is wider and cannot hold a negative value.
TEST(VariantChangeType, IntegersCheckTheirRange) {
  // Kept bits, worked out: UI1(200) as VT_I1 is 200 - 256 = -56, and Int(-5) as VT_UINT is 2^32 -
  // 5 = 4294967291. VT_INT and VT_UINT behave as 32-bit types here. The largest UI8 as a double is
  // compared with a literal that itself rounds to 2^64, since a double cannot hold 2^64 - 1.
  RunTable("integers",
           {
               {I4(5), VT_I2, 0, S_OK, I2(5)},
               {I4(-32768), VT_I2, 0, S_OK, I2(-32768)},
               {I4(-32769), VT_I2, 0, DISP_E_OVERFLOW, {}},
               {I4(40000), VT_I2, 0, DISP_E_OVERFLOW, {}},
               {I4(255), VT_UI1, 0, S_OK, UI1(255)},
               {I4(256), VT_UI1, 0, DISP_E_OVERFLOW, {}},
               {I4(-1), VT_UI1, 0, DISP_E_OVERFLOW, {}},
               {I4(-128), VT_I1, 0, S_OK, I1(-128)},
               {I4(128), VT_I1, 0, DISP_E_OVERFLOW, {}},
               {I4(-1), VT_UI2, 0, DISP_E_OVERFLOW, {}},
               {I4(65535), VT_UI2, 0, S_OK, UI2(65535)},
               // Between a signed and an unsigned type of the same size the bits are kept.
               {I4(-1), VT_UI4, 0, S_OK, UI4(0xFFFFFFFF)},
               {UI4(0xFFFFFFFF), VT_I4, 0, S_OK, I4(-1)},
               {I2(-1), VT_UI2, 0, S_OK, UI2(65535)},
               {UI2(65535), VT_I2, 0, S_OK, I2(-1)},
               {I1(-1), VT_UI1, 0, S_OK, UI1(255)},
               {I4(-1), VT_UINT, 0, S_OK, UInt(0xFFFFFFFF)},
               {UI4(0xFFFFFFFF), VT_INT, 0, S_OK, Int(-1)},
               {I8(-1), VT_UI8, 0, S_OK, UI8(~0ULL)},
               {I2(-1), VT_UI4, 0, DISP_E_OVERFLOW, {}},
               {UI2(65535), VT_I1, 0, DISP_E_OVERFLOW, {}},
               {UI4(0x7FFFFFFF), VT_I4, 0, S_OK, I4(0x7FFFFFFF)},
               {I8(1LL << 40), VT_I4, 0, DISP_E_OVERFLOW, {}},
               {I8(-5), VT_INT, 0, S_OK, Int(-5)},
               {Int(-5), VT_UINT, 0, S_OK, UInt(4294967291LL)},
               {UInt(7), VT_I8, 0, S_OK, I8(7)},
               {I4(-1), VT_UI8, 0, DISP_E_OVERFLOW, {}},
               {UI8(~0ULL), VT_I8, 0, S_OK, I8(-1)},
               {I8(kI8Max), VT_UI8, 0, S_OK, UI8(static_cast<unsigned long long>(kI8Max))},
               {UI8(~0ULL), VT_R8, 0, S_OK, R8(18446744073709551615.0)},
               {I2(-3), VT_R4, 0, S_OK, R4(-3.0f)},
               {UI1(200), VT_I1, 0, S_OK, I1(-56)},
           });
}

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2, and 0.5 gives 0. Plain truncation
// or the usual rounding away from zero would fail some of these rows.
TEST(VariantChangeType, RealsRoundHalfToEven) {
  // The range is judged after rounding, not before. For VT_I2, 32767.49 rounds to 32767 and fits,
  // while 32767.5 ties to the even 32768 and overflows; at the other end -32768.5 ties to -32768
  // and fits, but -32768.51 becomes -32769. For the same reason -0.4 is a valid VT_UI1 of 0 and
  // -0.6, which rounds to -1, is not. A date takes part as its plain number of days. Widening R4
  // to R8 keeps the float's own value, not the decimal it was written as.
  RunTable("reals", {
                        {R8(1.5), VT_I4, 0, S_OK, I4(2)},
                        {R8(2.5), VT_I4, 0, S_OK, I4(2)},
                        {R8(-1.5), VT_I4, 0, S_OK, I4(-2)},
                        {R8(-2.5), VT_I4, 0, S_OK, I4(-2)},
                        {R8(0.5), VT_I4, 0, S_OK, I4(0)},
                        {R8(2.6), VT_I2, 0, S_OK, I2(3)},
                        {R8(32767.49), VT_I2, 0, S_OK, I2(32767)},
                        {R8(32767.5), VT_I2, 0, DISP_E_OVERFLOW, {}},
                        {R8(-32768.5), VT_I2, 0, S_OK, I2(-32768)},
                        {R8(-32768.51), VT_I2, 0, DISP_E_OVERFLOW, {}},
                        {R8(255.4), VT_UI1, 0, S_OK, UI1(255)},
                        {R8(-0.4), VT_UI1, 0, S_OK, UI1(0)},
                        {R8(-0.6), VT_UI1, 0, DISP_E_OVERFLOW, {}},
                        {R8(1e10), VT_I4, 0, DISP_E_OVERFLOW, {}},
                        {R8(2147483647.4), VT_I4, 0, S_OK, I4(2147483647)},
                        {R8(1e300), VT_R4, 0, DISP_E_OVERFLOW, {}},
                        {R8(1.5), VT_R4, 0, S_OK, R4(1.5f)},
                        {R4(2.5f), VT_I2, 0, S_OK, I2(2)},
                        {R4(0.1f), VT_R8, 0, S_OK, R8(static_cast<double>(0.1f))},
                        {R8(1e30), VT_I8, 0, DISP_E_OVERFLOW, {}},
                        {R8(-4.5), VT_I8, 0, S_OK, I8(-4)},
                        {Date(1.5), VT_I4, 0, S_OK, I4(2)},
                        {R8(36526.25), VT_DATE, 0, S_OK, Date(36526.25)},
                        {I4(3), VT_DATE, 0, S_OK, Date(3.0)},
                    });
}

// A currency is a 64-bit integer counting ten-thousandths, so Cy(15000) is 1.5. Going to an
// integer divides and then rounds half to even: 1.5 and 2.5 both give 2. Going from a number
// multiplies, which is why the largest I8 overflows although it fits 64 bits before scaling.
TEST(VariantChangeType, CurrencyIsScaledByTenThousand) {
  // 1.23456 scales to 12345.6 and rounds to 12346. The values 0.00005, 0.00015 and 0.00025 look
  // like ties, and exact ones would give 0, 2 and 2; as doubles they lie slightly off the half, so
  // the results are 1, 1 and 3. Cy(1) is true although it is 0.0001: the test for zero must look
  // at the stored value, not at one rounded to an integer first.
  RunTable("currency", {
                           {Cy(15000), VT_I4, 0, S_OK, I4(2)},
                           {Cy(25000), VT_I4, 0, S_OK, I4(2)},
                           {Cy(-15000), VT_I4, 0, S_OK, I4(-2)},
                           {Cy(12345), VT_R8, 0, S_OK, R8(1.2345)},
                           {I4(5), VT_CY, 0, S_OK, Cy(50000)},
                           {R8(1.23456), VT_CY, 0, S_OK, Cy(12346)},
                           {R8(-0.5), VT_CY, 0, S_OK, Cy(-5000)},
                           {R8(0.00005), VT_CY, 0, S_OK, Cy(1)},
                           {R8(0.00015), VT_CY, 0, S_OK, Cy(1)},
                           {R8(0.00025), VT_CY, 0, S_OK, Cy(3)},
                           {R8(1e300), VT_CY, 0, DISP_E_OVERFLOW, {}},
                           {I8(kI8Max), VT_CY, 0, DISP_E_OVERFLOW, {}},
                           {Cy(kI8Max), VT_I4, 0, DISP_E_OVERFLOW, {}},
                           {Bool(true), VT_CY, 0, S_OK, Cy(-10000)},
                           {Cy(1), VT_BOOL, 0, S_OK, Bool(true)},
                       });
}

// True is -1, and it reaches unsigned targets as all ones of their width: 255, 65535, 0xFFFFFFFF.
// This is not the integer rule, under which I2(-1) to VT_UI4 overflows. In the other direction a
// non-zero number is true before any rounding, so R8(0.1) is true even though it would round to 0.
TEST(VariantChangeType, BooleansAreMinusOneAndZero) {
  // Text is matched against the words True and False without regard to case, and otherwise read as
  // a number, so "0.5" is true and "yes" is a mismatch. Writing the words instead of "-1" and "0"
  // takes the VARIANT_ALPHABOOL flag.
  RunTable("booleans", {
                           {Bool(true), VT_I4, 0, S_OK, I4(-1)},
                           {Bool(true), VT_I2, 0, S_OK, I2(-1)},
                           {Bool(false), VT_I4, 0, S_OK, I4(0)},
                           {Bool(true), VT_R8, 0, S_OK, R8(-1.0)},
                           {Bool(true), VT_I1, 0, S_OK, I1(-1)},
                           {Bool(true), VT_UI1, 0, S_OK, UI1(255)},
                           {Bool(true), VT_UI2, 0, S_OK, UI2(65535)},
                           {Bool(true), VT_UI4, 0, S_OK, UI4(0xFFFFFFFF)},
                           {I4(2), VT_BOOL, 0, S_OK, Bool(true)},
                           {I4(0), VT_BOOL, 0, S_OK, Bool(false)},
                           {R8(0.1), VT_BOOL, 0, S_OK, Bool(true)},
                           {UI8(~0ULL), VT_BOOL, 0, S_OK, Bool(true)},
                           {Bool(true), VT_BSTR, 0, S_OK, Str(u"-1")},
                           {Bool(false), VT_BSTR, 0, S_OK, Str(u"0")},
                           {Bool(true), VT_BSTR, VARIANT_ALPHABOOL, S_OK, Str(u"True")},
                           {Bool(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK, Str(u"False")},
                           {Str(u"True"), VT_BOOL, 0, S_OK, Bool(true)},
                           {Str(u"false"), VT_BOOL, 0, S_OK, Bool(false)},
                           {Str(u"TRUE"), VT_BOOL, 0, S_OK, Bool(true)},
                           {Str(u"1"), VT_BOOL, 0, S_OK, Bool(true)},
                           {Str(u"0"), VT_BOOL, 0, S_OK, Bool(false)},
                           {Str(u"0.5"), VT_BOOL, 0, S_OK, Bool(true)},
                           {Str(u"yes"), VT_BOOL, 0, DISP_E_TYPEMISMATCH, {}},
                       });
}

// Doubles are written with up to 15 significant digits and floats with up to 7, trailing zeros
// dropped. A float must be formatted at its own precision: 0.1f widened to a double first would
// show digits beyond 0.1.
TEST(VariantChangeType, NumbersToText) {
  // 123456789012345 has 15 digits and stays plain; with a sixteenth digit the number switches to
  // an exponent and its last digits are rounded, giving 1.23456789012346E+15. Exponents carry a
  // sign and at least two digits. Negative zero loses its sign. Cy(-5) is the row to watch when
  // splitting a currency into whole and fraction: -5 / 10000 is 0 in integers, so the minus sign
  // has to be kept apart to get "-0.0005".
  RunTable("to text", {
                          {I4(-42), VT_BSTR, 0, S_OK, Str(u"-42")},
                          {UI4(4294967295LL), VT_BSTR, 0, S_OK, Str(u"4294967295")},
                          {I8(kI8Min), VT_BSTR, 0, S_OK, Str(u"-9223372036854775808")},
                          {UI8(~0ULL), VT_BSTR, 0, S_OK, Str(u"18446744073709551615")},
                          {I1(-5), VT_BSTR, 0, S_OK, Str(u"-5")},
                          {UI1(200), VT_BSTR, 0, S_OK, Str(u"200")},
                          {R8(1.5), VT_BSTR, 0, S_OK, Str(u"1.5")},
                          {R8(-0.25), VT_BSTR, 0, S_OK, Str(u"-0.25")},
                          {R8(0.1), VT_BSTR, 0, S_OK, Str(u"0.1")},
                          {R8(1.0 / 3.0), VT_BSTR, 0, S_OK, Str(u"0.333333333333333")},
                          {R8(100), VT_BSTR, 0, S_OK, Str(u"100")},
                          {R8(1e20), VT_BSTR, 0, S_OK, Str(u"1E+20")},
                          {R8(1e-5), VT_BSTR, 0, S_OK, Str(u"1E-05")},
                          {R8(123456789012345.0), VT_BSTR, 0, S_OK, Str(u"123456789012345")},
                          {R8(1234567890123456.0), VT_BSTR, 0, S_OK, Str(u"1.23456789012346E+15")},
                          {R8(-0.0), VT_BSTR, 0, S_OK, Str(u"0")},
                          {R4(0.1f), VT_BSTR, 0, S_OK, Str(u"0.1")},
                          {R4(1.0f / 3.0f), VT_BSTR, 0, S_OK, Str(u"0.3333333")},
                          {Cy(15000), VT_BSTR, 0, S_OK, Str(u"1.5")},
                          {Cy(12345), VT_BSTR, 0, S_OK, Str(u"1.2345")},
                          {Cy(10000), VT_BSTR, 0, S_OK, Str(u"1")},
                          {Cy(-5), VT_BSTR, 0, S_OK, Str(u"-0.0005")},
                          {Empty(), VT_BSTR, 0, S_OK, Str(u"")},
                      });
}

// Spaces and tabs around a number are skipped, but the rest must be a number to its end: "12abc"
// and "1 2" are mismatches. Text that is no number gives a type mismatch, while a well-formed
// number too large for the target gives an overflow, as "1e400" does even for a double. Empty or
// blank text is a mismatch, unlike an empty variant, which converts to 0.
TEST(VariantChangeType, TextToNumbers) {
  // The largest I8 and UI8 must come back exactly, which rules out reading integers through a
  // double with its 53 bits of precision. The kept-bits rule between equal sizes does not reach
  // text: I4(-1) converts to VT_UI4, but "-1" overflows. Fractions round half to even as reals do,
  // so "1.5" and "2.5" both give 2. "&H1F" is hexadecimal: 1 * 16 + 15 = 31.
  RunTable("from text", {
                            {Str(u" 12 "), VT_I4, 0, S_OK, I4(12)},
                            {Str(u"\t12"), VT_I4, 0, S_OK, I4(12)},
                            {Str(u"+7"), VT_I4, 0, S_OK, I4(7)},
                            {Str(u"-7"), VT_I4, 0, S_OK, I4(-7)},
                            {Str(u"1,000"), VT_I4, 0, S_OK, I4(1000)},
                            {Str(u"1e3"), VT_I4, 0, S_OK, I4(1000)},
                            {Str(u"1.5"), VT_I4, 0, S_OK, I4(2)},
                            {Str(u"2.5"), VT_I4, 0, S_OK, I4(2)},
                            {Str(u"40000"), VT_I2, 0, DISP_E_OVERFLOW, {}},
                            {Str(u"abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
                            {Str(u""), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
                            {Str(u"   "), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
                            {Str(u"12abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
                            {Str(u"1 2"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
                            {Str(u"&H1F"), VT_I4, 0, S_OK, I4(31)},
                            {Str(u"1.25"), VT_R8, 0, S_OK, R8(1.25)},
                            {Str(u" -0.5 "), VT_R8, 0, S_OK, R8(-0.5)},
                            {Str(u"1e400"), VT_R8, 0, DISP_E_OVERFLOW, {}},
                            {Str(u"3"), VT_R4, 0, S_OK, R4(3.0f)},
                            {Str(u"1.5"), VT_CY, 0, S_OK, Cy(15000)},
                            {Str(u"1.23456"), VT_CY, 0, S_OK, Cy(12346)},
                            {Str(u"9223372036854775807"), VT_I8, 0, S_OK, I8(kI8Max)},
                            {Str(u"18446744073709551615"), VT_UI8, 0, S_OK, UI8(~0ULL)},
                            {Str(u"-1"), VT_UI4, 0, DISP_E_OVERFLOW, {}},
                            {Str(u"4294967296"), VT_UI4, 0, DISP_E_OVERFLOW, {}},
                            {Str(u"255"), VT_UI1, 0, S_OK, UI1(255)},
                            {Str(u"256"), VT_UI1, 0, DISP_E_OVERFLOW, {}},
                            {Str(u"1.5"), VT_BSTR, 0, S_OK, Str(u"1.5")},
                        });
}

// An empty variant stands for the zero of the target type. Null is refused by the value types here
// and even by VT_EMPTY, while an ordinary number converts to VT_EMPTY or VT_NULL by dropping its
// value. An error code converts to VT_ERROR but yields no number or text, and a number does not
// become an error code.
TEST(VariantChangeType, EmptyNullAndErrors) {
  // Refusals come in two kinds, and callers can tell them apart. A type number that is no variant
  // type, such as 15 or 0x7f, gives DISP_E_BADVARTYPE. A type that exists but cannot be reached
  // from the source, such as a by-reference type, VT_VARIANT or an interface, gives
  // DISP_E_TYPEMISMATCH.
  RunTable("special", {
                          {Empty(), VT_I4, 0, S_OK, I4(0)},
                          {Empty(), VT_R8, 0, S_OK, R8(0)},
                          {Empty(), VT_BOOL, 0, S_OK, Bool(false)},
                          {Empty(), VT_CY, 0, S_OK, Cy(0)},
                          {Empty(), VT_DATE, 0, S_OK, Date(0)},
                          {Empty(), VT_EMPTY, 0, S_OK, Empty()},
                          {Null(), VT_NULL, 0, S_OK, Null()},
                          {Null(), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
                          {Null(), VT_BSTR, 0, DISP_E_TYPEMISMATCH, {}},
                          {Null(), VT_BOOL, 0, DISP_E_TYPEMISMATCH, {}},
                          {Null(), VT_EMPTY, 0, DISP_E_TYPEMISMATCH, {}},
                          {I4(3), VT_EMPTY, 0, S_OK, Empty()},
                          {I4(3), VT_NULL, 0, S_OK, Null()},
                          {Err(DISP_E_PARAMNOTFOUND), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
                          {Err(DISP_E_PARAMNOTFOUND), VT_BSTR, 0, DISP_E_TYPEMISMATCH, {}},
                          {Err(DISP_E_PARAMNOTFOUND), VT_ERROR, 0, S_OK, Err(DISP_E_PARAMNOTFOUND)},
                          {I4(5), VT_ERROR, 0, DISP_E_TYPEMISMATCH, {}},
                          {I4(5), 15, 0, DISP_E_BADVARTYPE, {}},
                          {I4(5), 0x7f, 0, DISP_E_BADVARTYPE, {}},
                          {I4(5), VT_I4 | VT_BYREF, 0, DISP_E_TYPEMISMATCH, {}},
                          {I4(5), VT_VARIANT, 0, DISP_E_TYPEMISMATCH, {}},
                          {I4(5), VT_DISPATCH, 0, DISP_E_TYPEMISMATCH, {}},
                          {I4(5), VT_UNKNOWN, 0, DISP_E_TYPEMISMATCH, {}},
                          {Str(u"x"), VT_DISPATCH, 0, DISP_E_TYPEMISMATCH, {}},
                      });
}

// A date is a count of days from 12/30/1899, with the time as the fraction: 36526 is 01/01/2000
// and .75 is 18:00. Text leaves out what is zero: a whole day shows no time, and day zero shows
// the time alone. Reading mirrors this, so a bare "12:00 PM" lands on day zero as 0.5.
TEST(VariantChangeType, DatesAsTextInTheInvariantLocale) {
  // Before day zero the fraction still counts forward from midnight, so 12/29/1899 06:00:00 is
  // -1.25, not -0.75. Adding the fraction to the day with its sign would give the wrong time.
  // "1/2/2000" is read month first, as January 2nd, day 36527. "13/45/2000" fits no order of month
  // and day. Twelve o'clock needs care: 12 AM is hour 0 and 12 PM is hour 12.
  RunTable("dates", {
                        {Date(36526.0), VT_BSTR, 0, S_OK, Str(u"01/01/2000")},
                        {Date(36526.5), VT_BSTR, 0, S_OK, Str(u"01/01/2000 12:00:00")},
                        {Date(0.25), VT_BSTR, 0, S_OK, Str(u"06:00:00")},
                        {Date(0.0), VT_BSTR, 0, S_OK, Str(u"00:00:00")},
                        {Date(-1.0), VT_BSTR, 0, S_OK, Str(u"12/29/1899")},
                        {Str(u"01/01/2000"), VT_DATE, 0, S_OK, Date(36526.0)},
                        {Str(u"01/01/2000 18:00:00"), VT_DATE, 0, S_OK, Date(36526.75)},
                        {Str(u"1/2/2000"), VT_DATE, 0, S_OK, Date(36527.0)},
                        {Str(u" 01/01/2000 "), VT_DATE, 0, S_OK, Date(36526.0)},
                        {Str(u"01/01/2000 6:00:00 PM"), VT_DATE, 0, S_OK, Date(36526.75)},
                        {Str(u"12:00:00 AM"), VT_DATE, 0, S_OK, Date(0.0)},
                        {Str(u"12:00 PM"), VT_DATE, 0, S_OK, Date(0.5)},
                        {Str(u"2000-01-01 18:00:00"), VT_DATE, 0, S_OK, Date(36526.75)},
                        {Str(u"12/29/1899 06:00:00"), VT_DATE, 0, S_OK, Date(-1.25)},
                        {Str(u"13/45/2000"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                        {Str(u"not a date"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                    });
}

// Parentheses or a trailing minus make a number negative. Commas are dropped without checking
// groups of three, so "1,5" is 15. At least one digit is needed, and an exponent mark must be
// followed by digits. Spaces are skipped around numbers but not around the words True and False.
// Converting to VT_EMPTY or VT_NULL does not read the text, so even "x" succeeds.
TEST(VariantChangeType, EdgesOfTheTextSyntax) {
  // Hexadecimal and octal text gives a bit pattern for the target's width: "&HFFFF" is -1 as VT_I2
  // and "&HFFFFFFFF" is -1 as VT_I4, while the same value in decimal, "4294967295", overflows.
  // "&H10000" needs 17 bits and overflows VT_I2. "&O17" is 8 + 7 = 15. The C prefix 0x is not
  // accepted. "12:30:00" is 45000 of the day's 86400 seconds. "1e400" overflows even for a
  // boolean, because the number is read before it is compared with zero.
  RunTable("text syntax",
           {
               {Str(u"(5)"), VT_I4, 0, S_OK, I4(-5)},
               {Str(u"5-"), VT_I4, 0, S_OK, I4(-5)},
               {Str(u"1."), VT_R8, 0, S_OK, R8(1.0)},
               {Str(u".5"), VT_R8, 0, S_OK, R8(0.5)},
               {Str(u"."), VT_R8, 0, DISP_E_TYPEMISMATCH, {}},
               {Str(u"-"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
               {Str(u"1,5"), VT_I4, 0, S_OK, I4(15)},
               {Str(u"1e"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
               {Str(u"0x10"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
               {Str(u"1.5e1"), VT_I4, 0, S_OK, I4(15)},
               {Str(u"4294967295"), VT_I4, 0, DISP_E_OVERFLOW, {}},
               {Str(u"&HFFFFFFFF"), VT_I4, 0, S_OK, I4(-1)},
               {Str(u"&O17"), VT_I2, 0, S_OK, I2(15)},
               {Str(u"&HFFFF"), VT_I2, 0, S_OK, I2(-1)},
               {Str(u"&H10000"), VT_I2, 0, DISP_E_OVERFLOW, {}},
               {Str(u"&H100"), VT_I4, 0, S_OK, I4(256)},
               // Currency from text passes through a double: these halves are not exact.
               {Str(u"0.00005"), VT_CY, 0, S_OK, Cy(1)},
               {Str(u"0.00015"), VT_CY, 0, S_OK, Cy(1)},
               {Str(u"1e400"), VT_BOOL, 0, DISP_E_OVERFLOW, {}},
               {Str(u" True"), VT_BOOL, 0, DISP_E_TYPEMISMATCH, {}},
               {Str(u"x"), VT_EMPTY, 0, S_OK, Empty()},
               {Str(u"x"), VT_NULL, 0, S_OK, Null()},
               {Str(u"12:30:00"), VT_DATE, 0, S_OK, Date(45000.0 / 86400.0)},
               {Str(u"2000-01-01"), VT_DATE, 0, S_OK, Date(36526.0)},
           });
}

// A number becomes a date after a range check, and -657435 falls one day before the first,
// 01/01/100. A date variant can still hold a double outside the range, since nothing checks it
// when it is set; writing such a value as text gives E_INVALIDARG, not an overflow.
TEST(VariantChangeType, EdgesOfTheNumberRanges) {
  // An empty variant has a zero for value types but none for interfaces or error codes. Error
  // codes are the exception to dropping a value: they convert neither to VT_EMPTY nor to VT_NULL.
  // True fills all 64 bits of a VT_UI8, as it does the narrower unsigned types.
  RunTable("ranges", {
                         {Bool(true), VT_UI8, 0, S_OK, UI8(~0ULL)},
                         {Bool(true), VT_I8, 0, S_OK, I8(-1)},
                         {R8(1e10), VT_DATE, 0, DISP_E_OVERFLOW, {}},
                         {I4(2147483647), VT_DATE, 0, DISP_E_OVERFLOW, {}},
                         {R8(-657435.0), VT_DATE, 0, DISP_E_OVERFLOW, {}},
                         {Date(-1.25), VT_BSTR, 0, S_OK, Str(u"12/29/1899 06:00:00")},
                         {Date(1e7), VT_BSTR, 0, E_INVALIDARG, {}},
                         {Err(5), VT_EMPTY, 0, DISP_E_TYPEMISMATCH, {}},
                         {Err(5), VT_NULL, 0, DISP_E_TYPEMISMATCH, {}},
                         {Empty(), VT_DISPATCH, 0, DISP_E_TYPEMISMATCH, {}},
                         {Empty(), VT_UNKNOWN, 0, DISP_E_TYPEMISMATCH, {}},
                         {Empty(), VT_ERROR, 0, DISP_E_TYPEMISMATCH, {}},
                     });
}

#ifndef _WIN32
// Not a number has no integer value. Our runtime says so; the system one under Wine returns an
// arbitrary integer, which no caller can rely on.
TEST(VariantChangeType, NotANumberOverflowsEveryInteger) {
  // Comparisons with NaN are false, so a check of the form "below the minimum or above the
  // maximum" lets it through to a cast whose result is undefined. The range check has to be
  // phrased to reject it. Currency is included because it is stored as an integer.
  RunTable("nan", {
                      {R8(std::nan("")), VT_I4, 0, DISP_E_OVERFLOW, {}},
                      {R8(std::nan("")), VT_UI1, 0, DISP_E_OVERFLOW, {}},
                      {R8(std::nan("")), VT_CY, 0, DISP_E_OVERFLOW, {}},
                  });
}
#endif

#ifndef _WIN32
// An object whose value is itself would be followed for ever; the runtime stops after a few
// levels and calls it a mismatch, so that no such object can exhaust the stack.
TEST(VariantChangeType, SelfReferringValueStops) {
  FakeObject object;
  // The object now holds a reference to itself, which adds one to its count until the value is
  // replaced.
  object.SetObjectValue(&object);
  VARIANT src, out;
  VariantInit(&src);
  VariantInit(&out);
  src.vt = VT_DISPATCH;
  // The variant borrows this pointer without an AddRef. That is why src is not cleared at the end:
  // VariantClear would release a reference the test never took.
  src.pdispVal = &object;
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(out.vt, VT_EMPTY);
  // More than one call shows that the chain was followed before being given up. The exact depth is
  // left open, so the limit can change without breaking the test.
  EXPECT_GT(object.invokes(), 1);
  // One reference is the object's own and one is held by its value. A higher count would mean that
  // a level of the chain kept the object it was handed.
  EXPECT_EQ(object.refs(), 2u) << "only its own value holds it";
  // Replacing the value breaks the cycle, so the object gives up its reference to itself before it
  // goes out of scope.
  object.SetValue(Empty());
}
#endif

// Text ends at its first NUL for every type that reads it, as the system reads a BSTR.
TEST(VariantChangeType, TextEndsAtItsFirstNul) {
  // Built by count because a literal u"\0" appended to a string is read up to its first NUL, which
  // would add nothing.
  const std::u16string nul(1, u'\0');
  // What follows the NUL is ignored, not rejected: "12" NUL "x" is 12, although "12x" would be a
  // mismatch. "0" NUL "1" tells the two readings apart, since joined as "01" it would be true. A
  // NUL in front leaves empty text, hence a mismatch. Text to text goes by the stored length
  // instead, so the characters after the NUL survive.
  RunTable("nul", {
                      {Str(u"12" + nul), VT_I4, 0, S_OK, I4(12)},
                      {Str(u"12" + nul + u"x"), VT_I4, 0, S_OK, I4(12)},
                      {Str(u"12" + nul + u"x"), VT_UI1, 0, S_OK, UI1(12)},
                      {Str(u"12" + nul + u"x"), VT_I8, 0, S_OK, I8(12)},
                      {Str(u"1.5" + nul + u"7"), VT_R8, 0, S_OK, R8(1.5)},
                      {Str(u"1.5" + nul), VT_CY, 0, S_OK, Cy(15000)},
                      {Str(u"1.5" + nul), VT_DECIMAL, 0, S_OK, Dec(15, 1)},
                      {Str(u"True" + nul), VT_BOOL, 0, S_OK, Bool(true)},
                      {Str(u"0" + nul + u"1"), VT_BOOL, 0, S_OK, Bool(false)},
                      {Str(u"01/01/2000" + nul + u"x"), VT_DATE, 0, S_OK, Date(36526.0)},
                      {Str(nul + u"12"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
                      // The text itself keeps every character.
                      {Str(u"12" + nul + u"x"), VT_BSTR, 0, S_OK, Str(u"12" + nul + u"x")},
                  });
}

// The first and last moments a date can hold are written as dates, the year in full.
TEST(VariantChangeType, DatesAtBothEndsOfTheRange) {
  // The limits apply to the value before it is rounded to seconds. 2958465.999999 is under a tenth
  // of a second short of midnight; it passes the check and then rounds to 01/01/10000, though
  // 2958466.0 itself is refused. Its time is printed as 00:00:00 because the value has a fraction.
  // At the low end -657434.5 is noon of the first day, so a check against -657434 would wrongly
  // turn it away: the bound to compare with is -657435, excluded.
  RunTable("date range", {
                             {Date(2958465.0), VT_BSTR, 0, S_OK, Str(u"12/31/9999")},
                             {Date(2958465.5), VT_BSTR, 0, S_OK, Str(u"12/31/9999 12:00:00")},
                             // The last second rounds into the year 10000.
                             {Date(2958465.999999), VT_BSTR, 0, S_OK, Str(u"01/01/10000 00:00:00")},
                             {Date(-657434.0), VT_BSTR, 0, S_OK, Str(u"01/01/100")},
                             {Date(-657434.5), VT_BSTR, 0, S_OK, Str(u"01/01/100 12:00:00")},
                             {Date(-657434.5), VT_R8, 0, S_OK, R8(-657434.5)},
                             {Str(u"12/31/9999"), VT_DATE, 0, S_OK, Date(2958465.0)},
                             {Str(u"1/1/100"), VT_DATE, 0, S_OK, Date(-657434.0)},
                             {Date(2958466.0), VT_BSTR, 0, E_INVALIDARG, {}},
                             {Date(-657435.0), VT_BSTR, 0, E_INVALIDARG, {}},
                         });
}

// A VARIANT_BOOL set from a C++ bool holds 1: it is the number 1 in every conversion.
TEST(VariantChangeType, BooleanHoldingOneIsOneEverywhere) {
  // Make stores the raw number, where Bool(true) would store -1.
  Value one = Make(VT_BOOL, 1);
  Value two = Make(VT_BOOL, 2);
  // Conversions read the stored 16-bit number as it is and do not first turn non-zero into -1, so
  // 1 gives 1 and 2 gives "2". Normalising early would turn the first row into -1. With
  // VARIANT_ALPHABOOL just the test against zero counts, and 1 is written as "True".
  RunTable("bool 1", {
                         {one, VT_I4, 0, S_OK, I4(1)},
                         {one, VT_UI4, 0, S_OK, UI4(1)},
                         {one, VT_UI1, 0, S_OK, UI1(1)},
                         {one, VT_UI2, 0, S_OK, UI2(1)},
                         {one, VT_UI8, 0, S_OK, UI8(1)},
                         {one, VT_UINT, 0, S_OK, UInt(1)},
                         {one, VT_R8, 0, S_OK, R8(1.0)},
                         {one, VT_CY, 0, S_OK, Cy(10000)},
                         {one, VT_BSTR, 0, S_OK, Str(u"1")},
                         {two, VT_UI4, 0, S_OK, UI4(2)},
                         {two, VT_BSTR, 0, S_OK, Str(u"2")},
                         // Named, it is true.
                         {one, VT_BSTR, VARIANT_ALPHABOOL, S_OK, Str(u"True")},
                         {Bool(true), VT_UI4, 0, S_OK, UI4(0xFFFFFFFF)},
                         {Bool(true), VT_BSTR, 0, S_OK, Str(u"-1")},
                     });
}

// VT_ARRAY | VT_UI1 holds the bytes of a string's characters, both ways.
TEST(VariantChangeType, ByteArraysHoldTheBytesOfText) {
  VARIANT text, bytes, back;
  // Three characters of one UTF-16 unit each, chosen so that the high byte is zero in two of them
  // and not in the third.
  Fill(text, Str(u"A\u00E9\u65E5"));
  VariantInit(&bytes);
  VariantInit(&back);
  ASSERT_EQ(VariantChangeType(&bytes, &text, 0, VT_ARRAY | VT_UI1), S_OK);
  ASSERT_EQ(bytes.vt, VT_ARRAY | VT_UI1);
  // The starting values are wrong on purpose: the results of the two bound calls are not checked,
  // so a call that fails shows up in the comparisons after it.
  LONG lo = -1, hi = -1;
  SafeArrayGetLBound(bytes.parray, 1, &lo);
  SafeArrayGetUBound(bytes.parray, 1, &hi);
  EXPECT_EQ(lo, 0);
  // The upper bound is inclusive: 3 characters * 2 bytes = 6 bytes, numbered 0 to 5. The string's
  // terminator is not part of the array.
  EXPECT_EQ(hi, 5);
  void* data = nullptr;
  // Access locks the array. The matching unaccess has to come before the variant is cleared,
  // because a locked array cannot be destroyed.
  ASSERT_EQ(SafeArrayAccessData(bytes.parray, &data), S_OK);
  // Each character is stored low byte first, so U+65E5 appears as E5 65.
  const BYTE expected[] = {0x41, 0x00, 0xE9, 0x00, 0xE5, 0x65};
  EXPECT_EQ(std::memcmp(data, expected, sizeof expected), 0);
  SafeArrayUnaccessData(bytes.parray);
  ASSERT_EQ(VariantChangeType(&back, &bytes, 0, VT_BSTR), S_OK);
  EXPECT_TRUE(Holds(back, Str(u"A\u00E9\u65E5")));
  VariantClear(&back);

  // An odd number of bytes: the string's byte length says so.
  VARIANT odd;
  VariantInit(&odd);
  odd.vt = VT_ARRAY | VT_UI1;
  // The variant owns this array from here on, and clearing it at the end of the test destroys the
  // array.
  odd.parray = SafeArrayCreateVector(VT_UI1, 0, 3);
  ASSERT_EQ(SafeArrayAccessData(odd.parray, &data), S_OK);
  std::memcpy(data, "ABC", 3);
  SafeArrayUnaccessData(odd.parray);
  ASSERT_EQ(VariantChangeType(&back, &odd, 0, VT_BSTR), S_OK);
  // Three bytes are one and a half characters. SysStringLen would round down to 1, so the byte
  // length is what shows that the last byte was kept.
  EXPECT_EQ(SysStringByteLen(back.bstrVal), 3u);
  EXPECT_EQ(std::memcmp(back.bstrVal, "ABC", 3), 0);
  VariantClear(&back);

  // Bytes are no number, and nothing but text becomes bytes.
  EXPECT_EQ(VariantChangeType(&back, &odd, 0, VT_I4), DISP_E_TYPEMISMATCH);
  // Arrays differ from numbers and text here, which do convert to VT_EMPTY by dropping their
  // value.
  EXPECT_EQ(VariantChangeType(&back, &odd, 0, VT_EMPTY), DISP_E_TYPEMISMATCH);
  VARIANT number;
  Fill(number, I4(5));
  EXPECT_EQ(VariantChangeType(&back, &number, 0, VT_ARRAY | VT_UI1), DISP_E_TYPEMISMATCH);
  // The target was cleared before these refusals, and none of them has written to it.
  EXPECT_EQ(back.vt, VT_EMPTY);
  VariantClear(&odd);
  VariantClear(&bytes);
  VariantClear(&text);
}

// A source in place of the target, by reference, and what a failure leaves behind.
TEST(VariantChangeType, ReferencesAndInPlaceConversion) {
  LONG number = 7;
  VARIANT byref;
  VariantInit(&byref);
  // A by-reference variant holds the address of the caller's variable. The conversion has to strip
  // VT_BYREF and read through the pointer before the ordinary rules apply.
  byref.vt = VT_I4 | VT_BYREF;
  byref.plVal = &number;
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &byref, 0, VT_BSTR), S_OK);
  EXPECT_TRUE(Holds(out, Str(u"7")));
  VariantClear(&out);

  BSTR text = SysAllocString(OLESTR("5"));
  byref.vt = VT_BSTR | VT_BYREF;
  byref.pbstrVal = &text;
  ASSERT_EQ(VariantChangeType(&out, &byref, 0, VT_I2), S_OK);
  EXPECT_TRUE(Holds(out, I2(5)));
  // The string belongs to the test, not to the by-reference variant, and the conversion did not
  // consume it.
  SysFreeString(text);

  VARIANT inner;
  Fill(inner, I4(3));
  // Two steps are needed here: follow the pointer to the inner variant, then convert by that
  // variant's own type, from I4(3) to 3.0.
  byref.vt = VT_VARIANT | VT_BYREF;
  byref.pvarVal = &inner;
  ASSERT_EQ(VariantChangeType(&out, &byref, 0, VT_R8), S_OK);
  EXPECT_TRUE(Holds(out, R8(3.0)));

  // The same variant as source and target: the string is freed once, the number replaces it.
  VARIANT v;
  Fill(v, Str(u"12"));
  // Source and target share storage, so the result must be complete before the old content is
  // released. Clearing the target first would destroy the text still to be read.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_TRUE(Holds(v, I4(12)));
  Fill(v, I4(12));
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_BSTR), S_OK);
  EXPECT_TRUE(Holds(v, Str(u"12")));
  VariantClear(&v);

  // A null BSTR is the empty string.
  VARIANT none;
  VariantInit(&none);
  none.vt = VT_BSTR;
  none.bstrVal = nullptr;
  // The same answer as for an empty string with a real allocation. The pointer must be checked for
  // null before it is read.
  EXPECT_EQ(VariantChangeType(&out, &none, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeType(&out, &none, 0, VT_BOOL), DISP_E_TYPEMISMATCH);
  // The text is not read for this target, so it succeeds where a number or a boolean is refused.
  // It also replaces the number that out still held from before.
  ASSERT_EQ(VariantChangeType(&out, &none, 0, VT_EMPTY), S_OK);
  EXPECT_EQ(out.vt, VT_EMPTY);

  // A failed conversion leaves an existing target untouched.
  VARIANT src;
  Fill(src, Str(u"abc"));
  // A known value that the failures below must leave in place.
  Fill(out, I4(99));
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_TRUE(Holds(out, I4(99)));
  VariantClear(&src);
  Fill(src, Str(u"40000"));
  // "abc" fails while being read; "40000" reads well and fails at the range check. Both failures
  // come before the target may be touched, so the conversion has to work on a temporary and store
  // it at the end.
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_I2), DISP_E_OVERFLOW);
  EXPECT_TRUE(Holds(out, I4(99)));
  VariantClear(&src);
}

// Objects convert through their default property; their references balance.
TEST(VariantChangeType, ObjectsAnswerThroughTheirValueProperty) {
  FakeObject object;
  object.SetValue(Str(u"42"));
  VARIANT src, out;
  VariantInit(&src);
  VariantInit(&out);
  src.vt = VT_DISPATCH;
  src.pdispVal = &object;

  // The object is asked for its value, answers with the text "42", and that text then goes through
  // the ordinary conversion to 4-byte integer.
  ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_I4), S_OK);
  EXPECT_TRUE(Holds(out, I4(42)));
  EXPECT_EQ(object.invokes(), 1);
  // The value is fetched as a property get on DISPID_VALUE with no arguments, the standard way to
  // read a default property.
  EXPECT_EQ(object.lastDispid(), DISPID_VALUE);
  EXPECT_EQ(object.lastFlags(), DISPATCH_PROPERTYGET);
  EXPECT_EQ(object.lastArgCount(), 0u);
  // Back to the test's own reference: whatever the conversion took on the object it has given
  // back.
  EXPECT_EQ(object.refs(), 1u);

  ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_BSTR), S_OK);
  EXPECT_TRUE(Holds(out, Str(u"42")));
  VariantClear(&out);

  // With this flag the object is not asked, so the call count stays at two: one for the number and
  // one for the text above.
  EXPECT_EQ(VariantChangeType(&out, &src, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(object.invokes(), 2);

  // An interface target receives the object itself, not its value. The result holds its own
  // reference, which raises the count to 2 until out is cleared.
  ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(out.vt, VT_UNKNOWN);
  EXPECT_EQ(out.punkVal, object.unknown());
  EXPECT_EQ(object.refs(), 2u);
  VariantClear(&out);
  EXPECT_EQ(object.refs(), 1u);

  // Converting to nothing does not ask the object.
  ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_EMPTY), S_OK);
  EXPECT_EQ(out.vt, VT_EMPTY);
  ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_NULL), S_OK);
  EXPECT_EQ(out.vt, VT_NULL);
  // Still the two calls from before: neither dropping the value nor passing on the interface asks
  // the object for anything.
  EXPECT_EQ(object.invokes(), 2);
  ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_DISPATCH), S_OK);
  EXPECT_EQ(out.pdispVal, &object);
  EXPECT_EQ(object.refs(), 2u);
  VariantClear(&out);

  // A value property that answers with another object is followed to that object's value.
  {
    FakeObject outer;
    // The outer object now holds a reference to the inner one, to be given up before the final
    // count is checked.
    outer.SetObjectValue(&object);
    VARIANT nested;
    VariantInit(&nested);
    nested.vt = VT_DISPATCH;
    nested.pdispVal = &outer;
    // The chain is outer, then object, then its text "42", which is finally converted to 42.0.
    ASSERT_EQ(VariantChangeType(&out, &nested, 0, VT_R8), S_OK);
    EXPECT_TRUE(Holds(out, R8(42.0)));
    VariantClear(&out);
    // Drops the hold on the inner object, so that its count after this block is again 1.
    outer.SetValue(Empty());
    EXPECT_EQ(outer.refs(), 1u);
  }
  EXPECT_EQ(object.refs(), 1u);

  // A failing value property reads as a type mismatch.
  object.FailWith(DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(out.vt, VT_EMPTY);
  EXPECT_EQ(object.refs(), 1u);

  // No object at all is not a value of any type.
  src.pdispVal = nullptr;
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_I4), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(out.vt, VT_UNKNOWN);
  EXPECT_EQ(out.punkVal, nullptr);
  src.vt = VT_UNKNOWN;
  src.punkVal = nullptr;
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_DISPATCH), S_OK);
  EXPECT_EQ(out.vt, VT_DISPATCH);
  EXPECT_EQ(out.pdispVal, nullptr);
}

// A VT_UNKNOWN source can be asked for another interface but does not stand for a value, so
// numbers and text are refused without a call to the object.
TEST(VariantChangeType, UnknownsConvertOnlyToInterfaces) {
  FakeObject dispatchable;
  dispatchable.SetValue(I4(8));
  // Made without IDispatch, so asking it for that interface fails.
  FakeObject plain(false);
  VARIANT src, out;
  VariantInit(&out);
  VariantInit(&src);
  src.vt = VT_UNKNOWN;

  // A VT_UNKNOWN is not asked for its value, even when it is a dispatch object.
  src.punkVal = dispatchable.unknown();
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(dispatchable.invokes(), 0);
  ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_DISPATCH), S_OK);
  EXPECT_EQ(out.vt, VT_DISPATCH);
  // The result is the object's IDispatch pointer, and out owns a reference to it until it is
  // cleared.
  EXPECT_EQ(out.pdispVal, static_cast<IDispatch*>(&dispatchable));
  VariantClear(&out);
  EXPECT_EQ(dispatchable.refs(), 1u);

  src.punkVal = plain.unknown();
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_I4), DISP_E_TYPEMISMATCH);
  // Here the error of the failed interface request comes through unchanged, while value targets
  // get a type mismatch.
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_DISPATCH), E_NOINTERFACE);
  EXPECT_EQ(out.vt, VT_EMPTY);
  EXPECT_EQ(plain.invokes(), 0);
  // A failed request must leave no reference behind.
  EXPECT_EQ(plain.refs(), 1u);
}
}  // namespace
