// The COM class registration of an automation class: the class ID with its in-process server
// (this library, apartment threading), its ProgID and its type library.
#pragma once

#include <string>

#include "platform/com/com.h"
#include "platform/comserver/auto_factory.h"

namespace mev {

// The brace text of a GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string GuidToString(const GUID& guid);

// The name that InprocServer32 carries for a threading model.
const char* ThreadingModelName(TThreadingModel model);

// Writes the class's keys below HKEY_CLASSES_ROOT. Failures raise.
void RegisterComClass(const TAutoObjectFactory& factory);
// Removes them again; keys that are already gone are no failure.
void UnregisterComClass(const TAutoObjectFactory& factory);

}  // namespace mev
