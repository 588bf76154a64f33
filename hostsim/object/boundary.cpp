/*
 * Reports the exception in flight through HandleException, or through a zeroed and refilled
 * EXCEPINFO when the caller gave one.
 */
#include "hostsim/object/boundary.h"

#include <cstring>

#include "hostsim/object/text.h"
#include "platform/ole/com_boundary.h"

namespace mev::hostsim {

HRESULT CurrentExceptionToHResult(std::string_view source, EXCEPINFO* excep) noexcept {
  WideString from;
  // A failed widening only leaves the source name empty; the original exception is still the one
  // reported.
  try {
    from = Widen(source);
  } catch (...) {
  }
  if (excep == nullptr) return HandleException(from);
  const ExceptionReport report = DescribeCurrentException();
  std::memset(excep, 0, sizeof(EXCEPINFO));
  FillExcepInfo(*excep, report, from);
  return DISP_E_EXCEPTION;
}

}  // namespace mev::hostsim
