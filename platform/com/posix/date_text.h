#pragma once
// Internal to the POSIX runtime: OLE dates (days since 30 December 1899, the fraction being
// the time of day) as text in a locale's short date and long time formats, and read back from
// the forms people write ("1/2/2000", "31/12/2000", "Jan 2, 2000", "2 January 2000",
// "2000-01-02 18:00", "6:00 PM").
#include <string>

#include "platform/com/com.h"
#include "platform/com/posix/locale_data.h"

namespace mev::com_runtime {

// The first and last days that a DATE may hold (1 January 100 and 31 December 9999).
inline constexpr double kDateMin = -657434.0;
inline constexpr double kDateMax = 2958465.0;

HRESULT FormatDate(DATE value, const LocaleData& locale, std::u16string& out);
HRESULT ParseDate(const OLECHAR* text, std::size_t length, const LocaleData& locale, DATE& out);

}  // namespace mev::com_runtime
