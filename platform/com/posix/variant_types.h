#pragma once
// Internal to the POSIX runtime: which VARTYPEs a variant may hold and how big their values are.
#include "platform/com/com.h"

namespace mev::com_runtime {
// S_OK when vt (with its VT_ARRAY / VT_BYREF flags) may be held by a VARIANT, else
// DISP_E_BADVARTYPE.
HRESULT ValidateVariantType(VARTYPE vt) noexcept;

// Size of one value of the base type vt (no flags), or 0 when it has no fixed size.
std::size_t ValueSize(VARTYPE vt) noexcept;
}  // namespace mev::com_runtime
