#pragma once
// The class objects that this process registered with CoRegisterClassObject.
#include "platform/com/com.h"

namespace mev::os::detail {

// The registered class object of clsid for a request of the given contexts, AddRef'ed; null
// when there is none. A single-use registration is handed out once.
IUnknown* RegisteredClassObject(const CLSID& clsid, DWORD contexts);

}  // namespace mev::os::detail
