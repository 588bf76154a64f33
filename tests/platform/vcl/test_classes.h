// Components with a property of every kind, for the framework's tests.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/vcl.h"

namespace mev::vcl::test {

// Unscoped, so an enumerator can serve as a shift count for set bits: shLight is bit value 1,
// shMedium 2 and shDark 4.
enum TShade { shLight, shMedium, shDark };
extern const TEnumType ShadeType;
extern const TSetType ShadesType;

class TTestItem : public TCollectionItem {
  MEV_VCL_CLASS(TTestItem)
  explicit TTestItem(TCollection* Collection) : TCollectionItem(Collection) {}

  WideString Caption;
  int32_t Value = 0;
  TShade Shade = shLight;
};

// Records what the collection tells it.
class TTestCollection : public TOwnedCollection {
 public:
  // Fixes the item class, so every entry the collection creates itself is a TTestItem.
  TTestCollection(TPersistent* Owner) : TOwnedCollection(Owner, TTestItem::StaticClass()) {}
  // Holds the notification words and the update messages together, in the order they arrived.
  std::vector<std::string> log;

 protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
};

// Owns a string list, a collection and a bitmap, and refers to another widget without owning it.
// The public fields are streamed directly; Count and Buddy go through setters.
class TWidget : public TComponent {
  MEV_VCL_CLASS(TWidget)
  explicit TWidget(TComponent* AOwner);
  ~TWidget() override;

  int32_t Count() const { return count_; }
  void SetCount(int32_t v) { count_ = v; }
  TWidget* Buddy() const { return buddy_; }
  void SetBuddy(TWidget* v);
  TStringList* Lines() const { return lines_; }
  TTestCollection* Items() const { return items_; }
  TBitmap* Glyph() const { return glyph_; }

  // The initial values from here to Enabled repeat the defaults declared in StaticClass and must
  // change together with them.
  int64_t Big = 0;
  TShade Shade = shMedium;
  uint32_t Shades = 1u << shLight;
  bool Flag = false;
  // A 16-bit Boolean, in which true is -1.
  int16_t Enabled = -1;
  AnsiString Text;
  WideString Caption;
  double Ratio = 0;
  TNotifyEvent OnClick;
  // The handler answers through the reference, so the caller sees the change to Handled.
  TEvent<void(TObject* Sender, bool& Handled)> OnQuery;

  std::vector<std::string> notifications;
  // Shared log of destruction order.
  static std::vector<std::string>* destroyLog;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  int loadedCalls = 0;
  bool loadingSeenInLoaded = false;

 private:
  int32_t count_ = 5;
  // Reset to null by Notification when the buddy is removed.
  TWidget* buddy_ = nullptr;
  // This and the next two are created in the constructor and deleted in the destructor.
  TStringList* lines_;
  TTestCollection* items_;
  TBitmap* glyph_;
};

// A module with named methods and published fields.
class TTestModule : public TDataModule {
  MEV_VCL_CLASS(TTestModule)
  explicit TTestModule(TComponent* AOwner) : TDataModule(AOwner) {}

  void WidgetClick(TObject* Sender) { clicks.push_back(Sender); }
  void WidgetQuery(TObject*, bool& Handled) { Handled = true; }

  // These fields are filled by component name when a form is read; they do not own the widgets.
  TWidget* Widget1 = nullptr;
  TWidget* Widget2 = nullptr;
  std::vector<TObject*> clicks;
  AnsiString Title;
};

}  // namespace mev::vcl::test
