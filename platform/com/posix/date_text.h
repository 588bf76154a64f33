#pragma once
// Internal to the POSIX runtime: OLE dates (days since 30 December 1899, the fraction being
// the time of day) as text in the invariant locale: "MM/dd/yyyy", "HH:mm:ss", or both.
#include <string>

#include "platform/com/com.h"

namespace mev::com_runtime {

// The first and last days that a DATE may hold (1 January 100 and 31 December 9999).
inline constexpr double kDateMin = -657434.0;
inline constexpr double kDateMax = 2958465.0;

HRESULT FormatDate(DATE value, std::u16string& out);
HRESULT ParseDate(const OLECHAR* text, std::size_t length, DATE& out);

}  // namespace mev::com_runtime
