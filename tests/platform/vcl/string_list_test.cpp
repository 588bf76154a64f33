/*
 * Exercises the string list through a fixture that records each change notification as a word in a
 * vector, so a test can compare the exact order of announcements. Each fixture test starts with a
 * fresh, empty list, and clears the recorded events between phases so that an expectation covers
 * only the calls made since. The last test does without the fixture: it sends a list held by a
 * widget through the binary and text forms and back, and compares the two lists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/vcl/test_classes.h"

namespace mev::vcl::test {
namespace {

using ::testing::ElementsAre;

class StringListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.OnChanging = TNotifyEvent([this](TObject* s) {
      // The sender must be the list itself, not a helper object inside it.
      EXPECT_EQ(s, &list);
      events.push_back("changing");
    });
    list.OnChange = TNotifyEvent([this](TObject*) { events.push_back("change"); });
  }
  std::vector<std::string> Items() const {
    std::vector<std::string> r;
    for (int i = 0; i < list.Count(); ++i) r.push_back(list[i]);
    return r;
  }

  TStringList list;
  std::vector<std::string> events;
};

TEST_F(StringListTest, EveryChangeIsAnnouncedBeforeAndAfter) {
  list.Add("a");
  EXPECT_THAT(events, ElementsAre("changing", "change"));
  events.clear();
  // No update is open here, so Put and Delete each bring a pair of their own.
  list.Put(0, "b");
  list.Delete(0);
  EXPECT_THAT(events, ElementsAre("changing", "change", "changing", "change"));
  events.clear();
  list.Clear();  // already empty: nothing changes
  EXPECT_TRUE(events.empty());
}

TEST_F(StringListTest, UpdatesAnnounceOnceAroundTheirChanges) {
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("a");
  list.Add("b");
  // The updates nest: this call only lowers the count from 2 to 1, so the closing "change" waits
  // for the second EndUpdate.
  list.EndUpdate();
  EXPECT_THAT(events, ElementsAre("changing"));
  list.EndUpdate();
  EXPECT_THAT(events, ElementsAre("changing", "change"));
  events.clear();
  // Replaces "a" and "b", splits at CRLF as well as at a bare LF, and needs no line end after "z".
  list.SetText("x\r\ny\nz");
  EXPECT_THAT(Items(), ElementsAre("x", "y", "z"));
  EXPECT_THAT(events, ElementsAre("changing", "change"));
}

TEST_F(StringListTest, SearchIgnoresCaseUnlessAskedNotTo) {
  list.Add("Alpha");
  list.Add("beta");
  struct Case {
    const char* s;
    int insensitive;
    int sensitive;
  };
  // An expected index of -1 means not found: "BETA" finds entry 1 while case is ignored and
  // nothing once it counts.
  const Case cases[] = {{"alpha", 0, -1}, {"BETA", 1, -1}, {"beta", 1, 1}, {"gamma", -1, -1}};
  for (const Case& c : cases) EXPECT_EQ(list.IndexOf(c.s), c.insensitive) << c.s;
  list.SetCaseSensitive(true);
  for (const Case& c : cases) EXPECT_EQ(list.IndexOf(c.s), c.sensitive) << c.s;
}

TEST_F(StringListTest, SortedListsKeepOrderAndTheirDuplicateRule) {
  list.SetSorted(true);
  for (const char* s : {"pear", "Apple", "fig", "apple"}) list.Add(s);
  EXPECT_THAT(Items(), ElementsAre("Apple", "fig", "pear"));  // apple == Apple: ignored
  int at = -1;
  EXPECT_TRUE(list.Find("FIG", at));
  EXPECT_EQ(at, 1);
  // A miss still sets the position where the string would go: "grape" falls between "fig" at 1 and
  // "pear" at 2, so the answer is 2.
  EXPECT_FALSE(list.Find("grape", at));
  EXPECT_EQ(at, 2);
  // A caller may not choose the position in a sorted list, since that could break the order.
  EXPECT_THROW(list.Insert(0, "x"), EListError);
  list.SetDuplicates(TDuplicates::dupError);
  EXPECT_THROW(list.Add("PEAR"), EListError);
  list.SetDuplicates(TDuplicates::dupAccept);
  list.Add("PEAR");
  EXPECT_EQ(list.Count(), 4);
}

TEST_F(StringListTest, AFailingChangeStillEndsItsUpdate) {
  list.SetSorted(true);
  list.SetDuplicates(TDuplicates::dupError);
  list.Add("pear");
  TStringList more;
  // This list is unsorted and hands its entries over as added: "apple" goes in, "PEAR" collides
  // with "pear" and throws, and "plum" is never reached.
  for (const char* s : {"apple", "PEAR", "plum"}) more.Add(s);
  events.clear();
  EXPECT_THROW(list.AddStrings(&more), EListError);
  // The count must be back at 0 although an exception left the update; otherwise the list would
  // stay silent from then on.
  EXPECT_EQ(list.UpdateCount(), 0);
  EXPECT_THAT(Items(), ElementsAre("apple", "pear"));
  EXPECT_THAT(events, ElementsAre("changing", "change")) << "one change for the whole update";
  events.clear();
  list.Add("fig");
  EXPECT_THAT(events, ElementsAre("changing", "change")) << "later changes are announced again";
}

TEST_F(StringListTest, TextNamesValuesAndAssign) {
  list.Add("one=1");
  list.Add("two=2");
  EXPECT_EQ(list.Text(), "one=1" + std::string(sLineBreak) + "two=2" + std::string(sLineBreak));
  EXPECT_EQ(list.Values("TWO"), "2");
  EXPECT_EQ(list.Names(0), "one");
  list.SetValue("three", "3");
  // An empty value removes the entry, while a name not yet present, as in the line before, is
  // appended.
  list.SetValue("one", "");
  EXPECT_THAT(Items(), ElementsAre("two=2", "three=3"));

  TStringList copy;
  copy.Add("old");
  copy.Assign(&list);
  EXPECT_TRUE(copy.Equals(list));
  // With two entries, index 2 is already past the end for Get, and 3 is past it for Insert.
  EXPECT_THROW(list.Get(2), EListError);
  EXPECT_THROW(list.Insert(3, "x"), EListError);
}

TEST_F(StringListTest, OwnedObjectsAreFreedWithTheirEntries) {
  // Counts in an integer outside the object, so the number can still be read after the object is
  // gone.
  struct Counted : TObject {
    explicit Counted(int* counter) : n(counter) {}
    ~Counted() override { ++*n; }
    int* n;
  };
  int freed = 0;
  {
    TStringList owning;
    owning.SetOwnsObjects(true);
    owning.AddObject("a", new Counted(&freed));
    owning.AddObject("b", new Counted(&freed));
    owning.Delete(0);
    EXPECT_EQ(freed, 1);
  }
  EXPECT_EQ(freed, 2);
}

TEST(StringListStream, StreamedAsAStringsList) {
  TTestModule m(nullptr);
  m.SetName("M");
  auto* w = new TWidget(&m);
  w->SetName("W");
  w->Lines()->Add("x");
  // 300 characters exceed what a one-byte length can hold, so this entry also takes the long
  // string form through the round trip.
  w->Lines()->Add(std::string(300, 'y'));
  const std::string text = ObjectBinaryToText(WriteComponentToBytes(&m));
  EXPECT_NE(text.find("    Lines.Strings = (\n      'x'\n      'yyyy"), std::string::npos);
  TTestModule back(nullptr);
  ReadComponentFromBytes(ObjectTextToBinary(text), &back);
  ASSERT_NE(back.FindComponent("W"), nullptr);
  EXPECT_TRUE(static_cast<TWidget*>(back.FindComponent("W"))->Lines()->Equals(*w->Lines()));
}

}  // namespace
}  // namespace mev::vcl::test
