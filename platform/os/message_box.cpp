// Message boxes and dialogs: the button sets and defaults, then the responder or the system.
#include "platform/os/message_box.h"

#include <algorithm>
#include <array>

#include "platform/os/message_box_system.h"
#include "platform/os/process_slot.h"

namespace mev::os {
namespace {

constexpr const char* kResponderSlot = "MEV_UI_RESPONDER";
constexpr const char* kOwnerSlot = "MEV_MESSAGE_OWNER";

// The answers of each MB_ type, in the order the buttons are shown; empty for no such type.
std::vector<int> boxAnswers(UINT type) {
  // The mask drops the icon and default-button flags: MB_YESNO | MB_ICONQUESTION is 0x24, which
  // leaves 4, MB_YESNO.
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return {IDOK};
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
      return {};
  }
}

// The order of this table, not the order in which the caller named the buttons, becomes the order
// of request.answers in MessageDlg, and so decides which button is first when neither OK nor Yes
// is present.
constexpr std::array<std::pair<MsgDlgBtn, int>, 10> kDialogButtons{{
    {MsgDlgBtn::Yes, mrYes},
    {MsgDlgBtn::No, mrNo},
    {MsgDlgBtn::OK, mrOk},
    {MsgDlgBtn::Cancel, mrCancel},
    {MsgDlgBtn::Abort, mrAbort},
    {MsgDlgBtn::Retry, mrRetry},
    {MsgDlgBtn::Ignore, mrIgnore},
    {MsgDlgBtn::All, mrAll},
    {MsgDlgBtn::NoToAll, mrNoToAll},
    {MsgDlgBtn::YesToAll, mrYesToAll},
}};

WideString kindTitle(MsgDlgType kind) {
  switch (kind) {
    case MsgDlgType::Warning:
      return ToWide("Warning");
    case MsgDlgType::Error:
      return ToWide("Error");
    case MsgDlgType::Information:
      return ToWide("Information");
    case MsgDlgType::Confirmation:
      return ToWide("Confirm");
    // A custom dialog has no title of its own, so an empty caption stays empty.
    case MsgDlgType::Custom:
      break;
  }
  return {};
}

bool contains(const std::vector<int>& answers, int answer) {
  return std::find(answers.begin(), answers.end(), answer) != answers.end();
}

}  // namespace

// The old responder is read before the slot is overwritten, so that the caller can put it back
// afterwards. Setting null sends later boxes to the system again.
UiResponder* SetUiResponder(UiResponder* responder) {
  UiResponder* previous = CurrentUiResponder();
  detail::WriteProcessSlot(kResponderSlot, responder);
  return previous;
}

UiResponder* CurrentUiResponder() {
  return static_cast<UiResponder*>(detail::ReadProcessSlot(kResponderSlot));
}

void SetMessageOwner(HWND owner) {
  detail::WriteProcessSlot(kOwnerSlot, owner);
}

HWND MessageOwner() {
  return static_cast<HWND>(detail::ReadProcessSlot(kOwnerSlot));
}

int ShowMessageBox(HWND owner, const WideString& text, const WideString& caption, UINT type) {
  MessageBoxRequest request;
  request.owner = owner ? owner : MessageOwner();
  request.text = text;
  request.caption = caption;
  request.type = type;
  request.answers = boxAnswers(type);
  // Nobody is asked when the type has no button set; 0 is none of the button ids, so the caller
  // can tell this from an answer.
  if (request.answers.empty()) return 0;
  // The default-button flags step by 0x100, so the shift gives a zero-based index. MB_YESNO |
  // MB_DEFBUTTON2 gives 0x100 >> 8 = 1, which is IDNO; with MB_DEFBUTTON3 the index 2 lies past
  // the two answers and the first, IDYES, is taken.
  const size_t index = (type & MB_DEFMASK) >> 8;
  request.defaultAnswer =
      index < request.answers.size() ? request.answers[index] : request.answers.front();
  UiResponder* responder = CurrentUiResponder();
  // A real box can only answer with one of its buttons; so can a responder.
  const int answer =
      responder ? responder->OnMessageBox(request) : detail::ShowSystemMessageBox(request);
  // An answer that the box does not offer, such as IDCANCEL for MB_YESNO, is replaced by the
  // default, so callers need to handle just the buttons they asked for.
  return contains(request.answers, answer) ? answer : request.defaultAnswer;
}

int MessageDlg(const WideString& text, MsgDlgType kind, MsgDlgButtons buttons,
               const WideString& caption) {
  MessageDialogRequest request;
  request.owner = MessageOwner();
  request.text = text;
  request.caption = caption.empty() ? kindTitle(kind) : caption;
  request.kind = kind;
  request.buttons = buttons;
  // Walks the table rather than the set, so a dialog with Retry and Cancel gets the answers
  // {mrCancel, mrRetry} and its default, the first of them, is mrCancel.
  for (const auto& [button, result] : kDialogButtons)
    if (buttons.Contains(button)) request.answers.push_back(result);
  if (request.answers.empty()) return mrNone;
  // OK, else Yes, else the first button: never Retry on its own, so that a dialog answered
  // by its default (no responder, no user) cannot loop.
  request.defaultAnswer = contains(request.answers, mrOk)    ? mrOk
                          : contains(request.answers, mrYes) ? mrYes
                                                             : request.answers.front();
  UiResponder* responder = CurrentUiResponder();
  const int answer =
      responder ? responder->OnMessageDialog(request) : detail::ShowSystemMessageDialog(request);
  return contains(request.answers, answer) ? answer : request.defaultAnswer;
}

std::string MessageBoxAnswerName(int answer) {
  switch (answer) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDABORT:
      return "Abort";
    case IDRETRY:
      return "Retry";
    case IDIGNORE:
      return "Ignore";
    case IDYES:
      return "Yes";
    case IDNO:
      return "No";
    case IDTRYAGAIN:
      return "Try Again";
    case IDCONTINUE:
      return "Continue";
    default:
      return {};
  }
}

// Handles the results that mean something else in a message box, or nothing there, and leaves the
// shared ones to MessageBoxAnswerName. An unknown value gives an empty string from there.
std::string MessageDialogAnswerName(int answer) {
  switch (answer) {
    case mrAll:
      return "All";
    case mrNoToAll:
      return "No to All";
    case mrYesToAll:
      return "Yes to All";  // the value of IDTRYAGAIN
    // Stopped here because MessageBoxAnswerName would call it "Continue", a button that
    // kDialogButtons does not have.
    case IDCONTINUE:
      return {};
    default:
      return MessageBoxAnswerName(answer);
  }
}

}  // namespace mev::os
