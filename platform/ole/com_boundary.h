#pragma once
// The one place where exceptions become HRESULTs at a COM boundary. Every entry that COM or a
// host calls ends in
//
//   catch (...) { return mev::HandleException(source); }
//
// so that no exception crosses the boundary and the caller finds the message in the thread's
// error information.
#include <optional>
#include <type_traits>

#include "platform/com/com.h"
#include "platform/ole/strings.h"

namespace mev {

// What a caught exception means for a COM caller.
struct ExceptionReport {
  HRESULT code = E_UNEXPECTED;  // EOleSysError's code when it is a failure, else E_UNEXPECTED
  WideString message;
  WideString helpFile;  // from an EOleException
  DWORD helpContext = 0;
};

// Describes the exception being handled; to be called inside a catch block (outside one it
// reports E_UNEXPECTED with an empty message).
ExceptionReport DescribeCurrentException() noexcept;

// Turns the exception being handled into the HRESULT for a COM caller and sets the thread's
// error information (CreateErrorInfo / SetErrorInfo) with the exception's message and the
// given source (for an add-in, its ProgID).
HRESULT HandleException(const WideString& source) noexcept;

// Runs body (which returns an HRESULT or nothing) behind the boundary: its exceptions go
// through HandleException(source). A body returning nothing gives S_OK.
template <class Body>
HRESULT GuardedCall(const WideString& source, Body&& body) noexcept {
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      return S_OK;
    } else {
      return body();
    }
  } catch (...) {
    return HandleException(source);
  }
}

// Fills an IDispatch::Invoke exception record from a report (the record's old strings are not
// freed: Invoke callers pass an empty record).
void FillExcepInfo(EXCEPINFO& info, const ExceptionReport& report,
                   const WideString& source) noexcept;

// The thread's error information as set by the last failing call, taken (the thread has none
// afterwards). Empty when there is none.
struct ErrorInformation {
  WideString source;
  WideString description;
  WideString helpFile;
  DWORD helpContext = 0;
};
std::optional<ErrorInformation> TakeErrorInformation() noexcept;

}  // namespace mev
