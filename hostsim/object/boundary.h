#pragma once
// The one place where the simulated Office turns an exception into an HRESULT at a COM
// boundary. Call it inside a catch block only.
#include <string_view>

#include "platform/com/com.h"

namespace mev::hostsim {

// The failure for the exception in flight: HostError gives its code, anything else goes
// through the platform's exception handling. With `excep`, the message goes into it and the
// result is DISP_E_EXCEPTION, as IDispatch::Invoke reports failures.
HRESULT CurrentExceptionToHResult(std::string_view source, EXCEPINFO* excep) noexcept;

}  // namespace mev::hostsim
