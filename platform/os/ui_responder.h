#pragma once
// Who answers the message boxes and dialogs of the process. The simulated host installs a
// responder that prints each box in its transcript and answers as its script says; a test
// installs one that records the boxes. With none installed, a box goes to the system: on
// Windows a real box, on POSIX a line on standard error answered by the default button.
//
// The responder is process-wide on every platform: on Windows the host program and each
// add-in library carry their own copy of this code, and a box shown from inside an add-in
// still reaches the responder that the host installed.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ole/strings.h"
#include "platform/os/win_api.h"

namespace mev::os {

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// The buttons of a message dialog, in the order they are shown.
enum class MsgDlgBtn { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll };

class MsgDlgButtons {
 public:
  constexpr MsgDlgButtons() = default;
  constexpr MsgDlgButtons(std::initializer_list<MsgDlgBtn> buttons) {
    for (MsgDlgBtn b : buttons) bits_ |= Bit(b);
  }
  constexpr bool Contains(MsgDlgBtn b) const { return (bits_ & Bit(b)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const MsgDlgButtons&) const = default;

 private:
  static constexpr uint32_t Bit(MsgDlgBtn b) { return 1u << static_cast<unsigned>(b); }
  uint32_t bits_ = 0;
};

// The answers of a message dialog (modal results). The first seven equal the IDOK ... IDNO
// answers of a message box.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;

struct MessageBoxRequest {
  HWND owner = nullptr;  // the owner given, or else the process-wide message owner
  WideString text;
  WideString caption;
  UINT type = MB_OK;         // MB_* flags as given
  std::vector<int> answers;  // IDOK, IDCANCEL, ... of the buttons, in the order shown
  int defaultAnswer = IDOK;  // the button that MB_DEFBUTTONn selects
};

struct MessageDialogRequest {
  HWND owner = nullptr;  // the process-wide message owner; the dialog is centred on the screen
  WideString text;
  WideString caption;  // the caption given, or else the title of the kind ("Confirm", ...)
  MsgDlgType kind = MsgDlgType::Information;
  MsgDlgButtons buttons;
  std::vector<int> answers;  // modal results of the buttons, in the order shown
  int defaultAnswer = mrOk;  // OK, else Yes, else the first button shown
};

class UiResponder {
 public:
  virtual ~UiResponder() = default;
  // Each returns one of request.answers; any other value counts as the default answer.
  virtual int OnMessageBox(const MessageBoxRequest& request) = 0;
  virtual int OnMessageDialog(const MessageDialogRequest& request) = 0;
};

// Installs the responder (not owned; null removes it) and returns the previous one.
UiResponder* SetUiResponder(UiResponder* responder);
UiResponder* CurrentUiResponder();

// Installs a responder for the lifetime of the object, then puts the previous one back.
class ScopedUiResponder {
 public:
  explicit ScopedUiResponder(UiResponder& responder) : previous_(SetUiResponder(&responder)) {}
  ScopedUiResponder(const ScopedUiResponder&) = delete;
  ScopedUiResponder& operator=(const ScopedUiResponder&) = delete;
  ~ScopedUiResponder() { SetUiResponder(previous_); }

 private:
  UiResponder* previous_;
};

// The caption of the button that gave an answer ("OK", "Cancel", "Try Again", "No to All",
// ...); empty for an unknown answer.
std::string MessageBoxAnswerName(int answer);
std::string MessageDialogAnswerName(int answer);

}  // namespace mev::os
