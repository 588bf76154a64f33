// Outlook's inspectors as the add-in follows them: which bars go into an item's window (the
// OnBeforeAdd veto, the folder the item was opened from, the item's class), the module's
// inspector events, notes left alone, the closing order when the last explorer goes, and the
// host references let go of when the last inspector closes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "framework/bars/builtin_control.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/bars/command_bar_popup.h"
#include "hostwrappers/outlook_inspector.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/late_binding.h"
#include "tests/framework/outlook_fixture.h"

namespace mev::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The log without the explorer's entries (opening an item also deactivates the explorer).
std::vector<std::string> InspectorEntries(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  std::copy_if(log.begin(), log.end(), std::back_inserter(out),
               [](const std::string& e) { return e.rfind("Explorer", 0) != 0; });
  return out;
}

TEST_F(OutlookTracking, OutlookStartedToShowOneItemActivatesItAndLeavesOutFolderBars) {
  design = [this](TTestModule& m) {
    InspectorBar(m, "Everywhere");
    InspectorBar(m, "By name").SetFolderName(ToWide("Personal Folders\\Inbox"));
    InspectorBar(m, "Listed").FolderNames()->Add("Personal Folders\\Inbox");
  };
  Start("start item mail \"Quarterly report\"");
  EXPECT_THAT(Log(), ElementsAre("NewInspector(none)", "InspectorActivate(Quarterly report)"));
  EXPECT_EQ(AddIn().TrackedInspectorCount(), 1u);
  EXPECT_EQ(AddIn().TrackedExplorerCount(), 0u);
  // No explorer, so no folder: only the bar without folder tests is put in.
  EXPECT_NE(BarIn(InspectorBars(1), "Everywhere"), nullptr);
  EXPECT_EQ(BarIn(InspectorBars(1), "By name"), nullptr);
  EXPECT_EQ(BarIn(InspectorBars(1), "Listed"), nullptr);
}

TEST_F(OutlookTracking, ANoteIsNeverFollowed) {
  design = [this](TTestModule& m) { InspectorBar(m, "Notes too").SetItemTypes(0xFFFF); };
  Start();
  Log().clear();
  Do("open inspector note \"Shopping\"");
  Do("close inspector 1");
  EXPECT_THAT(InspectorEntries(Log()), IsEmpty());
  EXPECT_EQ(AddIn().TrackedInspectorCount(), 0u);
  Do("open inspector note \"Shopping\"");
  EXPECT_EQ(BarIn(InspectorBars(1), "Notes too"), nullptr);
  // Any other item is followed and gets the bar.
  Do("open inspector task \"Plan\"");
  EXPECT_NE(BarIn(InspectorBars(2), "Notes too"), nullptr);
  EXPECT_EQ(AddIn().TrackedInspectorCount(), 1u);
}

TEST_F(OutlookTracking, OnBeforeAddKeepsOneBarOutAndTheNextIsTestedOnItsOwn) {
  design = [this](TTestModule& m) {
    InspectorBar(m, "First").OnBeforeAdd = TmevInspectorCommandBarBeforeAdd(
        [](TmevOlInspectorCommandBar* bar, hostmodel::outlook::_Inspector* inspector,
           bool& cancel) {
          Dispatch window(static_cast<IDispatch*>(inspector));
          EventLog().push_back("BeforeAdd(" + ToAnsi(bar->StoredCommandBarName()) + ", " +
                               ToAnsi(window.Get("Caption").ToWideString()) + ")");
          cancel = true;
        });
    InspectorBar(m, "Second");
  };
  Start();
  Log().clear();
  Do("open inspector mail \"Welcome\"");
  // Outlook's Activate of the new window puts the bars in again: they are asked again.
  EXPECT_THAT(InspectorEntries(Log()),
              ElementsAre("NewInspector(TInspectors)", "BeforeAdd(First, Welcome - MailItem)",
                          "InspectorActivate(Welcome)", "BeforeAdd(First, Welcome - MailItem)",
                          "InspectorActivate(Welcome)"));
  EXPECT_EQ(BarIn(InspectorBars(1), "First"), nullptr);
  EXPECT_NE(BarIn(InspectorBars(1), "Second"), nullptr);
}

TEST_F(OutlookTracking, InspectorBarsFollowTheFolderTheItemWasOpenedFromAndItsClass) {
  design = [this](TTestModule& m) {
    InspectorBar(m, "By name").SetFolderName(ToWide("Personal Folders\\Inbox"));
    InspectorBar(m, "By lower-case name").SetFolderName(ToWide("personal folders\\inbox"));
    vcl::TStrings* names = InspectorBar(m, "Listed in lower case").FolderNames();
    names->Add("Personal Folders\\Drafts");
    names->Add("personal folders\\inbox");
    InspectorBar(m, "Contacts").SetItemTypes(1u << mevOLContact);
    InspectorBar(m, "Mail");
  };
  const char* const bars[] = {"By name", "By lower-case name", "Listed in lower case", "Contacts",
                              "Mail"};
  const struct {
    const char* action;
    std::vector<std::string> present;
  } cases[] = {
      {"open inspector mail \"In the Inbox\"", {"By name", "Listed in lower case", "Mail"}},
      {"switch folder \"Personal Folders\\Sent Items\"", {}},
      {"open inspector mail \"From Sent Items\"", {"Mail"}},
      {"open inspector contact \"Ann\"", {"Contacts"}},
  };
  Start();
  int inspectors = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Do(c.action);
    if (Outlook().OpenInspectors().size() == static_cast<size_t>(inspectors)) continue;
    inspectors = static_cast<int>(Outlook().OpenInspectors().size());
    for (const char* bar : bars) {
      const bool expected = std::find(c.present.begin(), c.present.end(), bar) != c.present.end();
      EXPECT_EQ(BarIn(InspectorBars(inspectors), bar) != nullptr, expected) << bar;
    }
  }
}

TEST_F(OutlookTracking, InspectorControlsFollowTheClassOfTheItem) {
  TmevCommandBarButton* call = nullptr;
  TmevCommandBarButton* reply = nullptr;
  design = [&, this](TTestModule& m) {
    TmevOlInspectorCommandBar& bar = InspectorBar(m, "Item tools");
    bar.SetItemTypes((1u << mevOLMail) | (1u << mevOLContact));
    call = &Button(bar, "Call");
    call->SetolInspectorItemTypes(1u << mevOLContact);
    call->SetolItemTypeAction(mevOLActionShow);
    reply = &Button(bar, "Reply");
    reply->SetolInspectorItemTypes(1u << mevOLMail);
    reply->SetolItemTypeAction(mevOLActionEnable);
  };
  Start();
  Do("open inspector mail \"To Ann\"");
  Do("open inspector contact \"Ann\"");
  const struct {
    const char* action;
    int inspector;
    bool callShown, replyEnabled;
  } cases[] = {
      {"activate inspector 2", 2, true, false},
      {"activate inspector 1", 1, false, true},
      {"activate inspector 2", 2, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Do(c.action);
    hostsim::CommandBar* bar = BarIn(InspectorBars(c.inspector), "Item tools");
    ASSERT_NE(bar, nullptr);
    hostsim::Control* callControl = ControlIn(bar, *call);
    hostsim::Control* replyControl = ControlIn(bar, *reply);
    ASSERT_NE(callControl, nullptr);
    ASSERT_NE(replyControl, nullptr);
    EXPECT_EQ(callControl->State().visible, c.callShown);
    EXPECT_EQ(replyControl->State().enabled, c.replyEnabled);
  }
}

TEST_F(OutlookTracking, ABuiltInControlOfAnInspectorBarIsHookedWhereverTheBarGoes) {
  constexpr int kOptions = 1079;
  design = [this](TTestModule& m) {
    TmevOlInspectorCommandBar& standard = InspectorBar(m, "Standard");
    standard.OnBeforeAdd = TmevInspectorCommandBarBeforeAdd(
        [](TmevOlInspectorCommandBar*, hostmodel::outlook::_Inspector* inspector, bool& cancel) {
          Dispatch window(static_cast<IDispatch*>(inspector));
          cancel = ToAnsi(window.Get("Caption").ToWideString()).rfind("Private", 0) == 0;
        });
    auto* hook = new TmevBuiltInControl(&m);
    hook->SetBuiltInID(kOptions);
    hook->SetCommandBar(&standard);
    hook->OnAction = TNotifyEvent([](vcl::TObject*) { EventLog().push_back("Options"); });
  };
  auto options = [this](int inspector) {
    hostsim::ControlQuery query;
    query.id = kOptions;
    return BarIn(InspectorBars(inspector), "Standard")->FindControl(query);
  };
  Start();
  Do("open inspector mail \"Shared\"");
  Do("open inspector mail \"Private matters\"");
  EXPECT_FALSE(options(1)->State().tag.empty());
  EXPECT_TRUE(options(2)->State().tag.empty()) << "the bar was kept out of this inspector";
  Log().clear();
  options(2)->UserClick();
  EXPECT_THAT(Log(), IsEmpty());
  options(1)->UserClick();
  EXPECT_THAT(Log(), ElementsAre("Options"));
}

// An inspector bar with a button, and handlers that tell whether the bar still holds the
// host's bar when an inspector closes.
class InspectorClosing : public OutlookTracking {
 protected:
  InspectorClosing() {
    design = [this](TTestModule& m) {
      bar = &InspectorBar(m, "Tools");
      button = &Button(*bar, "Go");
      button->OnClick = TNotifyEvent([](vcl::TObject*) { EventLog().push_back("Go clicked"); });
      combo = bar->Controls()->AddControl(kKindComboBox);
      combo->SetCaption(ToWide("Pick"));
      m.SetOnOLInspectorClose(TNotifyEvent([this](vcl::TObject* s) {
        Dispatch item(static_cast<TInspector*>(s)->CurrentItem());
        EventLog().push_back("InspectorClose(" + ToAnsi(item.Get("Subject").ToWideString()) +
                             (bar->FHostBar ? ", bar held" : ", bar released") + ")");
      }));
    };
  }
  // Whether the add-in still holds the bar or one of its controls in some window.
  bool HostHoldsTheBar() {
    const std::string tags[] = {ToAnsi(button->StoredOfficeTag()),
                                ToAnsi(combo->StoredOfficeTag())};
    for (const std::string& held : Held()) {
      if (held.find("CommandBar \"Tools\"") != std::string::npos) return true;
      for (const std::string& tag : tags) {
        if (held.find(tag) != std::string::npos) return true;
      }
    }
    return false;
  }
  bool Released() { return !bar->FHostBar && !button->FHostControl && !combo->FHostControl; }
  TmevOlInspectorCommandBar* bar = nullptr;
  TmevCommandBarButton* button = nullptr;
  TmevCommandBarControl* combo = nullptr;
};

TEST_F(InspectorClosing, TheLastExplorerClosesTheInspectorsNewestFirstAndTheLastReleases) {
  Start();
  Do("open inspector mail \"Older\"");
  Do("open inspector mail \"Newer\"");
  ASSERT_NE(ControlIn(BarIn(InspectorBars(1), "Tools"), *button), nullptr);
  ASSERT_NE(ControlIn(BarIn(InspectorBars(2), "Tools"), *button), nullptr);
  Log().clear();
  Do("close explorer 1");
  EXPECT_THAT(Log(), ElementsAre("ExplorerClose(Inbox)", "InspectorClose(Newer, bar held)",
                                 "InspectorClose(Older, bar held)"));
  EXPECT_EQ(AddIn().TrackedExplorerCount(), 0u);
  EXPECT_EQ(AddIn().TrackedInspectorCount(), 0u);
  // Outlook still shows both items, but the add-in holds nothing of their bars.
  EXPECT_EQ(Outlook().OpenInspectors().size(), 2u);
  EXPECT_TRUE(Released());
  EXPECT_FALSE(HostHoldsTheBar());
  // Nothing follows the windows any more.
  Log().clear();
  Do("activate inspector 1");
  Do("close inspector 1");
  EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(InspectorClosing, AnInspectorClosingWhileAnotherStaysReleasesNothing) {
  Start();
  Do("open inspector mail \"First\"");
  Do("open inspector mail \"Second\"");
  Log().clear();
  Do("close inspector 1");
  EXPECT_THAT(InspectorEntries(Log()), ElementsAre("InspectorClose(First, bar held)"));
  EXPECT_EQ(AddIn().TrackedInspectorCount(), 1u);
  ASSERT_TRUE(button->FHostControl);
  ASSERT_TRUE(combo->FHostControl);
  // The button in the remaining window still reaches its handler.
  hostsim::Control* go = ControlIn(BarIn(InspectorBars(1), "Tools"), *button);
  ASSERT_NE(go, nullptr);
  go->UserClick();
  EXPECT_THAT(Log(), Contains("Go clicked"));

  Do("close inspector 1");
  EXPECT_THAT(Log(), Contains("InspectorClose(Second, bar held)"));
  EXPECT_EQ(AddIn().TrackedInspectorCount(), 0u);
  EXPECT_TRUE(Released());
  EXPECT_FALSE(HostHoldsTheBar());
}

TEST_F(OutlookTracking, TheLastInspectorLetsGoOfAPopupAndTheControlsInIt) {
  TmevCommandBarPopup* popup = nullptr;
  TmevCommandBarButton* deep = nullptr;
  design = [&, this](TTestModule& m) {
    TmevOlInspectorCommandBar& bar = InspectorBar(m, "Menus");
    popup = static_cast<TmevCommandBarPopup*>(bar.Controls()->AddControl(kKindPopup));
    popup->SetCaption(ToWide("More"));
    deep = static_cast<TmevCommandBarButton*>(popup->Controls()->AddControl(kKindButton));
    deep->SetCaption(ToWide("Deep"));
    deep->OnClick = TNotifyEvent([](vcl::TObject*) { EventLog().push_back("Deep clicked"); });
  };
  Start();
  Do("open inspector mail \"One\"");
  ASSERT_TRUE(popup->FHostPopup);
  hostsim::Control* inMenu = ControlIn(BarIn(InspectorBars(1), "Menus"), *deep);
  ASSERT_NE(inMenu, nullptr);
  inMenu->UserClick();
  EXPECT_THAT(Log(), Contains("Deep clicked"));

  Do("close inspector 1");
  EXPECT_FALSE(popup->FHostControl);
  EXPECT_FALSE(popup->FHostPopup);
  EXPECT_FALSE(deep->FHostControl);
  const std::string tags[] = {ToAnsi(popup->StoredOfficeTag()), ToAnsi(deep->StoredOfficeTag())};
  for (const std::string& held : Held()) {
    EXPECT_EQ(held.find("More"), std::string::npos) << held;
    for (const std::string& tag : tags) EXPECT_EQ(held.find(tag), std::string::npos) << held;
  }
}

// Outlook times an item's opening, and every host call counts. Each activation looks each bar
// up by name once: the connection or the build of the bar takes that answer rather than
// searching the window's bars again. A control that is not in the window yet is searched for on
// all bars once before it is added and once after; its placing does not search a third time.
// And a control found by a search of its type is attached without reading its Type.
// The window ends up the same, each control once, as the same mail opens again and again.
TEST_F(OutlookTracking, EachActivationLooksABarUpOnceAndANewControlTwice) {
  TmevCommandBarButton* go = nullptr;
  TmevCommandBarButton* deep = nullptr;
  TmevCommandBarButton* mine = nullptr;
  const auto clicked = [](const char* what) {
    return TNotifyEvent([what](vcl::TObject*) { EventLog().push_back(what); });
  };
  design = [&, this](TTestModule& m) {
    TmevOlInspectorCommandBar& standard = InspectorBar(m, "Standard");  // Outlook's own
    go = &Button(standard, "Go");
    go->OnClick = clicked("Go clicked");
    auto* popup = static_cast<TmevCommandBarPopup*>(standard.Controls()->AddControl(kKindPopup));
    popup->SetCaption(ToWide("More"));
    deep = static_cast<TmevCommandBarButton*>(popup->Controls()->AddControl(kKindButton));
    deep->SetCaption(ToWide("Deep"));
    deep->OnClick = clicked("Deep clicked");
    mine = &Button(InspectorBar(m, "Mine"), "Mine");  // added to each window
    mine->OnClick = clicked("Mine clicked");
  };
  Start();
  hostsim::CallTrace& trace = Host().GetSession().Trace();
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Log().clear();
    trace.Clear();
    Do("open inspector mail \"Welcome\"");
    const auto activations = static_cast<size_t>(
        std::count(Log().begin(), Log().end(), std::string("InspectorActivate(Welcome)")));
    ASSERT_GE(activations, 1u);
    // One search of the window's bars per bar and activation.
    EXPECT_EQ(trace.CountOf("Count", "CommandBars (inspector)"), 2 * activations);
    // Go and More are new in the window: searched for on all bars before and after their adding;
    // Deep, in More, once by its placing.
    EXPECT_EQ(trace.CountOf("FindControl", "CommandBars (inspector)"), 5u);
    // Every control was found by a search of its type: its sink does not ask for it again.
    EXPECT_EQ(trace.CountOf("Type"), 0u);

    hostsim::CommandBars& bars = InspectorBars(1);
    for (auto [bar, button, what] :
         {std::tuple{"Standard", go, "Go clicked"}, std::tuple{"Mine", mine, "Mine clicked"}}) {
      hostsim::Control* control = ControlIn(BarIn(bars, bar), *button);
      ASSERT_NE(control, nullptr) << bar;
      control->UserClick();
      EXPECT_THAT(Log(), Contains(what));
    }
    hostsim::Control* inMenu = ControlIn(BarIn(bars, "Standard"), *deep);
    ASSERT_NE(inMenu, nullptr);
    inMenu->UserClick();
    EXPECT_THAT(Log(), Contains("Deep clicked"));
    for (TmevCommandBarButton* button : {go, deep, mine}) {
      size_t copies = 0;
      bars.ForEachControl([&](hostsim::Control& c) {
        copies += c.State().tag == button->StoredOfficeTag() ? 1 : 0;
        return true;
      });
      EXPECT_EQ(copies, 1u) << ToAnsi(button->Caption());
    }
    Do("close inspector 1");
  }
}

// The search over all bars fails once while the button is on another bar of the window: the
// placing searches again, as it would anyway, finds the button there and adds no second one.
TEST_F(OutlookTracking, AFailedSearchIsAskedAgainBeforeAControlIsAdded) {
  TmevCommandBarButton* go = nullptr;
  design = [&, this](TTestModule& m) {
    go = &Button(InspectorBar(m, "Standard"), "Go");
    go->OnClick = TNotifyEvent([](vcl::TObject*) { EventLog().push_back("Go clicked"); });
    // The window opens with the button on its Formatting bar, where the user put it.
    m.SetOnOLNewInspector(
        TmevNewInspector([&, this](vcl::TObject*, hostmodel::outlook::_Inspector*) {
          hostsim::Control& moved = BarIn(InspectorBars(1), "Formatting")
                                        ->AddControl(hostmodel::msoControlButton, 1, {}, 0, true);
          moved.State().caption = ToWide("Go");
          moved.State().tag = WideString(go->StoredOfficeTag());
          hostsim::FaultRule rule;
          rule.member = "FindControl";
          rule.object = "CommandBars (inspector)";
          rule.remaining = 1;
          Host().GetSession().Faults().Add(rule);
        }));
  };
  Start();
  Do("open inspector mail \"Welcome\"");
  size_t copies = 0;
  InspectorBars(1).ForEachControl([&](hostsim::Control& c) {
    copies += c.State().tag == go->StoredOfficeTag() ? 1 : 0;
    return true;
  });
  EXPECT_EQ(copies, 1u);
  EXPECT_EQ(ControlIn(BarIn(InspectorBars(1), "Standard"), *go), nullptr);
  hostsim::Control* moved = ControlIn(BarIn(InspectorBars(1), "Formatting"), *go);
  ASSERT_NE(moved, nullptr);
  moved->UserClick();
  EXPECT_THAT(Log(), Contains("Go clicked"));
}

TEST_F(InspectorClosing, AHandlerThatClosesTheNewInspectorStopsItsActivation) {
  design = [earlier = design](TTestModule& m) {
    earlier(m);
    m.SetOnOLNewInspector(TmevNewInspector([](vcl::TObject*, hostmodel::outlook::_Inspector* i) {
      EventLog().push_back("NewInspector");
      Dispatch(static_cast<IDispatch*>(i)).Call("Close", 0);
    }));
  };
  Start();
  Log().clear();
  Do("open inspector mail \"Gone\"");
  EXPECT_THAT(InspectorEntries(Log()),
              ElementsAre("NewInspector", "InspectorClose(Gone, bar released)"));
  EXPECT_EQ(AddIn().TrackedInspectorCount(), 0u);
  EXPECT_TRUE(Outlook().OpenInspectors().empty());
  EXPECT_FALSE(HostSawAFailingSink());
}

TEST_F(OutlookTracking, TheUsersRemovalOfTheAddInEndsTheTrackingWithoutCloseEvents) {
  design = [this](TTestModule& m) { InspectorBar(m, "Tools"); };
  Start();
  Do("open inspector mail \"Open\"");
  Log().clear();
  Host().DisconnectAddIn(ToWide(kTestProgID));
  Do("open inspector mail \"Later\"");
  Do("close inspector 2");
  Do("close inspector 1");
  Do("switch folder \"Personal Folders\\Contacts\"");
  EXPECT_THAT(Log(), IsEmpty());
  EXPECT_FALSE(HostSawAFailingSink());
}

// Handlers of the module that raise: each fault reaches OnError, the tracking goes on with
// its next step, and Outlook's event delivery never sees it.
TEST_F(OutlookTracking, AHandlersExceptionGoesToOnErrorAndNotIntoOutlook) {
  const struct {
    const char* event;
    void (*assign)(TTestModule&);
    const char* action;
    std::vector<std::string> expected;  // the log of the action
  } cases[] = {
      {"OnOLNewInspector",
       [](TTestModule& m) {
         m.SetOnOLNewInspector(TmevNewInspector([](vcl::TObject*, hostmodel::outlook::_Inspector*) {
           throw Exception("new inspector fails");
         }));
       },
       "open inspector mail \"A\"",
       {"OnError: new inspector fails", "InspectorActivate(A)", "ExplorerDeactivate(Inbox)",
        "InspectorActivate(A)"}},
      {"OnOLInspectorActivate",
       [](TTestModule& m) {
         m.SetOnOLInspectorActivate(
             TNotifyEvent([](vcl::TObject*) { throw Exception("activation fails"); }));
       },
       "open inspector mail \"A\"",
       {"NewInspector(TInspectors)", "OnError: activation fails", "ExplorerDeactivate(Inbox)",
        "OnError: activation fails"}},
      {"OnOLExplorerActivate",
       [](TTestModule& m) {
         m.SetOnOLExplorerActivate(
             TNotifyEvent([](vcl::TObject*) { throw Exception("explorer fails"); }));
       },
       "open explorer \"Personal Folders\\Calendar\"",
       {"NewExplorer(TExplorers)", "ExplorerDeactivate(Inbox)", "OnError: explorer fails"}},
      {"OnOLExplorerFolderSwitch",
       [](TTestModule& m) {
         m.SetOnOLExplorerFolderSwitch(
             TNotifyEvent([](vcl::TObject*) { throw std::runtime_error("switch fails"); }));
       },
       "switch folder \"Personal Folders\\Contacts\"",
       {"OnError: switch fails"}},
      {"OnBeforeAdd",
       [](TTestModule& m) {
         auto* bar = new TmevOlInspectorCommandBar(&m);
         bar->SetCommandBarName(ToWide("Vetoed"));
         bar->OnBeforeAdd = TmevInspectorCommandBarBeforeAdd(
             [](TmevOlInspectorCommandBar*, hostmodel::outlook::_Inspector*, bool&) {
               throw Exception("veto fails");
             });
       },
       "open inspector mail \"A\"",
       {"NewInspector(TInspectors)", "OnError: veto fails", "InspectorActivate(A)",
        "ExplorerDeactivate(Inbox)", "OnError: veto fails", "InspectorActivate(A)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    design = c.assign;
    Start();
    Log().clear();
    Do(c.action);
    EXPECT_EQ(Log(), c.expected);
    EXPECT_FALSE(HostSawAFailingSink());
    Host().Quit();
  }
}

}  // namespace
}  // namespace mev::test
