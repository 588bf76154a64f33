#pragma once
// A bitmap picture of 2x2 pixels (0xRRGGBB), as an add-in makes one for a button's face or its
// mask; empty when the runtime cannot make it.
#include <cstdint>

#include "tests/hostsim/dispatch_call.h"

namespace mev::hostsim::testing {

Held FacePicture(const uint32_t (&pixels)[4]);

}  // namespace mev::hostsim::testing
