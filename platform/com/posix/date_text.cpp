/*
 * Turns a DATE into text and text into a DATE, with the locale supplying field order, separator,
 * padding, clock and month names. Both directions go through a count of civil days from 1970,
 * which kEpoch shifts to the DATE's own day zero. Formatting splits the value into a whole day and
 * rounded seconds, then writes the two halves. Parsing first collects numbers, a month name and a
 * time in whatever order they come, and decides which number is the day, month or year once the
 * text is used up.
 */
#include "platform/com/posix/date_text.h"

#include <cmath>
#include <vector>

namespace mev::com_runtime {
namespace {
// Days since 1 January 1970 of a proleptic Gregorian date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the very end. 30 December 1899 gives era 4, yoe 299, doy 304 and doe 109511,
  // hence -25569.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  // The subtraction makes the division round down for negative day counts, which keeps doe within
  // 0 to 146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days before dividing by 365. On the last day of an era, doe
  // 146096, the final term keeps the result at 399 instead of 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// This is -25569. Adding it to a DATE's whole part gives days since 1970, and subtracting it goes
// back.
const long long kEpoch = DaysFromCivil(1899, 12, 30);

// Padding is to two places, so 7 becomes "07"; v must not be negative.
void Number(std::u16string& out, long long v, bool pad) {
  if (pad && v < 10) out.push_back(u'0');
  const std::string digits = std::to_string(v);
  out.append(digits.begin(), digits.end());
}

bool IsSpace(OLECHAR c) {
  return c == u' ' || c == u'\t' || c == 0xA0;
}
bool IsDigit(OLECHAR c) {
  return c >= u'0' && c <= u'9';
}
// Folds ASCII and the Latin-1 capitals, skipping the multiplication sign at 0xD7. Other letters
// come back unchanged, so they match only in the same case.
OLECHAR Lower(OLECHAR c) {
  if (c >= u'A' && c <= u'Z') return static_cast<OLECHAR>(c - u'A' + u'a');
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<OLECHAR>(c + 0x20);
  return c;
}
bool IsLetter(OLECHAR c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// Ignores case within the reach of Lower. Both must end together: "Jan" does not match "January",
// nor the reverse.
bool SameWord(const std::u16string& word, const char16_t* name) {
  std::size_t i = 0;
  for (; name[i]; ++i) {
    if (i >= word.size() || Lower(word[i]) != Lower(name[i])) return false;
  }
  return i == word.size();
}

// The year range is that of kDateMin and kDateMax. 1900 has no 29 February, 2000 has one.
bool ValidDay(long long y, unsigned m, unsigned d) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// The digit count is kept because it tells a year written in full from a short one: "0050" is the
// year 50, "50" is 1950.
struct Part {
  unsigned value;
  int digits;
};

// The month a word names in the locale (1 to 12), else 0. A trailing '.' may be left off.
unsigned MonthOf(const std::u16string& word, const LocaleData& locale) {
  for (unsigned m = 0; m < 12; ++m) {
    if (SameWord(word, locale.months[m]) || SameWord(word, locale.shortMonths[m])) return m + 1;
    // Lets "jan" match a short name that the locale stores as "jan.".
    std::u16string dotted = word + u".";
    if (SameWord(dotted, locale.shortMonths[m])) return m + 1;
  }
  return 0;
}
}  // namespace

HRESULT FormatDate(DATE value, const LocaleData& locale, std::u16string& out) {
  // The negated form also turns away NaN, for which both comparisons are false. The bounds lie a
  // day further out because the fraction carries the time: -657434.75 is 18:00 on 1 January 100.
  if (!(value > kDateMin - 1.0 && value < kDateMax + 1.0)) return E_INVALIDARG;
  double whole = std::trunc(value);
  const bool hasTime = value != whole;
  // To the nearest second; the last second of a day rounds into the next one.
  long long seconds = std::llround(std::fabs(value - whole) * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    whole += value < 0 ? -1.0 : 1.0;
  }
  const long long day = static_cast<long long>(whole);
  out.clear();
  // Day 0 stands for a time without a date, so 0.75 gives the time alone.
  if (day != 0) {
    long long y;
    unsigned m, d;
    CivilFromDays(kEpoch + day, y, m, d);
    const bool pad = locale.padDayMonth;
    const char16_t sep = locale.dateSeparator;
    switch (locale.order) {
      case DateOrder::MonthDayYear:
        Number(out, m, pad), out.push_back(sep), Number(out, d, pad), out.push_back(sep);
        Number(out, y, false);
        break;
      case DateOrder::DayMonthYear:
        Number(out, d, pad), out.push_back(sep), Number(out, m, pad), out.push_back(sep);
        Number(out, y, false);
        break;
      case DateOrder::YearMonthDay:
        Number(out, y, false), out.push_back(sep), Number(out, m, pad), out.push_back(sep);
        Number(out, d, pad);
        break;
    }
  }
  // Other whole days give the date alone, while 0 itself is written as midnight, so the text is
  // not left empty.
  if (hasTime || day == 0) {
    if (!out.empty()) out.push_back(u' ');
    long long h = seconds / 3600;
    const bool pm = h >= 12;
    // Hours 0 and 12 both show as 12, and 13 shows as 1; pm was taken from the 24-hour value
    // beforehand.
    if (locale.twelveHour) h = h % 12 == 0 ? 12 : h % 12;
    Number(out, h, locale.padHour);
    out.push_back(u':');
    Number(out, seconds / 60 % 60, true);
    out.push_back(u':');
    Number(out, seconds % 60, true);
    if (locale.twelveHour) out += pm ? u" PM" : u" AM";
  }
  return S_OK;
}

// Fails with DISP_E_TYPEMISMATCH and leaves out untouched when the text is empty or cannot be
// read.
HRESULT ParseDate(const OLECHAR* text, std::size_t length, const LocaleData& locale, DATE& out) {
  const OLECHAR* p = text;
  const OLECHAR* end = text + length;
  std::vector<Part> parts;  // the numbers of the date, in the order written
  unsigned month = 0;       // from a month name
  bool haveTime = false;
  unsigned h = 0, min = 0, s = 0;
  int meridiem = 0;  // 1 AM, 2 PM

  auto readNumber = [&](unsigned& value, int& digits) {
    value = 0;
    digits = 0;
    while (p < end && IsDigit(*p)) {
      // Digits past the sixth are counted but not added, so the value cannot overflow.
      if (digits < 6) value = value * 10 + static_cast<unsigned>(*p - u'0');
      ++digits;
      ++p;
    }
    return digits > 0;
  };

  while (p < end) {
    if (IsSpace(*p) || *p == u',') {
      ++p;
      continue;
    }
    if (IsDigit(*p)) {
      unsigned value;
      int digits;
      readNumber(value, digits);
      // A colon straight after a number makes it the hour. Minutes must follow, seconds may, and a
      // second time is refused.
      if (p < end && *p == u':') {
        if (haveTime) return DISP_E_TYPEMISMATCH;
        haveTime = true;
        h = value;
        ++p;
        if (!readNumber(min, digits) || digits > 2) return DISP_E_TYPEMISMATCH;
        if (p < end && *p == u':') {
          ++p;
          if (!readNumber(s, digits) || digits > 2) return DISP_E_TYPEMISMATCH;
        }
        continue;
      }
      if (parts.size() >= 3) return DISP_E_TYPEMISMATCH;
      parts.push_back({value, digits});
      // One separator is taken per number, so "1//2/2000" fails at the second slash.
      if (p < end &&
          (*p == u'/' || *p == u'-' || *p == static_cast<OLECHAR>(locale.dateSeparator))) {
        ++p;
      }
      continue;
    }
    if (IsLetter(*p)) {
      std::u16string word;
      while (p < end && IsLetter(*p)) word.push_back(static_cast<char16_t>(*p++));
      if (p < end && *p == u'.') {
        word.push_back(u'.');
        ++p;
      }
      std::u16string bare = word;
      if (!bare.empty() && bare.back() == u'.') bare.pop_back();
      // Accepted only once a time has been read; in "PM 6:00" the word is looked up as a month and
      // fails.
      if (haveTime && !meridiem && (SameWord(bare, u"AM") || SameWord(bare, u"PM"))) {
        meridiem = SameWord(bare, u"AM") ? 1 : 2;
        continue;
      }
      const unsigned m = MonthOf(bare, locale);
      if (!m || month) return DISP_E_TYPEMISMATCH;
      month = m;
      continue;
    }
    return DISP_E_TYPEMISMATCH;
  }

  // Stays 0 for a time alone, so "6:00 PM" becomes 0.75.
  long long day = 0;
  const bool haveDate = !parts.empty() || month;
  if (haveDate) {
    long long y = 0;
    unsigned m = 0, d = 0;
    auto year = [](const Part& part) {
      // Two-digit years fall in 1950 to 2049, the system's default window.
      if (part.digits <= 2)
        return static_cast<long long>(part.value + (part.value < 50 ? 2000 : 1900));
      return static_cast<long long>(part.value);
    };
    if (month) {
      if (parts.size() != 2) return DISP_E_TYPEMISMATCH;
      m = month;
      // "2000 Jan 2" starts with the year, "2 Jan 2000" with the day.
      const bool yearFirst = parts[0].digits > 2 || parts[0].value > 31;
      d = yearFirst ? parts[1].value : parts[0].value;
      y = year(yearFirst ? parts[0] : parts[1]);
    } else {
      if (parts.size() != 3) return DISP_E_TYPEMISMATCH;
      // A first number too long or too large for a day is the year, whatever the locale's order:
      // "2000-01-02" is 2 January.
      if (parts[0].digits > 2 || parts[0].value > 31) {
        y = year(parts[0]), m = parts[1].value, d = parts[2].value;
      } else {
        y = year(parts[2]);
        // "3/4/2000" is 3 April where the day comes first and 4 March under the other two orders.
        const bool dayFirst = locale.order == DateOrder::DayMonthYear;
        m = dayFirst ? parts[1].value : parts[0].value;
        d = dayFirst ? parts[0].value : parts[1].value;
      }
      // A month that cannot be one: the other order of day and month.
      if (!ValidDay(y, m, d)) std::swap(m, d);
    }
    // Checked again after the swap: "31/12/2000" passes in a month-first locale, "30/2/2000" fails
    // either way round.
    if (!ValidDay(y, m, d)) return DISP_E_TYPEMISMATCH;
    day = DaysFromCivil(y, m, d) - kEpoch;
  }
  if (!haveDate && !haveTime) return DISP_E_TYPEMISMATCH;
  double time = 0;
  if (haveTime) {
    // "6:00 PM" and "0:30 PM" on the 12-hour clock; an hour past 12 is read as it is.
    if (meridiem && h <= 12) h = h % 12 + (meridiem == 2 ? 12 : 0);
    // Tested after the 12-hour conversion, and before the time can spill into another day.
    if (h > 23 || min > 59 || s > 59) return DISP_E_TYPEMISMATCH;
    time = (h * 3600.0 + min * 60.0 + s) / 86400.0;
  }
  // Before the epoch the time still counts forward from midnight of that day.
  out = day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
  return S_OK;
}

}  // namespace mev::com_runtime
