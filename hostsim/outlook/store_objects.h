#pragma once
// Outlook's stores, folders and items: MAPIFolder with its Folders and Items, the items of
// every class with their events, and the NameSpace above the stores. The model owns them
// through host references; an object that an add-in still holds after the model has let go
// of it is discarded (every call fails), so it never reaches a model that is gone.
#include <string>
#include <vector>

#include "hostsim/object/connection_point.h"
#include "hostsim/object/event_args.h"
#include "hostsim/object/host_object.h"
#include "hostsim/outlook/item_kinds.h"

namespace mev::hostsim::outlook {

class OutlookModel;
class Folder;

class Item : public HostObject {
 public:
  Item(OutlookModel& model, const ItemKind& kind, WString subject);
  std::string ClassName() const override;
  std::string TraceName() const override;

  const ItemKind& Kind() const noexcept { return *kind_; }
  const WString& Subject() const noexcept { return subject_; }
  Folder* Parent() const noexcept { return folder_; }
  void SetParent(Folder* folder) noexcept { folder_ = folder; }
  bool Sent() const noexcept { return sent_; }
  void MarkSent() noexcept { sent_ = true; }
  bool Unread() const noexcept { return unread_; }
  void SetUnread(bool unread) noexcept { unread_ = unread; }
  // The model the item belongs to; raises hr::kDiscarded once the item has been detached.
  OutlookModel& Model() const;

  // Raises one of the item's events; returns the Cancel that the sinks left.
  bool RaiseCancellable(DISPID id);
  void RaisePlain(DISPID id);
  void RaiseNamed(DISPID id, WStringView name);
  // Reply, ReplyAll, Forward: a new mail, or nullptr when a handler cancelled.
  Ref<Item> Respond(DISPID id, WStringView prefix);
  void SetSubject(WString subject);      // raises PropertyChange("Subject")
  void SetCustomProperty(WString name);  // raises CustomPropertyChange(name)
  void Detach() noexcept;

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override { source_.DropSinks(); }

 private:
  OutlookModel* model_;
  const ItemKind* kind_;
  WString subject_;
  Folder* folder_ = nullptr;  // the folder whose Items hold it
  bool sent_ = false;
  bool unread_ = true;
  EventSource source_{*this};
  EventPoints events_;
};

class Items : public HostObject {
 public:
  Items(OutlookModel& model, Folder& folder);
  std::string ClassName() const override { return "Items"; }
  std::string TraceName() const override;
  const std::vector<Ref<Item>>& All() const noexcept { return items_; }
  // Adds an item (ItemAdd) or takes one out (ItemRemove).
  void Add(Ref<Item> item);
  bool Remove(Item& item);
  void Changed(Item& item);  // ItemChange
  Item* FindBySubject(WStringView subject) const noexcept;
  void Detach() noexcept;

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override { source_.DropSinks(); }

 private:
  OutlookModel* model_;
  Folder* folder_;
  std::vector<Ref<Item>> items_;
  EventSource source_{*this};
  EventPoints events_;
};

class Folders : public HostObject {
 public:
  Folders(OutlookModel& model, Folder* parent);  // parent nullptr: the stores
  std::string ClassName() const override { return "Folders"; }
  const std::vector<Ref<Folder>>& All() const noexcept { return folders_; }
  Folder& Add(Ref<Folder> folder);
  Folder* Find(WStringView name) const noexcept;
  void Detach() noexcept;

 protected:
  const MemberTable& Members() const override;

 private:
  OutlookModel* model_;
  Folder* parent_;
  std::vector<Ref<Folder>> folders_;
};

class Folder : public HostObject {
 public:
  // `parent` nullptr: the root folder of a store, whose Parent is the NameSpace.
  Folder(OutlookModel& model, Folder* parent, WString name, int defaultItemType, int defaultId);
  std::string ClassName() const override { return "MAPIFolder"; }
  std::string TraceName() const override;

  const WString& Name() const noexcept { return name_; }
  Folder* ParentFolder() const noexcept { return parent_; }
  int DefaultItemType() const noexcept { return itemType_; }
  int DefaultFolderId() const noexcept { return defaultId_; }
  const std::string& EntryId() const noexcept { return entryId_; }
  // "Personal Folders\Inbox": the names from the store down.
  WString Path() const;
  Items& ItemList() const noexcept { return *items_; }
  Folders& Children() const noexcept { return *folders_; }
  void Detach() noexcept;

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;

 private:
  OutlookModel* model_;
  Folder* parent_;
  WString name_;
  int itemType_;
  int defaultId_;
  std::string entryId_;
  Ref<Items> items_;
  Ref<Folders> folders_;
};

class NameSpace : public HostObject {
 public:
  explicit NameSpace(OutlookModel& model);
  std::string ClassName() const override { return "NameSpace"; }
  Folders& Stores() const noexcept { return *stores_; }
  // OptionsPagesAdd(Pages, Folder): the user opens a folder's Properties.
  void RaiseOptionsPagesAdd(IDispatch* pages, Folder& folder);
  void Detach() noexcept;

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override { source_.DropSinks(); }

 private:
  OutlookModel* model_;
  Ref<Folders> stores_;
  EventSource source_{*this};
  EventPoints events_;
};

// Outlook's pages collection in the Options and folder Properties dialogs.
class PropertyPagesObject : public HostObject {
 public:
  explicit PropertyPagesObject(std::shared_ptr<Session> session);
  std::string ClassName() const override { return "PropertyPages"; }
  // The titles of the pages added, in order.
  const std::vector<WString>& Titles() const noexcept { return titles_; }

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;

 private:
  std::vector<WString> titles_;
  std::vector<Variant> pages_;
};

}  // namespace mev::hostsim::outlook
