/*
 * Turns the exception being handled into what a COM caller can read: a failure code with a
 * message, source and help data. The exception is first sorted by type into a report, which then
 * goes either to the thread's error object or into an Invoke caller's record. TakeErrorInformation
 * works the other way and reads what a failed call left on the thread.
 */
#include "platform/ole/com_boundary.h"

#include <exception>
#include <new>

#include "platform/ole/bstr.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/exceptions.h"

namespace mev {
namespace {

void Describe(ExceptionReport& report) {
  try {
    // Rethrowing lets the handlers below sort the exception by type. The first match wins, so
    // std::bad_alloc must stand before its base std::exception, which would leave the code at
    // E_UNEXPECTED.
    throw;
  } catch (const EOleException& e) {
    // A success code would tell the caller that the call had worked: an exception that carries
    // S_FALSE is reported as E_UNEXPECTED.
    report.code = FAILED(e.ErrorCode()) ? e.ErrorCode() : E_UNEXPECTED;
    report.message = e.Message();
    report.helpFile = e.HelpFile();
    report.helpContext = e.HelpContext();
  } catch (const EOleSysError& e) {
    report.code = FAILED(e.ErrorCode()) ? e.ErrorCode() : E_UNEXPECTED;
    report.message = e.Message();
  } catch (const Exception& e) {
    report.message = e.Message();
  } catch (const std::bad_alloc& e) {
    report.code = E_OUTOFMEMORY;
    report.message = ToWide(e.what());
  } catch (const std::exception& e) {
    report.message = ToWide(e.what());
  } catch (...) {
    report.message = ToWide("Unknown exception");
  }
}

BSTR AllocOrNull(const WideString& text) noexcept {
  // Gives null when memory runs out instead of raising, as the callers are already reporting a
  // failure.
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}  // namespace

ExceptionReport DescribeCurrentException() noexcept {
  ExceptionReport report;
  // A bare throw with no exception in flight would end the program, so that case returns the
  // default report.
  if (!std::current_exception()) return report;
  try {
    Describe(report);
  } catch (...) {
    // Out of memory while copying the message: the code is known, the text is lost.
    report.message.clear();
  }
  return report;
}

HRESULT HandleException(const WideString& source) noexcept {
  const ExceptionReport report = DescribeCurrentException();
  ComPtr<ICreateErrorInfo> create;
  // Without an error object the message is lost, but the caller still gets the code.
  if (SUCCEEDED(CreateErrorInfo(create.put())) && create) {
    create->SetGUID(GUID{});
    create->SetSource(const_cast<OLECHAR*>(source.c_str()));
    create->SetDescription(const_cast<OLECHAR*>(report.message.c_str()));
    if (!report.helpFile.empty()) {
      create->SetHelpFile(const_cast<OLECHAR*>(report.helpFile.c_str()));
      create->SetHelpContext(report.helpContext);
    }
    ComPtr<IErrorInfo> info = create.TryAs<IErrorInfo>();
    // SetErrorInfo takes its own reference, so the error object outlives the two pointers here.
    if (info) SetErrorInfo(0, info.get());
  }
  return report.code;
}

HRESULT HandleException(const WideString& source, EXCEPINFO* excep) noexcept {
  if (excep == nullptr) return HandleException(source);
  FillExcepInfo(*excep, DescribeCurrentException(), source);
  // Tells the caller to look in the record; the exception's own code is in its scode.
  return DISP_E_EXCEPTION;
}

void FillExcepInfo(EXCEPINFO& info, const ExceptionReport& report,
                   const WideString& source) noexcept {
  info = EXCEPINFO{};
  info.scode = report.code;
  info.bstrSource = AllocOrNull(source);
  info.bstrDescription = AllocOrNull(report.message);
  if (!report.helpFile.empty()) info.bstrHelpFile = AllocOrNull(report.helpFile);
  info.dwHelpContext = report.helpContext;
}

std::optional<ErrorInformation> TakeErrorInformation() noexcept {
  ComPtr<IErrorInfo> info;
  // GetErrorInfo answers S_FALSE, a success code, when the thread has nothing set, so only S_OK
  // counts.
  if (GetErrorInfo(0, info.put()) != S_OK || !info) return std::nullopt;
  try {
    ErrorInformation result;
    Bstr text;
    // Each put frees the text before it, so one Bstr serves all three reads. A getter that fails
    // leaves its field empty.
    if (SUCCEEDED(info->GetSource(text.put()))) result.source = text.ToWideString();
    if (SUCCEEDED(info->GetDescription(text.put()))) result.description = text.ToWideString();
    if (SUCCEEDED(info->GetHelpFile(text.put()))) result.helpFile = text.ToWideString();
    info->GetHelpContext(&result.helpContext);
    return result;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace mev
