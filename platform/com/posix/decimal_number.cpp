/*
 * Does decimal arithmetic on a 128-bit integer mantissa with a separate sign and scale, so that
 * rounding is exact. ReadDecimal and WriteDecimal translate between the packed DECIMAL and this
 * working form. Text and floating-point input both pass through DecimalFromNumber, which picks the
 * largest scale whose mantissa stays under 96 bits. Conversions to integer and currency, and
 * RoundDecimal, share DivideRounded, while output to text or double starts from the mantissa's
 * digits.
 */
#include "platform/com/posix/decimal_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace mev::com_runtime {
namespace {
using U128 = unsigned __int128;

constexpr U128 kLimit = (static_cast<U128>(1) << 96);  // the mantissa stays below this
constexpr unsigned kMaxScale = 28;

// Exact up to n = 38; 10^39 no longer fits in 128 bits.
U128 Pow10(unsigned n) {
  U128 p = 1;
  while (n--) p *= 10;
  return p;
}

// m / 10^n rounded half to even.
U128 DivideRounded(U128 m, unsigned n) {
  // Without this exit the divisor would be 1 and both r and half 0, so an odd m would look like a
  // tie and be raised by one.
  if (n == 0) return m;
  // The power would overflow, and a 96-bit mantissa divided by it is 0 anyway.
  if (n > 38) return 0;
  const U128 p = Pow10(n);
  U128 q = m / p;
  const U128 r = m % p;
  const U128 half = p / 2;
  // On a tie the odd quotient goes up: 25 / 10 gives 2, 35 / 10 gives 4.
  if (r > half || (r == half && (q & 1))) ++q;
  return q;
}

std::string Digits(U128 m) {
  std::string s;
  // The body runs at least once, so zero yields "0" and not an empty string.
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m);
  return s;
}
}  // namespace

HRESULT ReadDecimal(const DECIMAL& in, Decimal& out) {
  if (in.scale > kMaxScale || (in.sign & ~DECIMAL_NEG)) return E_INVALIDARG;
  out.negative = (in.sign & DECIMAL_NEG) != 0;
  out.scale = in.scale;
  out.mantissa = (static_cast<U128>(in.Hi32) << 64) | in.Lo64;
  return S_OK;
}

// The casts drop what does not fit, so the caller must keep the mantissa below 2^96 and the scale
// within 28.
void WriteDecimal(const Decimal& in, DECIMAL& out) {
  out.wReserved = 0;  // the caller sets the variant type over it
  out.scale = static_cast<BYTE>(in.scale);
  out.sign = in.negative ? DECIMAL_NEG : 0;
  out.Hi32 = static_cast<ULONG>(in.mantissa >> 64);
  out.Lo64 = static_cast<ULONGLONG>(in.mantissa);
}

Decimal DecimalFromInteger(const Integer& n) {
  return {n.negative, 0, n.magnitude};
}

Decimal DecimalFromCurrency(long long units) {
  const bool negative = units < 0;
  // Negating in unsigned arithmetic also covers the lowest value, whose magnitude 2^63 does not
  // fit in a long long.
  const unsigned long long m = negative ? ~static_cast<unsigned long long>(units) + 1
                                        : static_cast<unsigned long long>(units);
  return {negative, 4, m};
}

HRESULT DecimalFromNumber(const DecimalNumber& n, Decimal& out) {
  out = {};
  if (n.digits.empty()) return S_OK;
  const long length = static_cast<long>(n.digits.size());
  // Digits before the decimal point: "12345" with exponent -2 is 123.45, so 3. Zero or less means
  // the number is below 1.
  const long integerDigits = length + n.exponent;
  // 2^96 - 1 has 29 digits, so a longer integer part cannot fit. This also keeps the product below
  // within 128 bits.
  if (integerDigits > 29) return DISP_E_OVERFLOW;
  if (n.exponent >= 0) {
    U128 m = 0;
    for (char c : n.digits) m = m * 10 + static_cast<unsigned>(c - '0');
    m *= Pow10(static_cast<unsigned>(n.exponent));
    if (m >= kLimit) return DISP_E_OVERFLOW;
    out = {n.negative, 0, m};
    return S_OK;
  }
  // At most 28 places and 29 digits; fewer while the mantissa does not fit. Each try rounds
  // the digits as written, so that nothing is rounded twice.
  long keep = length;
  if (keep > 29) keep = 29;
  // Holds the scale, keep - integerDigits, to 28. For very small numbers keep can drop to 0, where
  // the first digit alone decides the rounding, or below 0, where the result is zero.
  if (keep > integerDigits + static_cast<long>(kMaxScale)) keep = integerDigits + kMaxScale;
  // 7.9228162514264337593543950336 has 29 digits and a mantissa of exactly 2^96, so the first try
  // fails. The second keeps 28 digits and rounds the last 3 up to 4.
  for (;; --keep) {
    U128 m = 0;
    for (long i = 0; i < keep; ++i) m = m * 10 + static_cast<unsigned>(n.digits[i] - '0');
    if (keep >= 0 && keep < length) {
      const int first = n.digits[static_cast<std::size_t>(keep)] - '0';
      const bool rest = keep + 1 < length;  // no trailing zeros: any later digit is non-zero
      if (first > 5 || (first == 5 && (rest || (m & 1)))) ++m;
    }
    long scale = keep - integerDigits;
    if (keep < 0) m = 0, scale = 0;
    if (m < kLimit) {
      // A carry can leave a trailing zero: 9.95 to one place is 10.0.
      out.negative = n.negative && m != 0;
      out.scale = m == 0 ? 0 : static_cast<unsigned>(scale < 0 ? 0 : scale);
      out.mantissa = m;
      if (scale < 0) {
        out.mantissa *= Pow10(static_cast<unsigned>(-scale));
        if (out.mantissa >= kLimit) return DISP_E_OVERFLOW;
      }
      return S_OK;
    }
    // No decimal places are left to give up, so the integer part itself is too large.
    if (scale <= 0) return DISP_E_OVERFLOW;
  }
}

HRESULT DecimalFromReal(double x, int significantDigits, Decimal& out) {
  if (std::isnan(x) || std::isinf(x)) return DISP_E_OVERFLOW;
  // As a double this literal is 2^96, the first value that does not fit.
  if (std::fabs(x) >= 79228162514264337593543950335.0) return DISP_E_OVERFLOW;
  char buffer[64];
  // One digit stands before the point, hence the minus one. The float 0.1 at 7 digits prints as
  // 1.000000e-01, which drops its binary noise.
  std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, std::fabs(x));
  // d.ddddde±x into digits and an exponent
  DecimalNumber n;
  n.negative = x < 0;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') n.digits.push_back(*p);
  }
  const long e = *p == 'e' ? std::strtol(p + 1, nullptr, 10) : 0;
  // The digits are now read as a whole number, so the exponent falls by the count after the point:
  // 1.000000e-01 becomes 1000000 with exponent -7.
  n.exponent = e - (static_cast<long>(n.digits.size()) - 1);
  while (!n.digits.empty() && n.digits.front() == '0') n.digits.erase(n.digits.begin());
  // DecimalFromNumber takes a later digit as proof of a non-zero rest, so trailing zeros must go;
  // 1000000 with exponent -7 ends as 1 with exponent -1.
  while (!n.digits.empty() && n.digits.back() == '0') {
    n.digits.pop_back();
    ++n.exponent;
  }
  if (n.digits.empty()) n.negative = false;
  return DecimalFromNumber(n, out);
}

HRESULT DecimalToInteger(const Decimal& d, Integer& out) {
  const U128 q = DivideRounded(d.mantissa, d.scale);
  // The limit is on the magnitude, whatever the sign; fitting a signed type is left to the caller.
  if (q > static_cast<U128>(~0ULL)) return DISP_E_OVERFLOW;
  out.negative = d.negative && q != 0;
  out.magnitude = static_cast<unsigned long long>(q);
  return S_OK;
}

double DecimalToDouble(const Decimal& d) {
  if (d.mantissa == 0) return 0.0;  // a negative zero is plain zero
  // Parsing "12345e-2" rounds once, to the nearest double; converting the mantissa and then
  // dividing could round twice.
  const std::string text = Digits(d.mantissa) + "e-" + std::to_string(d.scale);
  double x = 0;
  std::from_chars(text.data(), text.data() + text.size(), x);
  return d.negative ? -x : x;
}

HRESULT DecimalToCurrency(const Decimal& d, long long& units) {
  U128 m = d.mantissa;
  if (d.scale > 4) {
    m = DivideRounded(m, d.scale - 4);
  } else {
    m *= Pow10(4 - d.scale);
  }
  // The negative side reaches one unit further, to -2^63. The negation below is done in 128 bits
  // for that case.
  const U128 limit = d.negative ? (static_cast<U128>(1) << 63) : (static_cast<U128>(1) << 63) - 1;
  if (m > limit) return DISP_E_OVERFLOW;
  units =
      d.negative ? static_cast<long long>(-static_cast<__int128>(m)) : static_cast<long long>(m);
  return S_OK;
}

std::u16string FormatDecimal(const Decimal& d) {
  std::string digits = Digits(d.mantissa);
  unsigned scale = d.scale;
  while (scale > 0 && digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    --scale;
  }
  if (scale > 0 && digits == "0") scale = 0;
  // Makes room for a digit before the point: mantissa 5 with scale 3 becomes "0005", then "0.005".
  if (digits.size() <= scale) digits.insert(0, scale - digits.size() + 1, '0');
  if (scale > 0) digits.insert(digits.size() - scale, 1, '.');
  std::u16string out;
  if (d.negative && d.mantissa != 0) out.push_back(u'-');
  out.append(digits.begin(), digits.end());
  return out;
}

Decimal RoundDecimal(const Decimal& d, unsigned places) {
  // Places are not added: 1.5 rounded to 3 places stays 1.5.
  if (d.scale <= places) return d;
  Decimal r = d;
  r.mantissa = DivideRounded(d.mantissa, d.scale - places);
  r.scale = places;
  return r;
}

int CompareDecimals(const Decimal& a, const Decimal& b) {
  const bool aZero = a.mantissa == 0, bZero = b.mantissa == 0;
  const bool aNeg = a.negative && !aZero, bNeg = b.negative && !bZero;
  // Zeros are settled before the digit strings are built, because a padded zero such as "000"
  // would count as longer, and so larger, than "15".
  if (aZero && bZero) return 0;
  if (aNeg != bNeg) return aNeg ? -1 : 1;
  if (aZero) return bNeg ? 1 : -1;
  if (bZero) return aNeg ? -1 : 1;
  // Both to the larger scale, as exact integers of up to 96 + 94 bits: compare by digits.
  const unsigned scale = a.scale > b.scale ? a.scale : b.scale;
  std::string x = Digits(a.mantissa) + std::string(scale - a.scale, '0');
  std::string y = Digits(b.mantissa) + std::string(scale - b.scale, '0');
  // Neither string has leading zeros, so the longer one is larger and equal lengths compare as
  // text. 1.5 against 1.25 becomes "150" against "125".
  int c = x.size() != y.size() ? (x.size() < y.size() ? -1 : 1) : x.compare(y);
  c = c < 0 ? -1 : (c > 0 ? 1 : 0);
  return aNeg ? -c : c;
}

}  // namespace mev::com_runtime
