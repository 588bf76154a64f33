/*
 * Implements the test components and describes their properties to the streaming framework. Each
 * StaticClass builds its table once, on the first call, pairing property names with the fields or
 * accessors that read and write them. The widget and the module are also registered as classes;
 * the collection item is not, because its collection is constructed with the item class. The
 * overridden hooks write to logs and counters that tests read afterwards.
 */
#include "tests/platform/vcl/test_classes.h"

#include "platform/vcl/class_builder.h"

namespace mev::vcl::test {

// The names stand in the order of TShade, so "shDark" is value 2. The set type below is built from
// this object and has to come after it.
const TEnumType ShadeType("TShade", {"shLight", "shMedium", "shDark"});
const TSetType ShadesType("TShades", ShadeType);

// Null unless a test sets it, so widgets are normally destroyed without logging.
std::vector<std::string>* TWidget::destroyLog = nullptr;

const TClassInfo& TTestItem::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TTestItem, TCollectionItem>("TTestItem")
          .Wide("Caption", &TTestItem::Caption, &TTestItem::Caption)
          .Int("Value", &TTestItem::Value, &TTestItem::Value, 0)
          .Enum("Shade", &TTestItem::Shade, &TTestItem::Shade, ShadeType, shLight)
          .Build();
  return info;
}

void TTestCollection::Update(TCollectionItem* Item) {
  // A null item means that the collection as a whole changed, not one entry.
  log.push_back(Item == nullptr ? "update all" : "update " + std::to_string(Item->Index()));
}

void TTestCollection::Notify(TCollectionItem*, TCollectionNotification Action) {
  // Indexed by the numeric value of the action, so the words must keep the order of
  // TCollectionNotification.
  static const char* names[] = {"added", "extracting", "deleting"};
  log.push_back(names[static_cast<int>(Action)]);
}

const TClassInfo& TWidget::StaticClass() {
  using T = TWidget;
  // The defaults here have to match the initial values in the class, such as 5 for Count: a value
  // equal to its default is not written, so a reader keeps what the constructor set. Lines, Items
  // and Glyph have a getter only, so they are filled in place and never replaced.
  static const TClassInfo info =
      TClassBuilder<T, TComponent>("TWidget")
          .Int("Count", &T::Count, &T::SetCount, 5)
          .Int64("Big", &T::Big, &T::Big, 0)
          .Enum("Shade", &T::Shade, &T::Shade, ShadeType, shMedium)
          .Set("Shades", &T::Shades, &T::Shades, ShadesType, 1 << shLight)
          .Bool("Flag", &T::Flag, &T::Flag, false)
          .WordBool("Enabled", &T::Enabled, &T::Enabled, -1)
          .String("Text", &T::Text, &T::Text)
          .Wide("Caption", &T::Caption, &T::Caption)
          .Float("Ratio", &T::Ratio, &T::Ratio)
          .Object("Lines", &T::Lines)
          .Object("Items", &T::Items)
          .Object("Glyph", &T::Glyph)
          .Component("Buddy", &T::Buddy, &T::SetBuddy)
          .Event("OnClick", &T::OnClick)
          .Event("OnQuery", &T::OnQuery)
          .Build();
  return info;
}
MEV_VCL_REGISTER_CLASS(TWidget);

TWidget::TWidget(TComponent* AOwner)
    : TComponent(AOwner),
      lines_(new TStringList),
      items_(new TTestCollection(this)),
      glyph_(new TBitmap) {}

TWidget::~TWidget() {
  // Logged first, while the base class still holds the name.
  if (destroyLog != nullptr) destroyLog->push_back(Name());
  delete glyph_;
  delete items_;
  delete lines_;
}

void TWidget::SetBuddy(TWidget* v) {
  buddy_ = v;
  // Asks the buddy to report its own destruction, so that Notification can clear the pointer even
  // when the two have different owners.
  if (v != nullptr) v->FreeNotification(this);
}

void TWidget::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  notifications.push_back((Operation == TOperation::opInsert ? "insert " : "remove ") +
                          AComponent->Name());
  if (Operation == TOperation::opRemove && AComponent == buddy_) buddy_ = nullptr;
}

void TWidget::Loaded() {
  // Sampled before the base call, so it records the loading state as Loaded finds it.
  loadingSeenInLoaded = HasState(csLoading);
  ++loadedCalls;
  TComponent::Loaded();
}

const TClassInfo& TTestModule::StaticClass() {
  using T = TTestModule;
  // Title declares an empty default, so an empty title is not written, unlike the widget's Text,
  // which declares none. A form refers to the methods and fields by the names given here.
  static const TClassInfo info = TClassBuilder<T, TDataModule>("TTestModule")
                                     .String("Title", &T::Title, &T::Title, AnsiString())
                                     .Method("WidgetClick", &T::WidgetClick)
                                     .Method("WidgetQuery", &T::WidgetQuery)
                                     .Field("Widget1", &T::Widget1)
                                     .Field("Widget2", &T::Widget2)
                                     .Build();
  return info;
}
MEV_VCL_REGISTER_CLASS(TTestModule);

}  // namespace mev::vcl::test
