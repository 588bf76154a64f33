#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/vcl/test_classes.h"

namespace mev::vcl::test {
namespace {

using ::testing::ElementsAre;

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { TWidget::destroyLog = &destroyed; }
  void TearDown() override { TWidget::destroyLog = nullptr; }

  TWidget* Add(TComponent* owner, const std::string& name) {
    auto* w = new TWidget(owner);
    w->SetName(name);
    return w;
  }

  std::vector<std::string> destroyed;
};

TEST_F(ComponentTest, OwnerFreesItsComponentsLastFirstEachRemovedBeforeItGoes) {
  auto owner = std::make_unique<TComponent>(nullptr);
  Add(owner.get(), "A");
  Add(owner.get(), "B");
  TWidget* c = Add(owner.get(), "C");
  ASSERT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(c->ComponentIndex(), 2);

  // Each destructor sees its component already out of the owner's list.
  struct Probe : TWidget {
    using TWidget::TWidget;
    TComponent* ownerAtDeath = reinterpret_cast<TComponent*>(1);
    std::vector<std::string>* out;
    ~Probe() override { out->push_back(Owner() == nullptr ? "unowned" : "owned"); }
  };
  std::vector<std::string> owners;
  auto* probe = new Probe(owner.get());
  probe->out = &owners;
  probe->SetName("D");

  owner.reset();
  EXPECT_THAT(destroyed, ElementsAre("D", "C", "B", "A"));
  EXPECT_THAT(owners, ElementsAre("unowned"));
}

TEST_F(ComponentTest, SiblingsHearOfInsertionAndRemoval) {
  TComponent owner(nullptr);
  TWidget* a = Add(&owner, "A");
  TWidget* b = Add(&owner, "B");
  a->notifications.clear();

  TWidget d(nullptr);
  d.SetName("D");
  owner.InsertComponent(&d);
  EXPECT_EQ(d.Owner(), &owner);
  EXPECT_THAT(a->notifications, ElementsAre("insert D"));
  EXPECT_THAT(d.notifications, ElementsAre("insert D"));

  owner.RemoveComponent(&d);
  EXPECT_EQ(d.Owner(), nullptr);
  EXPECT_THAT(b->notifications, ::testing::Contains("remove D"));

  // Deleting a component directly takes it out of its owner, and the others are told.
  a->notifications.clear();
  delete b;
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_THAT(a->notifications, ElementsAre("remove B"));
}

// An owner tells only the components that listen, but every one of them, however it came to
// listen: by its class, by a class of its own without a class identity, by owning components
// of its own later on.
TEST_F(ComponentTest, EveryListeningComponentHearsOfItsSiblingsHoweverItCameToListen) {
  struct TLocal : TComponent {
    using TComponent::TComponent;
    std::vector<std::string> heard;
    void Notification(TComponent* AComponent, TOperation Operation) override {
      TComponent::Notification(AComponent, Operation);
      heard.push_back((Operation == TOperation::opInsert ? "insert " : "remove ") +
                      AComponent->Name());
    }
  };
  TComponent owner(nullptr);
  auto* local = new TLocal(&owner);
  auto* plain = new TComponent(&owner);  // listens to nothing until it owns a listener
  for (int i = 0; i < 50; ++i) Add(&owner, "Quiet" + std::to_string(i));
  TWidget* below = Add(plain, "Below");
  below->notifications.clear();
  local->heard.clear();
  auto* late = new TWidget(nullptr);
  late->SetName("Late");
  owner.InsertComponent(late);
  EXPECT_THAT(local->heard, ElementsAre("insert Late"));
  EXPECT_THAT(below->notifications, ElementsAre("insert Late")) << "told on by its owner";
  EXPECT_THAT(late->notifications, ElementsAre("insert Late"));
  delete owner.FindComponent("Quiet7");
  EXPECT_THAT(local->heard, ElementsAre("insert Late", "remove Quiet7"));
  EXPECT_THAT(below->notifications, ElementsAre("insert Late", "remove Quiet7"));
  EXPECT_THAT(late->notifications, ElementsAre("insert Late", "remove Quiet7"));
}

TEST_F(ComponentTest, FreeNotificationClearsReferencesAcrossOwners) {
  TComponent left(nullptr);
  auto right = std::make_unique<TComponent>(nullptr);
  TWidget* a = Add(&left, "A");
  TWidget* x = Add(right.get(), "X");
  a->SetBuddy(x);
  a->notifications.clear();

  right.reset();
  EXPECT_EQ(a->Buddy(), nullptr);
  EXPECT_THAT(a->notifications, ElementsAre("remove X"));

  // Destroying the one that asked leaves the other with no dangling entry.
  TWidget* y = Add(&left, "Y");
  auto z = std::make_unique<TWidget>(nullptr);
  z->SetName("Z");
  y->SetBuddy(z.get());
  delete y;
  z.reset();  // would touch the freed Y if its entry were left behind
}

TEST_F(ComponentTest, NamesAreIdentifiersUniqueAmongTheOwnersComponents) {
  TComponent owner(nullptr);
  TWidget* a = Add(&owner, "Alpha");
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {{"Beta", true},   {"_x1", true},    {"", true},
                        {"1abc", false},  {"a b", false},   {"a-b", false},
                        {"ALPHA", false}, {"alpha", false}, {"Gamma9", true}};
  for (const Case& c : cases) {
    TWidget* w = Add(&owner, "Probe");
    if (c.ok) {
      EXPECT_NO_THROW(w->SetName(c.name)) << c.name;
      EXPECT_EQ(w->Name(), c.name);
    } else {
      EXPECT_THROW(w->SetName(c.name), EComponentError) << c.name;
      EXPECT_EQ(w->Name(), "Probe");
    }
    delete w;
  }
  // Renaming to its own name in another case is allowed.
  EXPECT_NO_THROW(a->SetName("ALPHA"));
  EXPECT_EQ(owner.FindComponent("alpha"), a);
  EXPECT_EQ(owner.FindComponent("nothing"), nullptr);

  // A component bringing a taken name is refused and stays where it was.
  TWidget stray(nullptr);
  stray.SetName("Alpha");
  EXPECT_THROW(owner.InsertComponent(&stray), EComponentError);
  EXPECT_EQ(stray.Owner(), nullptr);
}

// The owner finds its components by name through every change a name goes through.
TEST_F(ComponentTest, NamesAreFoundAfterRenamingFreeingAndMovingToAnotherOwner) {
  TComponent owner(nullptr);
  TComponent other(nullptr);
  TWidget* a = Add(&owner, "Alpha");
  TWidget* b = Add(&owner, "Beta");
  a->SetName("Gamma");
  EXPECT_EQ(owner.FindComponent("alpha"), nullptr) << "the old name is free";
  EXPECT_EQ(owner.FindComponent("GAMMA"), a);
  EXPECT_NO_THROW(b->SetName("Alpha"));
  EXPECT_EQ(owner.FindComponent("Alpha"), b);
  b->SetName("");
  EXPECT_EQ(owner.FindComponent("Alpha"), nullptr) << "an empty name is no name";
  other.InsertComponent(a);
  EXPECT_EQ(owner.FindComponent("Gamma"), nullptr);
  EXPECT_EQ(other.FindComponent("gamma"), a);
  EXPECT_THROW(Add(&other, "Gamma"), EComponentError);
  delete a;
  EXPECT_EQ(other.FindComponent("Gamma"), nullptr);
  EXPECT_EQ(Add(&other, "Gamma")->Name(), "Gamma") << "a freed component's name is free";
  // Many siblings: each is found by its own name.
  for (int i = 0; i < 300; ++i) Add(&owner, "W" + std::to_string(i));
  for (int i : {0, 150, 299}) {
    EXPECT_EQ(owner.FindComponent("w" + std::to_string(i))->Name(), "W" + std::to_string(i));
  }
}

// Siblings come, are renamed and go in a mixed order, as a designer and a form reader do it:
// after each round every name the owner ever held is found exactly where it now is.
TEST_F(ComponentTest, ManySiblingsComingRenamedAndFreedAreFoundByTheirNamesOnly) {
  TComponent owner(nullptr);
  std::map<std::string, TWidget*> now;  // upper-cased name -> component
  std::vector<std::string> ever;
  const auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  const auto check = [&](const char* round) {
    for (const std::string& name : ever) {
      auto it = now.find(upper(name));
      EXPECT_EQ(owner.FindComponent(name), it == now.end() ? nullptr : it->second)
          << round << ": " << name;
    }
  };
  std::vector<TWidget*> widgets;
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "Item" + std::to_string(i);
    widgets.push_back(Add(&owner, name));
    now[upper(name)] = widgets.back();
    ever.push_back(name);
  }
  check("added");
  for (int i = 0; i < 2000; i += 3) {
    now.erase(upper(widgets[i]->Name()));
    const std::string name = "renamed_" + std::to_string(i);
    widgets[i]->SetName(name);
    now[upper(name)] = widgets[i];
    ever.push_back(name);
  }
  check("renamed");
  for (int i = 1; i < 2000; i += 2) {
    now.erase(upper(widgets[i]->Name()));
    delete widgets[i];
    widgets[i] = nullptr;
  }
  check("freed");
  // Freed names are free again, in any letter case.
  for (int i = 1; i < 2000; i += 4) {
    const std::string name = "ITEM" + std::to_string(i);
    widgets[i] = Add(&owner, name);
    now[upper(name)] = widgets[i];
  }
  check("named again");
  EXPECT_THROW(Add(&owner, "item1"), EComponentError);
  owner.DestroyComponents();
  now.clear();
  check("all freed");
  EXPECT_EQ(Add(&owner, "Item0")->Name(), "Item0");
}

TEST_F(ComponentTest, PublishedFieldsFollowNamingAndRemoval) {
  TTestModule m(nullptr);
  auto* w = new TWidget(&m);
  EXPECT_EQ(m.Widget1, nullptr);
  w->SetName("Widget1");
  EXPECT_EQ(m.Widget1, w);
  w->SetName("Widget2");
  EXPECT_EQ(m.Widget1, nullptr);
  EXPECT_EQ(m.Widget2, w);
  delete w;
  EXPECT_EQ(m.Widget2, nullptr);
}

TEST_F(ComponentTest, DesigningStateReachesComponentsInsertedLater) {
  TComponent owner(nullptr);
  TWidget* before = Add(&owner, "Before");
  owner.SetDesigning(true);
  EXPECT_TRUE(before->HasState(csDesigning));
  TWidget* after = Add(&owner, "After");
  EXPECT_TRUE(after->HasState(csDesigning));
  EXPECT_FALSE(after->HasState(csLoading));
}

TEST_F(ComponentTest, ClassIdentity) {
  TWidget w(nullptr);
  EXPECT_EQ(w.ClassName(), "TWidget");
  EXPECT_TRUE(w.Is<TComponent>());
  EXPECT_TRUE(w.Is<TPersistent>());
  EXPECT_FALSE(w.Is<TCollection>());
  EXPECT_EQ(GetClass("twidget"), &TWidget::StaticClass());
  EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
  EXPECT_THROW(FindClass("TNoSuchClass"), EClassNotFound);

  // The virtual constructor gives the registered class with its owner.
  TComponent owner(nullptr);
  TComponent* made = FindClass("TWidget").CreateComponent(&owner);
  EXPECT_EQ(made->ClassName(), "TWidget");
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_FALSE(TCollection::StaticClass().CanCreateComponent());
}

TEST_F(ComponentTest, AssignBetweenUnrelatedClassesIsRefused) {
  TWidget w(nullptr);
  TStringList s;
  EXPECT_THROW(w.Assign(&s), EConvertError);
  EXPECT_THROW(w.Assign(nullptr), EConvertError);
}

}  // namespace
}  // namespace mev::vcl::test
