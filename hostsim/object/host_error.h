#pragma once
// The failure a host member raises: an HRESULT and the message Office would give with it.
// HostObject::Invoke turns it into DISP_E_EXCEPTION with an EXCEPINFO, as an automation
// server does, so late-bound callers see both the code and the text.
#include <string>

#include "platform/com/com.h"
#include "platform/ole/exceptions.h"

namespace mev::hostsim {

// HRESULTs the simulated Office answers with. Office reports script-level failures as
// automation errors in the 0x800A.... range (facility "control"), with the VB error number
// in the low word.
namespace hr {
// "Object required" (424): every call on a control, bar or window that the host discarded.
inline constexpr HRESULT kDiscarded = static_cast<HRESULT>(0x800A01A8);
// "Invalid procedure call or argument" (5): a value out of range, an unknown bar position.
inline constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x800A0005);
// "Subscript out of range" (9): Item with an index or name that does not exist.
inline constexpr HRESULT kOutOfRange = static_cast<HRESULT>(0x800A0009);
// "Method ... failed": Office's general refusal (a bar name in use, Picture on an old host).
inline constexpr HRESULT kMethodFailed = static_cast<HRESULT>(0x80004005);
// An add-in raised a C++ exception through a COM call (the value of RPC_E_SERVERFAULT).
inline constexpr HRESULT kAddInRaised = static_cast<HRESULT>(0x80010105);
// The host is shutting down or gone (the value of CO_E_SERVER_STOPPING).
inline constexpr HRESULT kHostStopping = static_cast<HRESULT>(0x80080008);
}  // namespace hr

// An OLE error with its code, so that the platform's exception handling reports it as such.
class HostError : public EOleSysError {
 public:
  HostError(HRESULT code, const std::string& message) : EOleSysError(message, code) {}
  HRESULT Code() const noexcept { return ErrorCode(); }
};

// "Object required": what a member answers when the object it works on is gone.
[[noreturn]] inline void ThrowDiscarded() {
  throw HostError(hr::kDiscarded, "Object required");
}

// The object a member needs, or "Object required" when it is gone.
template <class T>
T& Required(T* object) {
  if (object == nullptr) ThrowDiscarded();
  return *object;
}

}  // namespace mev::hostsim
