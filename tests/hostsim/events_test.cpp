// Clicks and changes as the user makes them and as Office delivers them: to the sinks of every
// control that shares the clicked one's Tag, with CancelDefault stopping the built-in action,
// and OnAction "!<ProgID>" sending the click to an add-in that is loaded for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostmodel/office.h"
#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "tests/hostsim/host_fixture.h"
#include "tests/hostsim/test_sink.h"

namespace mev::hostsim::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class EventsTest : public HostTest {
 protected:
  EventsTest() { MakeHost(); }
  Held Bar(const char* name) { return Held(Get(Bars(), "Item", {name})); }
  Held AddButton(const char* bar, const char* caption, const char* tag) {
    Held controls(Get(Bar(bar).get(), "Controls"));
    Held b(Call(controls.get(), "Add", {1}));
    Put(b.get(), "Caption", caption);
    Put(b.get(), "Tag", tag);
    return b;
  }
  static Control& AsControl(IDispatch* d) {
    return *dynamic_cast<Control*>(HostObject::FromUnknown(d));
  }
  TestSink clickSink_{IidOf<hostmodel::_CommandBarButtonEvents>()};
  TestSink otherSink_{IidOf<hostmodel::_CommandBarButtonEvents>()};
};

TEST_F(EventsTest, AClickReachesTheSinksOfEveryControlWithTheSameTag) {
  Held first = AddButton("Standard", "First", "shared");
  Held second = AddButton("Formatting", "Second", "shared");
  Held other = AddButton("Formatting", "Other", "other");
  ASSERT_TRUE(clickSink_.AdviseTo(first.get()));
  ASSERT_TRUE(otherSink_.AdviseTo(other.get()));
  AsControl(second.get()).UserClick();
  ASSERT_EQ(clickSink_.calls.size(), 1u);
  // Click(Ctrl, CancelDefault) arrives last argument first; Ctrl is the clicked control.
  EXPECT_EQ(clickSink_.calls[0], "1: &False <CommandBarButton \"Second\" tag \"shared\">");
  EXPECT_EQ(clickSink_.lastCtrl, second.get());
  EXPECT_TRUE(otherSink_.calls.empty());
  AsControl(other.get()).UserClick();
  EXPECT_EQ(otherSink_.calls.size(), 1u);
  EXPECT_EQ(clickSink_.calls.size(), 1u);
}

TEST_F(EventsTest, CancelDefaultStopsTheBuiltInActionOfEveryCopyOfTheControl) {
  for (bool cancel : {false, true}) {
    MakeHost();
    TestSink sink(IidOf<hostmodel::_CommandBarButtonEvents>());
    sink.setCancel = cancel;
    // Hooked on the menu's Save; the user clicks the toolbar's Save, which shares its ID.
    Held menu(Get(Bars(), "Item", {"Worksheet Menu Bar"}));
    Held menuSave(
        Call(menu.get(), "FindControl", {Arg::Missing(), 3, Arg::Missing(), Arg::Missing(), true}));
    ASSERT_TRUE(sink.AdviseTo(menuSave.get()));
    Held toolbarSave(Call(Bar("Standard").get(), "FindControl", {Arg::Missing(), 3}));
    ASSERT_NE(toolbarSave.get(), menuSave.get());
    AsControl(toolbarSave.get()).UserClick();
    EXPECT_EQ(sink.calls.size(), 1u) << cancel;
    EXPECT_EQ(TranscriptHas("Excel runs \"Save\" (built-in 3)"), !cancel) << TranscriptText();
    EXPECT_EQ(TranscriptHas("the action of \"Save\" was cancelled"), cancel);
    sink.Unadvise();
  }
}

TEST_F(EventsTest, OnActionOfAnAddInLoadsItAndSendsItTheClickInsteadOfTheAction) {
  RegisterTestAddIn();
  SetLoadBehavior(8);  // on demand, not loaded
  SetKnob("HookSave", 1);
  MakeHost();
  EXPECT_FALSE(Host().IsLoaded(Widen(kTestProgId)));
  Held save(Call(Bar("Standard").get(), "FindControl", {Arg::Missing(), 3}));
  Put(save.get(), "OnAction", "!<MevTest.Connect>");
  AsControl(save.get()).UserClick();
  EXPECT_TRUE(Host().IsLoaded(Widen(kTestProgId)));
  // Loaded for the click, the add-in hooked Save and heard it; Office's action did not run.
  std::string box;
  ASSERT_TRUE(Host().Ui().TakeShown(box));
  EXPECT_EQ(box, "Clicked &Save");
  EXPECT_FALSE(TranscriptHas("Excel runs \"Save\""));
  EXPECT_TRUE(TranscriptHas("goes to the add-in MevTest.Connect"));
  EXPECT_EQ(LoadBehavior(), 9);
  // Restoring OnAction gives the action back.
  Put(save.get(), "OnAction", "");
  Host().GetTranscript().Lines();
  AsControl(save.get()).UserClick();
  EXPECT_TRUE(TranscriptHas("Excel runs \"Save\" (built-in 3)"));
}

TEST_F(EventsTest, TypingAndChoosingRaiseChangeOnEveryComboBoxWithTheTag) {
  Held controls(Get(Bar("Standard").get(), "Controls"));
  Held combo(Call(controls.get(), "Add", {4}));
  Put(combo.get(), "Tag", "pick");
  Call(combo.get(), "AddItem", {"red"});
  Call(combo.get(), "AddItem", {"green"});
  Held twin(Call(Held(Get(Bar("Formatting").get(), "Controls")).get(), "Add", {3}));
  Put(twin.get(), "Tag", "pick");
  TestSink change(IidOf<hostmodel::_CommandBarComboBoxEvents>());
  ASSERT_TRUE(change.AdviseTo(twin.get()));
  auto& box = dynamic_cast<ComboBoxControl&>(AsControl(combo.get()));
  box.UserType(Widen("blue"));
  box.UserChoose(2);
  ASSERT_EQ(change.calls.size(), 2u);
  EXPECT_EQ(change.lastCtrl, combo.get());
  EXPECT_EQ(Get(combo.get(), "Text").String(), "green");
  EXPECT_EQ(Get(combo.get(), "ListIndex").Int(), 2);
  // A drop-down list takes only its own items.
  auto& list = dynamic_cast<ComboBoxControl&>(AsControl(twin.get()));
  EXPECT_THROW(list.UserType(Widen("purple")), HostError);
}

TEST_F(EventsTest, ASinkOfAControlThatIsDeletedIsReleasedAndHearsNothingMore) {
  Held button = AddButton("Standard", "Short lived", "gone");
  Held twin = AddButton("Formatting", "Twin", "gone");
  ASSERT_TRUE(clickSink_.AdviseTo(button.get()));
  EXPECT_EQ(clickSink_.refs, 1u);
  ASSERT_TRUE(Call(button.get(), "Delete").ok());
  EXPECT_EQ(clickSink_.refs, 0u);
  AsControl(twin.get()).UserClick();
  EXPECT_TRUE(clickSink_.calls.empty());
}

}  // namespace
}  // namespace mev::hostsim::testing
