/*
 * Checks how a collection and its items keep each other consistent: indexes and IDs, moves,
 * deletion from either side, change notifications, copying and the default attribute texts. The
 * fixture gives each test a fresh collection owned by a widget, with Add and Values as shortcuts
 * for filling it and reading it in order. The collection's log records notifications in sequence,
 * so the tests clear it just before the change they want to observe. Copying is tested with a
 * local item class that supports it and with the plain one that does not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/vcl/test_classes.h"

namespace mev::vcl::test {
namespace {

using ::testing::ElementsAre;

class CollectionTest : public ::testing::Test {
 protected:
  TTestItem* Add(int value) {
    // The collection returns the base item type; the cast relies on it creating TTestItem objects.
    auto* item = static_cast<TTestItem*>(items.Add());
    item->Value = value;
    return item;
  }
  std::vector<int> Values() const {
    std::vector<int> v;
    for (TCollectionItem* i : items.ItemList()) v.push_back(static_cast<TTestItem*>(i)->Value);
    return v;
  }

  // Must be declared before items, which takes its address; members are destroyed in reverse, so
  // the owner also outlives the collection.
  TWidget owner{nullptr};
  TTestCollection items{&owner};
};

TEST_F(CollectionTest, ItemsKnowTheirCollectionIndexAndIdentity) {
  TTestItem* a = Add(1);
  TTestItem* b = Add(2);
  EXPECT_EQ(a->Collection(), &items);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(a->ID(), 0);
  EXPECT_EQ(b->ID(), 1);
  EXPECT_EQ(items.FindItemID(1), b);
  EXPECT_EQ(items.Owner(), &owner);
  EXPECT_EQ(items.GetOwner(), &owner);
  EXPECT_EQ(a->DisplayName(), "TTestItem");
  // IDs are never reused.
  items.Delete(1);
  // IDs 0 and 1 have been given out, so the new item gets 2 although it takes over index 1.
  EXPECT_EQ(Add(3)->ID(), 2);
}

TEST_F(CollectionTest, InsertMoveDeleteAndClear) {
  Add(1);
  Add(2);
  Add(3);
  static_cast<TTestItem*>(items.Insert(1))->Value = 9;
  EXPECT_THAT(Values(), ElementsAre(1, 9, 2, 3));
  // Moving the last item to the front shifts the others back by one.
  items.Items(3)->SetIndex(0);
  EXPECT_THAT(Values(), ElementsAre(3, 1, 9, 2));
  // With four items the highest index is 3. The check that follows shows that a refused move
  // leaves the order as it was.
  EXPECT_THROW(items.Items(0)->SetIndex(4), EListError);
  EXPECT_THAT(Values(), ElementsAre(3, 1, 9, 2));
  items.Delete(2);
  EXPECT_THAT(Values(), ElementsAre(3, 1, 2));
  EXPECT_THROW(items.Delete(3), EListError);
  EXPECT_THROW(items.Items(-1), EListError);
  // Freeing an item takes it out.
  delete items.Items(0);
  EXPECT_THAT(Values(), ElementsAre(1, 2));
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
}

// Every item answers its place in the list after each kind of change.
TEST_F(CollectionTest, IndexesFollowEveryChangeOfTheList) {
  TTestCollection other{&owner};
  // The steps run in this order on one list, and each lambda looks up its items only when applied.
  // Starting from 8 items the count goes 7, 7, 7, 8, 7, 6, 5, so the fixed indexes stay in range;
  // reordering or adding steps must keep that true.
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"delete in the middle", [this] { items.Delete(2); }},
      {"move forward", [this] { items.Items(0)->SetIndex(3); }},
      {"move back", [this] { items.Items(4)->SetIndex(1); }},
      {"insert", [this] { items.Insert(2); }},
      {"free the first", [this] { delete items.Items(0); }},
      {"free the last", [this] { delete items.Items(items.Count() - 1); }},
      {"to another collection", [this, &other] { items.Items(1)->SetCollection(&other); }},
  };
  for (int i = 0; i < 8; ++i) Add(i);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    c.apply();
    // Compares the index each item reports with its real position, for the whole list, so items
    // shifted by a change are covered and not just the one that moved.
    for (int i = 0; i < items.Count(); ++i) EXPECT_EQ(items.Items(i)->Index(), i);
  }
  ASSERT_EQ(other.Count(), 1);
  EXPECT_EQ(other.Items(0)->Index(), 0);
  // An item without a collection has no position and answers -1.
  TTestItem loose(nullptr);
  EXPECT_EQ(loose.Index(), -1);
}

TEST_F(CollectionTest, NotificationsAndUpdates) {
  Add(1);
  EXPECT_THAT(items.log, ElementsAre("added", "update all"));
  items.log.clear();
  items.Items(0)->SetIndex(0);  // no move, no notification
  EXPECT_TRUE(items.log.empty());

  Add(2);
  items.log.clear();
  items.Delete(0);
  // Delete announces the item twice, first as deleting and then as extracting, before the general
  // update.
  EXPECT_THAT(items.log, ElementsAre("deleting", "extracting", "update all"));

  // Within an update nothing is announced until the last EndUpdate.
  items.log.clear();
  items.BeginUpdate();
  items.BeginUpdate();
  Add(3);
  Add(4);
  items.Items(1)->SetIndex(0);
  // Closes only the inner of the two updates, so "update all" is still held back. The additions
  // were logged at once, and the move left no entry of its own.
  items.EndUpdate();
  EXPECT_THAT(items.log, ElementsAre("added", "added"));
  items.EndUpdate();
  EXPECT_THAT(items.log, ElementsAre("added", "added", "update all"));

  items.log.clear();
  items.Clear();
  // Clear logs an extraction for each of the three items left but no "deleting", and one update at
  // the end.
  EXPECT_THAT(items.log, ElementsAre("extracting", "extracting", "extracting", "update all"));
}

TEST_F(CollectionTest, AssignCopiesThroughTheItemsAssign) {
  struct CopyItem : TTestItem {
    using TTestItem::TTestItem;
    // Copies the value from any TTestItem and leaves other sources to the inherited Assign.
    void Assign(TPersistent* Source) override {
      auto* s = dynamic_cast<TTestItem*>(Source);
      if (s == nullptr) return TTestItem::Assign(Source);
      Value = s->Value;
    }
  };
  // The class information tells a collection which items to create: newItem_ makes it build
  // CopyItem objects, so their Assign is the one called. Being static, it outlives the collections
  // that refer to it.
  static const TClassInfo copyInfo = [] {
    TClassInfo i("TCopyItem", &TTestItem::StaticClass());
    i.newItem_ = [](TCollection* c) -> TCollectionItem* { return new CopyItem(c); };
    return i;
  }();
  TCollection source(copyInfo);
  static_cast<TTestItem*>(source.Add())->Value = 5;
  static_cast<TTestItem*>(source.Add())->Value = 6;
  TCollection target(copyInfo);
  // One item is already there, so a count of 2 afterwards shows that Assign replaces the contents
  // and doesn't append.
  target.Add();
  target.Assign(&source);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(static_cast<TTestItem*>(target.Items(1))->Value, 6);

  // The plain item class does not know how to copy itself.
  Add(1);
  TTestCollection other(&owner);
  // The source needs at least one item, because the error comes from copying an item. The next
  // line fails for another reason: a widget is not a collection.
  EXPECT_THROW(other.Assign(&items), EConvertError);
  EXPECT_THROW(items.Assign(&owner), EConvertError);
}

TEST_F(CollectionTest, DesignerHooks) {
  Add(1);
  EXPECT_EQ(items.GetAttrCount(), 0);
  EXPECT_EQ(items.GetAttr(0), "");
  EXPECT_EQ(items.GetItemAttr(0, 0), "TTestItem");
}

}  // namespace
}  // namespace mev::vcl::test
