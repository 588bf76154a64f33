// The module's build-up of its command bars at the host's start, as the host sees it: which
// bars are looked up, added, pushed and filled, per host; the controls that an earlier design
// left behind; the clipboard of version 9 hosts; and the removal when the user takes the
// add-in out of the running host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/addin/framework_errors.h"
#include "framework/bars/builtin_control.h"
#include "framework/bars/command_bar_popup.h"
#include "framework/buildup/module_buildup.h"
#include "framework/host/host_calls.h"
#include "framework/outlook/outlook_rules.h"
#include "hostsim/outlook/item_kinds.h"
#include "hostsim/outlook/outlook_model.h"
#include "hostsim/word/word_model.h"
#include "hostwrappers/word_application.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/late_binding.h"
#include "platform/os/machine.h"
#include "platform/os/registry.h"
#if !defined(_WIN32)
#include "platform/os/posix/registry_store.h"
#endif
#include "platform/os/win_api.h"
#include "platform/vcl/graphics.h"
#include "tests/case_name.h"
#include "tests/framework/buildup_fixture.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The host calls whose arguments mention the text.
size_t CallsWith(hostsim::CallTrace& trace, const std::string& member, const std::string& text) {
  size_t n = 0;
  for (const hostsim::TraceEntry& e : trace.Entries()) {
    if (e.member == member && e.args.find(text) != std::string::npos) ++n;
  }
  return n;
}

// Property writes on objects of a class or name.
size_t Puts(hostsim::CallTrace& trace, const std::string& member, const std::string& object) {
  size_t n = 0;
  for (const hostsim::TraceEntry& e : trace.Entries()) {
    if (e.kind == hostsim::CallKind::kPut && e.member == member &&
        e.object.find(object) != std::string::npos) {
      ++n;
    }
  }
  return n;
}

TmevCommandBar* BarOf(TTestModule& m, const std::string& name) {
  for (vcl::TComponent* c : m.ComponentList()) {
    auto* bar = dynamic_cast<TmevCommandBar*>(c);
    if (bar != nullptr && bar->StoredCommandBarName() == ToWide(name)) return bar;
  }
  return nullptr;
}

// A hook of the host's own Save control (ID 3), which every window's "Standard" bar holds.
void HookSave(TTestModule& m) {
  auto* hook = new TmevBuiltInControl(&m);
  hook->SetBuiltInID(3);
  hook->SetOfficeTag(TagOf(50));
}

TEST_F(BuildUpTest, ABarForOtherHostsCostsNoHostCallAndRemovesNothing) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Word Only", false);
    bar.SetSupportedApps(TmevHostAppSet{ohaWord});
    NewButton(bar, "Count", 1);
  };
  Host(ohaExcel);
  // A record of a control that no bar holds.
  WriteInteger("\\Controls", ToAnsi(TagOf(99)), 1);
  Start();
  EXPECT_EQ(Calls("Add"), 0u);
  EXPECT_EQ(Calls("FindControl"), 0u) << "no orphan removal for a bar that is not built";
  EXPECT_EQ(Calls("Count", "CommandBars"), 0u) << "no lookup";
  EXPECT_EQ(BarsNamed("Word Only"), 0);
  EXPECT_TRUE(Integer("\\Controls", ToAnsi(TagOf(99))).has_value());

  // Asked directly, the module does nothing either.
  Trace().Clear();
  TmevCommandBar* bar = BarOf(Module(), "Word Only");
  ASSERT_NE(bar, nullptr);
  Module().BuildCommandBar(*bar);
  EXPECT_EQ(Trace().Count(), 0u);
  EXPECT_FALSE(bar->FHostBar);
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BuildUpTest, TwoComponentsOfOneNameShareTheBarThatTheFirstAdded) {
  design = [](TTestModule& m) {
    NewButton(NewBar(m, "Shared", true), "First", 1);
    NewButton(NewBar(m, "SHARED", true), "Second", 2);
  };
  Host(ohaExcel);
  Start();
  EXPECT_EQ(BarsNamed("Shared"), 1);
  EXPECT_EQ(CallsWith(Trace(), "Add", "\"Shared\""), 1u);
  EXPECT_EQ(CallsWith(Trace(), "Add", "\"SHARED\""), 0u);
  EXPECT_THAT(Captions("Shared"), ElementsAre("First", "Second"));
  TmevCommandBar* first = BarOf(Module(), "Shared");
  TmevCommandBar* second = BarOf(Module(), "SHARED");
  ASSERT_TRUE(first && second && first->FHostBar && second->FHostBar);
  EXPECT_EQ(first->FHostBar.get(), second->FHostBar.get());
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BuildUpTest, ABuiltInBarFoundByNameInAnyCaseGetsTheControlsButKeepsItsProperties) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "standard", false);
    bar.SetVisible(0);
    bar.SetPosition(mevMsoBarLeft);
    bar.SetProtection(mevMsoBarNoMove);
    NewButton(bar, "Mine", 1);
  };
  Host(ohaExcel);
  Start();
  ASSERT_EQ(BarsNamed("standard"), 1) << "no bar is added";
  EXPECT_EQ(Calls("Add", "CommandBars"), 0u);
  hostsim::CommandBar* standard = HostBar("Standard");
  ASSERT_NE(standard, nullptr);
  EXPECT_TRUE(standard->State().builtIn);
  EXPECT_TRUE(standard->State().visible);
  EXPECT_EQ(standard->State().position, 1);
  EXPECT_EQ(standard->State().protection, 0);
  EXPECT_EQ(Puts(Trace(), "Visible", "CommandBar \"Standard\""), 0u);
  EXPECT_EQ(Captions("Standard").back(), "Mine");
  EXPECT_FALSE(Integer("\\CommandBars", "standard").has_value())
      << "a bar that is not pushed gets no record";
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BuildUpTest, ACustomBarOfTheUsersIsFoundWhateverTheLetterCaseAndPushed) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "REPORT TOOLS", false);
    bar.SetVisible(0);
    NewButton(bar, "Mine", 1);
  };
  Host(ohaExcel, 11, /*loadBehavior=*/2);
  Start();
  // The user makes a bar of their own, then adds the add-in to the running host.
  HostBars().AddBar(hostsim::Widen("Report Tools"), 4, false, false).State().visible = true;
  H().Host().ConnectAddIn(ToWide(kTestProgID));
  ASSERT_EQ(BarsNamed("Report Tools"), 1);
  EXPECT_EQ(Calls("Add", "CommandBars"), 0u);
  hostsim::CommandBar* bar = HostBar("Report Tools");
  EXPECT_FALSE(bar->State().visible) << "a custom bar is pushed";
  EXPECT_EQ(hostsim::Narrow(bar->State().name), "Report Tools") << "the user's name stays";
  EXPECT_THAT(Captions("Report Tools"), ElementsAre("Mine"));
  EXPECT_EQ(Integer("\\CommandBars", "REPORT TOOLS"), 0);
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BuildUpTest, ALocalNameMatchesAsTheLookupMatchesItAndTheFirstBarWins) {
  design = [](TTestModule& m) {
    NewButton(NewBar(m, "beta", true), "To The First", 1);
    NewButton(NewBar(m, "Gamma", true), "Gamma", 2);
  };
  Host(ohaExcel, 11, /*loadBehavior=*/2);
  Start();
  // A bar shown to the user as "Beta", then one named so.
  HostBars().AddBar(hostsim::Widen("Alpha"), 4, false, false).State().nameLocal =
      hostsim::Widen("Beta");
  HostBars().AddBar(hostsim::Widen("Beta"), 4, false, false);
  H().Host().ConnectAddIn(ToWide(kTestProgID));
  EXPECT_THAT(Captions("Alpha"), ElementsAre("To The First"));
  EXPECT_THAT(Captions("Beta"), IsEmpty());
  EXPECT_THAT(Captions("Gamma"), ElementsAre("Gamma"));
  EXPECT_EQ(Calls("Add", "CommandBars"), 1u);
}

struct ApostropheCase {
  const char* name;
  TmevOfficeHostApp app;
  bool refused;
};

class Apostrophe : public BuildUpTest, public ::testing::WithParamInterface<ApostropheCase> {};

TEST_P(Apostrophe, IsRefusedInOutlookBarNamesWithTheWholeNameAndAcceptedElsewhere) {
  const ApostropheCase& c = GetParam();
  design = [&c](TTestModule& m) {
    auto& bar = NewBar(m, "Joe's Tools", true);
    bar.SetSupportedApps(TmevHostAppSet{c.app});
    NewButton(bar, "Joe", 1);
    auto& after = NewBar(m, "After Joe", true);
    after.SetSupportedApps(TmevHostAppSet{c.app});
    NewButton(after, "After", 2);
    HookSave(m);
    m.SetOnAddInStartupComplete(
        TNotifyEvent([](vcl::TObject*) { EventLog().push_back("StartupComplete"); }));
  };
  Host(c.app);
  Start();
  const std::string message = "Illegal character in the Joe's Tools commandbar name.";
  if (c.refused) {
    EXPECT_TRUE(H().Host().GetTranscript().Contains(message));
    EXPECT_EQ(BarsNamed("Joe's Tools"), 0);
    EXPECT_EQ(BarsNamed("After Joe"), 0) << "the build-up stops at the refused bar";
    EXPECT_EQ(HostControl(50), nullptr) << "and hooks nothing";
    EXPECT_THAT(Log(), IsEmpty()) << "the start-up ends with the failure";
    TmevCommandBar* bar = BarOf(Module(), "Joe's Tools");
    ASSERT_NE(bar, nullptr);
    try {
      Module().BuildCommandBar(*bar);
      ADD_FAILURE() << "no refusal";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode(), kErrIllegalBarName);
      EXPECT_STREQ(e.what(), message.c_str());
    }
  } else {
    EXPECT_FALSE(H().Host().GetTranscript().Contains(message));
    EXPECT_THAT(Captions("Joe's Tools"), ElementsAre("Joe"));
    EXPECT_THAT(Captions("After Joe"), ElementsAre("After"));
    ASSERT_NE(HostControl(50), nullptr);
    EXPECT_EQ(HostControl(50)->State().id, 3);
    EXPECT_THAT(Log(), ElementsAre("StartupComplete"));
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, Apostrophe,
                         ::testing::Values(ApostropheCase{"Outlook", ohaOutlook, true},
                                           ApostropheCase{"Excel", ohaExcel, false},
                                           ApostropheCase{"Word", ohaWord, false}),
                         ::mev::test::CaseName());

// Outlook's explorer bars.

hostsim::outlook::OutlookModel& OutlookOf(HostedAddIn& h) {
  return *static_cast<hostsim::outlook::OutlookModel*>(h.Host().Model());
}

void DesignAroundAnExplorerBar(TTestModule& m) {
  auto& before = NewBar(m, "Before Explorer", true);
  before.SetSupportedApps(TmevHostAppSet{ohaOutlook});
  NewButton(before, "Before", 1);
  NewButton(NewBar<TmevOlExplorerCommandbar>(m, "Explorer Tools", true), "Explorer", 2);
  auto& after = NewBar(m, "After Explorer", true);
  after.SetSupportedApps(TmevHostAppSet{ohaOutlook});
  NewButton(after, "After", 3);
  HookSave(m);
  m.SetOnAddInStartupComplete(
      TNotifyEvent([](vcl::TObject*) { EventLog().push_back("StartupComplete"); }));
}

TEST_F(BuildUpTest, OutlookWithAnExplorerGetsEveryBarIntoIt) {
  design = DesignAroundAnExplorerBar;
  Host(ohaOutlook);
  Start();
  EXPECT_THAT(Captions("Before Explorer"), ElementsAre("Before"));
  EXPECT_THAT(Captions("Explorer Tools"), ElementsAre("Explorer"));
  EXPECT_THAT(Captions("After Explorer"), ElementsAre("After"));
  ASSERT_NE(HostControl(50), nullptr) << "the built-in control is hooked after the bars";
  EXPECT_EQ(HostControl(50)->State().id, 3);
  EXPECT_THAT(Log(), ElementsAre("StartupComplete"));
}

TEST_F(BuildUpTest, OutlookWithoutAnExplorerStopsAtTheFirstExplorerBar) {
  design = DesignAroundAnExplorerBar;
  Host(ohaOutlook);
  OutlookOf(H()).StartWithItem(*hostsim::outlook::KindByWord("mail"), hostsim::Widen("Hello"));
  Start();
  ASSERT_EQ(H().Host().ActiveWindow()->kind, hostsim::WindowKind::kInspector);
  EXPECT_THAT(Captions("Before Explorer"), ElementsAre("Before"));
  EXPECT_EQ(BarsNamed("Explorer Tools"), 0);
  EXPECT_EQ(BarsNamed("After Explorer"), 0) << "nothing after the explorer bar is built";
  ASSERT_NE(HostControl(50), nullptr) << "the built-in controls are still hooked";
  EXPECT_EQ(HostControl(50)->State().id, 3);
  EXPECT_THAT(Log(), ElementsAre("StartupComplete")) << "the start-up goes on";
  EXPECT_THAT(Errors(), IsEmpty());
}

struct FolderRuleCase {
  const char* name;
  const char* folderName;
  std::vector<std::string> folderNames;
  TmevOLItemTypes itemTypes;
  bool enabled;
  size_t enabledWrites;  // a rule that disables before the item type enables again writes twice
};

class FolderRules : public BuildUpTest, public ::testing::WithParamInterface<FolderRuleCase> {};

// Outlook starts on the Inbox of the store "Personal Folders".
TEST_P(FolderRules, DecideWhetherAnExplorerBarIsEnabledAndShownAtTheStart) {
  const FolderRuleCase& c = GetParam();
  design = [&c](TTestModule& m) {
    auto& bar = NewBar<TmevOlExplorerCommandbar>(m, "Ruled", true);
    bar.SetFolderName(ToWide(c.folderName));
    for (const std::string& line : c.folderNames) bar.FolderNames()->Add(line);
    bar.SetItemTypes(c.itemTypes);
    NewButton(bar, "Ruled", 1);
  };
  Host(ohaOutlook);
  Start();
  hostsim::CommandBar* bar = HostBar("Ruled");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->State().enabled, c.enabled);
  EXPECT_EQ(bar->State().visible, c.enabled);
  EXPECT_EQ(Puts(Trace(), "Enabled", "CommandBar \"Ruled\""), c.enabledWrites);
  EXPECT_THAT(Errors(), IsEmpty());
}

constexpr TmevOLItemTypes kMail = 1u << mevOLMailItem;
constexpr TmevOLItemTypes kContact = 1u << mevOLContactItem;

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderRules,
    ::testing::Values(
        FolderRuleCase{"ThePath", "Personal Folders\\Inbox", {}, kMail, true, 0},
        // Letter case counts in FolderName; the item type then enables the bar again.
        FolderRuleCase{"ALowerCasePath", "personal folders\\inbox", {}, kMail, true, 2},
        FolderRuleCase{"ALowerCaseLine",
                       "",
                       {"Personal Folders\\Sent Items", "personal folders\\inbox"},
                       kMail,
                       true,
                       0},
        FolderRuleCase{"AnotherLine", "", {"Personal Folders\\Sent Items"}, kMail, true, 2},
        // The item type has the last word.
        FolderRuleCase{"TheItemTypeWins", "Personal Folders\\Inbox", {}, kContact, false, 1},
        FolderRuleCase{"NoRule", "", {}, kMail | kContact, true, 0}),
    ::mev::test::CaseName());

TEST_F(BuildUpTest, WithoutAFolderThePathIsEmptyAndTheItemTypeRuleIsSkipped) {
  design = [](TTestModule& m) {
    NewBar<TmevOlExplorerCommandbar>(m, "Named", true)
        .SetFolderName(ToWide("Personal Folders\\Inbox"));
    NewBar<TmevOlExplorerCommandbar>(m, "Listed", true).FolderNames()->Add("");
    NewBar<TmevOlExplorerCommandbar>(m, "Contacts", true).SetItemTypes(kContact);
  };
  Host(ohaOutlook);
  Start();
  ASSERT_FALSE(HostBar("Contacts")->State().enabled);
  HostBar("Contacts")->State().enabled = true;  // the user's doing
  // The current folder cannot be read: the rules run as without a folder.
  Fail("CurrentFolder");
  for (const char* name : {"Named", "Listed", "Contacts"}) {
    ApplyExplorerFolderRules(*dynamic_cast<TmevOlExplorerCommandbar*>(BarOf(Module(), name)));
  }
  EXPECT_FALSE(HostBar("Named")->State().enabled);
  EXPECT_FALSE(HostBar("Named")->State().visible);
  EXPECT_TRUE(HostBar("Listed")->State().enabled) << "an empty line matches the empty path";
  EXPECT_TRUE(HostBar("Listed")->State().visible);
  EXPECT_TRUE(HostBar("Contacts")->State().enabled) << "no item type without a folder";
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BuildUpTest, AnOutlookBarThatOutlookRefusesStaysUnconnectedWithoutAMessage) {
  design = [](TTestModule& m) {
    for (const char* name : {"Refused", "Accepted"}) {
      auto& bar = NewBar(m, name, true);
      bar.SetSupportedApps(TmevHostAppSet{ohaOutlook, ohaExcel});
      NewButton(bar, name, std::strlen(name));
    }
    // What the build-up left, before Outlook's window tracking starts.
    m.SetOnAddInStartupComplete(TNotifyEvent([&m](vcl::TObject*) {
      EventLog().push_back(BarOf(m, "Refused")->FHostBar ? "connected" : "unconnected");
    }));
  };
  for (TmevOfficeHostApp app : {ohaOutlook, ohaExcel}) {
    SCOPED_TRACE(app == ohaOutlook ? "Outlook" : "Excel");
    EventLog().clear();
    Host(app, 11, /*loadBehavior=*/2);
    Start();
    Fail("Add", "CommandBars", 1);
    H().Host().ConnectAddIn(ToWide(kTestProgID));
    EXPECT_THAT(EventLog(), ::testing::Contains("unconnected"));
    // Outlook's explorer, activated once the start-up is over, adds the missing bar again.
    EXPECT_EQ(BarsNamed("Refused"), app == ohaOutlook ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(BarOf(Module(), "Refused")->FHostBar), app == ohaOutlook);
    EXPECT_THAT(Captions("Accepted"), ElementsAre("Accepted"));
    EXPECT_EQ(Errors().size(), app == ohaOutlook ? 0u : 1u);
    Quit();
  }
}

// A new bar keeps the name it was added with, as its local name too: neither is read back, so
// a host that fails to tell the name costs nothing. A bar without a name gets one from the host,
// which is read; when that read fails no local name is written: the one failure is the one
// error the user hears of, not a second one for an empty name that the host refuses.
TEST_F(BuildUpTest, ANewBarsNameIsReadOnlyWhenTheHostGaveIt) {
  const struct {
    const char* stored;
    const char* host;  // the name the host gives the new bar
    size_t excelErrors;
    size_t outlookErrors;  // its explorer builds again, and searching the bars reads names
  } cases[] = {{"Named", "Named", 0, 1}, {"", "Custom 1", 1, 1}};
  for (const auto& c : cases) {
    design = [&c](TTestModule& m) {
      auto& bar = NewBar(m, "Named", true);
      if (*c.stored == 0) {
        // As a form saved without a name reads it.
        bar.IncludeState(vcl::csReading);
        bar.SetCommandBarName(WideString());
        bar.ExcludeState(vcl::csReading);
      }
      bar.SetSupportedApps(TmevHostAppSet{ohaOutlook, ohaExcel});
      NewButton(bar, "Named", 1);
    };
    for (TmevOfficeHostApp app : {ohaOutlook, ohaExcel}) {
      SCOPED_TRACE(std::string(app == ohaOutlook ? "Outlook " : "Excel ") + c.host);
      EventLog().clear();
      Host(app, 11, /*loadBehavior=*/2);
      Start();
      Fail("Name", std::string("CommandBar \"") + c.host + "\"", 1);
      const size_t before = Trace().Count();
      H().Host().ConnectAddIn(ToWide(kTestProgID));
      EXPECT_EQ(Errors().size(), app == ohaOutlook ? c.outlookErrors : c.excelErrors);
      for (size_t i = before; i < Trace().Count(); ++i) {
        const hostsim::TraceEntry& e = Trace().Entries()[i];
        EXPECT_FALSE(e.member == "NameLocal" && e.kind == hostsim::CallKind::kPut)
            << hostsim::CallTrace::Format(e);
      }
      EXPECT_EQ(BarsNamed(c.host), 1);
      const hostsim::CommandBar* bar = HostBars().Find(hostsim::Widen(c.host));
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(hostsim::Narrow(bar->State().nameLocal), c.host);
      Quit();
    }
  }
}

// Explorer bar placements, kept between Outlook's runs.

TEST_F(BuildUpTest, ATemporaryExplorerBarComesBackWhereTheUserLeftIt) {
  design = [](TTestModule& m) {
    NewButton(NewBar<TmevOlExplorerCommandbar>(m, "Placed", true), "Placed", 1);
    NewButton(NewBar<TmevOlExplorerCommandbar>(m, "Placed Persistent", false), "Kept", 2);
  };
  Host(ohaOutlook);
  Start();
  hostsim::BarState& moved = HostBar("Placed")->State();
  moved.position = mevMsoBarLeft;
  moved.left = 3;
  moved.top = 140;
  moved.rowIndex = 2;
  Module().SaveExplorerBarPositions();  // the explorer closes
  EXPECT_EQ(Integer("\\CommandBars\\Placed", "Position"), 0);
  EXPECT_EQ(Integer("\\CommandBars\\Placed", "Left"), 3);
  EXPECT_EQ(Integer("\\CommandBars\\Placed", "Top"), 140);
  EXPECT_EQ(Integer("\\CommandBars\\Placed", "RowIndex"), 2);
  EXPECT_FALSE(KeyExists("\\CommandBars\\Placed Persistent"));
  Quit();

  Start();
  hostsim::CommandBar* back = HostBar("Placed");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->State().position, mevMsoBarLeft);
  EXPECT_EQ(back->State().left, 3);
  EXPECT_EQ(back->State().top, 140);
  EXPECT_EQ(back->State().rowIndex, 2);
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BuildUpTest, AnUnchangedPlacementCostsNoHostCall) {
  design = [](TTestModule& m) { NewBar<TmevOlExplorerCommandbar>(m, "Still", true); };
  Host(ohaOutlook);
  Start();
  Module().SaveExplorerBarPositions();
  Trace().Clear();
  Module().RestoreExplorerBarPositions();
  EXPECT_EQ(Puts(Trace(), "Left", "CommandBar"), 0u);
  EXPECT_EQ(Puts(Trace(), "Position", "CommandBar"), 0u);
  EXPECT_EQ(Puts(Trace(), "Top", "CommandBar"), 0u);
  EXPECT_EQ(Puts(Trace(), "RowIndex", "CommandBar"), 0u);
}

// Controls that an earlier design placed and the present one no longer holds.

TEST_F(BuildUpTest, ARemovedControlIsDeletedWithItsRecordAndAMissingOneKeepsItsRecord) {
  bool later = false;
  design = [&later](TTestModule& m) {
    // The bar built first holds none of the removed controls.
    NewButton(NewBar(m, "Orphans First", false), "Other", 4);
    auto& tools = NewBar(m, "Orphans Tools", false);
    NewButton(tools, "Keep", 1);
    if (!later) {
      NewButton(tools, "Drop", 2);
      NewButton(tools, "Gone", 3);
    }
  };
  Host(ohaExcel);
  Start();
  for (int tag : {1, 2, 3, 4}) ASSERT_TRUE(Integer("\\Controls", ToAnsi(TagOf(tag)))) << tag;
  // The user deletes one control; then the add-in's next version comes without two of them.
  host_calls::Call(static_cast<IDispatch*>(HostControl(3)), "Delete");
  Quit();
  later = true;
  Trace().Clear();
  Start();

  EXPECT_THAT(Captions("Orphans Tools"), ElementsAre("Keep"));
  EXPECT_EQ(HostControl(2), nullptr);
  EXPECT_FALSE(Integer("\\Controls", ToAnsi(TagOf(2))).has_value());
  EXPECT_EQ(CallsWith(Trace(), "Delete", "(False)"), 1u) << "deleted for good";
  EXPECT_TRUE(Integer("\\Controls", ToAnsi(TagOf(3))).has_value())
      << "a record whose control is nowhere stays";
  EXPECT_TRUE(Integer("\\Controls", ToAnsi(TagOf(1))).has_value());
  EXPECT_TRUE(Integer("\\Controls", ToAnsi(TagOf(4))).has_value());
  EXPECT_NE(HostControl(4), nullptr);
  // The records are swept once per start, not once per bar: the bar built first, then all bars.
  EXPECT_EQ(CallsWith(Trace(), "FindControl", hostsim::Narrow(TagOf(3))), 2u);
  EXPECT_THAT(Errors(), IsEmpty());
}

// A tag that the author typed in with letters beyond ASCII names its record as well: the control
// is found again at the next start, and when a later version drops it, it goes with its record.
TEST_F(BuildUpTest, AControlWithATagBeyondAsciiIsFoundAgainAndSweptWithItsRecord) {
  // "Knöpfe-Ü": letters that every Western code page holds, as the record's name needs.
  WideString typed = ToWide("Kn");
  typed += {OLECHAR(0xF6), OLECHAR('p'), OLECHAR('f'), OLECHAR('e'), OLECHAR('-'), OLECHAR(0xDC)};
  const std::string tag = ToAnsi(typed);
  int version = 1;
  design = [&](TTestModule& m) {
    auto& bar = NewBar(m, "Typed Tags", false);
    NewButton(bar, "Keep", 1);
    if (version < 3) NewButton(bar, "Typed", 2).SetOfficeTag(typed);
  };
  Host(ohaExcel);
  Start();
  ASSERT_TRUE(Integer("\\Controls", tag).has_value());
  for (version = 2; version <= 3; ++version) {
    SCOPED_TRACE(version);
    Quit();
    Trace().Clear();
    Start();
    EXPECT_EQ(Calls("Add", "CommandBarControls of CommandBar \"Typed Tags\""), 0u);
  }
  EXPECT_THAT(Captions("Typed Tags"), ElementsAre("Keep"));
  EXPECT_FALSE(Integer("\\Controls", tag).has_value());
  EXPECT_TRUE(Integer("\\Controls", ToAnsi(TagOf(1))).has_value());
  EXPECT_THAT(Errors(), IsEmpty());
}

// The user deletes a persistent bar: it stays deleted at every later start, as a control the
// user removed does, until the design's revision of the bar changes; then it comes back whole,
// with its controls and its designed properties.
TEST_F(BuildUpTest, ABarTheUserDeletedStaysDeletedUntilItsRevisionChanges) {
  int revision = 1;
  design = [&revision](TTestModule& m) {
    auto& bar = NewBar(m, "Deleted Tools", false);
    bar.FRevision = revision;
    bar.SetProtection(mevMsoBarNoCustomize);
    NewButton(bar, "One", 1);
    NewButton(bar, "Two", 2);
  };
  Host(ohaExcel);
  Start();
  ASSERT_THAT(Captions("Deleted Tools"), ElementsAre("One", "Two"));
  host_calls::Call(static_cast<IDispatch*>(HostBar("Deleted Tools")), "Delete");
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    Quit();
    Start();
    EXPECT_EQ(BarsNamed("Deleted Tools"), 0);
    EXPECT_EQ(HostControl(1), nullptr);
  }

  Quit();
  revision = 2;
  Start();
  ASSERT_EQ(BarsNamed("Deleted Tools"), 1);
  EXPECT_THAT(Captions("Deleted Tools"), ElementsAre("One", "Two"));
  hostsim::CommandBar* back = HostBar("Deleted Tools");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(host_calls::Get(static_cast<IDispatch*>(back), "Protection").ToInt32(),
            ProtectionToHost(mevMsoBarNoCustomize));
  EXPECT_EQ(Integer("\\CommandBars", "Deleted Tools"), 2);
  EXPECT_THAT(Errors(), IsEmpty());
}

// A connection that fails once its bars were built (here the start-up handler raises and the
// OnError handler raises in turn) takes them out again, as the user's disconnection does:
// the host is left with no bar and no control that nothing listens to.
TEST_F(BuildUpTest, AConnectionThatFailsAfterTheBuildUpTakesDownWhatItBuilt) {
  struct Case {
    const char* name;
    int loadBehavior;  // 3: connected at the host's start; 2: by the user afterwards
  } cases[] = {{"at the start", 3}, {"later", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    design = [](TTestModule& m) {
      NewButton(NewBar(m, "Failing Tools", true), "Lost", 1);
      NewButton(NewBar(m, "Failing Kept", false), "Kept", 2);
      m.SetOnAddInStartupComplete(
          TNotifyEvent([](vcl::TObject*) { throw Exception("start-up failed"); }));
      m.SetOnError(TmevOnError(
          [](const std::exception& e, bool&) { throw EOleSysError(e.what(), E_FAIL); }));
    };
    Host(ohaExcel, 11, c.loadBehavior);
    Start();
    if (c.loadBehavior == 2) H().Host().ConnectAddIn(ToWide(kTestProgID));
    EXPECT_EQ(BarsNamed("Failing Tools"), 0);
    EXPECT_EQ(BarsNamed("Failing Kept"), 0);
    EXPECT_EQ(HostControl(1), nullptr);
    EXPECT_EQ(HostControl(2), nullptr);
    EXPECT_FALSE(KeyExists("\\Controls"));
    Quit();
  }
}

// Among the records of a thousand controls of the design: one whose control a later version
// drops, one that names no control of the design nor of the host, and one that a registry
// editor turned into four bytes of binary data. Only the dropped control goes, with its record;
// the record of no control stays; the bytes read as no record (though they spell the revision),
// so that control is pushed again and recorded anew as an integer.
TEST_F(BuildUpTest, AmongAThousandRecordsOnlyTheDroppedControlGoesAndADamagedOneIsWrittenAgain) {
  constexpr int kFirst = 100;
  constexpr int kCount = 1000;
  constexpr int kDropped = 2000;
  constexpr int kNowhere = 3000;
  constexpr int kDamaged = kFirst + 500;
  bool later = false;
  design = [&later](TTestModule& m) {
    auto& bar = NewBar(m, "Many Records", false);
    for (int tag = kFirst; tag < kFirst + kCount; ++tag) NewButton(bar, "Kept", tag);
    if (!later) NewButton(bar, "Dropped", kDropped);
  };
  Host(ohaExcel);
  Start();
  ASSERT_TRUE(Integer("\\Controls", ToAnsi(TagOf(kDropped))).has_value());
  Quit();
  WriteInteger("\\Controls", ToAnsi(TagOf(kNowhere)), 1);
  {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(H().AddInKey() + "\\Controls", false));
    const std::uint8_t revision[4] = {0, 0, 0, 0};
    reg.WriteBinaryData(ToAnsi(TagOf(kDamaged)), revision, 4);
    reg.CloseKey();
  }
  later = true;
  Trace().Clear();
  Start();

  EXPECT_EQ(HostControl(kDropped), nullptr);
  EXPECT_FALSE(Integer("\\Controls", ToAnsi(TagOf(kDropped))).has_value());
  EXPECT_EQ(CallsWith(Trace(), "Delete", "(False)"), 1u) << "only the dropped control";
  EXPECT_TRUE(Integer("\\Controls", ToAnsi(TagOf(kNowhere))).has_value());
  {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(H().AddInKey() + "\\Controls"));
    EXPECT_EQ(reg.GetDataType(ToAnsi(TagOf(kDamaged))), os::TRegDataType::rdInteger);
  }
  EXPECT_EQ(Integer("\\Controls", ToAnsi(TagOf(kDamaged))), 0) << "an integer again";
  EXPECT_EQ(Captions("Many Records").size(), static_cast<std::size_t>(kCount));
  for (int tag : {kFirst, kDamaged, kFirst + kCount - 1}) {
    EXPECT_NE(HostControl(tag), nullptr) << tag;
    EXPECT_TRUE(Integer("\\Controls", ToAnsi(TagOf(tag))).has_value()) << tag;
  }
  EXPECT_EQ(Calls("Add", "CommandBarControls"), 0u) << "every kept control is found again";
  EXPECT_THAT(Errors(), IsEmpty());

  // The next start finds every record as the build left it: nothing is deleted or pushed.
  Quit();
  Trace().Clear();
  Start();
  EXPECT_EQ(Calls("Delete"), 0u);
  EXPECT_EQ(Puts(Trace(), "Caption", "CommandBarButton"), 0u);
  EXPECT_EQ(Captions("Many Records").size(), static_cast<std::size_t>(kCount));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BuildUpTest, ARecordHeldOnlyInsideAPopupOfAnotherBarIsKept) {
  design = [](TTestModule& m) {
    NewButton(NewBar(m, "Popup Sweep First", false), "First", 1);
    auto& bar = NewBar(m, "Popup Sweep Menus", false);
    auto* popup = static_cast<TmevCommandBarPopup*>(bar.Controls()->AddControl(kKindPopup));
    popup->SetCaption(ToWide("Menu"));
    popup->SetOfficeTag(TagOf(2));
    auto* inner = static_cast<TmevCommandBarPopup*>(popup->Controls()->AddControl(kKindPopup));
    inner->SetCaption(ToWide("Deeper"));
    inner->SetOfficeTag(TagOf(3));
    auto* nested = inner->Controls()->AddControl(kKindButton);
    nested->SetCaption(ToWide("Nested"));
    nested->SetOfficeTag(TagOf(4));
  };
  Host(ohaExcel);
  Start();
  ASSERT_TRUE(Integer("\\Controls", ToAnsi(TagOf(4))).has_value());
  Quit();
  Trace().Clear();
  Start();
  EXPECT_EQ(Calls("Delete"), 0u) << "the nested controls are in use";
  EXPECT_NE(HostControl(4), nullptr);
  EXPECT_TRUE(Integer("\\Controls", ToAnsi(TagOf(4))).has_value());
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST(ControlTags, AreFoundAtAnyDepthOfPopupsAndComparedExactly) {
  TmevCOMAddInModule module(nullptr, 0);
  auto& bar = *new TmevCommandBar(&module);
  bar.Controls()->AddControl(kKindButton)->SetOfficeTag(TagOf(1));
  auto* popup = static_cast<TmevCommandBarPopup*>(bar.Controls()->AddControl(kKindPopup));
  auto* inner = static_cast<TmevCommandBarPopup*>(popup->Controls()->AddControl(kKindPopup));
  inner->Controls()->AddControl(kKindButton)->SetOfficeTag(TagOf(2));
  EXPECT_TRUE(ControlTagExists(*bar.Controls(), TagOf(1)));
  EXPECT_TRUE(ControlTagExists(*bar.Controls(), TagOf(2)));
  EXPECT_FALSE(ControlTagExists(*bar.Controls(), TagOf(3)));
  inner->Controls()
      ->AddControl(kKindButton)
      ->SetOfficeTag(ToWide("{ABCDEF00-0000-0000-0000-0000000000AB}"));
  EXPECT_FALSE(ControlTagExists(*bar.Controls(), ToWide("{abcdef00-0000-0000-0000-0000000000ab}")))
      << "letter case counts";
  EXPECT_FALSE(ControlTagExists(*popup->Controls(), TagOf(1))) << "only what lies below counts";
  TmevCommandBar& empty = *new TmevCommandBar(&module);
  EXPECT_FALSE(ControlTagExists(*empty.Controls(), WideString()));
}

TEST_F(BuildUpTest, ASingleBarBuildSweepsTheRecordsItself) {
  design = [](TTestModule& m) { NewButton(NewBar(m, "Single Sweep", true), "Mine", 1); };
  Host(ohaExcel);
  Start();
  WriteInteger("\\Controls", ToAnsi(TagOf(5)), 1);
  Trace().Clear();
  TmevCommandBar* bar = BarOf(Module(), "Single Sweep");
  Module().BuildCommandBar(*bar);
  Module().BuildCommandBar(*bar);
  EXPECT_EQ(CallsWith(Trace(), "FindControl", hostsim::Narrow(TagOf(5))), 4u);
  EXPECT_EQ(BarsNamed("Single Sweep"), 1) << "a bar built again is found, not added";
  EXPECT_THAT(Captions("Single Sweep"), ElementsAre("Mine"));
}

TEST_F(BuildUpTest, AFailingSearchForARemovedControlEndsTheBuildOfTheBar) {
  design = [](TTestModule& m) { NewButton(NewBar(m, "Sweep Fails", true), "Mine", 1); };
  Host(ohaExcel);
  Start();
  WriteInteger("\\Controls", ToAnsi(TagOf(6)), 1);
  TmevCommandBar* bar = BarOf(Module(), "Sweep Fails");
  Fail("FindControl", "CommandBar");
  EXPECT_THROW(Module().BuildCommandBar(*bar), std::exception);
}

#if !defined(_WIN32)
// The records of a build are saved together at its end, and saved they are.
TEST_F(BuildUpTest, TheRecordsOfABuildReachTheDiskAtItsEnd) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Saved Records", false);
    for (int tag : {21, 22}) NewButton(bar, "Saved", tag);
  };
  Host(ohaExcel);
  // Not a first start: nothing of the start-up writes after the build.
  machine.WriteString(HKEY_CURRENT_USER, H().AddInKey(), "MEVStartMode", "NORMAL");
  Start();
  std::string hives;
  for (const auto& file : std::filesystem::directory_iterator(os::RegistryDirectory())) {
    std::ifstream in(file.path());
    hives.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (int tag : {21, 22}) EXPECT_THAT(hives, HasSubstr(ToAnsi(TagOf(tag)))) << tag;
  EXPECT_THAT(hives, HasSubstr("Saved Records"));
}
#endif

// A persistent bar's first start records every control of it; a later start finds each record
// holding the revision and writes none of them again.
TEST_F(BuildUpTest, AFirstStartRecordsEveryControlAndALaterStartWritesNone) {
  constexpr int kCount = 60;
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Recorded Tools", false);
    for (int tag = 1; tag <= kCount; ++tag) NewButton(bar, "Tool", tag);
  };
  Host(ohaExcel);
  Start();
  for (int tag = 1; tag <= kCount; ++tag) {
    EXPECT_EQ(Integer("\\Controls", ToAnsi(TagOf(tag))), 0) << tag;
  }
  EXPECT_EQ(Integer("\\CommandBars", "Recorded Tools"), 0);
  EXPECT_THAT(Errors(), IsEmpty());
  Quit();
#if !defined(_WIN32)
  // Equal stamps: the process changed nothing in the user's hive meanwhile.
  auto& store = os::posix::TRegistryStore::Instance();
  const auto before = store.ChangeStamp(os::TRegRoot::CurrentUser);
#endif
  Trace().Clear();
  Start();
#if !defined(_WIN32)
  EXPECT_TRUE(before.Same(store.ChangeStamp(os::TRegRoot::CurrentUser)));
#endif
  EXPECT_EQ(Captions("Recorded Tools").size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(Calls("Add", "CommandBarControls"), 0u);
  EXPECT_THAT(Errors(), IsEmpty());
}

#if !defined(_WIN32)
// The simulated machine's registry refuses a value name with a line break. The control whose
// tag holds one is placed all the same and the failed record reported as the control's error;
// the controls before and after it are recorded, the first after it through a key opened again.
TEST_F(BuildUpTest, ARecordThatTheRegistryRefusesIsReportedAndTheOthersAreWritten) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Refused Record", false);
    NewButton(bar, "Before", 1);
    NewButton(bar, "Odd", 2).SetOfficeTag(ToWide("Line\nBreak"));
    NewButton(bar, "After", 3);
    NewButton(bar, "Last", 4);
  };
  Host(ohaExcel);
  Start();
  EXPECT_THAT(Captions("Refused Record"), ElementsAre("Before", "Odd", "After", "Last"));
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("Failed to set data")));
  for (int tag : {1, 3, 4}) EXPECT_EQ(Integer("\\Controls", ToAnsi(TagOf(tag))), 0) << tag;
}
#endif

// The clipboard of hosts whose button faces are pasted.

struct ClipboardCase {
  const char* name;
  int version;
  const char* face;
};

class BuildClipboard : public BuildUpTest, public ::testing::WithParamInterface<ClipboardCase> {
 protected:
  static void PutText(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
  }
  static std::string Text() {
    std::string text;
    EXPECT_TRUE(OpenClipboard(nullptr));
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
      const char* chars = static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(data)));
      if (chars != nullptr) text = chars;
      GlobalUnlock(static_cast<HGLOBAL>(data));
    }
    const bool bitmap = IsClipboardFormatAvailable(CF_BITMAP);
    CloseClipboard();
    return bitmap ? text + " and a bitmap" : text;
  }
};

TEST_P(BuildClipboard, HoldsTheUsersTextAgainAfterTheBuild) {
  const ClipboardCase& c = GetParam();
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Faces", true);
    vcl::TBitmap glyph;
    glyph.SetSize(2, 2);
    glyph.Canvas()->SetPixel(0, 0, vcl::clRed);
    for (int i = 0; i < 2; ++i) NewButton(bar, "Face", 10 + i).SetGlyph(&glyph);
  };
  Host(ohaExcel, c.version);
  PutText("copied");
  Start();
  ASSERT_NE(HostControl(11), nullptr);
  EXPECT_EQ(HostControl(11)->State().face, c.face);
  EXPECT_EQ(Text(), "copied");
  EXPECT_THAT(Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Versions, BuildClipboard,
                         ::testing::Values(ClipboardCase{"Version9", 9, "pasted"},
                                           ClipboardCase{"Version11", 11, "picture+mask"}),
                         ::mev::test::CaseName());

// Hosts that differ.

TEST_F(BuildUpTest, MapPointRefusesABarAndItsStartupBuildsNone) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Map Tools", true);
    bar.SetSupportedApps(TmevHostAppSet{ohaMapPoint});
    NewButton(bar, "Map", 1);
  };
  Host(ohaMapPoint);
  Start();
  EXPECT_THAT(Errors(), IsEmpty());
  EXPECT_FALSE(H().Host().GetTranscript().Contains("failed"));
  try {
    Module().BuildCommandBar(*BarOf(Module(), "Map Tools"));
    ADD_FAILURE() << "no refusal";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), kErrMapPointControl);
    EXPECT_STREQ(e.what(), "Can not add a control to MS MapPoint.");
  }
}

TEST_F(BuildUpTest, EveryWordWindowThatActivatesGetsTheBars) {
  design = [](TTestModule& m) {
    auto& bar = NewBar(m, "Document Tools", true);
    bar.SetSupportedApps(TmevHostAppSet{ohaWord});
    NewButton(bar, "Words", 1);
    HookSave(m);
  };
  Host(ohaWord);
  Start();
  auto& word = *static_cast<hostsim::word::WordModel*>(H().Host().Model());
  word.NewDocument(hostsim::Widen("Memo"), false);  // Word raises WindowActivate
  OleVariant document = GetProperty(H().Host().ApplicationDispatch(), "ActiveDocument");
  OleVariant bars = GetProperty(document.ToDispatch().get(), "CommandBars");
  auto* documentBars = dynamic_cast<hostsim::CommandBars*>(
      hostsim::HostObject::FromUnknown(bars.ToDispatch().get()));
  ASSERT_NE(documentBars, nullptr);
  hostsim::CommandBar* bar = documentBars->Find(hostsim::Widen("Document Tools"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->Items().size(), 1u);
  EXPECT_EQ(bar->Items()[0]->DisplayName(), "Words");
  const hostsim::WString hookTag = TagOf(50);
  hostsim::ControlQuery hooked;
  hooked.tag = &hookTag;
  ASSERT_NE(documentBars->FindFirst(hooked), nullptr) << "the window's built-in control is hooked";
  EXPECT_EQ(documentBars->FindFirst(hooked)->State().id, 3);

  // Activated again, the window's bar is connected, not added once more.
  const size_t adds = Calls("Add", "CommandBars");
  OleVariant wn;
  Module().WordApp()->OnWindowActivate()(Module().WordApp(), document, wn);
  EXPECT_EQ(Calls("Add", "CommandBars"), adds);
  EXPECT_EQ(documentBars->Find(hostsim::Widen("Document Tools"))->Items().size(), 1u);
  EXPECT_THAT(Errors(), IsEmpty());
}

// The user takes the add-in out of the running host.

TEST_F(BuildUpTest, TheUsersRemovalTakesOutTheBarsOfThisHostAndTheRecords) {
  design = [](TTestModule& m) {
    NewButton(NewBar(m, "Removed Tools", false), "Removed", 1);
    NewButton(NewBar(m, "Standard", false), "On Standard", 2);
    HookSave(m);
  };
  Host(ohaExcel);
  Start();
  ASSERT_NE(HostBar("Removed Tools"), nullptr);
  ASSERT_NE(HostControl(2), nullptr);
  ASSERT_NE(HostControl(50), nullptr);
  ASSERT_TRUE(KeyExists("\\CommandBars"));
  ASSERT_TRUE(KeyExists("\\Controls"));
  const size_t builtInControls = HostBar("Standard")->Items().size() - 1;

  H().Host().DisconnectAddIn(ToWide(kTestProgID));
  EXPECT_EQ(HostBar("Removed Tools"), nullptr);
  ASSERT_NE(HostBar("Standard"), nullptr) << "a built-in bar stays";
  EXPECT_EQ(HostControl(2), nullptr);
  EXPECT_EQ(HostControl(50), nullptr) << "the hooked control is the host's own again";
  EXPECT_EQ(HostBar("Standard")->Items().size(), builtInControls);
  EXPECT_FALSE(KeyExists("\\CommandBars"));
  EXPECT_FALSE(KeyExists("\\Controls"));
  std::string mode;
  EXPECT_TRUE(TestMachine::ReadString(HKEY_CURRENT_USER, H().AddInKey(), "MEVStartMode", mode));
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace mev::test
