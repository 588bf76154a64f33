#pragma once
// Access's application object. Access has no application-level event interface.
#include "platform/com/com.h"

namespace mev::hostmodel::access {
struct _Application : IDispatch {};
MEV_DEFINE_IID(_Application, "68CCE6C0-6129-101B-AF4E-00AA003F0F07")
}  // namespace mev::hostmodel::access
