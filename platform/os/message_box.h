#pragma once
// Message boxes and message dialogs, each returning the button pressed. They go to the
// installed UI responder, or else to the system (see ui_responder.h).
#include "platform/os/ui_responder.h"

namespace mev::os {

// A message box: type is MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL,
// MB_ABORTRETRYIGNORE (or MB_CANCELTRYCONTINUE), with an MB_ICON* and an MB_DEFBUTTONn.
// Returns IDOK, IDCANCEL, IDYES, ...; 0 for a type with no such button set. A null owner
// means the process-wide message owner.
int ShowMessageBox(HWND owner, const WideString& text, const WideString& caption, UINT type);

// A message dialog of a kind with a set of buttons, centred on the screen. An empty caption
// gives the kind's title ("Warning", "Error", "Information", "Confirm"). Returns the modal
// result (mrOk, mrCancel, ...); mrNone for an empty button set.
int MessageDlg(const WideString& text, MsgDlgType kind, MsgDlgButtons buttons,
               const WideString& caption = {});

// The process-wide owner window of the add-in's boxes and dialogs; null clears it.
void SetMessageOwner(HWND owner);
HWND MessageOwner();

}  // namespace mev::os
