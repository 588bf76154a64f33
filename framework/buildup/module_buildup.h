// The lookup of a control's tag in a design, as the build-up uses it to tell the controls of
// earlier designs from the present ones.
#pragma once

#include "platform/ole/strings.h"

namespace mev {

class TmevCommandBarControls;

// Whether the collection holds, directly or inside popups at any depth, a control whose stored
// OfficeTag is Tag.
bool ControlTagExists(const TmevCommandBarControls& Controls, WideStringView Tag);

}  // namespace mev
