// TCollection, TOwnedCollection and TCollectionItem: owned lists of persistent items of one
// item class, with update notifications and the designer's attribute hooks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/vcl/persistent.h"

namespace mev::vcl {

class TCollection;

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  MEV_VCL_CLASS(TCollectionItem)

  // Joins Collection (when given) at its end.
  explicit TCollectionItem(TCollection* Collection);
  // Leaves its collection.
  ~TCollectionItem() override;

  TCollection* Collection() const { return collection_; }
  virtual void SetCollection(TCollection* Value);
  int Index() const;
  // Moves the item within its collection.
  virtual void SetIndex(int Value);
  int ID() const { return id_; }
  std::string DisplayName() { return GetDisplayName(); }
  virtual void SetDisplayName(const std::string& Value);

  TPersistent* GetOwner() override;
  std::string GetNamePath() override;

 protected:
  // The class name unless a descendant knows better.
  virtual std::string GetDisplayName();
  // Tells the collection: this item changed, or (AllItems) every item did.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int index_ = -1;  // the place in collection_'s items
  int id_ = 0;
};

class TCollection : public TPersistent {
  MEV_VCL_CLASS(TCollection)

  explicit TCollection(const TClassInfo& ItemClass);
  // Frees the items.
  ~TCollection() override;

  const TClassInfo& ItemClass() const { return *itemClass_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TCollectionItem* Items(int Index) const;
  TCollectionItem* operator[](int Index) const { return Items(Index); }
  const std::vector<TCollectionItem*>& ItemList() const { return items_; }

  // A new item of the item class at the end.
  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  TCollectionItem* FindItemID(int ID) const;

  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  void Assign(TPersistent* Source) override;
  std::string GetNamePath() override;

  // Designer hooks: the number of attribute columns, a column's title, an item's text.
  virtual int GetAttrCount();
  virtual std::string GetAttr(int Index);
  virtual std::string GetItemAttr(int Index, int ItemIndex);

 protected:
  // Item changed, or every item (null), once no update is open.
  virtual void Update(TCollectionItem* Item);
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void MoveItem(int CurIndex, int NewIndex);
  // Tells the items in [From, To) their places again.
  void Renumber(size_t From, size_t To);

  const TClassInfo* itemClass_;
  std::vector<TCollectionItem*> items_;
  int updateCount_ = 0;
  int nextId_ = 0;
  bool destroying_ = false;  // inside the destructor, which frees the items last first
};

// A collection that names its owner for streaming and the designer.
class TOwnedCollection : public TCollection {
  MEV_VCL_CLASS(TOwnedCollection)

  TOwnedCollection(TPersistent* AOwner, const TClassInfo& ItemClass)
      : TCollection(ItemClass), owner_(AOwner) {}

  TPersistent* Owner() const { return owner_; }
  TPersistent* GetOwner() override { return owner_; }

 private:
  TPersistent* owner_;
};

}  // namespace mev::vcl
