/*
 * Builds the exceptions that carry COM failures, making sure that each OLE error with a code also
 * has a readable message. The EOleSysError constructors lead to one that replaces an empty message
 * with SysErrorMessage's text. An EXCEPINFO is first read into a Record, whose texts are then
 * moved into the EOleException, so the exception does not depend on the caller's strings. OleCheck
 * is the short way from a failed HRESULT to an EOleSysError.
 */
#include "platform/ole/exceptions.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace mev {
namespace {

WideString MessageOrSystemText(WideString message, HRESULT code) {
  if (!message.empty()) return message;
  return SysErrorMessage(code);
}

// Takes the length from the BSTR itself, so embedded null characters survive; a null BSTR stands
// for an empty string.
WideString FromBstr(BSTR text) {
  return text ? WideString(text, SysStringLen(text)) : WideString();
}

}  // namespace

// The texts of a record, read after its deferred fill-in. The caller's record keeps its own
// strings (it owns them); strings that the fill-in put into our copy belong to us.
struct EOleException::Record {
  explicit Record(const EXCEPINFO& original) {
    EXCEPINFO info = original;
    if (info.pfnDeferredFillIn) {
      // The fill-in works on the copy and must run before the texts are read, because a callee
      // that defers may leave them unset until then.
      info.pfnDeferredFillIn(&info);
      info.pfnDeferredFillIn = nullptr;
    }
    description = FromBstr(info.bstrDescription);
    source = FromBstr(info.bstrSource);
    helpFile = FromBstr(info.bstrHelpFile);
    helpContext = info.dwHelpContext;
    // wCode is not consulted: a record with wCode 1004 and scode 0 gets DISP_E_EXCEPTION.
    code = FAILED(info.scode) ? info.scode : DISP_E_EXCEPTION;
    // A pointer that differs from the original's was put there by the fill-in and is freed here,
    // after its text was copied. An equal pointer still belongs to the caller, and freeing it
    // would make the caller's own cleanup a double free.
    if (info.bstrSource != original.bstrSource) SysFreeString(info.bstrSource);
    if (info.bstrDescription != original.bstrDescription) SysFreeString(info.bstrDescription);
    if (info.bstrHelpFile != original.bstrHelpFile) SysFreeString(info.bstrHelpFile);
  }
  WideString description, source, helpFile;
  DWORD helpContext = 0;
  HRESULT code = DISP_E_EXCEPTION;
};

// ansi_ is converted from the member, not from the parameter, which has already been moved from;
// this relies on message_ being declared before ansi_.
Exception::Exception(WideString message) : message_(std::move(message)), ansi_(ToAnsi(message_)) {}
Exception::Exception(std::string_view message) : message_(ToWide(message)), ansi_(message) {}
Exception::Exception(const char* message) : Exception(ToWide(message)) {}

// The base is built before code_, so the message lookup has to use the parameter code.
EOleSysError::EOleSysError(WideString message, HRESULT code)
    : EOleError(MessageOrSystemText(std::move(message), code)), code_(code) {}
EOleSysError::EOleSysError(std::string_view message, HRESULT code)
    : EOleSysError(ToWide(message), code) {}
EOleSysError::EOleSysError(const char* message, HRESULT code)
    : EOleSysError(ToWide(message), code) {}
EOleSysError::EOleSysError(HRESULT code) : EOleSysError(WideString(), code) {}

// The temporary Record lives until the delegated constructors finish. An empty description ends up
// as the system text for the record's code.
EOleException::EOleException(const EXCEPINFO& info) : EOleException(Record(info)) {}

EOleException::EOleException(Record&& record)
    : EOleException(std::move(record.description), record.code, std::move(record.source),
                    std::move(record.helpFile), record.helpContext) {}

EOleException::EOleException(WideString message, HRESULT code, WideString source,
                             WideString helpFile, DWORD helpContext)
    : EOleSysError(std::move(message), code),
      source_(std::move(source)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

void OleCheck(HRESULT hr) {
  if (FAILED(hr)) throw EOleSysError(hr);
}

WideString SysErrorMessage(HRESULT hr) {
#ifdef _WIN32
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the function stores a pointer to its own buffer through the buffer
  // argument, hence the cast and the LocalFree below. IGNORE_INSERTS is needed because no
  // arguments are passed for placeholders such as %1.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  WideString text;
  if (length && buffer) text.assign(buffer, length);
  if (buffer) LocalFree(buffer);
  // System messages usually end in a line break, which would spoil text appended later, such as
  // the member name in late_binding.cpp.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
    text.pop_back();
  if (!text.empty()) return text;
#else
  struct Known {
    HRESULT code;
    const char* text;
  };
  static constexpr Known kKnown[] = {
      {E_UNEXPECTED, "Catastrophic failure"},
      {E_NOTIMPL, "Not implemented"},
      {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
      {E_INVALIDARG, "The parameter is incorrect."},
      {E_NOINTERFACE, "No such interface supported"},
      {E_POINTER, "Invalid pointer"},
      {E_HANDLE, "Invalid handle"},
      {E_ABORT, "Operation aborted"},
      {E_FAIL, "Unspecified error"},
      {E_ACCESSDENIED, "Access is denied."},
      {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
      {DISP_E_MEMBERNOTFOUND, "Member not found."},
      {DISP_E_PARAMNOTFOUND, "Parameter not found."},
      {DISP_E_TYPEMISMATCH, "Type mismatch."},
      {DISP_E_UNKNOWNNAME, "Unknown name."},
      {DISP_E_NONAMEDARGS, "No named arguments."},
      {DISP_E_BADVARTYPE, "Bad variable type."},
      {DISP_E_EXCEPTION, "Exception occurred."},
      {DISP_E_OVERFLOW, "Out of present range."},
      {DISP_E_BADINDEX, "Invalid index."},
      {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
      {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional."},
      {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
      {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
      {REGDB_E_CLASSNOTREG, "Class not registered"},
      {CO_E_CLASSSTRING, "Invalid class string"},
      {CONNECT_E_NOCONNECTION, "Invalid connection cookie"},
      {CONNECT_E_ADVISELIMIT, "The connection point has reached its limit of connections"},
      {CONNECT_E_CANNOTCONNECT, "The sink does not support the interface it is asked for"},
  };
  for (const Known& known : kKnown)
    if (known.code == hr) return ToWide(known.text);
#endif
  // Reached when no text was found. Code 31101, which is not in the table above, gives "OLE error
  // 0000797D" there; 18 characters and the terminator fit the buffer.
  char fallback[40];
  std::snprintf(fallback, sizeof fallback, "OLE error %08X",
                static_cast<unsigned>(static_cast<std::uint32_t>(hr)));
  return ToWide(fallback);
}

}  // namespace mev
