// Message boxes and dialogs as a host's responder sees them, and what the add-in gets back.
#include <gtest/gtest.h>

#include <vector>

#include "platform/os/message_box.h"
#include "platform/os/top_level_window.h"

namespace {

using namespace mev::os;
using mev::ToWide;

// Records each box and answers with a scripted value (0: the box's default).
class RecordingResponder : public UiResponder {
 public:
  // Keeps a copy of the request before answering, so a test can inspect the box after the call has
  // returned. An answer that is not among the buttons is passed on as it is; dealing with it is up
  // to the caller.
  int OnMessageBox(const MessageBoxRequest& request) override {
    boxes.push_back(request);
    return answer ? answer : request.defaultAnswer;
  }
  int OnMessageDialog(const MessageDialogRequest& request) override {
    dialogs.push_back(request);
    return answer ? answer : request.defaultAnswer;
  }
  int answer = 0;
  std::vector<MessageBoxRequest> boxes;
  std::vector<MessageDialogRequest> dialogs;
};

class MessageBoxTest : public ::testing::Test {
 protected:
  // The message owner is set for the whole process, so it is cleared here to keep one test's
  // window out of the next test.
  void TearDown() override { SetMessageOwner(nullptr); }
  RecordingResponder responder;
  // Declared after responder, so it is destroyed first and uninstalls the responder while that
  // object still exists.
  ScopedUiResponder scope{responder};
};

// The responder's answer stays 0, so each box returns its own default. For example MB_OKCANCEL
// with MB_DEFBUTTON2 makes the second button, Cancel, the default.
TEST_F(MessageBoxTest, EachTypeOffersItsButtonsAndDefault) {
  struct Case {
    UINT type;
    std::vector<int> answers;
    int defaultAnswer;
  };
  const Case cases[] = {
      {MB_OK, {IDOK}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY},
      {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES},  // no third button: the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Emptied in each pass, so index 0 is the current case's box and a size of 1 means it was
    // shown exactly once.
    responder.boxes.clear();
    EXPECT_EQ(ShowMessageBox(nullptr, ToWide("text"), ToWide("caption"), c.type), c.defaultAnswer);
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0].answers, c.answers);
    EXPECT_EQ(responder.boxes[0].defaultAnswer, c.defaultAnswer);
    // The request carries the type unchanged, including the icon and default-button bits.
    EXPECT_EQ(responder.boxes[0].type, c.type);
  }
}

TEST_F(MessageBoxTest, TheResponderAnswersWithOneOfTheButtons) {
  responder.answer = IDNO;
  EXPECT_EQ(ShowMessageBox(nullptr, ToWide("Save?"), ToWide("App"), MB_YESNOCANCEL), IDNO);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].text, ToWide("Save?"));
  EXPECT_EQ(responder.boxes[0].caption, ToWide("App"));

  responder.answer = IDRETRY;  // not a button of an OK box
  // The responder's answer is checked against the buttons offered, so the caller gets IDOK and
  // never a value the box could not have produced.
  EXPECT_EQ(ShowMessageBox(nullptr, ToWide("Click"), ToWide("App"), MB_OK), IDOK);
}

TEST_F(MessageBoxTest, UnknownTypeShowsNothing) {
  // The low four bits of the type select the button set, and 15 is not one of them. The result is
  // 0, as from a MessageBox call that fails, and the responder is not asked.
  EXPECT_EQ(ShowMessageBox(nullptr, ToWide("x"), ToWide("y"), 0x0000000Fu), 0);
  EXPECT_TRUE(responder.boxes.empty());
}

// The process-wide owner is filled in only where the caller passed none, and it applies to message
// dialogs too, which take no owner argument.
TEST_F(MessageBoxTest, BoxesWithoutOwnerGetTheProcessOwner) {
  TopLevelWindow host("XLMAIN");
  TopLevelWindow other("Other");
  SetMessageOwner(host.Handle());
  EXPECT_EQ(MessageOwner(), host.Handle());
  ShowMessageBox(nullptr, ToWide("a"), ToWide("b"), MB_OK);
  ShowMessageBox(other.Handle(), ToWide("a"), ToWide("b"), MB_OK);
  MessageDlg(ToWide("a"), MsgDlgType::Information, {MsgDlgBtn::OK});
  // Once the owner is cleared, a box without one is shown with a null owner again; the earlier
  // window is not remembered.
  SetMessageOwner(nullptr);
  ShowMessageBox(nullptr, ToWide("a"), ToWide("b"), MB_OK);

  ASSERT_EQ(responder.boxes.size(), 3u);
  EXPECT_EQ(responder.boxes[0].owner, host.Handle());
  EXPECT_EQ(responder.boxes[1].owner, other.Handle()) << "an explicit owner wins";
  EXPECT_EQ(responder.boxes[2].owner, nullptr) << "cleared";
  ASSERT_EQ(responder.dialogs.size(), 1u);
  EXPECT_EQ(responder.dialogs[0].owner, host.Handle());
}

// Buttons are a set, so the order in which they are written does not count: {No, Yes} is shown as
// Yes, No. In these cases the default is the first button shown.
TEST_F(MessageBoxTest, DialogShowsItsButtonsInOrderWithTheirDefault) {
  struct Case {
    MsgDlgButtons buttons;
    std::vector<int> answers;
    int defaultAnswer;
  };
  using B = MsgDlgBtn;
  const Case cases[] = {
      {{B::Cancel, B::Retry, B::Ignore}, {mrCancel, mrRetry, mrIgnore}, mrCancel},
      {{B::No, B::Yes}, {mrYes, mrNo}, mrYes},
      {{B::Cancel, B::OK}, {mrOk, mrCancel}, mrOk},
      {{B::YesToAll, B::NoToAll, B::All}, {mrAll, mrNoToAll, mrYesToAll}, mrAll},
  };
  for (const Case& c : cases) {
    responder.dialogs.clear();
    EXPECT_EQ(MessageDlg(ToWide("t"), MsgDlgType::Confirmation, c.buttons), c.defaultAnswer);
    ASSERT_EQ(responder.dialogs.size(), 1u);
    EXPECT_EQ(responder.dialogs[0].answers, c.answers);
  }
  // An empty set returns mrNone. The recorded count remains 1 from the last pass of the loop,
  // because the responder is not called.
  EXPECT_EQ(MessageDlg(ToWide("t"), MsgDlgType::Warning, {}), mrNone);
  EXPECT_EQ(responder.dialogs.size(), 1u) << "an empty button set shows nothing";
}

// An empty caption is replaced by the title of the dialog's kind, except for Custom, which has
// none and stays empty. A caption that is given wins over the kind's title.
TEST_F(MessageBoxTest, DialogCaptionIsTheKindsTitleUnlessGiven) {
  struct Case {
    MsgDlgType kind;
    const char* caption;
    const char* shown;
  };
  const Case cases[] = {
      {MsgDlgType::Warning, "", "Warning"},
      {MsgDlgType::Error, "", "Error"},
      {MsgDlgType::Information, "", "Information"},
      {MsgDlgType::Confirmation, "", "Confirm"},
      {MsgDlgType::Custom, "", ""},
      {MsgDlgType::Information, "mevPellorn", "mevPellorn"},
  };
  for (const Case& c : cases) {
    responder.dialogs.clear();
    MessageDlg(ToWide("t"), c.kind, {MsgDlgBtn::OK}, ToWide(c.caption));
    ASSERT_EQ(responder.dialogs.size(), 1u);
    EXPECT_EQ(responder.dialogs[0].caption, ToWide(c.shown));
    EXPECT_EQ(responder.dialogs[0].kind, c.kind);
  }
}

// The same three buttons are used twice: mrRetry is among them and is returned, while mrYes is not
// and turns into the default, mrCancel.
TEST_F(MessageBoxTest, DialogAnswerOutsideItsButtonsCountsAsTheDefault) {
  responder.answer = mrRetry;
  EXPECT_EQ(MessageDlg(ToWide("t"), MsgDlgType::Information,
                       {MsgDlgBtn::Cancel, MsgDlgBtn::Retry, MsgDlgBtn::Ignore}),
            mrRetry);
  responder.answer = mrYes;
  EXPECT_EQ(MessageDlg(ToWide("t"), MsgDlgType::Information,
                       {MsgDlgBtn::Cancel, MsgDlgBtn::Retry, MsgDlgBtn::Ignore}),
            mrCancel);
}

// A plain TEST, because the MessageBoxTest fixture installs a responder of its own and the first
// check needs none.
TEST(UiResponderTest, ScopedResponderPutsThePreviousOneBack) {
  RecordingResponder outer, inner;
  ASSERT_EQ(CurrentUiResponder(), nullptr);
  {
    ScopedUiResponder a(outer);
    {
      // Scopes nest like a stack: each one remembers the responder it found and restores it on
      // leaving, here from inner to outer and then to none.
      ScopedUiResponder b(inner);
      EXPECT_EQ(CurrentUiResponder(), &inner);
    }
    EXPECT_EQ(CurrentUiResponder(), &outer);
  }
  EXPECT_EQ(CurrentUiResponder(), nullptr);
}

#ifndef _WIN32
// With no responder nobody can choose, so the call must not wait: it writes one readable record to
// standard error and returns the default.
TEST(UiResponderTest, WithoutResponderTheBoxGoesToStandardErrorAndItsDefaultAnswers) {
  ASSERT_EQ(CurrentUiResponder(), nullptr);
  // Started before both calls and ended after them, so the captured text holds the box and the
  // dialog together.
  testing::internal::CaptureStderr();
  const int box = ShowMessageBox(nullptr, ToWide("Save changes?"), ToWide("Editor"),
                                 MB_YESNOCANCEL | MB_DEFBUTTON2);
  const int dialog =
      MessageDlg(ToWide("Please close all running host application instances:\r\n"
                        "Excel "),
                 MsgDlgType::Information, {MsgDlgBtn::Cancel, MsgDlgBtn::Retry, MsgDlgBtn::Ignore},
                 ToWide("mevPellorn"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(box, IDNO);
  EXPECT_EQ(dialog, mrCancel) << "never Retry by itself";
  // The record reads caption, text, buttons and the answer taken. MB_DEFBUTTON2 makes No the
  // answer here.
  EXPECT_NE(err.find("Editor: Save changes? [Yes] [No] [Cancel] -> No"), std::string::npos) << err;
  EXPECT_NE(err.find("mevPellorn: Please close all running host application instances:"),
            std::string::npos)
      << err;
  // The dialog's text contains a line break, so its start and its button list are searched for
  // separately.
  EXPECT_NE(err.find("[Cancel] [Retry] [Ignore] -> Cancel"), std::string::npos) << err;
}
#endif

}  // namespace
