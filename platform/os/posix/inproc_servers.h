#pragma once
// In-process server libraries, loaded once per path and kept until CoFreeUnusedLibraries
// finds them unused.
#include <string>

#include "platform/com/com.h"

namespace mev::os::detail {

// Loads the library (or takes it from the cache) and asks its DllGetClassObject.
// CO_E_DLLNOTFOUND when it cannot be loaded, CO_E_ERRORINDLL when it has no
// DllGetClassObject, else what DllGetClassObject answers.
HRESULT InprocClassObject(const std::string& path, const CLSID& clsid, const IID& iid, void** ppv);

}  // namespace mev::os::detail
