// The question registration asks when supported hosts are running: the dialog, and what
// each of its answers does with the registration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/addin/factory.h"
#include "platform/ole/exceptions.h"
#include "tests/framework/registration_fixture.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const HKEY HKCU = HKEY_CURRENT_USER;
// The dialog text is this prompt followed by the running hosts, each with a space behind it, so
// two hosts give "Excel Outlook " and one gives "Outlook ".
constexpr char kPrompt[] = "Please close all running host application instances:\r\n";

class RunningHosts : public RegistrationTest {
 protected:
  // Excel, Word and Outlook supported and installed; Excel and Outlook running.
  void SetUpHosts(bool displayAlerts) {
    Design([displayAlerts](TTestModule& m) {
      m.SetSupportedApps({ohaExcel, ohaWord, ohaOutlook});
      m.SetDisplayAlerts(displayAlerts);
    });
    // Word is installed but never started: the dialog must leave it out, while registration must
    // still write its key. Outlook starts before Excel so that a list in start order would differ
    // from the expected "Excel Outlook ".
    Install(ohaWord);
    Start(ohaOutlook);
    Start(ohaExcel);
  }
  // Both hosts must have been set up, since the result of Installed is dereferenced unchecked. One
  // that has already quit is skipped.
  void QuitAll() {
    for (TmevOfficeHostApp host : {ohaExcel, ohaOutlook}) {
      if (Installed(host)->Running()) Installed(host)->Quit();
    }
  }
};

TEST_F(RunningHosts, AreNotLookedForWithoutAlerts) {
  SetUpHosts(false);
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  EXPECT_THAT(user.dialogs, IsEmpty());
  EXPECT_TRUE(KeyExists(HKCU, AddInKey(ohaExcel)));
  EXPECT_TRUE(KeyExists(HKCU, AddInKey(ohaOutlook)));
}

TEST_F(RunningHosts, AreNamedInHostOrderAndRetryGoesOnOnceTheyAreClosed) {
  SetUpHosts(true);
  // The hosts quit from within the dialog, so the look that follows Retry finds none running and
  // the single queued answer is enough.
  user.onDialog = [this] { QuitAll(); };
  user.answers = {os::mrRetry};
  ASSERT_EQ(Register(), S_OK) << ErrorText();

  ASSERT_EQ(user.dialogs.size(), 1u);
  const DialogUser::Shown& shown = user.dialogs.front();
  EXPECT_EQ(shown.text, std::string(kPrompt) + "Excel Outlook ");
  EXPECT_EQ(shown.caption, "Registration Test");
  EXPECT_EQ(shown.kind, os::MsgDlgType::Information);
  EXPECT_THAT(shown.answers, ElementsAre(os::mrCancel, os::mrRetry, os::mrIgnore));
  EXPECT_TRUE(KeyExists(HKCU, AddInKey(ohaWord)));
}

TEST_F(RunningHosts, RetryAsksAgainWhileAHostStillRuns) {
  SetUpHosts(true);
  int shown = 0;
  // The user closes only Excel at first.
  user.onDialog = [&] {
    // The first dialog closes Excel, so Retry finds Outlook alone and asks a second time. Ignore
    // then ends the loop with Outlook still running.
    if (++shown == 1) Installed(ohaExcel)->Quit();
  };
  user.answers = {os::mrRetry, os::mrIgnore};
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  ASSERT_EQ(user.dialogs.size(), 2u);
  EXPECT_EQ(user.dialogs[0].text, std::string(kPrompt) + "Excel Outlook ");
  EXPECT_EQ(user.dialogs[1].text, std::string(kPrompt) + "Outlook ");
}

TEST_F(RunningHosts, IgnoreRegistersWithTheHostsRunning) {
  SetUpHosts(true);
  user.answers = {os::mrIgnore};
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  EXPECT_EQ(user.dialogs.size(), 1u);
  EXPECT_TRUE(KeyExists(HKCU, AddInKey(ohaOutlook)));
}

TEST_F(RunningHosts, CancelRefusesBeforeAnythingIsWritten) {
  SetUpHosts(true);
  // Taken with the hosts already set up, so that a difference afterwards can only come from the
  // canceled registration.
  const std::string before = Snapshot();
  user.answers = {os::mrCancel};
  EXPECT_EQ(Register(), E_FAIL);
  EXPECT_EQ(ErrorText(), "The registration process has been canceled.");
  EXPECT_EQ(Snapshot(), before);

  // Register turns the cancellation into E_FAIL and an error text. Calling the factory directly
  // shows the exception itself with its code, and needs a Cancel answer of its own.
  user.answers = {os::mrCancel};
  try {
    TestFactory().UpdateRegistry(true);
    ADD_FAILURE() << "registration went on";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), 31105);
  }
}

TEST_F(RunningHosts, CancelKeepsAnUnregistrationFromRemovingAnything) {
  // This design does not turn alerts on and no answer is queued, so the setup registration goes
  // through although Outlook is running. The second design turns them on for the unregistration
  // only.
  Design([](TTestModule& m) { m.SetSupportedApps({ohaExcel, ohaOutlook}); });
  Install(ohaExcel);
  Start(ohaOutlook);
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  Design([](TTestModule& m) {
    m.SetSupportedApps({ohaExcel, ohaOutlook});
    m.SetDisplayAlerts(true);
  });
  // The snapshot holds the keys just registered, so equality at the end proves that none of them
  // was removed.
  const std::string before = Snapshot();
  user.answers = {os::mrCancel};
  EXPECT_EQ(Unregister(), E_FAIL);
  EXPECT_EQ(ErrorText(), "The registration process has been canceled.");
  ASSERT_EQ(user.dialogs.size(), 1u);
  EXPECT_EQ(user.dialogs[0].text, std::string(kPrompt) + "Outlook ");
  EXPECT_EQ(Snapshot(), before);
}

// Each host meets only half of the condition: Excel runs but is not supported, Outlook is
// supported but does not run. With alerts on, the dialog must still stay away.
TEST_F(RunningHosts, OnlySupportedHostsCount) {
  Design([](TTestModule& m) {
    m.SetSupportedApps({ohaOutlook});
    m.SetDisplayAlerts(true);
  });
  Start(ohaExcel);
  Install(ohaOutlook);
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  EXPECT_THAT(user.dialogs, IsEmpty());
}

}  // namespace
}  // namespace mev::test
