// What the build-up asks of the host for many controls: the add-in's own controls are learnt
// with one search per control type instead of one per control, a control that Add has just made
// is written only where the design differs from a new one, and a control found again only where
// the host differs; the host ends up with the same bars and controls either way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/bars/command_bar_combo.h"
#include "framework/bars/command_bar_popup.h"
#include "framework/host/host_calls.h"
#include "tests/framework/buildup_fixture.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The calls of one kind on controls of a class (the start of their trace names) that follow
// the Add on the named controls collection, up to the next Add: what one new control was told.
std::vector<std::string> CallsAfterAdd(hostsim::CallTrace& trace, const std::string& controls,
                                       hostsim::CallKind kind, const std::string& className) {
  std::vector<std::string> members;
  bool after = false;
  for (const hostsim::TraceEntry& e : trace.Entries()) {
    if (e.member == "Add" && e.kind == hostsim::CallKind::kMethod) {
      if (after) break;
      after = e.object == controls;
      continue;
    }
    if (after && e.kind == kind && e.object.rfind(className + " ", 0) == 0) {
      members.push_back(e.member);
    }
  }
  return members;
}

std::string ControlsOf(const std::string& bar) {
  return "CommandBarControls of CommandBar \"" + bar + "\"";
}

TEST_F(BuildUpTest, ManyButtonsAreLookedForWithOneSearchAndFoundAgainAtTheNextStart) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Many", false);
    for (int i = 1; i <= 30; ++i) NewButton(bar, "B" + std::to_string(i), i);
    auto& other = NewBar(m, "Many More", true);
    for (int i = 31; i <= 40; ++i) NewButton(other, "B" + std::to_string(i), i);
  };
  Host(ohaExcel);
  Start();
  EXPECT_EQ(Calls("FindControl"), 0u) << "no search per button";
  EXPECT_EQ(Calls("FindControls"), 1u) << "one for the buttons of both bars";
  ASSERT_EQ(Captions("Many").size(), 30u);
  Quit();
  Trace().Clear();
  Start();

  // The persistent buttons are found again and not added twice; the temporary ones come back.
  EXPECT_EQ(Calls("FindControl"), 0u);
  EXPECT_EQ(Calls("FindControls"), 1u);
  EXPECT_EQ(Calls("Add", "CommandBarControls of CommandBar \"Many\""), 0u);
  EXPECT_EQ(Calls("Add", "CommandBarControls of CommandBar \"Many More\""), 10u);
  EXPECT_EQ(Captions("Many").size(), 30u);
  EXPECT_EQ(Captions("Many More").size(), 10u);
  for (int tag : {1, 30, 31, 40}) EXPECT_NE(HostControl(tag), nullptr) << tag;
  EXPECT_THAT(Errors(), IsEmpty());
}

// Buttons of one tag are one control to the host: the second finds the one that the first
// added in the same build, on its bar or another, as a search of the host by tag finds it,
// and it is never added twice, also among many buttons and at the next start.
TEST_F(BuildUpTest, ButtonsOfOneTagShareTheControlThatTheFirstAdded) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Shared", false);
    for (int i = 1; i <= 40; ++i) NewButton(bar, "B" + std::to_string(i), i);
    NewButton(bar, "B5 again", 5);
    auto& other = NewBar(m, "Other", true);
    NewButton(other, "B7 elsewhere", 7);
    NewButton(other, "B41", 41);
  };
  Host(ohaExcel);
  for (const char* start : {"first start", "next start"}) {
    Start();
    const std::vector<std::string> shared = Captions("Shared");
    ASSERT_EQ(shared.size(), 40u) << start;
    EXPECT_EQ(shared[4], "B5 again") << start;
    EXPECT_EQ(shared[6], "B7 elsewhere") << start;
    EXPECT_THAT(Captions("Other"), ElementsAre("B41")) << start;
    ASSERT_NE(HostControl(40), nullptr) << start;
    EXPECT_THAT(Errors(), IsEmpty()) << start;
    Quit();
  }
}

TEST_F(BuildUpTest, ANewButtonIsWrittenOnlyWhereTheDesignDiffersFromANewOne) {
  const struct {
    const char* caption;
    std::function<void(TmevCommandBarButton&)> set;
    std::vector<std::string> writes;
  } cases[] = {
      {"Plain", [](TmevCommandBarButton&) {}, {"Caption", "Tag"}},
      {"Full",
       [](TmevCommandBarButton& b) {
         b.SetBeginGroup(-1);
         b.SetDescriptionText(ToWide("described"));
         b.SetHelpContextID(7);
         b.SetHelpFile(ToWide("help.chm"));
         b.SetParameter(ToWide("param"));
         b.SetPriority(2);
         b.SetTooltipText(ToWide("tip"));
         b.SetVisible(0);
         b.SetFaceID(59);
         b.SetShortcutText(ToWide("Ctrl+F"));
         b.SetState(mevMsoButtonDown);
         b.SetStyle(mevMsoButtonIconAndWrapCaptionBelow);
         b.SetHyperlinkType(mevMsoCommandBarButtonHyperlinkOpen);
       },
       {"BeginGroup", "Caption", "DescriptionText", "HelpContextId", "HelpFile", "Priority", "Tag",
        "TooltipText", "Visible", "FaceId", "ShortcutText", "State", "Style", "HyperlinkType"}},
  };
  design = [&cases](TTestModule& m) {
    int tag = 0;
    for (const auto& c : cases) c.set(NewButton(NewBar(m, c.caption, true), c.caption, ++tag));
  };
  Host(ohaExcel);
  Start();
  int tag = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::string controls = ControlsOf(c.caption);
    EXPECT_EQ(CallsAfterAdd(Trace(), controls, hostsim::CallKind::kPut, "CommandBarButton"),
              c.writes);
    // Nothing of the new button is read: it has the type it was added with.
    EXPECT_THAT(CallsAfterAdd(Trace(), controls, hostsim::CallKind::kGet, "CommandBarButton"),
                IsEmpty());
    const hostsim::ControlState& host = HostControl(++tag)->State();
    EXPECT_EQ(hostsim::Narrow(host.tag), ToAnsi(TagOf(tag)));
    EXPECT_EQ(hostsim::Narrow(host.caption), c.caption);
  }
  // The full design reaches the host as designed.
  const hostsim::ControlState& full = HostControl(2)->State();
  EXPECT_TRUE(full.beginGroup);
  EXPECT_EQ(hostsim::Narrow(full.description), "described");
  EXPECT_EQ(full.helpContextId, 7);
  EXPECT_EQ(hostsim::Narrow(full.helpFile), "help.chm");
  EXPECT_EQ(hostsim::Narrow(full.parameter), "param") << "given to Add";
  EXPECT_EQ(full.priority, 2);
  EXPECT_EQ(hostsim::Narrow(full.tooltip), "tip");
  EXPECT_FALSE(full.visible);
  EXPECT_EQ(full.faceId, 59);
  EXPECT_EQ(hostsim::Narrow(full.shortcutText), "Ctrl+F");
  EXPECT_EQ(full.state, -1);
  EXPECT_EQ(full.style, 15);
  EXPECT_EQ(full.hyperlinkType, 1);
  EXPECT_THAT(Errors(), IsEmpty());
}

// The calls made on a bar between its own Add and the first Add of a control into it.
std::vector<std::string> BarCallsAfterAdd(hostsim::CallTrace& trace, const std::string& bar,
                                          hostsim::CallKind kind) {
  std::vector<std::string> members;
  bool after = false;
  for (const hostsim::TraceEntry& e : trace.Entries()) {
    if (e.member == "Add" && e.kind == hostsim::CallKind::kMethod) {
      if (after) break;
      after = e.object == "CommandBars" && e.args.find("\"" + bar + "\"") != std::string::npos;
      continue;
    }
    if (after && e.kind == kind && e.object == "CommandBar \"" + bar + "\"") {
      members.push_back(e.member);
    }
  }
  return members;
}

// A bar just added is custom, enabled, hidden, unprotected, where it was added, and has the name
// it was added with as its local name too: none of that is read, and only what the design makes
// different is written. A persistent bar found again at the next start is pushed as before.
TEST_F(BuildUpTest, ANewBarIsWrittenOnlyWhereTheDesignDiffersFromANewOne) {
  const struct {
    const char* name;
    std::function<void(TmevCommandBar&)> set;
    std::vector<std::string> writes;
    bool enabled, visible;
    int protection, position;
  } cases[] = {
      {"Plain", [](TmevCommandBar&) {}, {"Visible"}, true, true, 0, 4},
      {"Hidden", [](TmevCommandBar& b) { b.SetVisible(0); }, {}, true, false, 0, 4},
      {"Locked",
       [](TmevCommandBar& b) {
         b.SetEnabled(0);
         b.SetProtection(mevMsoBarNoMove);
         b.SetPosition(mevMsoBarLeft);
       },
       {"Enabled", "Visible", "Protection"},
       false,
       true,
       ProtectionToHost(mevMsoBarNoMove),
       0},
  };
  design = [&cases](TTestModule& m) {
    int tag = 0;
    for (const auto& c : cases) {
      auto& bar = NewBar(m, c.name, true);
      c.set(bar);
      NewButton(bar, c.name, ++tag);
    }
  };
  Host(ohaExcel);
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BarCallsAfterAdd(Trace(), c.name, hostsim::CallKind::kPut), c.writes);
    EXPECT_THAT(BarCallsAfterAdd(Trace(), c.name, hostsim::CallKind::kGet),
                ElementsAre("Controls"));
    const hostsim::BarState& host = HostBar(c.name)->State();
    EXPECT_EQ(host.enabled, c.enabled);
    EXPECT_EQ(host.visible, c.visible);
    EXPECT_EQ(host.protection, c.protection);
    EXPECT_EQ(host.position, c.position);
    EXPECT_EQ(hostsim::Narrow(host.nameLocal), c.name);
    EXPECT_THAT(Captions(c.name), ElementsAre(c.name));
  }
  EXPECT_THAT(Errors(), IsEmpty());
}

// A persistent bar added at its first start is filled by appending each control in turn: their
// host indexes are known without asking, so a bar of many controls costs no search of the bar
// per control, and the host ends with the design's order. A control inserted before another
// makes the indexes after it unknown: those are asked for, and the order is still the design's.
TEST_F(BuildUpTest, ControlsAppendedToANewBarAreNotAskedForTheirIndex) {
  const struct {
    const char* bar;
    int insertedBefore;  // B2's Before (0: appended)
    std::vector<std::string> order;
    size_t indexReads;
  } cases[] = {
      {"Appended", 0, {"B1", "B2", "B3", "B4"}, 0},
      {"Inserted", 1, {"B2", "B1", "B3", "B4"}, 3},  // B2's own check, then B3's and B4's
  };
  // The add-in's first start ever places as it pleases; the persistent order counts from then.
  design = [](TTestModule&) {};
  Host(ohaExcel);
  Start();
  Quit();
  int tags = 0;  // each case's own: the records of the one before stay in the hive
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bar);
    design = [&c, first = tags](TTestModule& m) {
      auto& bar = NewBar(m, c.bar, false);
      for (int i = 1; i <= 4; ++i) {
        auto& button = NewButton(bar, "B" + std::to_string(i), first + i);
        if (i == 2) button.SetBefore(c.insertedBefore);
      }
    };
    Trace().Clear();
    Start();
    EXPECT_EQ(Calls("Index"), c.indexReads);
    EXPECT_EQ(Captions(c.bar), c.order);
    EXPECT_THAT(Errors(), IsEmpty());
    Quit();
    tags += 4;
  }
}

// A control added just now has the type it was added with, and one that the search of its type
// found again has told its Type: its sink listens on the interface of that type without asking,
// and the user's clicks and typing arrive at the first start and after each restart.
TEST_F(BuildUpTest, ControlsListenWithoutTheirTypeBeingAskedFor) {
  int clicks = 0;
  int changes = 0;
  design = [&](TTestModule& m) {
    auto& bar = NewBar(m, "Listening", false);
    NewButton(bar, "Press", 1).OnClick = vcl::TNotifyEvent([&](vcl::TObject*) { ++clicks; });
    auto* edit = static_cast<TmevCustomCommandBarComboBox*>(bar.Controls()->AddControl(kKindEdit));
    edit->SetCaption(ToWide("Box"));
    edit->SetOfficeTag(TagOf(2));
    edit->OnChange = vcl::TNotifyEvent([&](vcl::TObject*) { ++changes; });
  };
  Host(ohaExcel);
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(start);
    if (start > 1) Quit();
    Trace().Clear();
    Start();
    EXPECT_EQ(Calls("Add", ControlsOf("Listening")), start == 1 ? 2u : 0u)
        << "added at the first start, found again later";
    EXPECT_EQ(Calls("Type"), 0u);
    HostControl(1)->UserClick();
    static_cast<hostsim::ComboBoxControl*>(HostControl(2))->UserType(hostsim::Widen("typed"));
    EXPECT_EQ(clicks, start);
    EXPECT_EQ(changes, start);
  }
  EXPECT_THAT(Errors(), IsEmpty());
}

// The user removes the add-in from the running host: its own controls are looked for with one
// search per control type, not one per control, and all of them leave the host with their bars.
// A button that the user copied onto a bar of his own carries the same tag twice: that tag is
// searched for on the add-in's bar first, as every tag used to be, and the user's copy stays.
TEST_F(BuildUpTest, TheUsersRemovalLooksForTheControlsWithOneSearchPerType) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Going", false);
    for (int i = 1; i <= 30; ++i) NewButton(bar, "B" + std::to_string(i), i);
    auto* popup = static_cast<TmevCommandBarPopup*>(bar.Controls()->AddControl(kKindPopup));
    popup->SetCaption(ToWide("Menu"));
    popup->SetOfficeTag(TagOf(31));
    auto* nested = popup->Controls()->AddControl(kKindButton);
    nested->SetCaption(ToWide("Inside"));
    nested->SetOfficeTag(TagOf(32));
    auto* edit = static_cast<TmevCustomCommandBarComboBox*>(bar.Controls()->AddControl(kKindEdit));
    edit->SetCaption(ToWide("Box"));
    edit->SetOfficeTag(TagOf(33));
    auto& other = NewBar(m, "Going Too", true);
    for (int i = 34; i <= 40; ++i) NewButton(other, "B" + std::to_string(i), i);
  };
  Host(ohaExcel);
  Start();
  for (int tag = 1; tag <= 40; ++tag) ASSERT_NE(HostControl(tag), nullptr) << tag;
  const ComPtr<IDispatch> mine = host_calls::DispatchOf(
      host_calls::Call(static_cast<IDispatch*>(&HostBars()), "Add", {OleVariant(ToWide("Mine"))}));
  host_calls::Call(static_cast<IDispatch*>(HostControl(5)), "Copy", {OleVariant(mine.get())});
  Trace().Clear();

  H().Host().DisconnectAddIn(ToWide(kTestProgID));
  EXPECT_EQ(Calls("FindControls"), 3u) << "buttons, popups, edits";
  EXPECT_EQ(Calls("FindControl"), 1u) << "the tag that is there twice";
  EXPECT_EQ(HostBar("Going"), nullptr);
  EXPECT_EQ(HostBar("Going Too"), nullptr);
  for (int tag = 1; tag <= 40; ++tag) {
    if (tag != 5) {
      EXPECT_EQ(HostControl(tag), nullptr) << tag;
    }
  }
  EXPECT_THAT(Captions("Mine"), ElementsAre("B5"));
  EXPECT_FALSE(KeyExists("\\Controls"));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BuildUpTest, AButtonFoundAgainIsWrittenOnlyWhereTheHostDiffers) {
  design = [](TTestModule& m) { NewButton(NewBar(m, "Again", true), "Mine", 1).SetFaceID(59); };
  Host(ohaExcel);
  Start();
  // The user's macro changes the caption; the bar is built again in the running host.
  HostControl(1)->State().caption = hostsim::Widen("Changed");
  Trace().Clear();
  TmevCommandBar* bar = nullptr;
  for (vcl::TComponent* c : Module().ComponentList()) bar = dynamic_cast<TmevCommandBar*>(c);
  ASSERT_NE(bar, nullptr);
  Module().BuildCommandBar(*bar);
  EXPECT_EQ(Calls("Add", "CommandBarControls"), 0u);
  std::vector<std::string> writes;
  for (const hostsim::TraceEntry& e : Trace().Entries()) {
    if (e.kind == hostsim::CallKind::kPut) writes.push_back(e.object + "." + e.member);
  }
  EXPECT_THAT(writes, ElementsAre(testing::StartsWith("CommandBarButton \"Changed\"")))
      << "the caption, the one value that differs";
  EXPECT_THAT(Captions("Again"), ElementsAre("Mine"));
  EXPECT_EQ(HostControl(1)->State().faceId, 59);
}

// A persistent control that an earlier design placed as a copy of a built-in control carries
// its tag under another Id: its record says it was placed, so it is still looked for by tag.
TEST_F(BuildUpTest, ARecordedControlThatIsNoCustomControlIsStillFoundByItsTag) {
  bool later = false;
  design = [&later](TTestModule& m) {
    auto& button = NewButton(NewBar(m, "Recorded Copy", false), "Save it", 1);
    if (!later) button.SetOfficeID(3);
  };
  Host(ohaExcel);
  Start();
  ASSERT_NE(HostControl(1), nullptr);
  ASSERT_EQ(HostControl(1)->State().id, 3);
  Quit();
  later = true;
  Trace().Clear();
  Start();
  EXPECT_EQ(Calls("FindControl"), 1u);
  EXPECT_EQ(Calls("Add", "CommandBarControls"), 0u) << "the copy is reused, not doubled";
  EXPECT_EQ(Captions("Recorded Copy").size(), 1u);
}

TEST_F(BuildUpTest, NewControlsOfEveryKindAreLearntPerTypeAndWrittenOnlyWhereTheyDiffer) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Kinds", true);
    auto* popup = static_cast<TmevCommandBarPopup*>(bar.Controls()->AddControl(kKindPopup));
    popup->SetCaption(ToWide("Menu"));
    popup->SetOfficeTag(TagOf(1));
    auto* nested = popup->Controls()->AddControl(kKindButton);
    nested->SetCaption(ToWide("Inside"));
    nested->SetOfficeTag(TagOf(2));
    auto* edit = static_cast<TmevCustomCommandBarComboBox*>(bar.Controls()->AddControl(kKindEdit));
    edit->SetCaption(ToWide("Box"));
    edit->SetOfficeTag(TagOf(3));
  };
  Host(ohaExcel);
  Start();
  EXPECT_EQ(Calls("FindControl"), 0u);
  EXPECT_EQ(Calls("FindControls"), 3u) << "popups, buttons and edits";
  EXPECT_THAT(
      CallsAfterAdd(Trace(), ControlsOf("Kinds"), hostsim::CallKind::kPut, "CommandBarPopup"),
      ElementsAre("Caption", "Tag"));
  // A popup's menu is named when the popup is added, before it has a caption.
  EXPECT_THAT(CallsAfterAdd(Trace(), "CommandBarControls of CommandBar \"Popup\"",
                            hostsim::CallKind::kPut, "CommandBarButton"),
              ElementsAre("Caption", "Tag"));
  EXPECT_NE(HostControl(2), nullptr);
  EXPECT_EQ(hostsim::Narrow(HostControl(3)->State().text), "");
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace mev::test
