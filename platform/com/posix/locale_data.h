#pragma once
// Internal to the POSIX runtime: what text conversions need of a locale (separators, currency
// symbol, short date and time formats, month names, boolean words), for the locales the
// runtime knows. Any other LCID gets the locale of its primary language, else en-US.
#include <string>

#include "platform/com/com.h"

namespace mev::com_runtime {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

struct LocaleData {
  LCID id;
  char16_t decimal;
  char16_t thousands;  // a space-like separator also accepts any space
  const char16_t* currency;
  DateOrder order;
  char16_t dateSeparator;
  bool padDayMonth;  // "01/02/2000" rather than "1/2/2000"
  bool twelveHour;   // "6:00:00 PM"
  bool padHour;      // "06:00:00"
  const char16_t* trueWord;
  const char16_t* falseWord;
  const char16_t* const* months;       // 12 full names
  const char16_t* const* shortMonths;  // 12 abbreviations
};

// The locale that conversions with lcid use. LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT and
// LANG_NEUTRAL read the simulated machine's user locale (see SetUserLocaleSource).
const LocaleData& LocaleFor(LCID lcid);

// Where the user's locale comes from: the registry layer installs a reader of
// HKEY_CURRENT_USER\Control Panel\International\Locale. Without one, or when it answers 0,
// the user's locale is en-US.
using UserLocaleSource = LCID (*)();
void SetUserLocaleSource(UserLocaleSource source) noexcept;

}  // namespace mev::com_runtime
