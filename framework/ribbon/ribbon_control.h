#pragma once
// What a Ribbon callback's handler learns of the control the user acts on: the IRibbonControl
// that the host passed, read once (its id, its tag and the window it sits in).
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev {

struct TmevRibbonControl {
  WideString Id;
  WideString Tag;
  ComPtr<IDispatch> Context;  // the window: Outlook's Inspector or Explorer, Excel's Window
};

}  // namespace mev
