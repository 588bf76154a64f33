// The sample in Outlook's inspectors: a mail gets both bars and the hook of control 1079, and
// each of the five controls shows "Click" once; other items get nothing; every mail shown is
// followed through its own connection until it closes or the add-in shuts down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/sample/pellorn_outlook.h"

namespace mev::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

constexpr char kWelcome[] = "MailItem \"Welcome\"";

// The shutdown handler as Outlook runs it, with what it found in FMailItems.
void RecordMailItemsAtShutdown(mevPellorn_IMPL::TAddInModule& m, int& found) {
  TNotifyEvent own = m.OnAddInBeginShutdown();
  m.SetOnAddInBeginShutdown(TNotifyEvent([&m, &found, own](vcl::TObject* sender) {
    found = m.FMailItems ? static_cast<int>(m.FMailItems->size()) : -1;
    own(sender);
  }));
}

TEST(PellornInspector, EachOfTheFiveControlsShowsClickOnce) {
  PellornOutlook outlook;
  outlook.Run("start window\nopen inspector mail \"Welcome\"");
  const char* clicks[] = {"Standard Button1", "Standard Button2", "\"Custom 2\" Button1",
                          "\"Custom 2\" Button2", "Standard id=1079"};
  for (const char* control : clicks) {
    SCOPED_TRACE(control);
    outlook.Run(std::string("click ") + control + "\nexpect message \"Click\"\nexpect no message");
  }
  outlook.Run("expect transcript \"Outlook runs \\\"Options...\\\" (built-in 1079)\"");
}

// Each mail after the first gets the buttons anew, from host controls of its own window: no
// click reads a closed window's control, and nothing of the closed ones stays held.
TEST(PellornInspector, EveryLaterMailShowsClickOncePerClick) {
  PellornOutlook outlook;
  outlook.Run("start window");
  const char* clicks[] = {"Standard Button1", "Standard Button2", "\"Custom 2\" Button1",
                          "\"Custom 2\" Button2", "Standard id=1079"};
  for (int mail = 1; mail <= 30; ++mail) {
    SCOPED_TRACE("mail " + std::to_string(mail));
    outlook.Run("open inspector mail \"Mail " + std::to_string(mail) + "\"\nexpect no message");
    for (const char* control : clicks) {
      SCOPED_TRACE(control);
      outlook.Run(std::string("click ") + control +
                  "\nexpect message \"Click\"\nexpect no message");
    }
    outlook.Run("close inspector 1\nexpect no message");
    if (::testing::Test::HasFailure()) return;
  }
  outlook.Run("close explorer 1\nexpect transcript \"Outlook has quit\"\nexpect references 0");
}

TEST(PellornInspector, ItemsOtherThanMailGetNoBarButtonsOrConnection) {
  for (const char* kind : {"contact", "appointment", "task"}) {
    SCOPED_TRACE(kind);
    PellornOutlook outlook;
    outlook.Run(std::string("start window\nopen inspector ") + kind + " \"Other\"");
    outlook.Run(R"(expect inspector 1
expect bar Standard
expect no bar "Custom 2"
expect no control Standard Button1
expect no control Standard Button2)");
    mevPellorn_IMPL::TAddInModule* m = outlook.Module();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->FMailItems);
    EXPECT_THAT(*m->FMailItems, IsEmpty());
    outlook.Run("close inspector 1\nquit\nexpect no message\nexpect references 0");
  }
}

TEST(PellornInspector, MailOpenedAndClosedMakesAndEndsOneConnection) {
  PellornOutlook outlook;
  outlook.Run("start window\nopen inspector mail \"Welcome\"");
  mevPellorn_IMPL::TAddInModule* m = outlook.Module();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->FMailItems);
  ASSERT_THAT(*m->FMailItems, SizeIs(1));
  const TMailItem& mail = *m->FMailItems->front();
  EXPECT_TRUE(mail.EventsConnected());
  EXPECT_EQ(mail.OnClose().Name(), "MailItemClose");
  EXPECT_EQ(mail.OnOpen().Name(), "MailItemOpen");
  EXPECT_EQ(mail.OnForward().Name(), "MailItemForward");
  EXPECT_EQ(mail.OnReply().Name(), "MailItemReply");
  EXPECT_EQ(mail.OnReplyAll().Name(), "MailItemReplyAll");
  EXPECT_EQ(mail.OnCustomPropertyChange().Name(), "MailItemCustomPropertyChange");
  EXPECT_THAT(outlook.HeldObjects(), Contains(kWelcome));

  // The item's own events reach the connection and change nothing.
  outlook.Run("change custom property \"Welcome\" Priority\nexpect no message");
  outlook.Run("close inspector 1");
  EXPECT_THAT(*m->FMailItems, IsEmpty());
  EXPECT_THAT(outlook.HeldObjects(), Not(Contains(kWelcome)));

  int atShutdown = -2;
  RecordMailItemsAtShutdown(*m, atShutdown);
  outlook.Run("quit\nexpect no message\nexpect references 0");
  EXPECT_EQ(atShutdown, 0);
}

TEST(PellornInspector, ClosingOneOfTwoMailsEndsOnlyItsConnection) {
  PellornOutlook outlook;
  outlook.Run("start window\nopen inspector mail \"Welcome\"\nopen inspector mail \"Minutes\"");
  mevPellorn_IMPL::TAddInModule* m = outlook.Module();
  ASSERT_NE(m, nullptr);
  ASSERT_THAT(*m->FMailItems, SizeIs(2));
  outlook.Run("close inspector 1");
  ASSERT_THAT(*m->FMailItems, SizeIs(1));
  EXPECT_THAT(outlook.HeldObjects(), Not(Contains(kWelcome)));
  EXPECT_THAT(outlook.HeldObjects(), Contains("MailItem \"Minutes\""));
  // Sending a mail closes its inspector without closing the item: its connection stays until
  // the shutdown, which ends it.
  outlook.Run("send mail \"Minutes\"\nexpect sent \"Minutes\"\nexpect no message");
  EXPECT_THAT(*m->FMailItems, SizeIs(1));
  int atShutdown = -2;
  RecordMailItemsAtShutdown(*m, atShutdown);
  outlook.Run("quit\nexpect no message\nexpect references 0");
  EXPECT_EQ(atShutdown, 1);
}

// The user removes the add-in while a mail is open: the shutdown handler ends the connection.
TEST(PellornInspector, MailStillOpenAtShutdownLosesItsConnection) {
  PellornOutlook outlook;
  outlook.Run("start window\nopen inspector mail \"Welcome\"");
  mevPellorn_IMPL::TAddInModule* m = outlook.Module();
  ASSERT_NE(m, nullptr);
  int atShutdown = -2;
  RecordMailItemsAtShutdown(*m, atShutdown);
  outlook.Run("disconnect addin mevPellorn.MEV_Pellorn\nexpect not loaded mevPellorn.MEV_Pellorn");
  EXPECT_EQ(atShutdown, 1);
  const std::vector<std::string> held = outlook.HeldObjects();
  EXPECT_THAT(held, Not(Contains(kWelcome)));
  EXPECT_THAT(held, Not(Contains("Items \"Inbox\"")));
  outlook.Run(R"(expect inspector 1
expect no bar "Custom 2"
expect no control Standard Button1
change subject "Welcome" "Welcome back"
close inspector 1
quit
expect no message
expect references 0)");
}

}  // namespace
}  // namespace mev::test
