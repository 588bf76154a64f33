// The event tables are what the hosts raise and what the wrappers expect: a wrong dispatch
// ID or parameter order here means a handler that never runs or reads the wrong argument.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hostmodel/hostmodel.h"

namespace mev::hostmodel {
namespace {

// Checks the tables that describe the events of each host. This list feeds only the uniqueness
// test; the sample, size and chain tests name their tables directly, so a table added here gets no
// further checks until rows are added there too. FindEvent is the shared lookup, used with a name
// or a dispatch ID, at run time and inside static_assert. The entries are pointers, so the tests
// read the live tables and not copies.
const EventInterface* const kAll[] = {
    &kCommandBarButtonEvents,       &kCommandBarsEvents,
    &kCommandBarComboBoxEvents,     &outlook::kApplicationEvents,
    &outlook::kApplicationEvents10, &outlook::kApplicationEvents11,
    &outlook::kNameSpaceEvents,     &outlook::kExplorersEvents,
    &outlook::kInspectorsEvents,    &outlook::kExplorerEvents,
    &outlook::kInspectorEvents,     &outlook::kItemsEvents,
    &outlook::kItemEvents,          &word::kApplicationEvents,
    &word::kApplicationEvents2,     &excel::kAppEvents,
    &powerpoint::kEApplication,     &project::kApplicationEvents,
    &frontpage::kApplicationEvents, &mappoint::kApplicationEvents,
    &visio::kEApplication,          &publisher::kApplicationEvents,
};

TEST(EventTables, DispatchIdsAndNamesAreUniqueWithinAnInterface) {
  for (const EventInterface* ei : kAll) {
    // Both sets start empty for each interface because IDs are reused between interfaces: 0xF001
    // is NewExplorer in one Outlook table and NewInspector in another.
    std::set<DISPID> ids;
    std::set<std::string_view> names;
    for (const EventInfo& e : ei->events) {
      // insert().second is false when the value was already present, so the message names the
      // second occurrence. EXPECT lets the walk go on and report further repeats.
      EXPECT_TRUE(ids.insert(e.dispid).second) << ei->name << " repeats " << e.dispid;
      EXPECT_TRUE(names.insert(e.name).second) << ei->name << " repeats " << e.name;
      // Parameter names need to differ only within one event, hence a new set per event.
      std::set<std::string_view> params;
      for (const EventParam& p : e.params) {
        EXPECT_TRUE(params.insert(p.name).second) << ei->name << "." << e.name;
      }
    }
  }
}

// Selected events of every interface: the dispatch ID, the parameter count, and the
// parameters that a handler writes (bit i for parameter i).
TEST(EventTables, SampleEventsHaveTheirPublishedShape) {
  struct Case {
    const EventInterface& events;
    const char* name;
    DISPID dispid;
    std::size_t params;
    // Bit 0 is the first parameter. 0b110 for BeforeWebPublish marks the second and third of its
    // three, and 0b1000 marks the last of four.
    unsigned byRef;
  };
  const Case cases[] = {
      {kCommandBarButtonEvents, "Click", 1, 2, 0b10},
      {kCommandBarComboBoxEvents, "Change", 1, 1, 0},
      {kCommandBarsEvents, "OnUpdate", 1, 0, 0},
      {outlook::kApplicationEvents, "ItemSend", 0xF002, 2, 0b10},
      {outlook::kApplicationEvents, "OptionsPagesAdd", 0xF005, 1, 0},
      {outlook::kApplicationEvents, "Quit", 0xF007, 0, 0},
      {outlook::kApplicationEvents11, "NewMailEx", 0xFAB5, 1, 0},
      {outlook::kNameSpaceEvents, "OptionsPagesAdd", 0xF005, 2, 0},
      {outlook::kExplorersEvents, "NewExplorer", 0xF001, 1, 0},
      {outlook::kInspectorsEvents, "NewInspector", 0xF001, 1, 0},
      {outlook::kExplorerEvents, "BeforeFolderSwitch", 0xF003, 2, 0b10},
      {outlook::kExplorerEvents, "BeforeViewSwitch", 0xF005, 2, 0b10},
      {outlook::kExplorerEvents, "Close", 0xF008, 0, 0},
      {outlook::kInspectorEvents, "Deactivate", 0xF006, 0, 0},
      {outlook::kInspectorEvents, "Close", 0xF008, 0, 0},
      {outlook::kItemsEvents, "ItemRemove", 0xF003, 0, 0},
      {outlook::kItemEvents, "Close", 0xF004, 1, 0b1},
      {outlook::kItemEvents, "CustomPropertyChange", 0xF008, 1, 0},
      {outlook::kItemEvents, "Forward", 0xF468, 2, 0b10},
      {word::kApplicationEvents2, "WindowActivate", 10, 2, 0},
      {word::kApplicationEvents2, "DocumentBeforeClose", 6, 2, 0b10},
      {excel::kAppEvents, "WorkbookBeforeClose", 0x622, 2, 0b10},
      {powerpoint::kEApplication, "SlideShowEnd", 2014, 1, 0},
      {project::kApplicationEvents, "ProjectBeforeClose", 2, 2, 0b10},
      {project::kApplicationEvents, "ProjectBeforeTaskChange", 9, 4, 0b1000},
      {frontpage::kApplicationEvents, "BeforeWebPublish", 4, 3, 0b110},
      {mappoint::kApplicationEvents, "BeforeClose", 100930821, 1, 0b1},
      {mappoint::kApplicationEvents, "BeforeSave", 100930820, 2, 0b10},
      {visio::kEApplication, "DocumentOpened", 2, 1, 0},
      {visio::kEApplication, "ExitScope", 203, 4, 0},
      {visio::kEApplication, "ConnectionsAdded", 33024, 1, 0},
      {publisher::kApplicationEvents, "MailMergeBeforeMerge", 11, 4, 0b1000},
      {publisher::kApplicationEvents, "MailMergeDataSourceValidate", 18, 2, 0b10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.events.name) + "." + c.name);
    const EventInfo* e = FindEvent(c.events.events, c.name);
    // e is dereferenced below, so a missing event has to end the test here; the remaining cases
    // are then not run.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->dispid, c.dispid);
    // Compares pointers, so the lookup by ID must land on the very entry that the lookup by name
    // found, not on one that merely looks alike.
    EXPECT_EQ(FindEvent(c.events.events, c.dispid), e);
    ASSERT_EQ(e->params.size(), c.params);
    for (std::size_t i = 0; i < e->params.size(); ++i) {
      // The flag is compared in both directions, so an unexpected VT_BYREF fails as well as a
      // missing one. ItemSend has 0b10: for i = 0 the shifted bit is 0 and the type must be by
      // value, for i = 1 it is 1 and the type must carry VT_BYREF.
      EXPECT_EQ((e->params[i].vt & VT_BYREF) != 0, ((c.byRef >> i) & 1) != 0) << e->params[i].name;
    }
  }
}

TEST(EventTables, SizesAndGapsAreThePublishedOnes) {
  EXPECT_EQ(visio::kEApplication.events.size(), 78u);
  EXPECT_EQ(project::kApplicationEvents.events.size(), 14u);
  EXPECT_EQ(frontpage::kApplicationEvents.events.size(), 12u);
  EXPECT_EQ(publisher::kApplicationEvents.events.size(), 15u);
  // An ID is not a position in the table: Publisher has 15 entries, yet the sample test finds an
  // event with ID 18. Unused numbers must give null instead of a neighbouring event.
  for (DISPID none : {3, 14, 15}) {
    EXPECT_EQ(FindEvent(publisher::kApplicationEvents.events, none), nullptr) << none;
  }
  EXPECT_EQ(FindEvent(word::kApplicationEvents2.events, 5), nullptr);
  // 0xF007 is Quit in outlook::kApplicationEvents, so this also shows that a lookup stays inside
  // the table it is given.
  EXPECT_EQ(FindEvent(outlook::kItemEvents.events, 0xF007), nullptr);
}

TEST(EventTables, LaterOutlookVersionsKeepTheEarlierEvents) {
  // A sink advised to a later interface still hears the earlier events by the same IDs.
  const std::pair<const EventInterface*, const EventInterface*> chains[] = {
      {&outlook::kApplicationEvents, &outlook::kApplicationEvents10},
      {&outlook::kApplicationEvents10, &outlook::kApplicationEvents11},
      {&word::kApplicationEvents, &word::kApplicationEvents2},
  };
  // Each pair is checked in one direction, so the later table may add events. The two Outlook
  // pairs together also cover the first table against the third.
  for (auto [earlier, later] : chains) {
    for (const EventInfo& e : earlier->events) {
      // Matching goes by name, which leaves the ID free to be compared as a result.
      const EventInfo* l = FindEvent(later->events, e.name);
      ASSERT_NE(l, nullptr) << later->name << " lacks " << e.name;
      EXPECT_EQ(l->dispid, e.dispid) << e.name;
      EXPECT_EQ(l->params.size(), e.params.size()) << e.name;
    }
  }
}

TEST(EventTables, FindEventIsUsableAtCompileTime) {
  // A wrong result here stops the build, so the body has nothing left to check at run time.
  // FindEvent must remain usable in constant expressions for this to compile.
  static_assert(FindEvent(visio::kEApplicationTable, visio::dispid::kDocumentOpened)->name ==
                "DocumentOpened");
  static_assert(FindEvent(publisher::kApplicationEventsTable, 3) == nullptr);
  SUCCEED();
}

}  // namespace
}  // namespace mev::hostmodel
