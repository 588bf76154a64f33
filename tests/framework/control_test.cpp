// Controls as the build-up places them and the designer edits them: tags, the push and
// re-creation rules with their records, repositioning on later starts, the sizes that are
// never pushed, Outlook's repaint nudge, and the collection's operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "framework/addin/framework_errors.h"
#include "framework/host/host_calls.h"
#include "platform/ole/exceptions.h"
#include "tests/case_name.h"
#include "tests/framework/bar_fixture.h"

namespace mev::test {
namespace {

using ControlTest = BarHostTest;

// Gathers the argument text of each recorded Move in call order. An empty result means that no
// Move was made, so callers clear the trace first to keep earlier builds out of it.
std::vector<std::string> MoveArguments(const hostsim::CallTrace& trace) {
  std::vector<std::string> moves;
  for (const auto& e : trace.Entries()) {
    if (e.member == "Move") moves.push_back(e.args);
  }
  return moves;
}

TEST_F(ControlTest, EveryNewControlGetsAFreshTag) {
  Boot();
  auto& bar = NewBar("Tags");
  const WideString a(bar.Controls()->AddControl(kKindButton)->StoredOfficeTag());
  const WideString b(bar.Controls()->AddControl(kKindControl)->StoredOfficeTag());
  // The pattern asks for braces and upper-case hex digits, and regex_match must cover the whole
  // tag, so extra text before or after it fails too.
  const std::regex guid("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
  EXPECT_TRUE(std::regex_match(ToAnsi(a), guid)) << ToAnsi(a);
  EXPECT_TRUE(std::regex_match(ToAnsi(b), guid)) << ToAnsi(b);
  EXPECT_NE(a, b);
}

TEST_F(ControlTest, ChangingTheTagInTheDesignerAsksFirst) {
  Boot();
  Module().SetDesigning(true);
  auto* control = (new TmevCommandBar(&Module()))->Controls()->AddControl(kKindButton);
  const WideString original(control->StoredOfficeTag());
  // One scripted answer for one expected box. With IDNO the generated tag has to survive; the same
  // change goes through below once the answer is IDYES.
  ui.answers = {IDNO};
  control->SetOfficeTag(ToWide("{mine}"));
  EXPECT_EQ(control->StoredOfficeTag(), original);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0],
            "The OfficeTag property is generated automatically and will be used by\r\nMevaro "
            "when the command bar control is refreshed. Do you want to change it?");
  ui.answers = {IDYES};
  control->SetOfficeTag(ToWide("{mine}"));
  EXPECT_EQ(ToAnsi(control->StoredOfficeTag()), "{mine}");
  // While a form is read, nothing is asked.
  control->FBar->IncludeState(vcl::csReading);
  control->SetOfficeTag(ToWide("{read}"));
  EXPECT_EQ(ToAnsi(control->StoredOfficeTag()), "{read}");
  // Still two boxes, one for each change made before csReading was set, so the third change asked
  // nothing.
  EXPECT_EQ(ui.boxes.size(), 2u);
}

// A control's record is the integer stored in the registry under its tag. In record and
// recordAfter, nullopt means that there is no such value, which is not the same as a stored 0.
struct RecordCase {
  const char* name;
  bool temporary;
  int revision;
  std::optional<int> record;  // before the build
  bool added;
  std::optional<int> recordAfter;
};

class ControlRecords : public BarHostTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ControlRecords, DecideWhetherAMissingControlIsAddedAgain) {
  const RecordCase& c = GetParam();
  Boot();
  auto& bar = NewBar("Recorded");
  auto& button = AddButton(bar, "Button");
  button.SetTemporary(c.temporary);
  button.FRevision = c.revision;
  // The record has to be in place before Build, since that is where it is compared with the
  // button's revision. The value is named by the tag and lies under the Controls subkey of the
  // add-in's key.
  if (c.record) {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(Module().GetAddInKey() + "\\Controls", true));
    reg.WriteInteger(ToAnsi(button.StoredOfficeTag()), *c.record);
  }
  Build(bar);
  EXPECT_EQ(HostControl(button.StoredOfficeTag()) != nullptr, c.added);
  EXPECT_EQ(Record(true, ToAnsi(button.StoredOfficeTag())), c.recordAfter);
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

// For a persistent control, a record equal to the revision (2 and 2) means that it was placed
// before and then removed, so it stays away. A higher revision (3 against 2) adds it again and
// lifts the record to 3. Without a record it is added, and even revision 0 is written down. A
// temporary control is added whatever the record says, and its record is neither created nor
// changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlRecords,
    ::testing::Values(RecordCase{"RemovedByTheUser", false, 2, 2, false, 2},
                      RecordCase{"DesignChangedSince", false, 3, 2, true, 3},
                      RecordCase{"NeverPlacedDesigned", false, 1, std::nullopt, true, 1},
                      RecordCase{"NeverPlacedMadeInCode", false, 0, std::nullopt, true, 0},
                      RecordCase{"Temporary", true, 2, std::nullopt, true, std::nullopt},
                      RecordCase{"TemporaryWithAStaleRecord", true, 2, 2, true, 2}),
    ::mev::test::CaseName());

TEST_F(ControlTest, APersistentControlTheUserDeletedStaysDeletedUntilItsRevisionRises) {
  Boot();
  WideString tag;
  auto start = [&](int revision) {
    Restart();
    auto& bar = NewBar("Mine");
    auto& button = AddButton(bar, "Kept");
    // Each new button comes with a fresh tag, so the first start's tag is kept and set again on
    // later starts. Otherwise the new button would match neither the host's control nor its
    // record.
    if (tag.empty()) tag = button.StoredOfficeTag();
    button.SetOfficeTag(tag);
    button.FRevision = revision;
    Build(bar);
  };
  start(1);
  ASSERT_NE(HostControl(tag), nullptr);
  // The deletion goes to the host's control directly, as a user's would, and the record of the
  // first start remains. The next start at revision 1 finds that record without a control and
  // leaves it so.
  host_calls::Call(static_cast<IDispatch*>(HostControl(tag)), "Delete");
  start(1);
  EXPECT_EQ(HostControl(tag), nullptr);
  start(2);
  EXPECT_NE(HostControl(tag), nullptr);
  EXPECT_EQ(Record(true, ToAnsi(tag)), 2);
}

class Reordering : public BarHostTest {
 protected:
  // A bar with five persistent buttons; the third has the given revision, the
  // others revision 1.
  TmevCommandBar& Design(int thirdRevision) {
    // A name per test: a host keeps persistent bars in its profile between runs.
    auto& bar = NewBar(std::string("Ordered ") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (int i = 0; i < 5; ++i) {
      auto& b = AddButton(bar, "B" + std::to_string(i));
      // Only the first design fills the list. Later designs give their new buttons the same five
      // tags, which ties them to the controls that the host kept from the start before.
      if (tags.size() < 5) tags.emplace_back(b.StoredOfficeTag());
      b.SetOfficeTag(tags[static_cast<size_t>(i)]);
      b.FRevision = i == 2 ? thirdRevision : 1;
    }
    return bar;
  }
  // Turns a position in the design, counted from 0, into the host's index, counted from 1: item 2
  // in its designed place gives 3. The control must exist in the host.
  int HostIndexOf(int item) {
    return host_calls::Get(static_cast<IDispatch*>(HostControl(tags[static_cast<size_t>(item)])),
                           "Index")
        .ToInt32();
  }
  // The first argument is left out, so the control stays on its bar. The second is the host index
  // to go in front of: with five controls, 1 means the front and 6 the end.
  void UserMovesThird(int before) {
    host_calls::Call(static_cast<IDispatch*>(HostControl(tags[2])), "Move",
                     {OleVariant::Missing(), OleVariant(before)});
  }
  std::vector<WideString> tags;
};

struct MoveCase {
  const char* name;
  int userBefore;  // where the user put the third control
  int hostIndex;   // its index then
  const char* move;
};

class LaterStarts : public Reordering, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(LaterStarts, MoveAControlBackToItsDesignedPlace) {
  const MoveCase& c = GetParam();
  Boot("excel", 11, ohaExcel, kStartModeFirstStart);
  Build(Design(1));
  UserMovesThird(c.userBefore);
  ASSERT_EQ(HostIndexOf(2), c.hostIndex);

  // A first start never moves, even when the design changed.
  Restart(kStartModeFirstStart);
  // Drops the calls made so far, the user's move among them, so that only the moves of the next
  // build are counted.
  ClearTrace();
  Build(Design(2));
  EXPECT_THAT(MoveArguments(Trace()), ::testing::IsEmpty());

  Restart(kStartModeNormal);
  ClearTrace();
  Build(Design(3));
  // Only the third button's revision has risen, so exactly one Move is expected; a second entry
  // would mean that one of the other four was moved as well.
  EXPECT_THAT(MoveArguments(Trace()), ::testing::ElementsAre(c.move));
  EXPECT_EQ(HostIndexOf(2), 3);
}

// The Before argument depends on where the control stands now. From the front the order is B2 B0
// B1 B3 B4, and B3, the designed successor, has index 4. From the end it is B0 B1 B3 B4 B2, and B3
// has index 3. Either way B2 ends at index 3.
INSTANTIATE_TEST_SUITE_P(Cases, LaterStarts,
                         ::testing::Values(MoveCase{"ToTheFront", 1, 1, "(missing, 4)"},
                                           MoveCase{"ToTheEnd", 6, 5, "(missing, 3)"}),
                         ::mev::test::CaseName());

TEST_F(ControlTest, BeforeMovesOnABuiltInBarAndAnUnknownBeforeIDMovesNothing) {
  Boot();
  auto design = [&](int revision, int before, int beforeId) -> TmevCommandBarButton& {
    Restart();
    auto& bar = NewBar("Standard");
    auto& button = AddButton(bar, "Mine");
    static WideString tag;
    // Revision 1 begins a new story with its own tag, also when the test is repeated in one
    // process and the static still holds the old one. Later revisions reuse the tag.
    if (tag.empty() || revision == 1) tag = button.StoredOfficeTag();
    button.SetOfficeTag(tag);
    button.SetBefore(before);
    button.SetBeforeID(beforeId);
    button.FRevision = revision;
    Build(bar);
    return button;
  };
  auto& placed = design(1, 2, 0);
  EXPECT_EQ(placed.HostIndex(), 2);
  host_calls::Call(placed.FHostControl.get(), "Move", {OleVariant::Missing()});  // to the end
  auto& moved = design(2, 2, 0);
  EXPECT_EQ(moved.HostIndex(), 2);

  // A build with neither Before nor BeforeID gives the index that the unknown BeforeID is then
  // measured against.
  const int index = design(3, 0, 0).HostIndex();
  ClearTrace();
  // The revision rises here too, so a missing Move comes from the BeforeID that matches no control
  // and not from an unchanged design.
  auto& unknown = design(4, 0, 99999);
  EXPECT_THAT(MoveArguments(Trace()), ::testing::IsEmpty());
  EXPECT_EQ(unknown.HostIndex(), index);
}

TEST_F(ControlTest, ZeroSizesAreNeverPushed) {
  Boot();
  auto& bar = NewBar("Sized", true);
  auto& button = AddButton(bar, "Sized");
  Build(bar);
  auto count = [&](const char* member) {
    size_t puts = 0;
    for (const auto& e : Trace().Entries()) {
      // Reads and writes of a property share the member name, so the kind has to be checked for
      // only the writes to count.
      if (e.member == member && e.kind == hostsim::CallKind::kPut) ++puts;
    }
    return puts;
  };
  EXPECT_EQ(count("Width") + count("Height"), 0u);
  const int hostWidth = HostControl(button.StoredOfficeTag())->State().width;
  // With no width designed, the button reports the host's own width. The width set next does reach
  // the host.
  EXPECT_EQ(button.Width(), hostWidth);
  button.SetWidth(50);
  EXPECT_EQ(HostControl(button.StoredOfficeTag())->State().width, 50);
}

TEST_F(ControlTest, ReorderingInTheDesignerRaisesEveryRevisionOfTheCollection) {
  Boot();
  Module().SetDesigning(true);
  auto& bar = *new TmevCommandBar(&Module());
  for (int i = 0; i < 3; ++i) bar.Controls()->AddControl(kKindButton);
  TmevCommandBarControl* last = bar.Controls()->Control(2);
  last->SetIndex(0);
  EXPECT_EQ(bar.Controls()->Control(0), last);
  // All three revisions are checked, since moving the last item to the front also shifts the other
  // two.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bar.Controls()->Control(i)->FRevision, 1) << i;
}

TEST_F(ControlTest, OutlookRepaintsAControlThatWasEnabledWithoutChangingItsWidth) {
  Boot("outlook", 11, ohaOutlook);
  ASSERT_NE(Host().ActiveCommandBars(), nullptr);
  auto& bar = NewBar("Outlook bar", true);
  auto& button = AddButton(bar, "Enabled");
  Build(bar);
  hostsim::Control& host = *HostControl(button.StoredOfficeTag());
  // The state is changed behind the button's back and not through a call, so SetEnabled meets a
  // host control that really is disabled.
  host.State().enabled = false;
  const int width = host.State().width;
  ClearTrace();
  button.SetEnabled(-1);
  EXPECT_TRUE(host.State().enabled);
  EXPECT_EQ(host.State().width, width);
  size_t widthPuts = 0;
  for (const auto& e : Trace().Entries()) {
    if (e.member == "Width" && e.kind == hostsim::CallKind::kPut) ++widthPuts;
  }
  // Two writes of Width, although the width ends as it began: the nudge must leave no lasting
  // change. Both -1 and 1 count as enabled.
  EXPECT_EQ(widthPuts, 2u);
  // Enabling an enabled control writes nothing, so nothing is nudged.
  ClearTrace();
  button.SetEnabled(1);
  EXPECT_EQ(Calls("Width"), 0u);
}

TEST_F(ControlTest, PlainControlsCopyABuiltInControlAndOfficeIDOneIsNeverPlaced) {
  Boot();
  auto& bar = NewBar("Copies", true);
  auto* custom = bar.Controls()->AddControl(kKindControl);
  auto* save = bar.Controls()->AddControl(kKindControl);
  save->SetOfficeID(3);
  Build(bar);
  EXPECT_FALSE(custom->FHostControl);
  ASSERT_TRUE(save->FHostControl);
  EXPECT_EQ(host_calls::Get(save->FHostControl.get(), "Id").ToInt32(), 3);
  // The control whose OfficeID was left alone takes no place in the host, so the second control of
  // the design is the first and only one there, with host index 1.
  EXPECT_EQ(HostBar("Copies")->Items().size(), 1u);
  EXPECT_EQ(save->HostIndex(), 1);
}

TEST_F(ControlTest, MapPointRefusesControlsBeforeTouchingAnything) {
  Boot("mappoint", 11, ohaMapPoint);
  auto& bar = NewBar("Map");
  auto& button = AddButton(bar, "Map");
  ClearTrace();
  try {
    // PlaceControl is called directly so that the exception reaches the test, which checks its
    // code and message and not just its type.
    PlaceControl(button, bar, nullptr);
    ADD_FAILURE() << "MapPoint took a control";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), kErrMapPointControl);
    EXPECT_EQ(ToAnsi(e.Message()), "Can not add a control to MS MapPoint.");
  }
  EXPECT_EQ(Trace().Count(), 0u);
}

TEST_F(ControlTest, AFailingAddIsReportedAndTheNextControlIsPlaced) {
  Boot();
  auto& bar = NewBar("Failing", true);
  auto& first = AddButton(bar, "First");
  auto& second = AddButton(bar, "Second");
  Connect(bar);
  // Armed after Connect, so the failure is left for the first button's Add and is not spent while
  // the bar itself is made. The second button then has to succeed.
  Fail("Add", "", 1);
  PlaceControl(first, bar, nullptr);
  PlaceControl(second, bar, nullptr);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(first.FHostControl);
  EXPECT_TRUE(second.FHostControl);
}

TEST_F(ControlTest, TheCollectionCreatesItemsByKindAndCopiesThem) {
  Boot();
  auto& bar = NewBar("Source", true);
  auto& button = AddButton(bar, "Copied");
  button.SetFaceID(59);
  button.SetTag(7);
  bar.Controls()->AddControl(kKindControl)->SetCaption(ToWide("Plain"));
  // 99 is no known kind and yields the plain control class instead of a failure, which is why the
  // copy has three items.
  EXPECT_EQ(bar.Controls()->AddControl(99)->ClassName(), "TmevCommandBarControl");
  auto& copy = NewBar("Copy", true);
  copy.SetControls(bar.Controls());
  ASSERT_EQ(copy.Controls()->Count(), 3);
  auto* copied = dynamic_cast<TmevCommandBarButton*>(copy.Controls()->Control(0));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(ToAnsi(copied->Caption()), "Copied");
  EXPECT_EQ(copied->FaceID(), 59);
  EXPECT_EQ(copied->Tag(), 7);
  // A copy keeps the tag of its source, unlike an item from AddControl, which gets a fresh one.
  // Its FBar, however, is the new bar.
  EXPECT_EQ(copied->StoredOfficeTag(), button.StoredOfficeTag());
  EXPECT_EQ(copied->FBar, &copy);
  EXPECT_EQ(copy.Controls()->Control(1)->ClassName(), "TmevCommandBarControl");

  TmevCommandBarControls& items = *copy.Controls();
  EXPECT_EQ(items.GetAttrCount(), 3);
  EXPECT_EQ(items.GetAttr(0), "Name");
  EXPECT_EQ(items.GetAttr(1), "Type");
  EXPECT_EQ(items.GetAttr(2), "Caption");
  EXPECT_EQ(items.GetAttr(3), "");
  // The first argument is the attribute and the second the item. Attribute 0 joins the item's
  // index and its class name; an attribute out of range gives an empty string.
  EXPECT_EQ(items.GetItemAttr(0, 0), "0 - TmevCommandBarButton");
  EXPECT_EQ(items.GetItemAttr(1, 0), "Button");
  EXPECT_EQ(items.GetItemAttr(1, 1), "Control");
  EXPECT_EQ(items.GetItemAttr(2, 1), "Plain");
  EXPECT_EQ(items.GetItemAttr(5, 1), "");
}

}  // namespace
}  // namespace mev::test
