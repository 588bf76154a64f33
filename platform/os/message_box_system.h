#pragma once
// The system's own boxes, used when no UI responder is installed (one implementation per
// platform). The requests are complete: answers and default filled in.
#include "platform/os/ui_responder.h"

namespace mev::os::detail {

int ShowSystemMessageBox(const MessageBoxRequest& request);
int ShowSystemMessageDialog(const MessageDialogRequest& request);

}  // namespace mev::os::detail
