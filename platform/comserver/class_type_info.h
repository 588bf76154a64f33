// The type information of an automation class's default interface as its registered type
// library describes it. Only Windows has type library objects; elsewhere the class's own
// member table is the whole description.
#pragma once

#include "platform/com/com.h"
#include "platform/comserver/auto_object.h"

namespace mev {

// The described interface's type information, counted for the caller; null without a
// registered type library (and always outside Windows).
ITypeInfo* LoadClassTypeInfo(const TAutoClass& cls) noexcept;

}  // namespace mev
