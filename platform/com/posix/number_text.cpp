// Automation number text: numbers are written with '.' (then localized) and read with the
// separators of the caller's locale.
#include "platform/com/posix/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace mev::com_runtime {
namespace {
// The no-break space U+00A0 counts as a space here. The narrow one, U+202F, is accepted only by
// IsThousands.
bool IsSpace(OLECHAR c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
         c == 0xA0;
}
bool IsDigit(OLECHAR c) {
  return c >= u'0' && c <= u'9';
}

constexpr long kExponentLimit = 100000;  // far beyond any representable value

// "&H1F" or "&O17": an unsigned integer in that base (the text after the prefix).
HRESULT ParseRadix(const OLECHAR* p, const OLECHAR* end, unsigned base, DecimalNumber& out) {
  std::uint64_t value = 0;
  bool any = false;
  for (; p < end; ++p) {
    unsigned d;
    if (*p >= u'0' && *p <= u'9') {
      d = *p - u'0';
    } else if (base == 16 && *p >= u'a' && *p <= u'f') {
      d = *p - u'a' + 10;
    } else if (base == 16 && *p >= u'A' && *p <= u'F') {
      d = *p - u'A' + 10;
    } else {
      break;
    }
    // Reached by 8 and 9 in base 8, as in "&O18"; letters have already left the loop when the base
    // is not 16.
    if (d >= base) return DISP_E_TYPEMISMATCH;
    // Tested before multiplying, as the product could wrap. Sixteen F digits just fit; a
    // seventeenth overflows.
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / base) return DISP_E_OVERFLOW;
    value = value * base + d;
    any = true;
  }
  while (p < end && IsSpace(*p)) ++p;
  if (!any || p != end) return DISP_E_TYPEMISMATCH;
  out = {};
  out.radix = true;
  // Zero is kept as empty digits, as ParseNumber does.
  if (value) out.digits = std::to_string(value);
  // Trailing zeros move into the exponent: "&H64" is 100 and becomes "1" with exponent 2.
  while (!out.digits.empty() && out.digits.back() == '0') {
    out.digits.pop_back();
    ++out.exponent;
  }
  return S_OK;
}
}  // namespace

namespace {
// Skips the locale's currency symbol and the spaces around it.
bool SkipCurrency(const OLECHAR*& p, const OLECHAR* end, const LocaleData& locale) {
  const char16_t* c = locale.currency;
  const OLECHAR* q = p;
  while (*c && q < end && *q == static_cast<OLECHAR>(*c)) ++q, ++c;
  // p has not moved yet, so a partial match leaves the text as it was. An empty symbol counts as
  // not found.
  if (*c || q == p) return false;
  p = q;
  while (p < end && IsSpace(*p)) ++p;
  return true;
}

// With the French U+00A0 separator, "1 234" typed with an ordinary space is accepted as well.
bool IsThousands(OLECHAR c, const LocaleData& locale) {
  if (c == static_cast<OLECHAR>(locale.thousands)) return true;
  // A space-like separator is typed as any space.
  const bool spaceLike = locale.thousands == u'\u00A0' || locale.thousands == u'\u202F';
  return spaceLike && (c == u' ' || c == 0xA0 || c == 0x202F);
}
}  // namespace

// Reads the text once from left to right, and anything left over at the end is a type mismatch.
// The result is digits * 10^exponent: "1,234.50" in en-US collects "123450" with exponent -2 and
// ends as "12345" with exponent -1. out is written only on success.
HRESULT ParseNumber(const OLECHAR* text, std::size_t length, const LocaleData& locale,
                    DecimalNumber& out) {
  const OLECHAR* p = text;
  const OLECHAR* end = text + length;
  while (p < end && IsSpace(*p)) ++p;
  // Remembers that the symbol was seen, so it is accepted once in any of its three places but not
  // twice.
  bool currency = SkipCurrency(p, end, locale);

  bool negative = false;
  bool signSeen = false;
  bool parens = false;
  if (p < end && *p == u'(') {
    parens = true;
    negative = true;
    ++p;
  }
  if (p < end && (*p == u'+' || *p == u'-')) {
    // Parentheses already mean negative, so "(-5)" is refused, while "(+5)" is read as -5.
    if (parens && *p == u'-') return DISP_E_TYPEMISMATCH;
    negative = negative || *p == u'-';
    signSeen = true;
    ++p;
  }
  if (!currency) currency = SkipCurrency(p, end, locale);  // "-$5" as well as "$-5"
  if (!parens && p + 1 < end && p[0] == u'&') {
    if (p[1] == u'H' || p[1] == u'h') return ParseRadix(p + 2, end, 16, out);
    if (p[1] == u'O' || p[1] == u'o') return ParseRadix(p + 2, end, 8, out);
  }

  std::string digits;
  long exponent = 0;
  bool anyDigit = false;
  // Integer part, with thousands separators between digits.
  while (p < end) {
    if (IsDigit(*p)) {
      // Leading zeros are not stored but still count as digits seen, so "0" is a valid number with
      // empty digits.
      if (!digits.empty() || *p != u'0') digits.push_back(static_cast<char>(*p));
      anyDigit = true;
    } else if (anyDigit && IsThousands(*p, locale)) {
      // a separator
    } else {
      break;
    }
    ++p;
  }
  if (p < end && *p == static_cast<OLECHAR>(locale.decimal)) {
    ++p;
    // Thousands separators are passed over in the fraction too.
    while (p < end && (IsDigit(*p) || (anyDigit && IsThousands(*p, locale)))) {
      if (IsDigit(*p)) {
        if (!digits.empty() || *p != u'0') digits.push_back(static_cast<char>(*p));
        // Counts the zeros that are not stored too: "0.05" gives "5" with exponent -2.
        if (exponent > -kExponentLimit) --exponent;
        anyDigit = true;
      }
      ++p;
    }
  }
  if (!anyDigit) return DISP_E_TYPEMISMATCH;
  if (p < end && (*p == u'e' || *p == u'E' || *p == u'd' || *p == u'D')) {
    const OLECHAR* q = p + 1;
    bool expNegative = false;
    if (q < end && (*q == u'+' || *q == u'-')) {
      expNegative = *q == u'-';
      ++q;
    }
    // The letter counts as an exponent only with a digit behind it. In "1e" p stays on the letter,
    // and the check for leftover text refuses it.
    if (q < end && IsDigit(*q)) {
      long value = 0;
      while (q < end && IsDigit(*q)) {
        // Growth stops at the limit, so value never exceeds 999999 and cannot overflow. The
        // remaining digits are still consumed.
        if (value < kExponentLimit) value = value * 10 + (*q - u'0');
        ++q;
      }
      exponent += expNegative ? -value : value;
      p = q;
    }
  }
  // A trailing sign, as in "5-", is taken only when no sign or parenthesis came before.
  if (p < end && (*p == u'+' || *p == u'-') && !signSeen && !parens) {
    negative = *p == u'-';
    ++p;
  }
  while (p < end && IsSpace(*p)) ++p;
  if (!currency) currency = SkipCurrency(p, end, locale);
  if (parens) {
    if (p >= end || *p != u')') return DISP_E_TYPEMISMATCH;
    ++p;
  }
  while (p < end && IsSpace(*p)) ++p;
  if (p != end) return DISP_E_TYPEMISMATCH;

  // Trailing zeros go into the exponent.
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  // There is no negative zero: "-0" and "(0)" come out as plain zero.
  out.negative = negative && !digits.empty();
  out.digits = std::move(digits);
  out.exponent = out.digits.empty() ? 0 : exponent;
  return S_OK;
}

namespace {
// digits * 10^exponent rounded half to even to an unsigned 64-bit value.
HRESULT RoundToUnsigned(const std::string& digits, long exponent, std::uint64_t& out) {
  out = 0;
  if (digits.empty()) return S_OK;
  const long length = static_cast<long>(digits.size());
  const long integerDigits = length + exponent;  // digits before the decimal point
  // The largest 64-bit value has 20 digits. This also bounds the loop below when the exponent is
  // huge; append catches the 20-digit values that are too large.
  if (integerDigits > 20) return DISP_E_OVERFLOW;
  std::uint64_t value = 0;
  auto append = [&value](unsigned d) {
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
    value = value * 10 + d;
    return true;
  };
  for (long i = 0; i < integerDigits; ++i) {
    // A positive exponent supplies zeros behind the digits: "12" with exponent 2 appends 1, 2, 0,
    // 0.
    const unsigned d = i < length ? static_cast<unsigned>(digits[i] - '0') : 0;
    if (!append(d)) return DISP_E_OVERFLOW;
  }
  // The first dropped digit and whether anything non-zero follows it.
  const long first = integerDigits < 0 ? -1 : integerDigits;
  int dropped = 0;
  bool rest = false;
  // With integerDigits at 0 the first stored digit is the one dropped: 0.5 gives dropped 5 and no
  // rest. For 0.05 it is -1, and the next branch lets the value round to 0.
  if (first >= 0 && first < length) {
    dropped = digits[first] - '0';
    rest = first + 1 < length;  // trailing zeros were removed, so any later digit is non-zero
  } else if (first < 0) {
    dropped = 0;  // the first dropped digit is a leading zero
    rest = true;
  }
  // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.51 gives 3 because of the
  // rest.
  const bool up = dropped > 5 || (dropped == 5 && (rest || (value & 1)));
  if (up) {
    if (value == std::numeric_limits<std::uint64_t>::max()) return DISP_E_OVERFLOW;
    ++value;
  }
  out = value;
  return S_OK;
}
}  // namespace

// A value that rounds to zero, such as -0.4, loses its sign. The magnitude may use all 64 bits
// with either sign, so narrower ranges are the caller's to check.
HRESULT ToInteger(const DecimalNumber& n, Integer& out) {
  std::uint64_t magnitude = 0;
  const HRESULT hr = RoundToUnsigned(n.digits, n.exponent, magnitude);
  if (FAILED(hr)) return hr;
  out.negative = n.negative && magnitude != 0;
  out.magnitude = magnitude;
  return S_OK;
}

HRESULT ToDouble(const DecimalNumber& n, double& out) {
  if (n.digits.empty()) {
    out = 0.0;
    return S_OK;
  }
  // from_chars ignores the C locale, so the text needs no decimal point of any country: 1234.5 is
  // passed as "12345e-1".
  const std::string text = n.digits + "e" + std::to_string(n.exponent);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Too small becomes zero; too large is an overflow.
    const long magnitude = static_cast<long>(n.digits.size()) + n.exponent;
    // The sum is the position of the decimal point: 1e400 gives 401 and overflows, 1e-400 gives
    // -399 and becomes zero.
    if (magnitude > 0) return DISP_E_OVERFLOW;
    value = 0.0;
  } else if (ec != std::errc()) {
    return DISP_E_TYPEMISMATCH;
  }
  if (std::isinf(value)) return DISP_E_OVERFLOW;
  out = n.negative ? -value : value;
  return S_OK;
}

namespace {
// Widens the ASCII output of to_chars and writes the exponent with a capital letter: "1e+20"
// becomes "1E+20".
std::u16string Widen(const char* first, const char* last) {
  std::u16string out;
  out.reserve(static_cast<std::size_t>(last - first));
  for (const char* p = first; p < last; ++p) {
    out.push_back(static_cast<char16_t>(*p == 'e' ? 'E' : *p));
  }
  // A negative zero is written as zero.
  bool onlyZero = out.size() > 1 && out[0] == u'-';
  // Any character other than '0' or '.' ends the test, so "-0.5" keeps its sign.
  for (std::size_t i = 1; onlyZero && i < out.size(); ++i) {
    onlyZero = out[i] == u'0' || out[i] == u'.';
  }
  if (onlyZero) out = u"0";
  return out;
}
}  // namespace

std::u16string FormatInteger(const Integer& n) {
  std::u16string out;
  std::uint64_t m = n.magnitude;
  // The body runs at least once, so zero is written as "0".
  do {
    out.insert(out.begin(), static_cast<char16_t>(u'0' + m % 10));
    m /= 10;
  } while (m);
  if (n.negative) out.insert(out.begin(), u'-');
  return out;
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as "0.3". From 1e15 on, the
// general format switches to an exponent.
std::u16string FormatDouble(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return Widen(buffer, result.ptr);
}

// Seven digits suit a float: 0.1f is written as "0.1" and not as "0.100000001".
std::u16string FormatFloat(float value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  return Widen(buffer, result.ptr);
}

// units are ten-thousandths: 15000 gives "1.5" and -12345 gives "-1.2345".
std::u16string FormatCurrency(std::int64_t units) {
  const bool negative = units < 0;
  // Negated as unsigned, because the smallest int64 has no positive signed counterpart; this gives
  // 2^63.
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(units) + 1 : static_cast<std::uint64_t>(units);
  std::u16string out = FormatInteger({false, magnitude / 10000});
  unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  if (fraction) {
    char16_t digits[5] = {};
    // Fills all four places, so zeros behind the point survive: 10050 leaves 50, which becomes
    // "0050" and, once trimmed, "1.005".
    for (int i = 3; i >= 0; --i) {
      digits[i] = static_cast<char16_t>(u'0' + fraction % 10);
      fraction /= 10;
    }
    // The fraction is not zero here, so the loop stops at a digit before it runs off the front.
    int last = 3;
    while (digits[last] == u'0') --last;
    out.push_back(u'.');
    out.append(digits, static_cast<std::size_t>(last + 1));
  }
  if (negative) out.insert(out.begin(), u'-');
  return out;
}

// Replaces every '.', which suits the formatters above because they write at most one and no
// thousands separators.
void LocalizeDecimalPoint(std::u16string& text, const LocaleData& locale) {
  for (char16_t& c : text) {
    if (c == u'.') c = locale.decimal;
  }
}

}  // namespace mev::com_runtime
