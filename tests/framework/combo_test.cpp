// Edits, drop-down lists and combo boxes in the simulated host: what they push and in which
// order, their lists while connected, their records, their sinks and OnChange, the text the
// user typed, assignment, and their place in form streams.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/bars/command_bar_combo.h"
#include "framework/bars/event_sink.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/form_tree.h"
#include "tests/framework/bar_fixture.h"
#include "tests/framework/test_addin.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The whole family, for tests that run the same steps over each kind.
const int kComboKinds[] = {kKindEdit, kKindDropdownList, kKindComboBox};

// Builds on the fixture's simulated host. Tests set up components, build their bar, then compare
// the component, the host's control state and the trace of calls between them.
class ComboTest : public BarHostTest {
 protected:
  // The cast is unchecked, so the kind must be one of kComboKinds. The control belongs to the
  // bar's collection; the returned reference lasts only as long as it stays there.
  TmevCustomCommandBarComboBox& AddCombo(TmevCommandBar& bar, int kind,
                                         const std::string& caption = "Combo") {
    auto* combo = static_cast<TmevCustomCommandBarComboBox*>(bar.Controls()->AddControl(kind));
    combo->SetCaption(ToWide(caption));
    return *combo;
  }
  // Finds the host's control by the Office tag stored in the component, so call it only for a
  // control that has been built in the host or found there.
  hostsim::ComboBoxControl& HostBox(const TmevCommandBarControl& control) {
    auto* box = dynamic_cast<hostsim::ComboBoxControl*>(HostControl(control.StoredOfficeTag()));
    EXPECT_NE(box, nullptr);
    return *box;
  }
  // The reference is to the host's live state. Tests also write through it to change the host
  // behind the component's back.
  hostsim::ControlState& HostState(const TmevCommandBarControl& control) {
    return HostBox(control).State();
  }
  // What the add-in changed on host combo boxes since the last ClearTrace, in order: "Style",
  // "Text", ... for writes, "Clear()", "AddItem(...)" for calls.
  std::vector<std::string> Changes() {
    std::vector<std::string> changes;
    for (const hostsim::TraceEntry& e : Trace().Entries()) {
      // rfind with position 0 asks whether the name starts with the prefix, so trace entries of
      // bars and other objects are left out.
      if (e.object.rfind("CommandBarComboBox", 0) != 0) continue;
      // Reads are in neither branch and so do not appear. A write gives the bare member name; a
      // call adds its arguments, as in AddItem("a", missing).
      if (e.kind == hostsim::CallKind::kPut) changes.push_back(e.member);
      if (e.kind == hostsim::CallKind::kMethod) changes.push_back(e.member + e.args);
    }
    return changes;
  }
  // Counts writes of the member on whatever host object they were made, without the combo box
  // filter that Changes applies.
  size_t Writes(const std::string& member) {
    size_t n = 0;
    for (const hostsim::TraceEntry& e : Trace().Entries()) {
      if (e.kind == hostsim::CallKind::kPut && e.member == member) ++n;
    }
    return n;
  }
  static std::vector<std::string> List(const hostsim::ControlState& state) {
    std::vector<std::string> list;
    for (const auto& s : state.list) list.push_back(ToAnsi(s));
    return list;
  }
  // Compares addresses and never looks inside the sink, so it may be asked about a sink that has
  // since been released.
  static bool Listed(TmevCOMAddInModule& module, const TmevEventSink* sink) {
    for (const TmevEventSink* s : module.FEventSinks) {
      if (s == sink) return true;
    }
    return false;
  }
};

// Sets the properties while the control has no host counterpart, then builds, so the trace holds
// the complete first push of each kind in its order.
TEST_F(ComboTest, EachKindIsAddedAsItsHostTypeAndPushedInOrder) {
  Boot();
  const struct {
    int kind;
    const char* className;
    int hostType;
    std::vector<std::string> changes;
  } cases[] = {
      {kKindEdit, "TmevCommandBarEdit", 2, {"Style", "Text"}},
      {kKindDropdownList,
       "TmevCommandBarDropDownList",
       3,
       {"Style", "DropDownLines", "DropDownWidth", "Text", "AddItem(\"red\", missing)",
        "AddItem(\"green\", missing)", "AddItem(\"blue\", missing)", "ListIndex",
        "ListHeaderCount"}},
      {kKindComboBox,
       "TmevCommandBarComboBox",
       4,
       {"Style", "DropDownLines", "DropDownWidth", "Text", "AddItem(\"red\", missing)",
        "AddItem(\"green\", missing)", "AddItem(\"blue\", missing)", "ListIndex",
        "ListHeaderCount"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    auto& bar = NewBar(std::string("Kinds ") + c.className, true);
    auto& combo = AddCombo(bar, c.kind);
    EXPECT_EQ(combo.ClassName(), c.className);
    EXPECT_EQ(combo.ControlKind(), c.kind);
    combo.SetStyle(mevMsoComboLabel);
    combo.SetText(ToWide("typed"));
    // An edit has no list part, so its expected changes end with Text.
    if (c.kind != kKindEdit) {
      combo.SetDropdownLines(4);
      combo.SetDropdownWidth(120);
      combo.Items()->SetText("red\ngreen\nblue\n");
      combo.SetListIndex(2);
      combo.SetListHeaderCount(1);
    }
    // Cleared just before Build, so that only the pushes of the build are compared.
    ClearTrace();
    Build(bar);
    ASSERT_NE(HostControl(combo.StoredOfficeTag()), nullptr);
    const hostsim::ControlState& host = HostState(combo);
    EXPECT_EQ(host.type, c.hostType);
    EXPECT_EQ(host.comboStyle, 1);
    EXPECT_EQ(ToAnsi(host.caption), "Combo");
    // The base's pushes first (only what differs from the new host control), then ours; a new
    // box has no tooltip of its own and an empty list, so neither is written.
    EXPECT_TRUE(host.tooltip.empty());
    std::vector<std::string> expected = {"Caption", "Tag"};
    // For an edit the full expectation becomes Caption, Tag, Style, Text. The comparison is exact,
    // so an additional or reordered write fails.
    expected.insert(expected.end(), c.changes.begin(), c.changes.end());
    EXPECT_EQ(Changes(), expected);
    if (c.kind == kKindEdit) {
      EXPECT_EQ(ToAnsi(host.text), "typed");
    } else {
      EXPECT_THAT(List(host), ElementsAre("red", "green", "blue"));
      EXPECT_EQ(host.dropDownLines, 4);
      EXPECT_EQ(host.dropDownWidth, 120);
      // The host counts list entries from 1: with red, green and blue, index 2 is green. Selecting
      // it replaces the text "typed" pushed earlier, which is why ListIndex has to come after both
      // Text and the items.
      EXPECT_EQ(host.listIndex, 2);
      EXPECT_EQ(ToAnsi(host.text), "green") << "the index selects after the text was set";
      EXPECT_EQ(host.listHeaderCount, 1);
    }
  }
  EXPECT_THAT(errors, IsEmpty());
}

// Distinguishes two moments. While a control is being placed, a value still at its default leaves
// the host's own setting alone; a setter called on a connected control compares with the host and
// writes any difference.
TEST_F(ComboTest, DefaultIndexHeaderCountAndZeroSizesAreNeverPushedButWrittenWhenSet) {
  Boot();
  for (int kind : {kKindDropdownList, kKindComboBox}) {
    SCOPED_TRACE(kind);
    auto& bar = NewBar("Defaults " + std::to_string(kind), true);
    auto& combo = AddCombo(bar, kind);
    combo.Items()->SetText("one\ntwo\n");
    // These are the values of an untouched control: 0 for the index and both sizes, but -1 for the
    // header count, where 0 is a real setting.
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_EQ(combo.ListHeaderCount(), -1);
    EXPECT_EQ(combo.DropdownLines(), 0);
    EXPECT_EQ(combo.DropdownWidth(), 0);
    // Connecting and placing are done as separate steps instead of through Build, so the trace can
    // be cleared between them and holds the placing alone.
    Connect(bar);
    ClearTrace();
    PlaceControl(combo, bar, nullptr);
    for (const char* member : {"ListIndex", "ListHeaderCount", "DropDownLines", "DropDownWidth"}) {
      EXPECT_EQ(Writes(member), 0u) << member;
    }
    // The host has sizes of its own; an explicit 0 from the program reaches it.
    HostState(combo).dropDownLines = 6;
    HostState(combo).dropDownWidth = 90;
    // The component's own value is 0 already, yet the write must happen, because the host has 6
    // and 90. Comparing with the stored value would lose it.
    combo.SetDropdownLines(0);
    combo.SetDropdownWidth(0);
    EXPECT_EQ(HostState(combo).dropDownLines, 0);
    EXPECT_EQ(HostState(combo).dropDownWidth, 0);
    EXPECT_EQ(Writes("DropDownLines"), 1u);
    EXPECT_EQ(Writes("DropDownWidth"), 1u);
    // A value the host has already is not written again.
    combo.SetDropdownLines(0);
    EXPECT_EQ(Writes("DropDownLines"), 1u);
  }
  EXPECT_THAT(errors, IsEmpty());
}

// The host list is not edited in place. A change to the items clears it and adds the entries anew,
// and one change must cause only one such rebuild.
TEST_F(ComboTest, ChangingItemsWhileConnectedRebuildsTheHostListOnce) {
  Boot();
  auto& bar = NewBar("Items", true);
  auto& combo = AddCombo(bar, kKindComboBox);
  combo.Items()->SetText("a\nb\n");
  Build(bar);
  // Gives the host a selection that differs from the component's stored index 0, so that its loss
  // in the rebuild can be seen.
  HostBox(combo).UserChoose(2);
  ASSERT_EQ(HostState(combo).listIndex, 2);

  ClearTrace();
  // One added line gives four calls: a Clear, then an AddItem for each of a, b and c.
  combo.Items()->Add("c");
  EXPECT_THAT(Changes(), ElementsAre("Clear", "AddItem(\"a\", missing)", "AddItem(\"b\", missing)",
                                     "AddItem(\"c\", missing)"));
  EXPECT_THAT(List(HostState(combo)), ElementsAre("a", "b", "c"));
  EXPECT_EQ(HostState(combo).listIndex, 0) << "the selection is not restored";

  vcl::TStringList other;
  other.SetText("x\ny\n");
  ClearTrace();
  // Replacing the whole list counts as one change too: there is a single Clear although both old
  // lines go and two new ones come.
  combo.SetItems(&other);
  EXPECT_THAT(Changes(),
              ElementsAre("Clear", "AddItem(\"x\", missing)", "AddItem(\"y\", missing)"));
  EXPECT_THAT(List(HostState(combo)), ElementsAre("x", "y"));

  // A failing host is reported; the list stays the component's.
  Fail("AddItem");
  combo.Items()->Add("z");
  Heal();
  // One error for the whole rebuild and not one for each of the three items.
  ASSERT_EQ(errors.size(), 1u);
  // x, y and the new z: the component's list keeps the addition although the host refused it.
  EXPECT_EQ(combo.Items()->Count(), 3);
}

TEST_F(ComboTest, ItemsChangesRaiseTheRevisionOnlyThroughTheItemsWrite) {
  Boot();
  // The revision is tested in design mode, where property writes count as edits of the design.
  Module().SetDesigning(true);
  auto& bar = NewBar("Designed", true);
  auto& combo = AddCombo(bar, kKindDropdownList);
  const std::int32_t before = combo.FRevision;
  combo.Items()->Add("direct");
  // Adding to the list object does not pass through the property's setter, so the revision stays.
  EXPECT_EQ(combo.FRevision, before);
  vcl::TStringList list;
  list.Add("written");
  combo.SetItems(&list);
  // Exactly one step for one write, however the list is filled inside it.
  EXPECT_EQ(combo.FRevision, before + 1);
  // The written list replaces the old content: "direct" is gone from position 0.
  EXPECT_EQ(combo.Items()->Get(0), "written");
}

TEST_F(ComboTest, OnlyPersistentControlsRecordTheirRevision) {
  Boot();
  for (bool temporary : {true, false}) {
    SCOPED_TRACE(temporary);
    for (int kind : kComboKinds) {
      // The flag and the kind go into the name, giving each round a bar of its own, such as
      // "Records 11" for a temporary edit.
      auto& bar = NewBar("Records " + std::to_string(temporary) + std::to_string(kind), temporary);
      auto& combo = AddCombo(bar, kind);
      // Set directly to a recognisable number, so the record can be traced back to this control.
      combo.FRevision = 7;
      Build(bar);
      ASSERT_NE(combo.FHostComboBox, nullptr);
      // The record is looked up by the control's Office tag. It has no value when nothing was
      // recorded, which is what a temporary control must show.
      const auto record = Record(true, ToAnsi(combo.StoredOfficeTag()));
      if (temporary) {
        EXPECT_FALSE(record) << kind;
      } else {
        EXPECT_EQ(record, 7) << kind;
      }
    }
  }
  EXPECT_THAT(errors, IsEmpty());
}

// Attaching must first undo the old connection on both sides, the host's connection point and the
// module's sink list, even when the host object is the same. Otherwise one change would raise
// OnChange twice.
TEST_F(ComboTest, AttachingTheSameHostObjectAgainReplacesTheSink) {
  Boot();
  auto& bar = NewBar("Sinks", true);
  auto& combo = AddCombo(bar, kKindComboBox);
  int changes = 0;
  combo.OnChange = vcl::TNotifyEvent([&](vcl::TObject*) { ++changes; });
  Build(bar);
  TmevEventSink* first = combo.FSink;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(Listed(Module(), first));
  // A non-zero connection number means the sink is advised at the host; 0 means it is not.
  EXPECT_NE(first->Connection(), 0u);
  hostsim::ConnectionPoint* point = HostBox(combo).Events();
  EXPECT_EQ(point->SinkCount(), 1u);

  // Holds the host object during the call. The control gives up its own reference while it
  // attaches, and the argument must stay valid until the new one is taken.
  const ComPtr<hostmodel::_CommandBarComboBox> same = combo.FHostComboBox;
  const ComPtr<TmevEventSink> held(first);  // so that the new sink cannot take its place
  const std::size_t listed = Module().FEventSinks.size();
  combo.AttachHostControl(same.get());
  EXPECT_NE(combo.FSink, first);
  EXPECT_EQ(first->Connection(), 0u) << "unadvised from the host";
  EXPECT_FALSE(Listed(Module(), first));
  // The list is as long as before: one sink left and one came.
  EXPECT_EQ(Module().FEventSinks.size(), listed);
  EXPECT_TRUE(Listed(Module(), combo.FSink));
  EXPECT_EQ(point->SinkCount(), 1u);
  EXPECT_EQ(combo.FHostComboBox.get(), same.get());
  // If the old sink were still advised, this single change would count 2.
  HostBox(combo).UserType(ToWide("once"));
  EXPECT_EQ(changes, 1);

  // Attaching none disconnects the control.
  TmevEventSink* second = combo.FSink;
  // The typed null takes the same path as a real combo box, so the old sink is unadvised and
  // unlisted, and both host pointers are cleared.
  combo.AttachHostControl(static_cast<hostmodel::_CommandBarComboBox*>(nullptr));
  EXPECT_EQ(combo.FSink, nullptr);
  EXPECT_EQ(combo.FHostComboBox, nullptr);
  EXPECT_EQ(combo.FHostControl, nullptr);
  EXPECT_FALSE(Listed(Module(), second));
  EXPECT_EQ(point->SinkCount(), 0u);
  // No text was ever set on the component, and "once" existed in the host only, so the stored text
  // is empty.
  EXPECT_EQ(combo.Text(), WideString()) << "the stored text again";
  EXPECT_THAT(errors, IsEmpty());
}

// The host may exchange a control for another with the same tag. The control must then let go of
// the old box, advise a sink on the new one and still raise OnChange for the change that revealed
// it.
TEST_F(ComboTest, AChangeFromAReplacementRebindsTheControlToIt) {
  Boot();
  auto& bar = NewBar("Rebound", true);
  auto& combo = AddCombo(bar, kKindComboBox);
  int changes = 0;
  combo.OnChange = vcl::TNotifyEvent([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &combo);
    ++changes;
  });
  Build(bar);
  hostsim::ComboBoxControl& original = HostBox(combo);
  // The host has a new box with the tag, and the stored one stops answering once.
  hostsim::CommandBar* hostBar = HostBar("Rebound");
  ASSERT_NE(hostBar, nullptr);
  // Added straight to the host's bar, so no component knows it. Type 4 is the host type that a
  // combo box component has in the first test.
  auto& replacement =
      dynamic_cast<hostsim::ComboBoxControl&>(hostBar->AddControl(4, 1, {}, 0, true));
  replacement.State().tag = combo.StoredOfficeTag();
  // This failure must not surface as an error: the list of errors is still empty at the end.
  Fail("HelpFile", "", 1);

  // The test attached no sink to the replacement, yet its very first change has to arrive.
  replacement.UserType(ToWide("new"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ToAnsi(combo.Text()), "new") << "read from the replacement";
  EXPECT_EQ(original.Events()->SinkCount(), 0u);
  EXPECT_EQ(replacement.Events()->SinkCount(), 1u);
  // One sink altogether, the control's current one: rebinding must not leave the old one in the
  // module's list.
  ASSERT_EQ(Module().FEventSinks.size(), 1u);
  EXPECT_EQ(Module().FEventSinks.front(), combo.FSink);
  // From here on the replacement is the connected box, and one change again means one call.
  replacement.UserType(ToWide("again"));
  EXPECT_EQ(changes, 2);
  EXPECT_THAT(errors, IsEmpty());
}

// ConnectBar is for a bar that is already in the host: it finds the controls by tag and attaches
// sinks, but pushes no properties. RemoveBar is the opposite end, deleting the host controls and
// clearing the component's pointers.
TEST_F(ComboTest, ConnectBarAttachesFoundControlsWithoutApplyingAndRemoveBarDetaches) {
  Boot();
  auto& bar = NewBar("Connected", true);
  auto& combo = AddCombo(bar, kKindDropdownList);
  combo.Items()->SetText("p\nq\n");
  Build(bar);
  // Copied before the restart, because the old components are not used after it.
  const WideString tag(combo.StoredOfficeTag());
  Restart();
  auto& again = NewBar("Connected", true);
  // Gets no items of its own, so the p and q found later can only be the host's.
  auto& copy = AddCombo(again, kKindDropdownList);
  // The tag is the link: without it the new component could not be matched with the control left
  // in the host.
  copy.SetOfficeTag(tag);
  int changes = 0;
  copy.OnChange = vcl::TNotifyEvent([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &copy);
    ++changes;
  });
  ClearTrace();
  again.ConnectBar();
  EXPECT_THAT(Changes(), IsEmpty());
  ASSERT_NE(copy.FHostComboBox, nullptr);
  EXPECT_TRUE(Listed(Module(), copy.FSink));
  EXPECT_THAT(List(HostState(copy)), ElementsAre("p", "q")) << "the host's list as it was";
  HostBox(copy).UserChoose(1);
  EXPECT_EQ(changes, 1);

  // Kept for the address comparison in Listed only; after RemoveBar it must not be dereferenced.
  TmevEventSink* sink = copy.FSink;
  again.RemoveBar();
  EXPECT_EQ(HostControl(tag), nullptr);
  EXPECT_EQ(copy.FHostComboBox, nullptr);
  EXPECT_EQ(copy.FSink, nullptr);
  EXPECT_FALSE(Listed(Module(), sink));
  EXPECT_THAT(errors, IsEmpty());
}

// Text on a connected control is read from the host, so Assign passes on what the user typed and
// not the designed text.
TEST_F(ComboTest, TextIsWhatTheUserTypedAndAssignCopiesIt) {
  Boot();
  auto& bar = NewBar("Typed", true);
  auto& source = AddCombo(bar, kKindComboBox, "Source");
  source.SetText(ToWide("designed"));
  source.Items()->SetText("one\ntwo\n");
  source.SetDropdownLines(3);
  // Index 1 and header count 0 differ from the defaults 0 and -1, so a target that copied them by
  // mistake would show it.
  source.SetListIndex(1);
  source.SetListHeaderCount(0);
  source.SetStyle(mevMsoComboLabel);
  source.OnChange = vcl::TNotifyEvent([](vcl::TObject*) {});
  Build(bar);
  HostBox(source).UserType(ToWide("typed by the user"));
  EXPECT_EQ(ToAnsi(source.Text()), "typed by the user");

  // The same class copies the list settings too; another class of the family only the text
  // and the style; nothing copies the index, the header count or the handler.
  const struct {
    int kind;
    bool copiesList;
  } cases[] = {{kKindComboBox, true}, {kKindDropdownList, false}, {kKindEdit, false}};
  // This bar is not built, so what the targets return is their stored values.
  auto& targets = NewBar("Targets", true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto& target = AddCombo(targets, c.kind, "Target");
    target.Assign(&source);
    EXPECT_EQ(ToAnsi(target.Text()), "typed by the user");
    EXPECT_EQ(target.Style(), mevMsoComboLabel);
    EXPECT_EQ(ToAnsi(target.Caption()), "Source");
    EXPECT_EQ(target.ListIndex(), 0);
    EXPECT_EQ(target.ListHeaderCount(), -1);
    EXPECT_FALSE(target.OnChange.Assigned());
    // The source has 3 lines and 2 items. Only the target of its own class takes them; the others
    // stay at 0 and 0.
    EXPECT_EQ(target.DropdownLines(), c.copiesList ? 3 : 0);
    EXPECT_EQ(target.Items()->Count(), c.copiesList ? 2 : 0);
  }
  // The control collection copies every kind with its class.
  auto& copies = NewBar("Copies", true);
  // Here the collection creates the controls itself, so the class must come from the source item
  // and not from an existing target.
  copies.Controls()->Assign(bar.Controls());
  ASSERT_EQ(copies.Controls()->Count(), 1);
  EXPECT_EQ(copies.Controls()->Control(0)->ClassName(), "TmevCommandBarComboBox");
  EXPECT_THAT(errors, IsEmpty());
}

// Runs the three kinds on one bar, so a change that reached the wrong control would show as a
// wrong sender.
TEST_F(ComboTest, EveryChangeRaisesOnChangeOnceWithTheControlAsSender) {
  Boot();
  auto& bar = NewBar("Changes", true);
  std::vector<TmevCustomCommandBarComboBox*> combos;
  std::vector<vcl::TObject*> senders;
  for (int kind : kComboKinds) {
    auto& combo = AddCombo(bar, kind, "Kind " + std::to_string(kind));
    combo.Items()->SetText(kind == kKindEdit ? "" : "first\nsecond\n");
    // One list is shared by the three handlers. It is cleared before each change, and exact
    // matching then proves one call with the right sender.
    combo.OnChange = vcl::TNotifyEvent([&](vcl::TObject* sender) { senders.push_back(sender); });
    combos.push_back(&combo);
  }
  // Has no handler assigned; a change in it must pass without a call, an error or a message box.
  auto& silent = AddCombo(bar, kKindComboBox, "Silent");
  Build(bar);
  for (auto* combo : combos) {
    senders.clear();
    // A drop-down list is changed by choosing an entry, the other two kinds by typing.
    if (combo->ControlKind() == kKindDropdownList) {
      HostBox(*combo).UserChoose(2);
      EXPECT_EQ(ToAnsi(combo->Text()), "second");
    } else {
      HostBox(*combo).UserType(ToWide("typed"));
    }
    EXPECT_THAT(senders, ElementsAre(combo)) << combo->ClassName();
  }
  senders.clear();
  HostBox(silent).UserType(ToWide("nobody listens"));
  EXPECT_THAT(senders, IsEmpty());
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_TRUE(ui.boxes.empty());
}

// The event comes from the host, so an exception of the handler has to be caught and reported
// before it gets back there, and the sink must stay connected.
TEST_F(ComboTest, AnOnChangeThatRaisesIsReportedAndTheNextChangeArrives) {
  Boot();
  auto& bar = NewBar("Raising", true);
  auto& combo = AddCombo(bar, kKindEdit);
  int calls = 0;
  combo.OnChange = vcl::TNotifyEvent([&](vcl::TObject*) {
    // Only the first call throws, so the second shows that delivery goes on.
    if (++calls == 1) throw std::runtime_error("handler failed");
  });
  Build(bar);
  HostBox(combo).UserType(ToWide("1"));
  HostBox(combo).UserType(ToWide("2"));
  EXPECT_EQ(calls, 2);
  EXPECT_THAT(errors, ElementsAre(HasSubstr("handler failed")));
}

// Failures are switched on after a successful build, so the host holds good values that can be
// compared with the stored ones.
TEST_F(ComboTest, HostFailuresAreReportedAndTheStoredValuesStay) {
  Boot();
  auto& bar = NewBar("Failing", true);
  auto& combo = AddCombo(bar, kKindComboBox);
  combo.SetText(ToWide("kept"));
  combo.SetDropdownLines(5);
  Build(bar);
  Fail("Text");
  Fail("DropDownLines");
  // The empty text is not a fallback to the stored value: "kept" was set above and is not
  // returned.
  EXPECT_EQ(combo.Text(), WideString()) << "a failing text read gives an empty text";
  EXPECT_EQ(combo.DropdownLines(), 5) << "a failing integer read gives the stored value";
  combo.SetDropdownLines(9);
  // One each for the two failed reads, and just one for the setter.
  EXPECT_EQ(errors.size(), 3u);
  Heal();
  EXPECT_EQ(HostState(combo).dropDownLines, 5);
  // The setter stored 9 although the host stayed at 5. Applying the properties once the host
  // answers again brings the two together.
  EXPECT_TRUE(combo.ApplyProperties());
  EXPECT_EQ(HostState(combo).dropDownLines, 9) << "the stored value is pushed next time";
  EXPECT_EQ(combo.Style(), mevMsoComboNormal);
  HostState(combo).comboStyle = 7;  // not a style
  // A number outside the known styles is read as the normal style and not passed on.
  EXPECT_EQ(combo.Style(), mevMsoComboNormal);
}

// For a copy of a built-in control the host supplies the list and the text. Pushing the
// component's own would spoil them, so only settings such as the style go out.
TEST_F(ComboTest, ACopyOfABuiltInComboBoxKeepsTheHostsListAndText) {
  Boot();
  auto& bar = NewBar("Formatting");  // the host's own bar
  auto& font = AddCombo(bar, kKindComboBox, "Font");
  // The Office ID turns the control into a copy of the host's own control with that number; the
  // host state confirms the id below.
  font.SetOfficeID(1728);
  font.SetStyle(mevMsoComboLabel);
  font.Items()->SetText("not the fonts\n");
  font.SetDropdownLines(4);
  font.SetText(ToWide("not the font"));
  font.FRevision = 2;
  Build(bar);
  ASSERT_NE(font.FHostComboBox, nullptr);
  EXPECT_THAT(errors, IsEmpty());
  const hostsim::ControlState& host = HostState(font);
  EXPECT_EQ(host.id, 1728);
  EXPECT_EQ(host.comboStyle, 1);
  // The item, the text and the 4 lines set above must not arrive, while the style just checked
  // did.
  EXPECT_THAT(List(host), IsEmpty());
  EXPECT_EQ(ToAnsi(host.text), "");
  EXPECT_EQ(host.dropDownLines, 0);
  // The bar was not made temporary, so the revision is recorded just as for a control of the
  // add-in's own.
  EXPECT_EQ(Record(true, ToAnsi(font.StoredOfficeTag())), 2);
  ClearTrace();
  // The rule holds after connecting too: changing the items starts no rebuild, not even a Clear.
  font.Items()->Add("still not");
  EXPECT_THAT(Changes(), IsEmpty());
  EXPECT_THAT(errors, IsEmpty());
}

// Writes a bar with one control of each class, checks the text form and the kinds in the binary
// form, then reads the bytes into another bar and compares the values.
TEST_F(ComboTest, TheThreeClassesSurviveAFormRoundTrip) {
  Boot();
  auto& bar = NewBar("Streamed", true);
  auto& edit = AddCombo(bar, kKindEdit, "Edit");
  edit.SetText(ToWide("edited"));
  // The three revisions differ, 3, 4 and 5, so that mixed-up items would be noticed on reading.
  edit.FRevision = 3;
  auto& list = AddCombo(bar, kKindDropdownList, "List");
  list.Items()->SetText("a\nb\nc\n");
  list.SetDropdownWidth(77);
  list.SetListIndex(2);
  list.FRevision = 4;
  auto& combo = AddCombo(bar, kKindComboBox, "Combo");
  combo.SetStyle(mevMsoComboLabel);
  combo.SetDropdownLines(8);
  combo.SetListHeaderCount(1);
  combo.Items()->SetText("x\n");
  combo.FRevision = 5;

  const std::vector<std::uint8_t> data = vcl::WriteComponentToBytes(&bar);
  const std::string text = vcl::ObjectBinaryToText(data);
  // Defaults stay out of the form; the published order holds within each item.
  EXPECT_THAT(text, Not(HasSubstr("ListHeaderCount = -1")));
  EXPECT_THAT(text, Not(HasSubstr("DropdownLines = 0")));
  EXPECT_THAT(text, Not(HasSubstr("Style = mevMsoComboNormal")));
  EXPECT_THAT(text, HasSubstr("Style = mevMsoComboLabel"));
  // The second argument starts the search at a given item, so a property of the same name in an
  // earlier item is not found by mistake.
  const auto at = [&](const std::string& s, std::size_t from = 0) { return text.find(s, from); };
  // 77 occurs in the list control alone, which makes this line a marker for its item; the 8 lines
  // of the combo box serve the same way below.
  const std::size_t listItem = at("DropdownWidth = 77");
  ASSERT_NE(listItem, std::string::npos);
  EXPECT_LT(listItem, at("ListIndex = 2", listItem));
  EXPECT_LT(at("ListIndex = 2", listItem), at("Items.Strings", listItem));
  const std::size_t comboItem = at("DropdownLines = 8");
  ASSERT_NE(comboItem, std::string::npos);
  EXPECT_LT(comboItem, at("ListHeaderCount = 1", comboItem));
  EXPECT_LT(at("ListHeaderCount = 1", comboItem), at("Style = mevMsoComboLabel", comboItem));
  // ButtonTypes: three items of the kinds 1, 2, 3.
  const vcl::TFormObject tree = vcl::ParseBinaryForm(data);
  const vcl::TFormProperty* kinds = nullptr;
  // ButtonTypes is looked up by name among the parsed properties, so its position in the form does
  // not matter.
  for (const auto& p : tree.Props) {
    if (p.Name == "ButtonTypes") kinds = &p;
  }
  ASSERT_NE(kinds, nullptr);
  // Four 32-bit numbers, lowest byte first: the count 3, then the kinds 1, 2 and 3. The items
  // carry no class names, so reading depends on this list.
  EXPECT_THAT(kinds->Value.Bytes, ElementsAre(3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0));

  auto& read = NewBar("Read", true);
  read.Controls()->AddControl(kKindButton);  // replaced by the stream's items
  vcl::ReadComponentFromBytes(data, &read);
  // Three and not four: the button added before reading is gone.
  ASSERT_EQ(read.Controls()->Count(), 3);
  const char* classes[] = {"TmevCommandBarEdit", "TmevCommandBarDropDownList",
                           "TmevCommandBarComboBox"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read.Controls()->Control(i)->ClassName(), classes[i]);
    // The tag must survive, because it is how a component finds its control in the host again.
    EXPECT_EQ(read.Controls()->Control(i)->StoredOfficeTag(),
              bar.Controls()->Control(i)->StoredOfficeTag());
  }
  // The class names were compared above, so these casts to the common base are sound.
  auto& readEdit = *static_cast<TmevCustomCommandBarComboBox*>(read.Controls()->Control(0));
  auto& readList = *static_cast<TmevCustomCommandBarComboBox*>(read.Controls()->Control(1));
  auto& readCombo = *static_cast<TmevCustomCommandBarComboBox*>(read.Controls()->Control(2));
  EXPECT_EQ(ToAnsi(readEdit.Text()), "edited");
  EXPECT_EQ(readEdit.FRevision, 3);
  EXPECT_EQ(readList.Items()->Text(), list.Items()->Text());
  EXPECT_EQ(readList.DropdownWidth(), 77);
  EXPECT_EQ(readList.ListIndex(), 2);
  // The default was left out of the stream, so reading must leave the value of a new control.
  EXPECT_EQ(readList.ListHeaderCount(), -1);
  EXPECT_EQ(readList.FRevision, 4);
  EXPECT_EQ(readCombo.Style(), mevMsoComboLabel);
  EXPECT_EQ(readCombo.DropdownLines(), 8);
  EXPECT_EQ(readCombo.ListHeaderCount(), 1);
  EXPECT_EQ(readCombo.Items()->Count(), 1);
  EXPECT_EQ(readCombo.FRevision, 5);
  // The classes are known by name too, as the designer and other streams look them up.
  for (const char* name : classes) EXPECT_NE(vcl::GetClass(name), nullptr) << name;
}

// A module as a developer designs one in the form designer: a bar with the three kinds, their
// handlers bound by name to the module's method.
class TComboModule : public TmevCOMAddInModule {
  MEV_VCL_CLASS(TComboModule)

 public:
  explicit TComboModule(vcl::TComponent* Owner) : TmevCOMAddInModule(Owner, 0) {}
  // Keeps the senders in order of arrival, so one list shows both who raised the event and when.
  void mevComboChange(vcl::TObject* Sender) { senders.push_back(Sender); }
  std::vector<vcl::TObject*> senders;
};

const vcl::TClassInfo& TComboModule::StaticClass() {
  // Publishing the method under its name is what lets the form's OnChange = mevComboChange find
  // it.
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TComboModule, TmevCOMAddInModule>("TComboModule")
          .Method("mevComboChange", &TComboModule::mevComboChange)
          .Build();
  return info;
}

// ButtonTypes stands before Buttons because the items do not name their classes: the bytes give
// the count 3 and the kinds 1, 2, 3 in the order of the items. PropertyChanged is read into
// FRevision, so the controls get 2, 3 and 4. The class name in the first line must match the one
// given to the class builder.
constexpr char kComboForm[] = R"(object ComboModule: TComboModule
  AddInName = 'Combos'
  object mevCommandBar1: TmevCommandBar
    CommandBarName = 'Designed combos'
    Temporary = True
    ButtonTypes = {
      03000000010000000200000003000000}
    Buttons = <
      item
        Caption = 'Find'
        Temporary = True
        Text = 'what'
        OnChange = mevComboChange
        PropertyChanged = 2
      end
      item
        Caption = 'Colour'
        Temporary = True
        DropdownLines = 3
        Items.Strings = (
          'red'
          'green')
        OnChange = mevComboChange
        PropertyChanged = 3
      end
      item
        Caption = 'Size'
        Temporary = True
        ListHeaderCount = 0
        Style = mevMsoComboLabel
        Items.Strings = (
          'small'
          'large')
        OnChange = mevComboChange
        PropertyChanged = 4
      end>
    PropertyChanged = 1
  end
end
)";

// Covers the whole way from form text to handler: the text is converted to binary and read into
// the module, its bar is built in the host, and user changes there must call the module's method.
TEST_F(ComboTest, AModuleDesignedInATextFormRunsItsHandlersInTheHost) {
  Boot();
  // The reader makes the nested bar from the class name in the form, so the class has to be
  // registered before reading.
  vcl::RegisterPersistentClass<TmevCommandBar>();
  // Held by pointer so that the module can be destroyed in the middle of the test, while the host
  // lives on.
  auto owned = std::make_unique<TComboModule>(nullptr);
  TComboModule& module = *owned;
  vcl::ReadComponentFromBytes(vcl::ObjectTextToBinary(kComboForm), &module);
  module.SetOnError(TmevOnError([this](const std::exception& e, bool& handled) {
    errors.push_back(e.what());
    handled = true;
  }));
  // No host connects this module, so the test fills in by hand what building a bar needs, taking
  // the application and its command bars from the fixture's connected module.
  module.HostType = ohaExcel;
  module.StartMode = kStartModeNormal;
  module.Factory = &TestFactory();
  module.HostApp = Module().HostApp;
  module.CommandBars = Module().CommandBars;
  auto* bar = dynamic_cast<TmevCommandBar*>(module.FindComponent("mevCommandBar1"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->Controls()->Count(), 3);
  auto& edit = *dynamic_cast<TmevCommandBarEdit*>(bar->Controls()->Control(0));
  auto& list = *dynamic_cast<TmevCommandBarDropDownList*>(bar->Controls()->Control(1));
  auto& combo = *dynamic_cast<TmevCommandBarComboBox*>(bar->Controls()->Control(2));
  EXPECT_EQ(edit.FRevision, 2);
  EXPECT_EQ(list.FRevision, 3);
  EXPECT_EQ(combo.FRevision, 4);
  // The handler keeps the name under which it was bound.
  EXPECT_EQ(combo.OnChange.Name(), "mevComboChange");

  Build(*bar);
  EXPECT_EQ(ToAnsi(HostState(edit).text), "what");
  EXPECT_EQ(HostState(list).dropDownLines, 3);
  EXPECT_THAT(List(HostState(list)), ElementsAre("red", "green"));
  EXPECT_EQ(HostState(combo).listHeaderCount, 0);
  EXPECT_EQ(HostState(combo).comboStyle, 1);
  HostBox(edit).UserType(ToWide("found"));
  HostBox(list).UserChoose(2);
  HostBox(combo).UserType(ToWide("medium"));
  // Three changes, one sender each, in the order in which they were made.
  EXPECT_THAT(module.senders, ElementsAre(&edit, &list, &combo));
  EXPECT_EQ(ToAnsi(combo.Text()), "medium");
  EXPECT_THAT(errors, IsEmpty());

  // The module goes while the host keeps the boxes and their sinks: later changes reach
  // nothing of it.
  hostsim::ComboBoxControl& box = HostBox(combo);
  // The host box was fetched beforehand, since looking it up needs the combo component that goes
  // with the module.
  owned.reset();
  // The host may still call a sink whose control no longer exists. That call must end without
  // touching the module or reporting an error.
  box.UserType(ToWide("after the module"));
  EXPECT_THAT(errors, IsEmpty());
}

}  // namespace
}  // namespace mev::test
