#pragma once
// Internal to the POSIX runtime: numbers read from and written as text the way OLE Automation
// does it, with the separators and currency symbol of a locale.
#include <cstdint>
#include <string>

#include "platform/com/com.h"
#include "platform/com/posix/locale_data.h"

namespace mev::com_runtime {

// A number read from text: value = (negative ? -1 : 1) * digits * 10^exponent, exact.
struct DecimalNumber {
  bool negative = false;
  std::string digits;  // significant digits, no leading zeros; empty for zero
  long exponent = 0;
  bool radix = false;  // written in hexadecimal or octal ("&H", "&O")
};

// Reads text in the automation number syntax: surrounding white space, a leading or trailing
// sign or parentheses, the locale's currency symbol before or after the number, its thousands
// separators after the first digit, its decimal separator, an exponent, "&H" and "&O" prefixes.
// DISP_E_TYPEMISMATCH when the whole text is not a number.
HRESULT ParseNumber(const OLECHAR* text, std::size_t length, const LocaleData& locale,
                    DecimalNumber& out);

// An integer of at most 64 bits with its sign, the form integers pass through conversions in.
struct Integer {
  bool negative = false;
  std::uint64_t magnitude = 0;
};

// Rounds half to even to an integer; DISP_E_OVERFLOW when it has more than 64 bits.
HRESULT ToInteger(const DecimalNumber& n, Integer& out);
// DISP_E_OVERFLOW beyond the range of a double.
HRESULT ToDouble(const DecimalNumber& n, double& out);

std::u16string FormatInteger(const Integer& n);
std::u16string FormatDouble(double value);  // 15 significant digits
std::u16string FormatFloat(float value);    // 7 significant digits
std::u16string FormatCurrency(std::int64_t units);
// The decimal point of a number written above becomes the locale's separator.
void LocalizeDecimalPoint(std::u16string& text, const LocaleData& locale);

}  // namespace mev::com_runtime
