// The command bar component as the designer, the build-up and the user meet it: its names,
// its owner, forwarding to the host bar, the push rule with its records, and its release.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/addin/framework_errors.h"
#include "framework/host/host_calls.h"
#include "platform/ole/exceptions.h"
#include "tests/framework/bar_fixture.h"

namespace mev::test {
namespace {

using BarTest = BarHostTest;

// The number in the name counts the module's bars, whatever their class and including unnamed
// ones: the loaded bar is the first, so the two made at design time become "Custom 2" and "Custom
// 3".
TEST_F(BarTest, DesignTimeBarsAreNamedCustomAndCountedLoadedOnesKeepTheirNames) {
  Boot();
  auto& loaded = *new TmevCommandBar(&Module());
  EXPECT_TRUE(loaded.StoredCommandBarName().empty());
  Module().SetDesigning(true);
  auto& first = *new TmevCommandBar(&Module());
  auto& second = *new TmevOlInspectorCommandBar(&Module());
  EXPECT_EQ(ToAnsi(first.StoredCommandBarName()), "Custom 2");
  EXPECT_EQ(ToAnsi(second.StoredCommandBarName()), "Custom 3");
  EXPECT_TRUE(first.NameLocal().empty());
  EXPECT_EQ(first.FRevision, 0);
}

TEST_F(BarTest, RefusesAnOwnerThatIsNoModule) {
  Boot();
  vcl::TComponent plain(nullptr);
  struct Case {
    const char* name;
    std::function<void()> create;
    const char* message;
  } cases[] = {
      {"no owner", [] { new TmevCommandBar(nullptr); },
       "The TmevCommandBar class can not be contained in the nil class."},
      {"a plain component", [&] { new TmevCommandBar(&plain); },
       "The TmevCommandBar class can not be contained in the TComponent class."},
      {"an explorer bar", [&] { new TmevOlExplorerCommandbar(&plain); },
       "The TmevOlExplorerCommandbar class can not be contained in the TComponent class."},
  };
  for (const Case& c : cases) {
    try {
      c.create();
      ADD_FAILURE() << c.name << ": created";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode(), kErrWrongContainer) << c.name;
      EXPECT_EQ(ToAnsi(e.Message()), c.message) << c.name;
    }
  }
  // A refused bar must not stay behind in the component list of the owner that was passed in.
  EXPECT_EQ(plain.ComponentCount(), 0);
}

TEST_F(BarTest, InitialValuesOfTheBarAndItsOutlookVariants) {
  Boot("outlook", 11, ohaOutlook);
  // Set before the bars are made, because a plain bar takes its initial set of applications from
  // the module.
  Module().SetSupportedApps(TmevHostAppSet{ohaWord, ohaExcel});
  auto& plain = *new TmevCommandBar(&Module());
  auto& explorer = *new TmevOlExplorerCommandbar(&Module());
  auto& inspector = *new TmevOlInspectorCommandBar(&Module());
  EXPECT_EQ(plain.SupportedApps(), (TmevHostAppSet{ohaWord, ohaExcel}));
  EXPECT_EQ(plain.Position(), mevMsoBarFloating);
  EXPECT_FALSE(plain.Temporary());
  EXPECT_EQ(plain.CommandBarLeft(), -1);
  EXPECT_EQ(plain.RowIndex(), -1);
  // The casts give both list elements one type, which the braced list needs for its type to be
  // deduced.
  for (TmevCommandBar* bar :
       {static_cast<TmevCommandBar*>(&explorer), static_cast<TmevCommandBar*>(&inspector)}) {
    EXPECT_TRUE(bar->Temporary());
    EXPECT_EQ(bar->Position(), mevMsoBarTop);
    // The Outlook variants ignore the set they are given: after asking for Excel they still answer
    // Outlook alone.
    bar->SetSupportedApps(TmevHostAppSet{ohaExcel});
    EXPECT_EQ(bar->SupportedApps(), (TmevHostAppSet{ohaOutlook}));
  }
  EXPECT_EQ(explorer.ItemTypes(), 1);
  EXPECT_EQ(inspector.ItemTypes(), 256);
  // A new control takes over the item types and the temporary flag of its bar, here 256 and true.
  auto* control = inspector.Controls()->AddControl(kKindButton);
  EXPECT_EQ(control->olInspectorItemTypes(), 256);
  EXPECT_TRUE(control->Temporary());
}

TEST_F(BarTest, WritesTheHostOnlyWhereItDiffers) {
  Boot();
  auto& bar = NewBar("Forwarded", true);
  Connect(bar);
  hostsim::CommandBar& host = *HostBar("Forwarded");
  // Written straight into the host's state, so the starting point does not depend on the setters
  // under test.
  host.State().enabled = true;
  host.State().visible = false;
  host.State().left = 10;
  struct Case {
    const char* name;
    std::function<void()> write;
    const char* member;
    size_t puts;
  } cases[] = {
      {"Enabled 1 on an enabled bar", [&] { bar.SetEnabled(1); }, "Enabled", 0},
      {"Enabled -1 on an enabled bar", [&] { bar.SetEnabled(-1); }, "Enabled", 0},
      {"Visible -1 on a hidden bar", [&] { bar.SetVisible(-1); }, "Visible", 1},
      {"Visible 1 on a shown bar", [&] { bar.SetVisible(1); }, "Visible", 0},
      {"Left as the host has it", [&] { bar.SetCommandBarLeft(10); }, "Left", 0},
      {"Left moved", [&] { bar.SetCommandBarLeft(20); }, "Left", 1},
      {"Position as the host has it", [&] { bar.SetPosition(mevMsoBarFloating); }, "Position", 0},
  };
  for (const Case& c : cases) {
    ClearTrace();
    c.write();
    size_t puts = 0;
    for (const auto& e : Trace().Entries()) {
      // Only writes are counted, as a setter may read the host's value first to compare it.
      if (e.member == c.member && e.kind == hostsim::CallKind::kPut) ++puts;
    }
    EXPECT_EQ(puts, c.puts) << c.name;
  }
  EXPECT_TRUE(host.State().visible);
  EXPECT_EQ(host.State().left, 20);
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

TEST_F(BarTest, DesignTimeWritesCountRevisionsAndKeepTruthyBooleans) {
  Boot();
  Module().SetDesigning(true);
  auto& bar = *new TmevCommandBar(&Module());
  // Taken as a base because only the steps matter: Enabled adds one, the first change of Temporary
  // another, while the supported applications and an unchanged Temporary add nothing.
  const int before = bar.FRevision;
  bar.SetEnabled(1);
  EXPECT_EQ(bar.Enabled(), -1);  // -1 and 1 are the same truth: nothing stored
  EXPECT_EQ(bar.FRevision, before + 1);
  bar.SetSupportedApps(TmevHostAppSet{ohaWord});
  EXPECT_EQ(bar.FRevision, before + 1);
  bar.SetTemporary(false);  // unchanged
  EXPECT_EQ(bar.FRevision, before + 1);
  bar.SetTemporary(true);
  EXPECT_EQ(bar.FRevision, before + 2);
}

// The component holds one enumeration value while the host holds a bit flag, so each pair is
// checked in both directions: the setter must write the flag, and the getter must turn it back
// into the value.
TEST_F(BarTest, ProtectionReachesTheHostAsItsFlag) {
  Boot();
  auto& bar = NewBar("Guarded", true);
  Connect(bar);
  hostsim::CommandBar& host = *HostBar("Guarded");
  const struct {
    TmevMsoBarProtection value;
    int flag;
  } flags[] = {{mevMsoBarNoProtection, 0},    {mevMsoBarNoCustomize, 1},
               {mevMsoBarNoResize, 2},        {mevMsoBarNoMove, 4},
               {mevMsoBarNoChangeVisible, 8}, {mevMsoBarNoChangeDock, 16},
               {mevMsoBarNoVerticalDock, 32}, {mevMsoBarNoHorizontalDock, 64}};
  for (const auto& f : flags) {
    bar.SetProtection(f.value);
    EXPECT_EQ(host.State().protection, f.flag) << static_cast<int>(f.value);
    EXPECT_EQ(bar.Protection(), f.value) << static_cast<int>(f.value);
  }
  bar.SetProtection(mevMsoBarNoResize);
  host.State().protection = 2 | 4;  // the user combined two: not one of ours
  // The host now holds 6, which equals none of the flags in the table, and the value last set is
  // expected back.
  EXPECT_EQ(bar.Protection(), mevMsoBarNoResize);
}

TEST_F(BarTest, ReadsTheHostWhileConnectedAndTheStoredValueOtherwise) {
  Boot();
  auto& bar = NewBar("Named", true);
  Connect(bar);
  HostBar("Named")->State().name = ToWide("Renamed by the user");
  EXPECT_EQ(ToAnsi(bar.CommandBarName()), "Renamed by the user");
  EXPECT_EQ(ToAnsi(bar.StoredCommandBarName()), "Named");
  // With the host's Name failing, the getter does not throw: it returns an empty name and the
  // module reports one error through OnError.
  Fail("Name");
  EXPECT_TRUE(bar.CommandBarName().empty());
  EXPECT_EQ(errors.size(), 1u);
  Heal();
  // Once the host bar is let go the getter falls back to the stored name, which the user's rename
  // did not touch.
  bar.DropHostBar();
  EXPECT_EQ(ToAnsi(bar.CommandBarName()), "Named");
  try {
    // Unlike a failed read, an empty name is refused with an exception, and the stored name has to
    // survive it.
    bar.SetCommandBarName(WideString());
    ADD_FAILURE() << "an empty name was taken";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), kErrEmptyProperty);
    EXPECT_EQ(ToAnsi(e.Message()), "The CommandBarName property can not be empty.");
  }
  EXPECT_EQ(ToAnsi(bar.StoredCommandBarName()), "Named");
  // The first name became the local name too; a rename leaves it.
  bar.SetCommandBarName(ToWide("Other"));
  EXPECT_EQ(ToAnsi(bar.NameLocal()), "Named");
}

TEST_F(BarTest, TemporaryBarsArePushedAtEveryConnectionAndLeaveNoRecord) {
  Boot();
  for (int start = 0; start < 2; ++start) {
    // In the second round a new module meets the bar that the first one left on the host, docked
    // at the top.
    if (start > 0) Restart();
    auto& bar = NewBar("Passing", true);
    bar.SetPosition(mevMsoBarTop);
    Connect(bar);
    HostBar("Passing")->State().position = mevMsoBarLeft;  // the user docked it elsewhere
    bar.ApplyBarProperties();
    EXPECT_EQ(HostBar("Passing")->State().position, mevMsoBarTop) << start;
  }
  // This tests for the absence of a record, not for a zero: an optional holding 0 would count as
  // true here.
  EXPECT_FALSE(Record(false, "Passing"));
}

TEST_F(BarTest, PersistentBarsKeepTheUsersChangesUntilTheirRevisionRises) {
  Boot();
  // Stands for one start of the add-in with a given design revision. The revision is assigned
  // after the setters, so whatever they do to it cannot matter.
  auto design = [&](int revision) -> TmevCommandBar& {
    auto& bar = NewBar("Kept");
    bar.SetPosition(mevMsoBarTop);
    bar.SetVisible(-1);
    bar.FRevision = revision;
    Connect(bar);
    bar.ApplyBarProperties();
    return bar;
  };
  design(3);
  EXPECT_EQ(Record(false, "Kept"), 3);
  // The pointer stays usable through both restarts, because Restart replaces the module and not
  // the host or its bars.
  hostsim::CommandBar* host = HostBar("Kept");
  EXPECT_EQ(host->State().position, mevMsoBarTop);
  host->State().position = mevMsoBarBottom;
  host->State().visible = false;

  Restart();
  // Revision 3 meets a recorded 3, so nothing is pushed and the user's bottom position and hidden
  // state remain.
  design(3);
  EXPECT_EQ(host->State().position, mevMsoBarBottom);
  EXPECT_FALSE(host->State().visible);

  Restart();
  // Revision 4 is above the recorded 3, so the design is pushed again over the user's changes and
  // 4 becomes the new record.
  design(4);
  EXPECT_EQ(host->State().position, mevMsoBarTop);
  EXPECT_TRUE(host->State().visible);
  EXPECT_EQ(Record(false, "Kept"), 4);
}

TEST_F(BarTest, PlacementValuesOfMinusOneAreNeverPushed) {
  Boot();
  // A temporary bar is pushed at each connection, so values left alone here are left alone because
  // they are -1 and not because of a record.
  auto& bar = NewBar("Placed", true);
  Connect(bar);
  hostsim::CommandBar& host = *HostBar("Placed");
  host.State().left = 33;
  host.State().top = 44;
  host.State().rowIndex = 2;
  ClearTrace();
  bar.ApplyBarProperties();
  EXPECT_EQ(Calls("Left") + Calls("Top") + Calls("RowIndex"), 0u);
  EXPECT_EQ(host.State().left, 33);
  // While disconnected the setters can only store their values, so it is ApplyBarProperties that
  // carries 5 and 1 to the host. Top was not set and keeps the host's 44.
  bar.DropHostBar();
  bar.SetCommandBarLeft(5);
  bar.SetRowIndex(1);
  Connect(bar);
  bar.ApplyBarProperties();
  EXPECT_EQ(host.State().left, 5);
  EXPECT_EQ(host.State().top, 44);
  EXPECT_EQ(host.State().rowIndex, 1);
}

TEST_F(BarTest, ReleaseDeletesOnlyACustomBarWithoutControls) {
  Boot();
  auto& empty = NewBar("Empty", true);
  auto& full = NewBar("Full", true);
  AddButton(full, "Stays");
  auto& builtIn = NewBar("Standard");
  Build(empty);
  Build(full);
  Build(builtIn);
  const size_t standardControls = HostBar("Standard")->Items().size();
  empty.ReleaseBar();
  // The module lets go of its control while the host's control stays on the bar. The bar is
  // therefore not empty when released and has to survive.
  full.Controls()->Control(0)->FHostControl.Reset();
  full.ReleaseBar();
  builtIn.ReleaseBar();
  EXPECT_EQ(HostBar("Empty"), nullptr);
  EXPECT_NE(HostBar("Full"), nullptr);
  EXPECT_NE(HostBar("Standard"), nullptr);
  EXPECT_EQ(HostBar("Standard")->Items().size(), standardControls);
  // Whether or not the host bar was deleted, each component must have dropped its pointer to it.
  EXPECT_FALSE(empty.FHostBar || full.FHostBar || builtIn.FHostBar);
}

TEST_F(BarTest, RemoveBarTakesTheControlsAndThenTheBarOutOfTheHost) {
  Boot();
  auto& bar = NewBar("Removed", true);
  // The tags are copied because Restart destroys the buttons that own them.
  const WideString tag1(AddButton(bar, "One").StoredOfficeTag());
  const WideString tag2(AddButton(bar, "Two").StoredOfficeTag());
  Build(bar);
  ASSERT_NE(HostControl(tag1), nullptr);
  Restart();  // as at a later connection: the module knows nothing of the host's objects
  auto& again = NewBar("Removed", true);
  // The tag is what links a new button to the host's existing control, so the old tags are handed
  // over in place of the ones the new buttons were given.
  AddButton(again, "One").SetOfficeTag(tag1);
  AddButton(again, "Two").SetOfficeTag(tag2);
  // Called without Connect or Build: RemoveBar has to find the host bar and its controls by name
  // and tag on its own.
  again.RemoveBar();
  EXPECT_EQ(HostControl(tag1), nullptr);
  EXPECT_EQ(HostControl(tag2), nullptr);
  EXPECT_EQ(HostBar("Removed"), nullptr);
  EXPECT_FALSE(again.FHostBar);
}

TEST_F(BarTest, FreeingTheModuleLeavesTheHostAlone) {
  Boot();
  auto& bar = NewBar("Lasting", true);
  AddButton(bar, "Stays");
  Build(bar);
  // Cleared after the build, so that the count covers only freeing the old module and wiring the
  // new one.
  ClearTrace();
  Restart();
  EXPECT_EQ(Trace().Count(), 0u);
  EXPECT_NE(HostBar("Lasting"), nullptr);
  // Even a temporary bar stays with its control, since removal takes an explicit RemoveBar or
  // ReleaseBar and does not follow from destruction.
  EXPECT_EQ(HostBar("Lasting")->Items().size(), 1u);
}

}  // namespace
}  // namespace mev::test
