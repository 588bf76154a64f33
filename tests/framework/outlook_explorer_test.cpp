// Outlook's explorers as the add-in follows them: the window open at start-up and the ones
// opened later, the module's bars put into each explorer's own command bars, the explorer
// events with their Cancel, and the folder rules of explorer bars and their controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "framework/bars/command_bar_controls.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/late_binding.h"
#include "platform/os/registry.h"
#include "tests/framework/outlook_fixture.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The sender tells the two kinds of explorer apart: the window open at start-up is announced
// without one and logs as none, while a later one comes from the TExplorers collection. The log is
// cleared before each further action, so ElementsAre compares just what that action caused.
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
  // The bars are counted by hand because BarIn returns a single match and would look the same with
  // a second "Folders" beside it. The comparison adds 1 for a bar of that name and 0 otherwise.
  size_t folders = 0;
  for (const auto& b : ExplorerBars(1).Bars()) folders += b->State().name == ToWide("Folders");
  EXPECT_EQ(folders, 1u);
}

// The two handlers assigned here log what they receive and may refuse the switch through cancel. A
// refused switch has to show twice: no ExplorerFolderSwitch or ExplorerViewSwitch entry follows,
// and Outlook still has the former folder or view.
TEST_F(OutlookTracking, ExplorerEventsReachTheModuleAndCancelReachesOutlook) {
  design = [](TTestModule& m) {
    m.SetOnOLExplorerBeforeFolderSwitch(TmevExplorerBeforeFolderSwitch(
        [](vcl::TObject* s, IDispatch* folder, VARIANT_BOOL& cancel) {
          // The folder arrives as a bare IDispatch, so its name is read by late binding.
          const std::string name = ToAnsi(Dispatch(folder).Get("Name").ToWideString());
          EventLog().push_back("BeforeFolderSwitch(" + std::string(s ? s->ClassName() : "none") +
                               ", " + name + ")");
          if (name == "Sent Items") cancel = VARIANT_TRUE;
          // Cancel set before a fault still keeps Outlook where it is.
          if (name == "Drafts") {
            cancel = VARIANT_TRUE;
            // The fixture's OnError handler writes this text to the log and marks the fault
            // handled, which gives the "OnError: the switch handler fails" entry expected below.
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
  // The cases share one running Outlook and depend on their order. The first leaves Contacts
  // current, so the refused switches to Sent Items and Drafts must both end in Contacts. In the
  // same way "By Company" is accepted first and must survive the refused "Hidden".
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
    // Selecting item 1 needs an item in the current folder, which is Contacts by now. It is added
    // before the log is cleared, so whatever the adding logs stays out of the comparison.
    if (std::string(c.action) == "select 1")
      Do("add item \"Personal Folders\\Contacts\" contact \"Bo\"");
    Log().clear();
    Do(c.action);
    // The whole log is compared, so an extra or missing event fails the case as much as a wrong
    // one.
    EXPECT_EQ(Log(), c.log);
    // A check line goes through Do like an action; an expectation that does not hold shows up as
    // an exception.
    EXPECT_NO_THROW(Do(c.check));
  }
  EXPECT_FALSE(HostSawAFailingSink());
}

// An inspector is opened beside two explorers, and then the second explorer is closed. The exact
// log shows that no InspectorClose is raised as long as one explorer is left, and the counts show
// that the inspector is still tracked.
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
  // The log was not cleared after the closing, so its first entry is still the earlier
  // ExplorerClose; the folder switch adds one entry and not a second one from the closed window.
  EXPECT_THAT(Log(), ElementsAre("ExplorerClose(Calendar)", "ExplorerFolderSwitch(Tasks)"));
}

// An explorer bar's state in explorer 1 of Outlook, as the user sees it.
struct Shown {
  bool enabled;
  bool visible;
  // Both flags take part in the comparison, so a bar that is hidden but still enabled differs from
  // one that is hidden and disabled.
  bool operator==(const Shown&) const = default;
};

// GoogleTest prints the values of a failed EXPECT_EQ with this operator. It finds it by
// argument-dependent lookup, so the operator must stay in the namespace of Shown.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << (s.enabled ? "enabled" : "disabled") << ", " << (s.visible ? "shown" : "hidden");
}

// Both helpers read the state held by the simulated Outlook, not the properties of the module's
// components, so the tests see the effect of the rules and not merely what was asked for. A
// missing bar or control throws, since no Shown value could stand for it.
class ExplorerFolderRules : public OutlookTracking {
 protected:
  Shown BarState(const std::string& name) {
    hostsim::CommandBar* bar = BarIn(ExplorerBars(1), name);
    if (bar == nullptr) throw std::logic_error("no bar " + name);
    return {bar->State().enabled, bar->State().visible};
  }
  Shown ControlState(const std::string& barName, TmevCommandBarButton& button) {
    // ControlIn accepts a null bar, so this one null check covers a missing bar as well as a
    // missing button.
    hostsim::Control* control = ControlIn(BarIn(ExplorerBars(1), barName), button);
    if (control == nullptr) throw std::logic_error("no control on " + barName);
    return {control->State().enabled, control->State().visible};
  }
};

// The bar names a folder that is not visited here, yet it is shown in the Inbox and goes away in
// Contacts. The item type of the folder therefore decides, not the folder name. No item types are
// set, so the bar's default is what gets tested.
TEST_F(ExplorerFolderRules, AMailBarIsHiddenInContactsWhateverItsFolderNameAndBackInTheInbox) {
  design = [this](TTestModule& m) {
    ExplorerBar(m, "Mail tools").SetFolderName(ToWide("Personal Folders\\Elsewhere"));
    // The design runs after the fixture has assigned its loggers, so this handler replaces the one
    // that writes ExplorerFolderSwitch; the log then holds the "switched:" entries instead.
    m.SetOnOLExplorerFolderSwitch(TNotifyEvent([this](vcl::TObject*) {
      // The rules have run when the module hears of the switch.
      const Shown s = BarState("Mail tools");
      EventLog().push_back(std::string("switched: ") + (s.visible ? "shown" : "hidden"));
    }));
  };
  Start();
  EXPECT_EQ(BarState("Mail tools"), (Shown{true, true}));
  Log().clear();
  Do("switch folder \"Personal Folders\\Contacts\"");
  EXPECT_EQ(BarState("Mail tools"), (Shown{false, false}));
  Do("switch folder \"Personal Folders\\Inbox\"");
  EXPECT_EQ(BarState("Mail tools"), (Shown{true, true}));
  EXPECT_THAT(Log(), ElementsAre("switched: hidden", "switched: shown"));
}

// The name "Advanced" matches a bar Outlook already has, so the component attaches to that one.
// Its visibility follows Enabled, and a switch to Contacts leaves it alone, unlike the bar of the
// previous test.
TEST_F(ExplorerFolderRules, ABuiltInBarKeepsItsEnabledAndIsShownByIt) {
  TmevOlExplorerCommandbar* advanced = nullptr;
  design = [this, &advanced](TTestModule& m) { advanced = &ExplorerBar(m, "Advanced"); };
  Start();
  // The checks below mean nothing for a bar the add-in created itself, so the test stops here if
  // the name was not recognised.
  ASSERT_TRUE(advanced->IsBuiltIn());
  // Outlook keeps "Advanced" hidden until a rule shows it by its Enabled.
  EXPECT_EQ(BarState("Advanced"), (Shown{true, true}));
  Do("switch folder \"Personal Folders\\Contacts\"");
  EXPECT_EQ(BarState("Advanced"), (Shown{true, true})) << "no item type rule for a built-in bar";
  // The new value is checked after a further folder switch, because that is when the folder rules
  // run. Enabled 0 then turns off both flags, although the Inbox showed the bar at the start.
  advanced->SetEnabled(0);
  Do("switch folder \"Personal Folders\\Inbox\"");
  EXPECT_EQ(BarState("Advanced"), (Shown{false, false}));
}

TEST_F(ExplorerFolderRules, ControlsFollowTheirItemTypeActionsUnlessTheyFilterLikeTheirBar) {
  TmevCommandBarButton* same = nullptr;
  TmevCommandBarButton* contactsShown = nullptr;
  TmevCommandBarButton* contactsEnabled = nullptr;
  TmevCommandBarButton* noAction = nullptr;
  // Item types form a bit set with one bit for each type, so two types are joined with a bitwise
  // or.
  const TmevOLItemTypes mailAndContacts = (1u << mevOLMailItem) | (1u << mevOLContactItem);
  design = [&, this](TTestModule& m) {
    TmevOlExplorerCommandbar& bar = ExplorerBar(m, "Actions");
    bar.SetItemTypes(mailAndContacts);
    same = &Button(bar, "Same");
    // This is the same set as the bar's own, so the button's action is not applied. It starts
    // hidden to make that visible: had the Show action run in Contacts, the button would have
    // appeared.
    same->SetolExplorerItemTypes(mailAndContacts);
    same->SetolItemTypeAction(mevOLActionShow);
    same->SetVisible(0);
    contactsShown = &Button(bar, "Contacts shown");
    contactsShown->SetolExplorerItemTypes(1u << mevOLContactItem);
    contactsShown->SetolItemTypeAction(mevOLActionShow);
    contactsEnabled = &Button(bar, "Contacts enabled");
    contactsEnabled->SetolExplorerItemTypes(1u << mevOLContactItem);
    contactsEnabled->SetolItemTypeAction(mevOLActionEnable);
    // The filter excludes mail, but without an action nothing is done about it, so the button
    // stays enabled and shown in the Inbox too.
    noAction = &Button(bar, "No action");
    noAction->SetolExplorerItemTypes(1u << mevOLContactItem);
  };
  // Going to Contacts, the Inbox and Contacts again tests both directions of a rule. In the Inbox
  // the Show action clears just visible, {true, false}, and the Enable action clears just enabled,
  // {false, true}; back in Contacts both return to {true, true}.
  const struct {
    const char* folder;
    Shown same, contactsShown, contactsEnabled;
  } cases[] = {
      {"Personal Folders\\Contacts", {true, false}, {true, true}, {true, true}},
      {"Personal Folders\\Inbox", {true, false}, {true, false}, {false, true}},
      {"Personal Folders\\Contacts", {true, false}, {true, true}, {true, true}},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    Do(std::string("switch folder \"") + c.folder + "\"");
    EXPECT_EQ(ControlState("Actions", *same), c.same);
    EXPECT_EQ(ControlState("Actions", *contactsShown), c.contactsShown);
    EXPECT_EQ(ControlState("Actions", *contactsEnabled), c.contactsEnabled);
    EXPECT_EQ(ControlState("Actions", *noAction), (Shown{true, true}));
  }
}

// The placement travels from a closed explorer through the registry into the next one. The bar is
// temporary, so Outlook itself does not bring it back.
TEST_F(OutlookTracking, AnExplorerKeepsWhereTheUserLeftATemporaryBarForTheNextExplorer) {
  design = [this](TTestModule& m) { ExplorerBar(m, "Placed"); };
  Start();
  Do("open explorer \"Personal Folders\\Calendar\"");
  // Writing to the simulated bar's state stands for the user dragging it. The reference belongs to
  // the window closed below and is not used after that.
  hostsim::BarState& moved = BarIn(ExplorerBars(2), "Placed")->State();
  moved.position = mevMsoBarLeft;
  moved.left = 5;
  moved.top = 70;
  moved.rowIndex = 2;
  Do("close explorer 2");
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKeyReadOnly(AddInKey() + "\\CommandBars\\Placed"));
  // Two of the four values are read from the registry directly; Left and the row index are checked
  // through the bar of the next explorer.
  EXPECT_EQ(reg.ReadInteger("Position"), mevMsoBarLeft);
  EXPECT_EQ(reg.ReadInteger("Top"), 70);
  reg.CloseKey();

  // A new explorer takes the placement back before its bars are built.
  Do("open explorer \"Personal Folders\\Tasks\"");
  // The closed window has left the list of open explorers, so number 2 is now the new one on
  // Tasks.
  const hostsim::BarState& placed = BarIn(ExplorerBars(2), "Placed")->State();
  EXPECT_EQ(placed.position, mevMsoBarLeft);
  EXPECT_EQ(placed.left, 5);
  EXPECT_EQ(placed.top, 70);
  EXPECT_EQ(placed.rowIndex, 2);
}

}  // namespace
}  // namespace mev::test
