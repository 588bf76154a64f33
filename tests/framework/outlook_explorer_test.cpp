// Outlook's explorers as the add-in follows them: the window open at start-up and the ones
// opened later, the module's bars put into each explorer's own command bars, the explorer
// events with their Cancel, and the folder rules of explorer bars and their controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/command_bar_controls.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/late_binding.h"
#include "tests/framework/outlook_fixture.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(OutlookTracking, OutlookStartedWithItsWindowActivatesItAndLaterExplorersWhenShown) {
  design = [this](TTestModule& m) {
    ExplorerBar(m, "Folders");
    // A plain bar of Outlook's goes into every explorer too, an inspector bar never.
    auto* plain = new TmevCommandBar(&m);
    plain->SetCommandBarName(ToWide("Plain"));
    plain->SetSupportedApps(TmevHostAppSet{ohaOutlook});
    plain->SetTemporary(true);
    InspectorBar(m, "Item only");
  };
  Start();
  EXPECT_THAT(Log(), ElementsAre("NewExplorer(none)", "ExplorerActivate(Inbox)"));
  EXPECT_EQ(AddIn().TrackedExplorerCount(), 1u);
  EXPECT_NE(BarIn(ExplorerBars(1), "Folders"), nullptr);
  EXPECT_NE(BarIn(ExplorerBars(1), "Plain"), nullptr);
  EXPECT_EQ(BarIn(ExplorerBars(1), "Item only"), nullptr);

  Log().clear();
  Do("open explorer \"Personal Folders\\Calendar\"");
  EXPECT_THAT(Log(), ElementsAre("NewExplorer(TExplorers)", "ExplorerDeactivate(Inbox)",
                                 "ExplorerActivate(Calendar)"));
  EXPECT_EQ(AddIn().TrackedExplorerCount(), 2u);
  EXPECT_NE(BarIn(ExplorerBars(2), "Folders"), nullptr);
  EXPECT_NE(BarIn(ExplorerBars(2), "Plain"), nullptr);

  // Back in the first window the bars are found there again, not added twice.
  Log().clear();
  Do("activate explorer 1");
  EXPECT_THAT(Log(), ElementsAre("ExplorerDeactivate(Calendar)", "ExplorerActivate(Inbox)"));
  size_t folders = 0;
  for (const auto& b : ExplorerBars(1).Bars()) folders += b->State().name == ToWide("Folders");
  EXPECT_EQ(folders, 1u);
}

TEST_F(OutlookTracking, ExplorerEventsReachTheModuleAndCancelReachesOutlook) {
  design = [](TTestModule& m) {
    m.SetOnOLExplorerBeforeFolderSwitch(TmevExplorerBeforeFolderSwitch(
        [](vcl::TObject* s, IDispatch* folder, VARIANT_BOOL& cancel) {
          const std::string name = ToAnsi(Dispatch(folder).Get("Name").ToWideString());
          EventLog().push_back("BeforeFolderSwitch(" + std::string(s ? s->ClassName() : "none") +
                               ", " + name + ")");
          if (name == "Sent Items") cancel = VARIANT_TRUE;
          // Cancel set before a fault still keeps Outlook where it is.
          if (name == "Drafts") {
            cancel = VARIANT_TRUE;
            throw Exception("the switch handler fails");
          }
        }));
    m.SetOnOLExplorerBeforeViewSwitch(TmevExplorerBeforeViewSwitch(
        [](vcl::TObject*, const OleVariant& view, VARIANT_BOOL& cancel) {
          const std::string name = ToAnsi(view.ToWideString());
          EventLog().push_back("BeforeViewSwitch(" + name + ")");
          cancel = name == "Hidden" ? VARIANT_TRUE : VARIANT_FALSE;
        }));
  };
  Start();
  const struct {
    const char* action;
    std::vector<std::string> log;
    const char* check;  // an expectation line of the simulated Outlook
  } cases[] = {
      {"switch folder \"Personal Folders\\Contacts\"",
       {"BeforeFolderSwitch(TExplorer, Contacts)", "ExplorerFolderSwitch(Contacts)"},
       "expect folder \"Personal Folders\\Contacts\""},
      {"switch folder \"Personal Folders\\Sent Items\"",
       {"BeforeFolderSwitch(TExplorer, Sent Items)"},
       "expect folder \"Personal Folders\\Contacts\""},
      {"switch folder \"Personal Folders\\Drafts\"",
       {"BeforeFolderSwitch(TExplorer, Drafts)", "OnError: the switch handler fails"},
       "expect folder \"Personal Folders\\Contacts\""},
      {"switch view \"By Company\"",
       {"BeforeViewSwitch(By Company)", "ExplorerViewSwitch(Contacts)"},
       "expect view \"By Company\""},
      {"switch view \"Hidden\"", {"BeforeViewSwitch(Hidden)"}, "expect view \"By Company\""},
      {"select 1", {"ExplorerSelectionChange(Contacts)"}, "expect explorers 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    if (std::string(c.action) == "select 1") Do("add item \"Personal Folders\\Contacts\" contact \"Bo\"");
    Log().clear();
    Do(c.action);
    EXPECT_EQ(Log(), c.log);
    EXPECT_NO_THROW(Do(c.check));
  }
  EXPECT_FALSE(HostSawAFailingSink());
}

TEST_F(OutlookTracking, ClosingAnExplorerWhileAnotherStaysKeepsTheInspectors) {
  design = [this](TTestModule& m) { InspectorBar(m, "Tools"); };
  Start();
  Do("open explorer \"Personal Folders\\Calendar\"");
  Do("open inspector mail \"Open\"");
  Log().clear();
  Do("close explorer 2");
  EXPECT_THAT(Log(), ElementsAre("ExplorerClose(Calendar)"));
  EXPECT_EQ(AddIn().TrackedExplorerCount(), 1u);
  EXPECT_EQ(AddIn().TrackedInspectorCount(), 1u);
  // The closed explorer's connection is gone with it; the other one still reports.
  Do("switch folder \"Personal Folders\\Tasks\"");
  EXPECT_THAT(Log(), ElementsAre("ExplorerClose(Calendar)", "ExplorerFolderSwitch(Tasks)"));
}

}  // namespace
}  // namespace mev::test
