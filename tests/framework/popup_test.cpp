// Popups as the build-up places them and the bar operations remove and reconnect them: the
// add-in's own popups and the host's built-in ones, their nested controls of every kind, the
// order of deletion, positions inside popups, failures, and copies of popups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bars/command_bar_combo.h"
#include "framework/bars/command_bar_popup.h"
#include "framework/host/host_calls.h"
#include "tests/case_name.h"
#include "tests/framework/bar_fixture.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Excel's "&Data" menu on its "Worksheet Menu Bar", holding the built-in "&Sort..." (928).
constexpr int kDataMenu = 30011;
constexpr int kSaveButton = 3;

// Designs popups through the add-in's classes and looks at the result from the host's side. The
// helpers that read the trace count from the last ClearTrace on, so a test clears it once the
// calls of its set-up must not count.
class PopupTest : public BarHostTest {
 protected:
  // An office ID of 1 makes the popup the add-in's own, one that the build-up creates; another ID
  // names a popup that the host must already have. The cast holds because kKindPopup stands for
  // TmevCommandBarPopup, which the last test checks.
  TmevCommandBarPopup& AddPopup(TmevCommandBarControls& controls, const std::string& caption,
                                int officeId = 1) {
    auto* popup = static_cast<TmevCommandBarPopup*>(controls.AddControl(kKindPopup));
    popup->SetCaption(ToWide(caption));
    popup->SetOfficeID(officeId);
    return *popup;
  }
  // The button goes to the end of the popup's own collection, so the order of these calls is the
  // order of Control(0), Control(1) and so on, and the order in which the build-up places them.
  TmevCommandBarButton& AddNestedButton(TmevCommandBarPopup& popup, const std::string& caption) {
    auto* button = static_cast<TmevCommandBarButton*>(popup.Controls()->AddControl(kKindButton));
    button->SetCaption(ToWide(caption));
    return *button;
  }
  // The host's popup of a built-in ID on a bar.
  hostsim::PopupControl* BuiltInPopup(const std::string& bar, int id) {
    // Both the ID and the popup type must match. A null from the search passes through the cast,
    // so callers test the result; the bar itself must exist, as it is dereferenced.
    hostsim::ControlQuery query;
    query.id = id;
    query.type = hostmodel::msoControlPopup;
    return dynamic_cast<hostsim::PopupControl*>(HostBar(bar)->FindControl(query));
  }
  // Captions of a host popup's menu, in their order.
  static std::vector<std::string> MenuCaptions(const hostsim::PopupControl& popup) {
    std::vector<std::string> captions;
    for (const auto& c : popup.Menu().Items()) captions.push_back(c->DisplayName());
    return captions;
  }
  // The trace names of the objects that were deleted, in order.
  std::vector<std::string> Deleted() {
    std::vector<std::string> objects;
    for (const auto& e : Trace().Entries()) {
      if (e.member == "Delete" && e.result == S_OK) objects.push_back(e.object);
    }
    return objects;
  }
  // Calls that changed a host object of the given trace name (property writes and Delete).
  size_t ChangesOf(const std::string& object) {
    size_t n = 0;
    for (const auto& e : Trace().Entries()) {
      if (e.object == object && (e.kind == hostsim::CallKind::kPut || e.member == "Delete")) ++n;
    }
    return n;
  }
  size_t Adds() { return Calls("Add", "CommandBarControls"); }
};

// A popup's menu is a bar of its own, so a nested control reports that menu as its bar, not the
// bar the popup sits on. Null counts as not owned, so a control that was not placed fails the
// expectation instead of crashing the test.
bool PopupOwns(const hostsim::PopupControl& popup, const hostsim::Control* control) {
  return control != nullptr && control->Bar() == &popup.Menu();
}

// The caption "Not pushed" and the disabled state differ from the host's: were the popup's
// properties written to the host, "&Data" and the enabled state would be gone.
TEST_F(PopupTest, ABuiltInPopupHoldsTheAddInsControlsAndStaysAsItIs) {
  Boot();
  auto& bar = NewBar("Worksheet Menu Bar");
  auto& data = AddPopup(*bar.Controls(), "Not pushed", kDataMenu);
  data.SetEnabled(0);
  auto& first = AddNestedButton(data, "First");
  auto& second = AddNestedButton(data, "Second");
  hostsim::PopupControl* host = BuiltInPopup("Worksheet Menu Bar", kDataMenu);
  ASSERT_NE(host, nullptr);
  const std::string hostName = host->TraceName();

  Build(bar);
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(Calls("Add", "CommandBarControls"), 2u);  // the two buttons, no popup
  EXPECT_EQ(ChangesOf(hostName), 0u);
  EXPECT_EQ(host->State().caption, ToWide("&Data"));
  EXPECT_TRUE(host->State().enabled);
  EXPECT_EQ(data.FHostPopup.get() != nullptr, true);
  EXPECT_THAT(MenuCaptions(*host), ElementsAre("Sort...", "First", "Second"));
  EXPECT_TRUE(PopupOwns(*host, HostControl(first.StoredOfficeTag())));
  EXPECT_NE(first.FSink, nullptr);
  // A built-in popup is never applied, so it has no record.
  EXPECT_EQ(Record(true, ToAnsi(data.StoredOfficeTag())), std::nullopt);

  // From here the counts cover the removal alone: it may delete the two nested buttons, but must
  // let go of the popup without a write or a Delete on it.
  ClearTrace();
  bar.RemoveBar();
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(ChangesOf(hostName), 0u);
  EXPECT_THAT(MenuCaptions(*BuiltInPopup("Worksheet Menu Bar", kDataMenu)), ElementsAre("Sort..."));
  EXPECT_EQ(HostControl(second.StoredOfficeTag()), nullptr);
  EXPECT_EQ(data.FHostPopup.get(), nullptr);
  EXPECT_EQ(data.FHostControl.get(), nullptr);
  EXPECT_NE(HostBar("Worksheet Menu Bar"), nullptr);
}

// The "Standard" bar has no control 30011. The popup is skipped without an error, and the button
// goes with it because it has no menu to be placed in.
TEST_F(PopupTest, ABuiltInPopupThatTheBarLacksIsNotAdded) {
  Boot();
  auto& bar = NewBar("Standard");
  auto& data = AddPopup(*bar.Controls(), "Data", kDataMenu);
  auto& button = AddNestedButton(data, "Lost");
  Build(bar);
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(Adds(), 0u);
  EXPECT_EQ(data.FHostPopup.get(), nullptr);
  EXPECT_EQ(HostControl(button.StoredOfficeTag()), nullptr);
}

// The two revisions differ so that the records show whose revision was stored: 4 under the popup's
// tag, 2 under the button's.
TEST_F(PopupTest, ACustomPopupIsAddedPushedAndRecorded) {
  Boot();
  auto& bar = NewBar("Popups");
  auto& popup = AddPopup(*bar.Controls(), "&Tools of mine");
  popup.SetBeginGroup(-1);
  popup.FRevision = 4;
  auto& button = AddNestedButton(popup, "Inside");
  button.FRevision = 2;
  Build(bar);
  EXPECT_THAT(errors, IsEmpty());
  hostsim::Control* host = HostControl(popup.StoredOfficeTag());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->State().type, hostmodel::msoControlPopup);
  EXPECT_EQ(host->State().caption, ToWide("&Tools of mine"));
  EXPECT_TRUE(host->State().beginGroup);
  EXPECT_EQ(host->Bar(), HostBar("Popups"));
  EXPECT_TRUE(
      PopupOwns(*static_cast<hostsim::PopupControl*>(host), HostControl(button.StoredOfficeTag())));
  EXPECT_EQ(Record(true, ToAnsi(popup.StoredOfficeTag())), 4);
  EXPECT_EQ(Record(true, ToAnsi(button.StoredOfficeTag())), 2);
}

// The bar is declared temporary, not the popup, yet the popup reports itself as temporary and the
// host gets the flag. No revision is recorded for such a popup.
TEST_F(PopupTest, ATemporaryPopupLeavesNoRecord) {
  Boot();
  auto& bar = NewBar("Passing", true);
  auto& popup = AddPopup(*bar.Controls(), "Passing");
  EXPECT_TRUE(popup.Temporary());
  AddNestedButton(popup, "Inside");
  Build(bar);
  ASSERT_NE(HostControl(popup.StoredOfficeTag()), nullptr);
  EXPECT_EQ(Record(true, ToAnsi(popup.StoredOfficeTag())), std::nullopt);
  EXPECT_TRUE(HostControl(popup.StoredOfficeTag())->State().temporary);
}

// The record left by the first start is what tells a deleted popup from a new one: the tag is
// recorded with revision 1 but the host has no such control, so a design still at revision 1
// places nothing. Revision 2 differs from the record and is placed again.
TEST_F(PopupTest, ACustomPopupTheUserDeletedIsNotAddedAgainNorAreItsControls) {
  Boot();
  WideString popupTag;
  WideString buttonTag;
  // Runs one session: a fresh module with the same design. The tags of the first run are given to
  // the later ones, because records and host controls are found by tag and a control with another
  // tag would count as new.
  auto start = [&](int revision) -> TmevCommandBar& {
    Restart();
    auto& bar = NewBar("Kept");
    auto& popup = AddPopup(*bar.Controls(), "Kept");
    auto& button = AddNestedButton(popup, "Inside");
    if (popupTag.empty()) {
      popupTag = popup.StoredOfficeTag();
      buttonTag = button.StoredOfficeTag();
    }
    popup.SetOfficeTag(popupTag);
    button.SetOfficeTag(buttonTag);
    popup.FRevision = revision;
    button.FRevision = revision;
    Build(bar);
    return bar;
  };
  start(1);
  ASSERT_NE(HostControl(popupTag), nullptr);
  ASSERT_NE(HostControl(buttonTag), nullptr);
  // Deletes through the host, past the add-in, as a user would; the host takes the nested button
  // away together with its popup.
  host_calls::Call(static_cast<IDispatch*>(HostControl(popupTag)), "Delete");
  ASSERT_EQ(HostControl(buttonTag), nullptr);

  ClearTrace();
  start(1);
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(Adds(), 0u);
  EXPECT_EQ(HostControl(popupTag), nullptr);
  EXPECT_EQ(HostControl(buttonTag), nullptr);
  EXPECT_TRUE(Module().FEventSinks.empty());

  // A new design brings both back.
  start(2);
  EXPECT_NE(HostControl(popupTag), nullptr);
  EXPECT_NE(HostControl(buttonTag), nullptr);
}

// Controls are deleted from the end, and a nested popup is emptied before it goes. With Outer
// holding A, B and Inner, and Inner holding C, the order is C, Inner, B, A, Outer, then the bar.
TEST_F(PopupTest, DeletingACustomPopupDeletesItsControlsLastFirstThenItself) {
  Boot();
  auto& bar = NewBar("Deleted");
  auto& outer = AddPopup(*bar.Controls(), "Outer");
  auto& a = AddNestedButton(outer, "A");
  auto& b = AddNestedButton(outer, "B");
  auto& inner = AddPopup(*outer.Controls(), "Inner");
  auto& c = AddNestedButton(inner, "C");
  Build(bar);
  ASSERT_THAT(errors, IsEmpty());
  auto name = [&](WideStringView tag) { return HostControl(tag)->TraceName(); };
  // The names have to be read now: after the removal the tags lead to no control and the lookup
  // would give null.
  const std::vector<std::string> expected = {
      name(c.StoredOfficeTag()), name(inner.StoredOfficeTag()), name(b.StoredOfficeTag()),
      name(a.StoredOfficeTag()), name(outer.StoredOfficeTag()), HostBar("Deleted")->TraceName()};
  ClearTrace();
  bar.RemoveBar();
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(Deleted(), expected);
  EXPECT_EQ(HostBar("Deleted"), nullptr);
  EXPECT_EQ(outer.FHostPopup.get(), nullptr);
  EXPECT_EQ(inner.FHostPopup.get(), nullptr);
}

TEST_F(PopupTest, AnAddInPopupInsideABuiltInPopupIsDeletedWithItsControls) {
  Boot();
  auto& bar = NewBar("Worksheet Menu Bar");
  auto& data = AddPopup(*bar.Controls(), "Data", kDataMenu);
  auto& mine = AddPopup(*data.Controls(), "Mine");
  auto& button = AddNestedButton(mine, "Deep");
  Build(bar);
  const WideString mineTag(mine.StoredOfficeTag());
  const WideString buttonTag(button.StoredOfficeTag());
  ASSERT_NE(HostControl(buttonTag), nullptr);
  // As at unregistration: a module of its own that never placed anything.
  Restart();
  auto& again = NewBar("Worksheet Menu Bar");
  auto& data2 = AddPopup(*again.Controls(), "Data", kDataMenu);
  auto& mine2 = AddPopup(*data2.Controls(), "Mine");
  // This module holds no references to host objects, so the stored tags are what leads the removal
  // to the controls that the earlier session placed.
  mine2.SetOfficeTag(mineTag);
  AddNestedButton(mine2, "Deep").SetOfficeTag(buttonTag);
  again.RemoveBar();
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(HostControl(mineTag), nullptr);
  EXPECT_EQ(HostControl(buttonTag), nullptr);
  EXPECT_THAT(MenuCaptions(*BuiltInPopup("Worksheet Menu Bar", kDataMenu)), ElementsAre("Sort..."));
}

// A copy has the ID of a built-in control, as "Sort..." has its own, so the ID alone cannot decide
// what may be deleted. The copy goes because the add-in's design holds it; "Sort..." stays.
TEST_F(PopupTest, CopiesOfBuiltInControlsInsideABuiltInPopupAreDeleted) {
  Boot();
  auto& bar = NewBar("Worksheet Menu Bar");
  auto& data = AddPopup(*bar.Controls(), "Data", kDataMenu);
  auto* copy = data.Controls()->AddControl(kKindControl);
  copy->SetOfficeID(kSaveButton);
  Build(bar);
  // The copy has the stored caption, which is empty.
  ASSERT_THAT(MenuCaptions(*BuiltInPopup("Worksheet Menu Bar", kDataMenu)),
              ElementsAre("Sort...", "id 3"));
  bar.RemoveBar();
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_THAT(MenuCaptions(*BuiltInPopup("Worksheet Menu Bar", kDataMenu)), ElementsAre("Sort..."));
}

// Positions are looked up in the menu that receives the control, not on the bar. The copy of Save
// is at 1 in Outer. Inner goes before it, at 1, and moves the copy to 2; After goes behind the
// copy, at 3, and moves Second to 4. A lookup on "Standard", where Save is third, would give other
// positions.
TEST_F(PopupTest, APopupInAPopupGoesBeforeThePositionFoundInTheOuterPopup) {
  Boot("excel", 11, ohaExcel, kStartModeFirstStart);
  // "Standard" holds the built-in Save third; the outer popup holds a copy of it first.
  auto& bar = NewBar("Standard", true);
  auto& outer = AddPopup(*bar.Controls(), "Outer");
  auto* copy = outer.Controls()->AddControl(kKindControl);
  copy->SetOfficeID(kSaveButton);
  AddNestedButton(outer, "Second");
  auto& inner = AddPopup(*outer.Controls(), "Inner");
  inner.SetBeforeID(kSaveButton);
  AddNestedButton(inner, "Deep");
  auto& after = AddPopup(*outer.Controls(), "After");
  after.SetAfterID(kSaveButton);
  Build(bar);
  EXPECT_THAT(errors, IsEmpty());
  auto* host = static_cast<hostsim::PopupControl*>(HostControl(outer.StoredOfficeTag()));
  ASSERT_NE(host, nullptr);
  EXPECT_THAT(MenuCaptions(*host), ElementsAre("Inner", "id 3", "After", "Second"));
  auto* innerHost = static_cast<hostsim::PopupControl*>(HostControl(inner.StoredOfficeTag()));
  ASSERT_NE(innerHost, nullptr);
  EXPECT_THAT(MenuCaptions(*innerHost), ElementsAre("Deep"));
  std::vector<std::string> popupAdds;
  for (const auto& e : Trace().Entries()) {
    // Keeps the adds whose first argument is 10, the type of a popup. They come in design order,
    // so index 0 is Outer, 1 is Inner and 2 is After.
    if (e.member == "Add" && e.args.rfind("(10,", 0) == 0) popupAdds.push_back(e.args);
  }
  ASSERT_EQ(popupAdds.size(), 3u);
  EXPECT_THAT(popupAdds[1], ::testing::HasSubstr(", 1, "));  // before the copy at 1
  EXPECT_THAT(popupAdds[2], ::testing::HasSubstr(", 3, "));  // after the copy, now at 2
}

// The copy is tagged and takes the designed caption, and its host reference is set, but it gets no
// event sink: the single entry in FEventSinks is the button's.
TEST_F(PopupTest, ANestedCopyOfABuiltInControlIsConnectedWithoutASink) {
  Boot();
  auto& bar = NewBar("Copies", true);
  auto& popup = AddPopup(*bar.Controls(), "Copies");
  auto* copy = popup.Controls()->AddControl(kKindControl);
  copy->SetOfficeID(kSaveButton);
  copy->SetCaption(ToWide("Save mine"));
  auto& button = AddNestedButton(popup, "Button");
  Build(bar);
  EXPECT_THAT(errors, IsEmpty());
  hostsim::Control* host = HostControl(copy->StoredOfficeTag());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->State().id, kSaveButton);
  EXPECT_EQ(host->State().caption, ToWide("Save mine"));
  EXPECT_NE(copy->FHostControl.get(), nullptr);
  EXPECT_THAT(Module().FEventSinks, ElementsAre(button.FSink));
}

// Left at the custom ID, a plain control has no built-in control to be a copy of. It is passed
// over without an error and without a host reference.
TEST_F(PopupTest, ANestedPlainControlWithTheCustomIDIsNeverPlaced) {
  Boot();
  auto& bar = NewBar("Plain", true);
  auto& popup = AddPopup(*bar.Controls(), "Plain");
  auto* plain = popup.Controls()->AddControl(kKindControl);
  Build(bar);
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(HostControl(plain->StoredOfficeTag()), nullptr);
  EXPECT_EQ(plain->FHostControl.get(), nullptr);
}

// The office ID decides how the popup is found again: the add-in's own by its tag, a built-in one
// by its ID.
struct ConnectCase {
  const char* name;
  const char* bar;
  int officeId;
};

class PopupConnect : public PopupTest, public ::testing::WithParamInterface<ConnectCase> {};

// A first session places the controls; a second one, with the same design and tags, must attach to
// them and add nothing.
TEST_P(PopupConnect, ConnectBarAttachesThePopupAndItsControlsToWhatTheHostHas) {
  const ConnectCase& c = GetParam();
  Boot();
  auto design = [&](TmevCommandBar& bar) -> TmevCommandBarPopup& {
    auto& popup = AddPopup(*bar.Controls(), "Menu", c.officeId);
    AddNestedButton(popup, "Inside");
    AddPopup(*popup.Controls(), "Deeper");
    popup.Controls()->AddControl(kKindEdit)->SetCaption(ToWide("Edit"));
    return popup;
  };
  auto& first = NewBar(c.bar, true);
  auto& placed = design(first);
  Build(first);
  ASSERT_THAT(errors, IsEmpty());
  // Index 0 is the popup's tag and 1 to 3 are those of its nested controls, hence the i + 1 below.
  const std::vector<WideString> tags = {
      WideString(placed.StoredOfficeTag()),
      WideString(placed.Controls()->Control(0)->StoredOfficeTag()),
      WideString(placed.Controls()->Control(1)->StoredOfficeTag()),
      WideString(placed.Controls()->Control(2)->StoredOfficeTag())};

  Restart();
  auto& bar = NewBar(c.bar, true);
  auto& popup = design(bar);
  popup.SetOfficeTag(tags[0]);
  for (int i = 0; i < 3; ++i) popup.Controls()->Control(i)->SetOfficeTag(tags[i + 1]);
  ClearTrace();
  bar.ConnectBar();
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(Adds(), 0u);
  ASSERT_NE(popup.FHostPopup.get(), nullptr);
  EXPECT_EQ(host_calls::Get(popup.FHostPopup.get(), "Id").ToInt32(), c.officeId);
  auto& button = static_cast<TmevCommandBarButton&>(*popup.Controls()->Control(0));
  auto& deeper = static_cast<TmevCommandBarPopup&>(*popup.Controls()->Control(1));
  ASSERT_NE(button.FHostButton.get(), nullptr);
  EXPECT_EQ(host_calls::Get(button.FHostButton.get(), "Tag").ToWideString(),
            button.StoredOfficeTag());
  auto& edit = static_cast<TmevCommandBarEdit&>(*popup.Controls()->Control(2));
  ASSERT_NE(edit.FHostComboBox.get(), nullptr);
  EXPECT_EQ(host_calls::Get(edit.FHostComboBox.get(), "Tag").ToWideString(),
            edit.StoredOfficeTag());
  // The button and the edit have sinks, in design order; the two popups have none.
  EXPECT_THAT(Module().FEventSinks, ElementsAre(button.FSink, edit.FSink));
  ASSERT_NE(deeper.FHostPopup.get(), nullptr);
  EXPECT_EQ(host_calls::Get(deeper.FHostPopup.get(), "Tag").ToWideString(),
            deeper.StoredOfficeTag());
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupConnect,
                         ::testing::Values(ConnectCase{"Custom", "Connected", 1},
                                           ConnectCase{"BuiltIn", "Worksheet Menu Bar", kDataMenu}),
                         ::mev::test::CaseName());

// Connecting also places what is missing. The three adds are the popup, its button and the popup
// inside it.
TEST_F(PopupTest, ConnectBarPlacesAPopupThatTheHostLacksAndConnectsItsControlsOnce) {
  Boot();
  auto& bar = NewBar("Connected", true);
  auto& popup = AddPopup(*bar.Controls(), "Menu");
  auto& button = AddNestedButton(popup, "Inside");
  auto& deeper = AddPopup(*popup.Controls(), "Deeper");
  Connect(bar);
  ClearTrace();
  bar.ConnectBar();
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(Adds(), 3u);
  ASSERT_NE(popup.FHostPopup.get(), nullptr);
  EXPECT_TRUE(PopupOwns(*static_cast<hostsim::PopupControl*>(HostControl(popup.StoredOfficeTag())),
                        HostControl(button.StoredOfficeTag())));
  EXPECT_NE(deeper.FHostPopup.get(), nullptr);
  // Placed, then attached again: the first sink made way for the second.
  EXPECT_THAT(Module().FEventSinks, ElementsAre(button.FSink));
}

// Nested controls go last first, so the failing first Delete of a button is B's. The exception
// ends the deletion there: the popup is not touched and keeps its host reference, so a later call
// can go on from this state.
TEST_F(PopupTest, AFailureDeletingANestedControlKeepsThePopup) {
  Boot();
  auto& bar = NewBar("Failing", true);
  auto& popup = AddPopup(*bar.Controls(), "Failing");
  AddNestedButton(popup, "A");
  auto& b = AddNestedButton(popup, "B");
  Build(bar);
  ASSERT_THAT(errors, IsEmpty());
  Fail("Delete", "CommandBarButton", 1);
  EXPECT_THROW(popup.DeleteFromHost(false), std::exception);
  EXPECT_NE(HostControl(popup.StoredOfficeTag()), nullptr);
  EXPECT_NE(HostControl(b.StoredOfficeTag()), nullptr);
  EXPECT_NE(popup.FHostPopup.get(), nullptr);

  // A failure deleting the popup itself comes after it was disconnected.
  Fail("Delete", "CommandBarPopup", 1);
  // This second call gets past the buttons and fails at the popup. The references are already
  // given up by then, while the host still has the popup, now without B.
  EXPECT_THROW(popup.DeleteFromHost(false), std::exception);
  EXPECT_EQ(popup.FHostPopup.get(), nullptr);
  EXPECT_EQ(popup.FHostControl.get(), nullptr);
  EXPECT_EQ(HostControl(b.StoredOfficeTag()), nullptr);
  EXPECT_NE(HostControl(popup.StoredOfficeTag()), nullptr);
}

// An error in one nested control is reported and the build-up goes on with the next. The failing
// Add is the first on the popup's menu, that of "Refused"; the popup's own Add runs on the bar's
// collection and is not hit.
TEST_F(PopupTest, ANestedControlThatFailsDoesNotStopItsSiblings) {
  Boot();
  auto& bar = NewBar("Siblings", true);
  auto& popup = AddPopup(*bar.Controls(), "Menu");
  auto& refused = AddNestedButton(popup, "Refused");
  auto& kept = AddNestedButton(popup, "Kept");
  // A popup's menu is named when the popup is added, before it has a caption.
  Fail("Add", "CommandBarControls of CommandBar \"Popup\"", 1);
  Build(bar);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(HostControl(popup.StoredOfficeTag()), nullptr);
  EXPECT_EQ(HostControl(refused.StoredOfficeTag()), nullptr);
  EXPECT_NE(HostControl(kept.StoredOfficeTag()), nullptr);
}

// The source is not built, so its ID and caption come from the design: "Source", not the host's
// "&Data". Assigning drops what the target held, which is why the count is 4 without "Replaced".
TEST_F(PopupTest, AssigningAPopupCopiesItsIDAndRecreatesEveryNestedControl) {
  Boot();
  auto& from = NewBar("From");
  auto& source = AddPopup(*from.Controls(), "Source", kDataMenu);
  AddNestedButton(source, "Button").SetFaceID(59);
  auto& inner = AddPopup(*source.Controls(), "Inner");
  AddNestedButton(inner, "Deep");
  source.Controls()->AddControl(kKindControl)->SetOfficeID(kSaveButton);
  source.Controls()->AddControl(kKindDropdownList)->SetCaption(ToWide("List"));

  auto& to = NewBar("To");
  auto& target = AddPopup(*to.Controls(), "Target");
  AddNestedButton(target, "Replaced");
  target.Assign(&source);
  EXPECT_EQ(target.StoredOfficeID(), kDataMenu);
  EXPECT_EQ(ToAnsi(target.Caption()), "Source");
  ASSERT_EQ(target.Controls()->Count(), 4);
  auto* button = dynamic_cast<TmevCommandBarButton*>(target.Controls()->Control(0));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ToAnsi(button->Caption()), "Button");
  EXPECT_EQ(button->FaceID(), 59);
  auto* copiedInner = dynamic_cast<TmevCommandBarPopup*>(target.Controls()->Control(1));
  ASSERT_NE(copiedInner, nullptr);
  ASSERT_EQ(copiedInner->Controls()->Count(), 1);
  EXPECT_EQ(copiedInner->Controls()->Control(0)->ClassName(), "TmevCommandBarButton");
  EXPECT_EQ(ToAnsi(copiedInner->Controls()->Control(0)->Caption()), "Deep");
  EXPECT_EQ(target.Controls()->Control(2)->ClassName(), "TmevCommandBarControl");
  EXPECT_EQ(target.Controls()->Control(3)->ClassName(), "TmevCommandBarDropDownList");
  EXPECT_EQ(ToAnsi(target.Controls()->Control(3)->Caption()), "List");
  // The copies belong to the target's bar.
  EXPECT_EQ(copiedInner->Controls()->Control(0)->FBar, &to);
}

// Once the source is connected, its caption is read from the host, so the target gets "&Data"
// although the design says "Data".
TEST_F(PopupTest, TheIDOfAConnectedSourceIsTheHostPopups) {
  Boot();
  auto& bar = NewBar("Worksheet Menu Bar");
  auto& source = AddPopup(*bar.Controls(), "Data", kDataMenu);
  Build(bar);
  ASSERT_NE(source.FHostPopup.get(), nullptr);
  auto& other = NewBar("Other");
  auto& target = AddPopup(*other.Controls(), "Target");
  target.Assign(&source);
  EXPECT_EQ(target.StoredOfficeID(), kDataMenu);
  EXPECT_EQ(ToAnsi(target.Caption()), "&Data");
}

// The revision is read after the target is designed, so a change counted for adding it or setting
// its caption does not enter the comparison.
TEST_F(PopupTest, SettingTheNestedControlsCountsNoDesignChange) {
  Boot();
  Module().SetDesigning(true);
  auto& bar = NewBar("Design");
  auto& source = AddPopup(*bar.Controls(), "Source");
  AddNestedButton(source, "One");
  auto& target = AddPopup(*bar.Controls(), "Target");
  const int revision = target.FRevision;
  target.SetControls(source.Controls());
  EXPECT_EQ(target.FRevision, revision);
  ASSERT_EQ(target.Controls()->Count(), 1);
  EXPECT_EQ(target.Controls()->Control(0)->ClassName(), "TmevCommandBarButton");
}

// The kind and the class name must lead to the same class info, so that a popup made by either
// route is of one class.
TEST(PopupClass, IsTheClassOfKindFour) {
  const vcl::TClassInfo* info = ControlKindClass(kKindPopup);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Name(), "TmevCommandBarPopup");
  EXPECT_EQ(vcl::GetClass("TmevCommandBarPopup"), info);
}

}  // namespace
}  // namespace mev::test
