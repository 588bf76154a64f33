#pragma once
// Internal to the POSIX runtime: DECIMAL values (a 96-bit mantissa, a scale of 0 to 28 and a
// sign) and their conversions, with the rounding (half to even) and overflow rules of OLE
// Automation.
#include <string>

#include "platform/com/com.h"
#include "platform/com/posix/number_text.h"

namespace mev::com_runtime {

struct Decimal {
  bool negative = false;
  unsigned scale = 0;
  unsigned __int128 mantissa = 0;  // below 2^96
};

// S_OK, or E_INVALIDARG for a scale beyond 28 or stray bits in the sign byte.
HRESULT ReadDecimal(const DECIMAL& in, Decimal& out);
void WriteDecimal(const Decimal& in, DECIMAL& out);

Decimal DecimalFromInteger(const Integer& n);
Decimal DecimalFromCurrency(long long units);  // scale 4, as the currency holds it
// digits * 10^exponent, rounded half to even to the places that fit; DISP_E_OVERFLOW when the
// integer part does not fit in 96 bits.
HRESULT DecimalFromNumber(const DecimalNumber& n, Decimal& out);
// A double keeps 15 significant digits, a float 7.
HRESULT DecimalFromReal(double x, int significantDigits, Decimal& out);

// Rounded half to even to an integer (DISP_E_OVERFLOW beyond 64 bits).
HRESULT DecimalToInteger(const Decimal& d, Integer& out);
double DecimalToDouble(const Decimal& d);
HRESULT DecimalToCurrency(const Decimal& d, long long& units);
std::u16string FormatDecimal(const Decimal& d);  // '.' as the decimal point, no trailing zeros

// Rounded half to even to at most places decimals.
Decimal RoundDecimal(const Decimal& d, unsigned places);
// -1, 0 or 1 as a is below, equal to or above b.
int CompareDecimals(const Decimal& a, const Decimal& b);

}  // namespace mev::com_runtime
