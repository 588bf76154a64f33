// Outlook 2010 and later end without OnBeginShutdown and OnDisconnection: the module never
// hears OnAddInBeginShutdown or OnAddInFinalize, and what the framework keeps for the next
// start (the placement of explorer bars, the records of what it created, the start mode) must
// already be kept by then, start after start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "hostwrappers/outlook_application.h"
#include "platform/os/registry.h"
#include "tests/framework/outlook_fixture.h"

namespace mev::test {
namespace {

class OutlookFastShutdown : public OutlookTracking {
 protected:
  OutlookFastShutdown() : OutlookTracking(14) {}

  bool Logged(const std::string& entry) {
    return std::find(Log().begin(), Log().end(), entry) != Log().end();
  }

  // The placement kept for the bar, as the next explorer reads it.
  int KeptLeft(const std::string& bar) {
    os::TRegistry reg(os::kKeyRead);
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKeyReadOnly(AddInKey() + "\\CommandBars\\" + bar)) return -1;
    return reg.ReadInteger("Left");
  }
};

vcl::TNotifyEvent LogAs(const char* entry) {
  return vcl::TNotifyEvent([entry](vcl::TObject*) { EventLog().push_back(entry); });
}

TEST_F(OutlookFastShutdown, StartAfterStartTheBarComesBackWhereTheUserLeftItWithoutShutdownEvents) {
  design = [this](TTestModule& m) {
    Button(ExplorerBar(m, "Placed"), "Go");
    m.SetOnAddInBeginShutdown(LogAs("BeginShutdown"));
    m.SetOnAddInFinalize(LogAs("Finalize"));
  };
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    Start();
    hostsim::CommandBar* bar = BarIn(ExplorerBars(1), "Placed");
    ASSERT_NE(bar, nullptr);
    // Where the user left it the last time, with its one button.
    if (run > 1) {
      EXPECT_EQ(bar->State().left, (run - 1) * 10);
    }
    EXPECT_EQ(bar->Items().size(), 1u);
    bar->State().position = mevMsoBarFloating;
    bar->State().left = run * 10;
    Host().Quit();
    EXPECT_FALSE(Logged("BeginShutdown"));
    EXPECT_FALSE(Logged("Finalize"));
    EXPECT_EQ(KeptLeft("Placed"), run * 10);
    os::TRegistry reg(os::kKeyRead);
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(AddInKey()));
    EXPECT_EQ(reg.ReadString("MEVStartMode"), "NORMAL");
  }
  EXPECT_THAT(Host().GetTranscript().Lines(),
              ::testing::Contains(::testing::HasSubstr("heard no OnBeginShutdown")));
}

TEST_F(OutlookFastShutdown,
       OutlooksQuitWithAnExplorerStillOpenKeepsItsPlacementAfterTheOwnHandler) {
  design = [this](TTestModule& m) {
    ExplorerBar(m, "Placed");
    m.SetOnAddInStartupComplete(vcl::TNotifyEvent([&m](vcl::TObject*) {
      if (TOutlookApplication* outlook = m.OutlookApp()) outlook->SetOnQuit(LogAs("OwnQuit"));
    }));
  };
  Start();
  BarIn(ExplorerBars(1), "Placed")->State().left = 42;
  // Quit is all that a fast shutdown leaves the add-in; the explorer is still open.
  Do("raise Quit");
  EXPECT_TRUE(Logged("OwnQuit"));
  EXPECT_EQ(KeptLeft("Placed"), 42);
}

}  // namespace
}  // namespace mev::test
