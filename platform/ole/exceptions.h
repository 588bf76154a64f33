#pragma once
// The exception types of the platform. Every COM failure that C++ code sees is raised as one
// of these; at a COM boundary HandleException (com_boundary.h) turns it back into an HRESULT.
#include <exception>
#include <string>
#include <string_view>

#include "platform/com/com.h"
#include "platform/ole/strings.h"

namespace mev {

// The general exception: a message, kept as UTF-16; what() gives it in the system code page.
class Exception : public std::exception {
 public:
  explicit Exception(WideString message);
  explicit Exception(std::string_view message);
  explicit Exception(const char* message);

  const WideString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return ansi_.c_str(); }

 private:
  WideString message_;
  AnsiString ansi_;
};

// An OLE failure without an error code of its own.
class EOleError : public Exception {
 public:
  using Exception::Exception;
};

// An OLE failure with an HRESULT. An empty message is replaced by the system's text for the
// code. The framework's own refusals use this type with codes 31101 to 31112.
class EOleSysError : public EOleError {
 public:
  EOleSysError(WideString message, HRESULT code);
  EOleSysError(std::string_view message, HRESULT code);
  EOleSysError(const char* message, HRESULT code);
  explicit EOleSysError(HRESULT code);

  HRESULT ErrorCode() const noexcept { return code_; }

 private:
  HRESULT code_;
};

// A failure reported by a callee through an EXCEPINFO (IDispatch::Invoke answering
// DISP_E_EXCEPTION) or through the thread's error information.
class EOleException : public EOleSysError {
 public:
  // Copies the texts; runs the deferred fill-in first when the record has one. The code is the
  // record's scode when that is a failure, else DISP_E_EXCEPTION.
  explicit EOleException(const EXCEPINFO& info);
  EOleException(WideString message, HRESULT code, WideString source, WideString helpFile,
                DWORD helpContext);

  const WideString& Source() const noexcept { return source_; }
  const WideString& HelpFile() const noexcept { return helpFile_; }
  DWORD HelpContext() const noexcept { return helpContext_; }

 private:
  struct Record;
  explicit EOleException(Record&& record);

  WideString source_;
  WideString helpFile_;
  DWORD helpContext_ = 0;
};

// Raises EOleSysError for a failure code; success codes (S_FALSE too) pass.
void OleCheck(HRESULT hr);

// The system's text for an HRESULT, without a trailing line break ("" when it has none).
WideString SysErrorMessage(HRESULT hr);

}  // namespace mev
