/*
 * Keeps a list of owned items in which each item also knows its collection and its place. Items
 * join through InsertItem and leave through RemoveItem, both reached from the item's constructor,
 * destructor or SetCollection, so the list and the back links change together. Adding therefore
 * means constructing an item, and deleting an item takes it off the list. Changes are reported
 * through Notify and Update, and Update is held back while an update count is open.
 */
#include "platform/vcl/collection.h"

#include <algorithm>

#include "platform/ole/scope_exit.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/errors.h"

namespace mev::vcl {
namespace {
[[noreturn]] void IndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

const TClassInfo& TCollectionItem::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TCollectionItem, TPersistent>("TCollectionItem").Build();
  return info;
}

TCollectionItem::TCollectionItem(TCollection* Collection) {
  // In a constructor this call reaches this class's SetCollection, not an override. The Notify and
  // Update it triggers see an item whose descendant part is not yet built.
  SetCollection(Collection);
}

TCollectionItem::~TCollectionItem() {
  if (collection_ != nullptr) collection_->RemoveItem(this);
}

// Moving to another collection gives the item a new ID and a place at the end there. With null it
// is only detached, and no collection will free it any more.
void TCollectionItem::SetCollection(TCollection* Value) {
  if (collection_ == Value) return;
  if (collection_ != nullptr) collection_->RemoveItem(this);
  if (Value != nullptr) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  return collection_ == nullptr ? -1 : index_;
}

void TCollectionItem::SetIndex(int Value) {
  const int cur = Index();
  // An item without a collection has index -1 and is left alone.
  if (cur < 0 || cur == Value) return;
  collection_->MoveItem(cur, Value);
  Changed(true);
}

void TCollectionItem::SetDisplayName(const std::string&) {
  Changed(false);
}

std::string TCollectionItem::GetDisplayName() {
  return ClassName();
}

TPersistent* TCollectionItem::GetOwner() {
  return collection_;
}

std::string TCollectionItem::GetNamePath() {
  if (collection_ == nullptr) return ClassName();
  // With a collection path of "Form1", the item at place 2 is named "Form1[2]".
  return collection_->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

void TCollectionItem::Changed(bool AllItems) {
  if (collection_ != nullptr && collection_->updateCount_ == 0)
    collection_->Update(AllItems ? nullptr : this);
}

const TClassInfo& TCollection::StaticClass() {
  static const TClassInfo info = TClassBuilder<TCollection, TPersistent>("TCollection").Build();
  return info;
}

TCollection::TCollection(const TClassInfo& ItemClass) : itemClass_(&ItemClass) {}

TCollection::~TCollection() {
  // No update notifications while the collection goes away.
  updateCount_ = 1;
  destroying_ = true;
  while (!items_.empty()) delete items_.back();
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return items_[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::Add() {
  // Nothing is appended here: the item joins when its constructor receives this collection.
  return itemClass_->CreateItem(this);
}

TCollectionItem* TCollection::Insert(int Index) {
  // Index may equal Count, which leaves the new item at the end.
  if (Index < 0 || Index > Count()) IndexError(Index);
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int Index) {
  TCollectionItem* item = Items(Index);
  // The item is still in the list here. Its destructor then brings a second notification,
  // cnExtracting.
  Notify(item, TCollectionNotification::cnDeleting);
  delete item;
}

void TCollection::Clear() {
  if (items_.empty()) return;
  UpdateScope update(*this);
  while (!items_.empty()) delete items_.back();
  update.End();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == ID) return item;
  return nullptr;
}

void TCollection::BeginUpdate() {
  ++updateCount_;
}

void TCollection::EndUpdate() {
  // Nested updates report once: going from 2 to 1 is silent, going from 1 to 0 calls Update with
  // null.
  if (updateCount_ > 0) --updateCount_;
  Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Without this check, Clear would free the very items about to be copied.
  if (source == this) return;
  UpdateScope update(*this);
  Clear();
  // Old items are freed rather than reused, so pointers to them become invalid. The new ones are
  // of this collection's item class and take their values through Assign.
  for (TCollectionItem* item : source->items_) Add()->Assign(item);
  update.End();
}

std::string TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  if (owner == nullptr) return ClassName();
  return owner->GetNamePath();
}

int TCollection::GetAttrCount() {
  return 0;
}

std::string TCollection::GetAttr(int) {
  return {};
}

std::string TCollection::GetItemAttr(int, int ItemIndex) {
  return Items(ItemIndex)->DisplayName();
}

void TCollection::InsertItem(TCollectionItem* Item) {
  items_.push_back(Item);
  Item->collection_ = this;
  Item->index_ = static_cast<int>(items_.size()) - 1;
  // IDs are not reused after a removal: with items 0, 1 and 2, deleting 1 and adding another gives
  // 3.
  Item->id_ = nextId_++;
  Notify(Item, TCollectionNotification::cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  if (destroying_ && !items_.empty() && items_.back() == Item) {
    // Freed by the destructor, last first: past the descendants' destructors Notify and
    // Update are this class's, which do nothing, so the item just leaves.
    items_.pop_back();
    Item->collection_ = nullptr;
    Item->index_ = -1;
    return;
  }
  // Sent before anything changes, so the handler still finds the item at its index.
  Notify(Item, TCollectionNotification::cnExtracting);
  // Items know their place: taking the last one out (as freeing does) moves nothing.
  const auto at = static_cast<size_t>(Item->index_);
  if (at < items_.size() && items_[at] == Item) {
    items_.erase(items_.begin() + Item->index_);
    // Only the items behind the gap have moved. Removing place 1 of five renumbers places 1 to 3.
    Renumber(at, items_.size());
  }
  Item->collection_ = nullptr;
  Item->index_ = -1;
  Changed();
}

// NewIndex is the place after the item was taken out. Moving 0 to 2 in A B C D gives B C A D, and
// only places 0 to 2 are renumbered.
void TCollection::MoveItem(int CurIndex, int NewIndex) {
  if (NewIndex < 0 || NewIndex >= Count()) IndexError(NewIndex);
  TCollectionItem* item = items_[static_cast<size_t>(CurIndex)];
  items_.erase(items_.begin() + CurIndex);
  items_.insert(items_.begin() + NewIndex, item);
  Renumber(static_cast<size_t>(std::min(CurIndex, NewIndex)),
           static_cast<size_t>(std::max(CurIndex, NewIndex)) + 1);
}

void TCollection::Renumber(size_t From, size_t To) {
  for (size_t i = From; i < To && i < items_.size(); ++i) items_[i]->index_ = static_cast<int>(i);
}

const TClassInfo& TOwnedCollection::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TOwnedCollection, TCollection>("TOwnedCollection").Build();
  return info;
}

}  // namespace mev::vcl
