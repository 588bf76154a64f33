// The registration of the type library that describes an automation class. On Windows it is
// the TYPELIB resource of the server's file, registered by the system; elsewhere the same
// keys are written from the class's own description.
#pragma once

namespace mev {

class TAutoObjectFactory;

// Nothing for a class without a type library. Failures raise.
void RegisterTypeLibrary(const TAutoObjectFactory& factory);
// Removes the library's registration; one that is already gone is no failure.
void UnregisterTypeLibrary(const TAutoObjectFactory& factory);

}  // namespace mev
