// The system's boxes. A message dialog becomes the message box whose buttons match its set;
// Cancel, Retry and Ignore show as Cancel, Try Again and Continue. A set that no box has
// falls back to the nearest (Yes/No/Cancel, OK/Cancel or OK).
#include <algorithm>

#include "platform/os/message_box_system.h"

namespace mev::os::detail {
namespace {

struct BoxChoice {
  UINT type;
  std::vector<int> results;  // the dialog's answer for each IDxxx of the box, in box order
};

BoxChoice boxFor(const MsgDlgButtons& b) {
  using B = MsgDlgBtn;
  if (b == MsgDlgButtons{B::OK}) return {MB_OK, {mrOk}};
  if (b == MsgDlgButtons{B::OK, B::Cancel}) return {MB_OKCANCEL, {mrOk, mrCancel}};
  if (b == MsgDlgButtons{B::Abort, B::Retry, B::Ignore})
    return {MB_ABORTRETRYIGNORE, {mrAbort, mrRetry, mrIgnore}};
  if (b == MsgDlgButtons{B::Yes, B::No}) return {MB_YESNO, {mrYes, mrNo}};
  if (b == MsgDlgButtons{B::Retry, B::Cancel}) return {MB_RETRYCANCEL, {mrRetry, mrCancel}};
  if (b == MsgDlgButtons{B::Cancel, B::Retry, B::Ignore})
    return {MB_CANCELTRYCONTINUE, {mrCancel, mrRetry, mrIgnore}};
  if (b.Contains(B::Yes) || b.Contains(B::YesToAll))
    return {MB_YESNOCANCEL, {mrYes, mrNo, mrCancel}};
  if (b.Contains(B::Cancel)) return {MB_OKCANCEL, {mrOk, mrCancel}};
  return {MB_OK, {mrOk}};
}

std::vector<int> boxIds(UINT type) {
  switch (type) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
      return {IDOK};
  }
}

UINT iconFor(MsgDlgType kind) {
  switch (kind) {
    case MsgDlgType::Warning:
      return MB_ICONWARNING;
    case MsgDlgType::Error:
      return MB_ICONERROR;
    case MsgDlgType::Information:
      return MB_ICONINFORMATION;
    case MsgDlgType::Confirmation:
      return MB_ICONQUESTION;
    case MsgDlgType::Custom:
      break;
  }
  return 0;
}

}  // namespace

int ShowSystemMessageBox(const MessageBoxRequest& request) {
  return ::MessageBoxW(request.owner, request.text.c_str(), request.caption.c_str(), request.type);
}

int ShowSystemMessageDialog(const MessageDialogRequest& request) {
  const BoxChoice choice = boxFor(request.buttons);
  const std::vector<int> ids = boxIds(choice.type);
  UINT type = choice.type | iconFor(request.kind) | MB_TASKMODAL;
  auto def = std::find(choice.results.begin(), choice.results.end(), request.defaultAnswer);
  if (def != choice.results.end())
    type |= static_cast<UINT>(def - choice.results.begin()) << 8;  // MB_DEFBUTTONn
  // No owner window: the box is centred on the screen; task-modal keeps it modal to the
  // thread's windows all the same.
  const int id = ::MessageBoxW(nullptr, request.text.c_str(), request.caption.c_str(), type);
  auto at = std::find(ids.begin(), ids.end(), id);
  return at == ids.end() ? request.defaultAnswer : choice.results[at - ids.begin()];
}

}  // namespace mev::os::detail
