#include "platform/com/posix/date_text.h"

#include <cmath>

namespace mev::com_runtime {
namespace {
// Days since 1 January 1970 of a proleptic Gregorian date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

const long long kEpoch = DaysFromCivil(1899, 12, 30);

void Two(std::u16string& out, unsigned v) {
  out.push_back(static_cast<char16_t>(u'0' + v / 10 % 10));
  out.push_back(static_cast<char16_t>(u'0' + v % 10));
}

bool IsSpace(OLECHAR c) {
  return c == u' ' || c == u'\t';
}

// Reads 1 to maxDigits decimal digits.
bool Number(const OLECHAR*& p, const OLECHAR* end, int maxDigits, unsigned& value) {
  value = 0;
  int n = 0;
  while (p < end && *p >= u'0' && *p <= u'9' && n < maxDigits) {
    value = value * 10 + static_cast<unsigned>(*p - u'0');
    ++p;
    ++n;
  }
  return n > 0;
}

bool ValidDay(unsigned y, unsigned m, unsigned d) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}
}  // namespace

HRESULT FormatDate(DATE value, std::u16string& out) {
  if (!(value >= kDateMin && value < kDateMax + 1.0)) return E_INVALIDARG;
  double whole = std::trunc(value);
  long long seconds = std::llround(std::fabs(value - whole) * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    whole += value < 0 ? -1.0 : 1.0;
  }
  const long long day = static_cast<long long>(whole);
  out.clear();
  if (day != 0 || seconds == 0) {
    if (day != 0) {
      long long y;
      unsigned m, d;
      CivilFromDays(kEpoch + day, y, m, d);
      Two(out, m);
      out.push_back(u'/');
      Two(out, d);
      out.push_back(u'/');
      Two(out, static_cast<unsigned>(y / 100));
      Two(out, static_cast<unsigned>(y % 100));
    }
  }
  if (seconds != 0 || day == 0) {
    if (!out.empty()) out.push_back(u' ');
    Two(out, static_cast<unsigned>(seconds / 3600));
    out.push_back(u':');
    Two(out, static_cast<unsigned>(seconds / 60 % 60));
    out.push_back(u':');
    Two(out, static_cast<unsigned>(seconds % 60));
  }
  return S_OK;
}

HRESULT ParseDate(const OLECHAR* text, std::size_t length, DATE& out) {
  const OLECHAR* p = text;
  const OLECHAR* end = text + length;
  while (p < end && IsSpace(*p)) ++p;
  bool haveDate = false;
  long long day = 0;
  double time = 0;

  const OLECHAR* start = p;
  unsigned a = 0, b = 0, c = 0;
  if (Number(p, end, 4, a) && p < end && (*p == u'/' || *p == u'-')) {
    const OLECHAR separator = *p++;
    if (!Number(p, end, 2, b) || p >= end || *p != separator) return DISP_E_TYPEMISMATCH;
    ++p;
    if (!Number(p, end, 4, c)) return DISP_E_TYPEMISMATCH;
    unsigned y, m, d;
    if (separator == u'-') {  // yyyy-MM-dd
      y = a, m = b, d = c;
    } else {  // MM/dd/yyyy
      m = a, d = b, y = c;
    }
    if (!ValidDay(y, m, d)) return DISP_E_TYPEMISMATCH;
    day = DaysFromCivil(y, m, d) - kEpoch;
    haveDate = true;
    while (p < end && IsSpace(*p)) ++p;
  } else {
    p = start;
  }

  if (p < end) {
    unsigned h = 0, min = 0, s = 0;
    if (!Number(p, end, 2, h) || p >= end || *p != u':') return DISP_E_TYPEMISMATCH;
    ++p;
    if (!Number(p, end, 2, min)) return DISP_E_TYPEMISMATCH;
    if (p < end && *p == u':') {
      ++p;
      if (!Number(p, end, 2, s)) return DISP_E_TYPEMISMATCH;
    }
    while (p < end && IsSpace(*p)) ++p;
    // A 12-hour clock: "6:00 PM", "12:00 AM" (midnight).
    if (end - p >= 2 && (p[1] == u'M' || p[1] == u'm')) {
      const bool am = p[0] == u'A' || p[0] == u'a';
      const bool pm = p[0] == u'P' || p[0] == u'p';
      if (am || pm) {
        if (h < 1 || h > 12) return DISP_E_TYPEMISMATCH;
        h = h % 12 + (pm ? 12 : 0);
        p += 2;
        while (p < end && IsSpace(*p)) ++p;
      }
    }
    if (h > 23 || min > 59 || s > 59) return DISP_E_TYPEMISMATCH;
    time = (h * 3600.0 + min * 60.0 + s) / 86400.0;
  } else if (!haveDate) {
    return DISP_E_TYPEMISMATCH;
  }
  if (p != end) return DISP_E_TYPEMISMATCH;
  // Before the epoch the time still counts forward from midnight of that day.
  out = day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
  return S_OK;
}

}  // namespace mev::com_runtime
