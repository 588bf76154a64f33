#pragma once
// The one place where exceptions become HRESULTs at a COM boundary. Every entry that COM or a
// host calls runs its body through GuardedCall, or GuardedInvoke for IDispatch::Invoke:
//
//   HRESULT Thing::OnSomething() noexcept {
//     return mev::GuardedCall(source, [&] { DoSomething(); });
//   }
//
// so that no exception crosses the boundary and the caller finds the message in the thread's
// error information (or in Invoke's exception record).
//
// The error source is a text or a function that gives one (for an add-in, its ProgID). A
// function is asked only when the body failed, so that an entry that succeeds builds no text;
// when the function itself raises, the source stays empty.
#include <optional>
#include <type_traits>

#include "platform/com/com.h"
#include "platform/ole/strings.h"

namespace mev {

// What a caught exception means for a COM caller.
struct ExceptionReport {
  // EOleSysError's code when it is a failure, E_OUTOFMEMORY for std::bad_alloc, else
  // E_UNEXPECTED
  HRESULT code = E_UNEXPECTED;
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

// The same for IDispatch::Invoke: with the caller's exception record, fills the record instead
// (where an Invoke caller reads the fault) and answers DISP_E_EXCEPTION; without one, as above.
HRESULT HandleException(const WideString& source, EXCEPINFO* excep) noexcept;

namespace detail {

template <class Source>
WideString ErrorSourceText(const Source& source) {
  if constexpr (std::is_invocable_v<const Source&>) {
    return WideString(source());
  } else {
    return WideString(source);
  }
}

// Inside a catch block: HandleException with the source's text.
template <class Source>
HRESULT HandleExceptionFrom(const Source& source, EXCEPINFO* excep) noexcept {
  if constexpr (std::is_same_v<Source, WideString>) {
    return HandleException(source, excep);
  } else {
    WideString text;
    try {
      text = ErrorSourceText(source);
    } catch (...) {
      // No memory for the text: the fault still reaches the caller, without its source.
    }
    return HandleException(text, excep);
  }
}

}  // namespace detail

// Runs body (which returns an HRESULT or nothing) behind the boundary: its exceptions go
// through HandleException(source). A body returning nothing gives S_OK.
template <class Source, class Body>
HRESULT GuardedCall(const Source& source, Body&& body) noexcept {
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      return S_OK;
    } else {
      return body();
    }
  } catch (...) {
    return detail::HandleExceptionFrom(source, nullptr);
  }
}

// GuardedCall for the body of IDispatch::Invoke: a failure fills the caller's exception record
// when it passed one (the record's old strings are not freed: Invoke callers pass an empty
// record) and answers DISP_E_EXCEPTION.
template <class Source, class Body>
HRESULT GuardedInvoke(const Source& source, EXCEPINFO* excep, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return detail::HandleExceptionFrom(source, excep);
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
