/*
 * Implements the object tree that automation callers walk: the name space holds the stores' root
 * folders, and a folder holds its items and subfolders. Children are held by Ref, while links up
 * to the parent and the model are raw pointers, which avoids reference cycles. Detach runs down
 * the tree, clears those links and discards each object, so a reference kept outside may outlive
 * the model; members that need the model check for that and throw. Work that involves windows,
 * sending or saving is passed to OutlookModel, while the objects raise their own events and read a
 * handler's Cancel back.
 */
#include "hostsim/outlook/store_objects.h"

#include "hostmodel/outlook.h"
#include "hostsim/object/host_error.h"
#include "hostsim/object/variant.h"
#include "hostsim/outlook/outlook_application.h"
#include "hostsim/outlook/outlook_model.h"

namespace mev::hostsim::outlook {
namespace {

namespace ol = hostmodel::outlook;

// Items and folders answer Item(index) from 1, or Item("name").
template <class T, class NameOf>
T* Pick(const std::vector<Ref<T>>& list, const Args& a, NameOf nameOf) {
  // Text is looked up by name, ignoring letter case, and the first match wins; other values are
  // converted to a number. The returned pointer is borrowed from the list, which keeps the
  // reference.
  const VARIANT* index = Deref(a.At(0));
  if (index == nullptr || IsMissing(index)) {
    throw HostError(DISP_E_PARAMNOTFOUND, "Argument not optional");
  }
  if (V_VT(index) == VT_BSTR) {
    const WString wanted = VariantToString(*index);
    for (const auto& x : list) {
      // nameOf may return a temporary string, so the view on it is used only within this
      // expression.
      if (EqualsNoCase(WStringView(nameOf(*x)), WStringView(wanted))) return x.get();
    }
    throw HostError(hr::kOutOfRange, "The object could not be found.");
  }
  const int32_t n = VariantToInt(*index);
  // Zero has to be refused along with negative numbers, because 0 - 1 would wrap round in size_t
  // below. With two entries, 1 and 2 pass and 3 fails.
  if (n < 1 || static_cast<size_t>(n) > list.size()) {
    throw HostError(hr::kOutOfRange, "Array index out of bounds.");
  }
  return list[static_cast<size_t>(n) - 1].get();
}

// A handler that cancels a Reply, ReplyAll or Forward makes the method fail.
Ref<Item> Responded(Ref<Item> response) {
  if (!response) throw HostError(hr::kMethodFailed, "The operation was cancelled.");
  return response;
}

// The Iids methods return spans over these arrays, so the arrays must live as long as the program
// and cannot be locals.
const IID* const kItemIids[] = {&IidOf<ol::_MailItem>()};
const IID* const kItemsIids[] = {&IidOf<ol::_Items>()};
const IID* const kFolderIids[] = {&IidOf<ol::MAPIFolder>()};
const IID* const kNameSpaceIids[] = {&IidOf<ol::_NameSpace>()};
const IID* const kPagesIids[] = {&IidOf<ol::PropertyPages>()};

}  // namespace

// Item

Item::Item(OutlookModel& model, const ItemKind& kind, WString subject)
    : HostObject(model.SharedSession()),
      model_(&model),
      kind_(&kind),
      subject_(std::move(subject)) {
  events_.Declare(source_, {{&IidOf<ol::ItemEvents_10>(), "ItemEvents_10"},
                            {&IidOf<ol::ItemEvents>(), "ItemEvents"}});
}

std::string Item::ClassName() const {
  switch (kind_->objectClass) {
    case ol::olMail:
      return "MailItem";
    case ol::olAppointment:
      return "AppointmentItem";
    case ol::olContact:
      return "ContactItem";
    case ol::olTask:
      return "TaskItem";
    case ol::olJournal:
      return "JournalItem";
    case ol::olNote:
      return "NoteItem";
    case ol::olPost:
      return "PostItem";
    case ol::olDistributionList:
      return "DistListItem";
    case ol::olTaskRequest:
      return "TaskRequestItem";
    case ol::olTaskRequestUpdate:
      return "TaskRequestUpdateItem";
    case ol::olTaskRequestAccept:
      return "TaskRequestAcceptItem";
    case ol::olTaskRequestDecline:
      return "TaskRequestDeclineItem";
    // The request, the cancellation and the three responses share one class name.
    case ol::olMeetingRequest:
    case ol::olMeetingCancellation:
    case ol::olMeetingResponseNegative:
    case ol::olMeetingResponsePositive:
    case ol::olMeetingResponseTentative:
      return "MeetingItem";
    default:
      return "Item";
  }
}

std::string Item::TraceName() const {
  return ClassName() + " " + Quote(Narrow(subject_));
}

// The item's members reach the model through here, so that a call on a detached item throws
// instead of following a null pointer.
OutlookModel& Item::Model() const {
  if (model_ == nullptr) ThrowDiscarded();
  return *model_;
}

// The subject and the kind are left in place, so TraceName still works on a detached item.
void Item::Detach() noexcept {
  model_ = nullptr;
  folder_ = nullptr;
  Discard();
}

std::span<const IID* const> Item::Iids() const {
  // Only a mail answers _MailItem; the other classes are reached through IDispatch.
  if (kind_->objectClass == ol::olMail) return kItemIids;
  return {};
}

// Subscribers reach the item's events through source_, a member of the item. The pointer goes out
// without an AddRef of its own.
IUnknown* Item::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) return &source_;
  return nullptr;
}

// Handlers write their answer into the local flag through the reference argument, and it is read
// once Raise returns. Anything but VARIANT_FALSE counts as a cancel, so a handler that writes 1
// instead of VARIANT_TRUE (-1) cancels too.
bool Item::RaiseCancellable(DISPID id) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EventArgs args;
  args.BoolRef(&cancel);
  events_.Raise(id, args);
  return cancel != VARIANT_FALSE;
}

void Item::RaisePlain(DISPID id) {
  events_.Raise(id);
}

void Item::RaiseNamed(DISPID id, WStringView name) {
  EventArgs args;
  args.String(name);
  events_.Raise(id, args);
}

// The response is made before the event, because the handlers receive it as an argument and may
// change it or refuse it. It is a mail whatever the kind of this item, and it belongs to no folder
// yet. A null result means that a handler cancelled; Responded turns that into an error for the
// caller.
Ref<Item> Item::Respond(DISPID id, WStringView prefix) {
  OutlookModel& model = Model();
  const ItemKind* mail = KindByWord("mail");
  Ref<Item> response = model.NewItem(*mail, WString(prefix) + subject_);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EventArgs args;
  args.Object(response.get()).BoolRef(&cancel);
  events_.Raise(id, args);
  if (cancel != VARIANT_FALSE) {
    // A handler may have kept a reference to the refused response; detaching cuts it off from the
    // model.
    response->Detach();
    return nullptr;
  }
  return response;
}

// The new text is stored before the event, so a handler that reads Subject sees the new value.
// Setting the same text again raises the event again.
void Item::SetSubject(WString subject) {
  subject_ = std::move(subject);
  RaiseNamed(ol::dispid::kItemPropertyChange, Widen("Subject"));
}

// No value is kept on the item; the call only tells the handlers which property changed.
void Item::SetCustomProperty(WString name) {
  RaiseNamed(ol::dispid::kItemCustomPropertyChange, name);
}

namespace {

// The item's members, as Item::Members lists them.

void GetClass(Item& i, const Args&, Result& r) {
  r.SetInt(i.Kind().objectClass);
}

void GetSubject(Item& i, const Args&, Result& r) {
  r.SetString(i.Subject());
}

void PutSubject(Item& i, const Args& a) {
  i.SetSubject(a.StringValue());
}

void GetMessageClass(Item& i, const Args&, Result& r) {
  r.SetString(Widen(i.Kind().messageClass));
}

void GetApplication(Item& i, const Args&, Result& r) {
  r.SetObject(i.Model().App());
}

void GetNameSpace(Item& i, const Args&, Result& r) {
  r.SetObject(i.Model().Space());
}

void GetParent(Item& i, const Args&, Result& r) {
  i.Model();  // a detached item has no parent to give
  r.SetObject(i.Parent());
}

void GetEntryId(Item& i, const Args&, Result& r) {
  // The id is the item's own address in decimal, so it stays the same while the item lives and
  // differs between live items. Folder ids come from the model's NextEntryId instead.
  r.SetString(Widen(std::to_string(reinterpret_cast<uintptr_t>(&i))));
}

void GetSent(Item& i, const Args&, Result& r) {
  r.SetBool(i.Sent());
}

void GetUnread(Item& i, const Args&, Result& r) {
  r.SetBool(i.Unread());
}

void PutUnread(Item& i, const Args& a) {
  i.SetUnread(a.BoolValue());
}

// Reading this property can have side effects: without an inspector, one is opened but not shown,
// and the events of opening are raised. If a handler cancels Open, insp stays null and that is the
// result.
void GetInspector(Item& i, const Args&, Result& r) {
  OutlookModel& m = i.Model();
  Inspector* insp = m.InspectorOf(i);
  if (insp == nullptr) insp = m.OpenInspector(i, false);
  r.SetObject(insp);
}

// An item that already has an inspector gets it brought to the front rather than a second one. The
// Modal argument is not read, and a cancelled Open is not reported to the caller.
void CallDisplay(Item& i, const Args&, Result&) {
  OutlookModel& m = i.Model();
  if (Inspector* insp = m.InspectorOf(i)) {
    m.Activate(*insp);
  } else {
    m.OpenInspector(i, true);
  }
}

void CallClose(Item& i, const Args&, Result&) {
  OutlookModel& m = i.Model();
  if (Inspector* insp = m.InspectorOf(i)) {
    m.Close(*insp, true);
  } else {
    // Without a window there is nothing to keep open, so the handlers are told of the Close and
    // their answer is dropped.
    i.RaiseCancellable(ol::dispid::kItemClose);
  }
}

void CallSave(Item& i, const Args&, Result&) {
  // Save and Send report a handler's Cancel to the caller as a failed call, whereas Close and
  // Display pass over it.
  if (!i.Model().Save(i)) throw HostError(hr::kMethodFailed, "The operation was cancelled.");
}

void CallSend(Item& i, const Args&, Result&) {
  if (!i.Model().Send(i)) throw HostError(hr::kMethodFailed, "The operation was cancelled.");
}

void CallDelete(Item& i, const Args&, Result&) {
  i.Model().Delete(i);
}

// Serves Reply, ReplyAll and Forward; the event id given as template argument also picks the
// prefix. For an item "Plan", Forward makes "FW: Plan" and the other two make "RE: Plan".
template <DISPID Event>
void CallRespond(Item& i, const Args&, Result& r) {
  const char* prefix = Event == ol::dispid::kItemForward ? "FW: " : "RE: ";
  // The temporary Ref lasts to the end of this statement, so the response is still alive while
  // SetObject takes the pointer.
  r.SetObject(Responded(i.Respond(Event, Widen(prefix))).get());
}

}  // namespace

const MemberTable& Item::Members() const {
  using B = MemberTableBuilder<Item>;
  // Built on the first call and shared by all items, so the accessors get the item as a parameter
  // and must not capture one.
  static const MemberTable table = B().Property("Class", GetClass)
                                       .Property("Subject", GetSubject, PutSubject)
                                       .Property("MessageClass", GetMessageClass)
                                       .Property("Application", GetApplication)
                                       .Property("Session", GetNameSpace)
                                       .Property("Parent", GetParent)
                                       .Property("EntryID", GetEntryId)
                                       .Property("Sent", GetSent)
                                       .Property("UnRead", GetUnread, PutUnread)
                                       .Property("GetInspector", GetInspector)
                                       .Call("Display", {"Modal"}, CallDisplay)
                                       .Call("Close", {"SaveMode"}, CallClose)
                                       .Call("Save", {}, CallSave)
                                       .Call("Send", {}, CallSend)
                                       .Call("Delete", {}, CallDelete)
                                       .Call("Reply", {}, CallRespond<ol::dispid::kItemReply>)
                                       .Call("ReplyAll", {}, CallRespond<ol::dispid::kItemReplyAll>)
                                       .Call("Forward", {}, CallRespond<ol::dispid::kItemForward>)
                                       .Build();
  return table;
}

// Items

Items::Items(OutlookModel& model, Folder& folder)
    : HostObject(model.SharedSession()), model_(&model), folder_(&folder) {
  events_.Declare(source_, {{&IidOf<ol::ItemsEvents>(), "ItemsEvents"}});
}

std::string Items::TraceName() const {
  // folder_ is null after Detach, and the trace name then has empty quotes.
  return "Items " + Quote(folder_ ? Narrow(folder_->Name()) : std::string());
}

std::span<const IID* const> Items::Iids() const {
  return kItemsIids;
}

IUnknown* Items::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) return &source_;
  return nullptr;
}

// The parent and the list are updated before ItemAdd, so a handler finds the item already in its
// folder and counted. Nothing here takes the item out of a former folder or looks for duplicates;
// that is up to the caller.
void Items::Add(Ref<Item> item) {
  item->SetParent(folder_);
  items_.push_back(item);
  EventArgs args;
  args.Object(item.get());
  events_.Raise(ol::dispid::kItemAdd, args);
}

bool Items::Remove(Item& item) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->get() != &item) continue;
    // The list may hold the last reference. This one keeps the item alive through the erase and
    // the SetParent after it.
    Ref<Item> keep = *it;
    items_.erase(it);
    item.SetParent(nullptr);
    // ItemRemove carries no argument: handlers learn that something left the folder, but not what.
    // It comes after the erase, so Count is already one lower.
    events_.Raise(ol::dispid::kItemRemove);
    return true;
  }
  // An item that is not in this folder raises no event.
  return false;
}

void Items::Changed(Item& item) {
  EventArgs args;
  args.Object(&item);
  events_.Raise(ol::dispid::kItemChange, args);
}

// The subject must match exactly, letter case included, unlike Item("name"), which goes through
// Pick. Among equal subjects the first one added is found.
Item* Items::FindBySubject(WStringView subject) const noexcept {
  for (const auto& i : items_) {
    if (i->Subject() == subject) return i.get();
  }
  return nullptr;
}

// Items are detached before the list lets go of them, since outside code may still hold some of
// them.
void Items::Detach() noexcept {
  for (auto& i : items_) i->Detach();
  items_.clear();
  model_ = nullptr;
  folder_ = nullptr;
  Discard();
}

const MemberTable& Items::Members() const {
  using B = MemberTableBuilder<Items>;
  static const MemberTable table =
      B().Property("Count", [](Items& i, const Args&,
                               Result& r) { r.SetInt(static_cast<int32_t>(i.items_.size())); })
          .Default("Item", {"Index"},
                   [](Items& i, const Args& a, Result& r) {
                     r.SetObject(Pick(i.items_, a, [](const Item& x) { return x.Subject(); }));
                   })
          .Property("Parent", [](Items& i, const Args&, Result& r) { r.SetObject(i.folder_); })
          .Call("Add", {"Type"},
                [](Items& i, const Args& a, Result& r) {
                  if (i.model_ == nullptr || i.folder_ == nullptr) ThrowDiscarded();
                  const ItemKind* kind = nullptr;
                  const VARIANT* type = Deref(a.At(0));
                  if (type == nullptr || IsMissing(type)) {
                    // Without a type the folder decides: in the default Calendar folder that is
                    // olAppointmentItem.
                    kind = KindByItemType(i.folder_->DefaultItemType());
                  } else if (V_VT(type) == VT_BSTR) {
                    const std::string mc = Narrow(VariantToString(*type));
                    // A text argument is compared with the message class of each of these kinds.
                    // The whole text has to match, so a longer custom class built on one of them
                    // leaves kind null and is refused below.
                    for (const char* w : {"mail", "appointment", "contact", "task", "journal",
                                          "note", "post", "distlist"}) {
                      const ItemKind* k = KindByWord(w);
                      if (EqualsNoCase(std::string_view(mc), k->messageClass)) kind = k;
                    }
                  } else {
                    kind = KindByItemType(VariantToInt(*type));
                  }
                  if (kind == nullptr) {
                    throw HostError(hr::kInvalidArgument,
                                    "Could not complete the operation. One or more parameter "
                                    "values are not valid.");
                  }
                  r.SetObject(&i.model_->AddItem(*i.folder_, *kind, WString()));
                })
          .Call("Remove", {"Index"},
                [](Items& i, const Args& a, Result&) {
                  const int32_t n = a.Int(0);
                  if (n < 1 || static_cast<size_t>(n) > i.items_.size()) {
                    throw HostError(hr::kOutOfRange, "Array index out of bounds.");
                  }
                  // Later items move down by one, so a caller who empties the folder should count
                  // down. From a, b, c, removing 1 and then 2 takes a and c and leaves b.
                  i.Remove(*i.items_[static_cast<size_t>(n) - 1]);
                })
          .Build();
  return table;
}

// Folders

Folders::Folders(OutlookModel& model, Folder* parent)
    : HostObject(model.SharedSession()), model_(&model), parent_(parent) {}

// Neither checks for a duplicate name nor raises an event; the automation method Add below does
// its own check with Find first. The returned reference stays valid as long as the list holds the
// folder.
Folder& Folders::Add(Ref<Folder> folder) {
  folders_.push_back(folder);
  return *folder;
}

// Looks at this level only and does not descend into subfolders.
Folder* Folders::Find(WStringView name) const noexcept {
  for (const auto& f : folders_) {
    if (EqualsNoCase(WStringView(f->Name()), name)) return f.get();
  }
  return nullptr;
}

void Folders::Detach() noexcept {
  for (auto& f : folders_) f->Detach();
  folders_.clear();
  model_ = nullptr;
  parent_ = nullptr;
  Discard();
}

const MemberTable& Folders::Members() const {
  using B = MemberTableBuilder<Folders>;
  static const MemberTable table =
      B().Property("Count", [](Folders& f, const Args&,
                               Result& r) { r.SetInt(static_cast<int32_t>(f.folders_.size())); })
          .Default("Item", {"Index"},
                   [](Folders& f, const Args& a, Result& r) {
                     r.SetObject(Pick(f.folders_, a, [](const Folder& x) { return x.Name(); }));
                   })
          .Property("Parent",
                    [](Folders& f, const Args&, Result& r) {
                      if (f.model_ == nullptr) ThrowDiscarded();
                      // A live list without a parent folder is the name space's list of stores, so
                      // the name space is its parent.
                      if (f.parent_) {
                        r.SetObject(f.parent_);
                      } else {
                        r.SetObject(f.model_->Space());
                      }
                    })
          .Call("Add", {"Name", "Type"},
                [](Folders& f, const Args& a, Result& r) {
                  if (f.model_ == nullptr) ThrowDiscarded();
                  // This is the list of stores, and a store cannot be made through this call.
                  if (f.parent_ == nullptr) {
                    throw HostError(hr::kMethodFailed, "Cannot create the folder.");
                  }
                  const WString name = a.String(0);
                  // The backslash separates the names in Folder::Path, so a name that contained
                  // one would read as two levels.
                  if (name.empty() || name.find(OLECHAR('\\')) != WString::npos) {
                    throw HostError(hr::kInvalidArgument, "Cannot create the folder.");
                  }
                  // Find ignores letter case, so "inbox" is refused beside "Inbox".
                  if (f.Find(name)) {
                    throw HostError(
                        hr::kMethodFailed,
                        "Cannot create the folder. A folder with that name already exists.");
                  }
                  const int type = a.Int(1, f.parent_->DefaultItemType());
                  // A subfolder takes its parent's item type unless the caller gives one. The last
                  // argument, 0, marks it as an ordinary folder and not one of the default
                  // folders.
                  auto folder = MakeRef<Folder>(*f.model_, f.parent_, name, type, 0);
                  r.SetObject(&f.Add(folder));
                })
          .Build();
  return table;
}

// Folder

Folder::Folder(OutlookModel& model, Folder* parent, WString name, int defaultItemType,
               int defaultId)
    : HostObject(model.SharedSession()),
      model_(&model),
      parent_(parent),
      name_(std::move(name)),
      itemType_(defaultItemType),
      defaultId_(defaultId),
      entryId_(model.NextEntryId()) {
  // Both objects receive the address of a folder still under construction. That works because
  // their constructors only store it; they must not call into the folder.
  items_ = MakeRef<Items>(model, *this);
  folders_ = MakeRef<Folders>(model, this);
}

std::string Folder::TraceName() const {
  return "MAPIFolder " + Quote(Narrow(name_));
}

std::span<const IID* const> Folder::Iids() const {
  return kFolderIids;
}

// Walks up to the store's root and puts each name in front: Inbox below Personal Folders gives
// "Personal Folders\Inbox". There are no leading backslashes here; the FolderPath property adds
// two. A detached folder has lost its parent and gives its bare name.
WString Folder::Path() const {
  WString path = name_;
  for (const Folder* f = parent_; f != nullptr; f = f->parent_)
    path = f->name_ + OLECHAR('\\') + path;
  return path;
}

// items_ and folders_ are emptied and discarded but not released, so the Items and Folders
// properties still have an object to point to.
void Folder::Detach() noexcept {
  if (items_) items_->Detach();
  if (folders_) folders_->Detach();
  model_ = nullptr;
  parent_ = nullptr;
  Discard();
}

const MemberTable& Folder::Members() const {
  using B = MemberTableBuilder<Folder>;
  static const MemberTable table =
      B().Property("Name", [](Folder& f, const Args&, Result& r) { r.SetString(f.name_); })
          .Property("Class", [](Folder&, const Args&, Result& r) { r.SetInt(ol::olFolder); })
          .Property("Parent",
                    [](Folder& f, const Args&, Result& r) {
                      // This test has to come first: Detach clears parent_ as well, and a detached
                      // folder would otherwise pass for a store's root.
                      if (f.model_ == nullptr) ThrowDiscarded();
                      // A store's root folder has the name space above it.
                      if (f.parent_) {
                        r.SetObject(f.parent_);
                      } else {
                        r.SetObject(f.model_->Space());
                      }
                    })
          .Property("DefaultItemType",
                    [](Folder& f, const Args&, Result& r) { r.SetInt(f.itemType_); })
          .Property("Items", [](Folder& f, const Args&, Result& r) { r.SetObject(f.items_.get()); })
          .Property("Folders",
                    [](Folder& f, const Args&, Result& r) { r.SetObject(f.folders_.get()); })
          .Property("EntryID",
                    [](Folder& f, const Args&, Result& r) { r.SetString(Widen(f.entryId_)); })
          .Property("FolderPath", [](Folder& f, const Args&,
                                     Result& r) { r.SetString(Widen("\\\\") + f.Path()); })
          .Property("Application",
                    [](Folder& f, const Args&, Result& r) {
                      if (f.model_ == nullptr) ThrowDiscarded();
                      r.SetObject(f.model_->App());
                    })
          .Call("Display", {},
                [](Folder& f, const Args&, Result&) {
                  if (f.model_ == nullptr) ThrowDiscarded();
                  f.model_->OpenExplorer(f, true);
                })
          .Build();
  return table;
}

// NameSpace

NameSpace::NameSpace(OutlookModel& model) : HostObject(model.SharedSession()), model_(&model) {
  // The null parent marks this list as the stores; Folders goes by it when it answers Parent and
  // when it refuses Add.
  stores_ = MakeRef<Folders>(model, nullptr);
  events_.Declare(source_, {{&IidOf<ol::NameSpaceEvents>(), "NameSpaceEvents"}});
}

std::span<const IID* const> NameSpace::Iids() const {
  return kNameSpaceIids;
}

IUnknown* NameSpace::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) return &source_;
  return nullptr;
}

// The handlers answer by calling Add on `pages`, so the caller reads that collection after this
// returns. The folder tells them whose pages are being asked for.
void NameSpace::RaiseOptionsPagesAdd(IDispatch* pages, Folder& folder) {
  EventArgs args;
  args.Object(pages).Object(&folder);
  events_.Raise(ol::dispid::kOptionsPagesAdd, args);
}

// Through the store list this reaches each folder and item still in the tree.
void NameSpace::Detach() noexcept {
  if (stores_) stores_->Detach();
  model_ = nullptr;
  Discard();
}

const MemberTable& NameSpace::Members() const {
  using B = MemberTableBuilder<NameSpace>;
  static const MemberTable table =
      B().Property("Type", [](NameSpace&, const Args&, Result& r) { r.SetString(Widen("MAPI")); })
          .Property("Class", [](NameSpace&, const Args&, Result& r) { r.SetInt(ol::olNamespace); })
          .Property("Folders",
                    [](NameSpace& n, const Args&, Result& r) { r.SetObject(n.stores_.get()); })
          .Property("Application",
                    [](NameSpace& n, const Args&, Result& r) {
                      if (n.model_ == nullptr) ThrowDiscarded();
                      r.SetObject(n.model_->App());
                    })
          .Property("Parent",
                    [](NameSpace& n, const Args&, Result& r) {
                      // The name space sits directly below the application, so Parent gives the
                      // same object as Application.
                      if (n.model_ == nullptr) ThrowDiscarded();
                      r.SetObject(n.model_->App());
                    })
          .Call("GetDefaultFolder", {"FolderType"},
                [](NameSpace& n, const Args& a, Result& r) {
                  if (n.model_ == nullptr) ThrowDiscarded();
                  // A profile without that folder answers Nothing.
                  r.SetObject(n.model_->DefaultFolder(a.Int(0)));
                })
          .Call("GetFolderFromID", {"EntryIDFolder", "EntryIDStore"},
                [](NameSpace& n, const Args& a, Result& r) {
                  if (n.model_ == nullptr) ThrowDiscarded();
                  // The model hands out folder ids for all stores alike, so the id alone finds the
                  // folder and EntryIDStore is not read.
                  Folder* f = n.model_->FindFolderById(Narrow(a.String(0)));
                  if (f == nullptr) {
                    throw HostError(hr::kMethodFailed,
                                    "The operation failed. An object could not be found.");
                  }
                  r.SetObject(f);
                })
          .Call("Logon", {"Profile", "Password", "ShowDialog", "NewSession"},
                [](NameSpace&, const Args&, Result&) {})
          .Call("Logoff", {}, [](NameSpace&, const Args&, Result&) {})
          .Build();
  return table;
}

// PropertyPages

PropertyPagesObject::PropertyPagesObject(std::shared_ptr<Session> session)
    : HostObject(std::move(session)) {}

std::span<const IID* const> PropertyPagesObject::Iids() const {
  return kPagesIids;
}

const MemberTable& PropertyPagesObject::Members() const {
  using B = MemberTableBuilder<PropertyPagesObject>;
  static const MemberTable table =
      B().Property("Count", [](PropertyPagesObject& p, const Args&,
                               Result& r) { r.SetInt(static_cast<int32_t>(p.titles_.size())); })
          .Default("Item", {"Index"},
                   [](PropertyPagesObject& p, const Args& a, Result& r) {
                     // Pages are found by number only, from 1; there is no lookup by title.
                     const int32_t n = a.Int(0);
                     if (n < 1 || static_cast<size_t>(n) > p.pages_.size()) {
                       throw HostError(hr::kOutOfRange, "Array index out of bounds.");
                     }
                     // The page comes back in the form it was added, so one given as a ProgID is
                     // returned as text.
                     r.SetVariant(*p.pages_[static_cast<size_t>(n) - 1].get());
                   })
          .Call("Add", {"Page", "Title"},
                [](PropertyPagesObject& p, const Args& a, Result&) {
                  // A page is a PropertyPage control or the ProgID of one.
                  const VARIANT* page = Deref(a.At(0));
                  if (page == nullptr || IsMissing(page)) {
                    throw HostError(DISP_E_PARAMNOTFOUND, "Argument not optional");
                  }
                  // Other types are refused before anything is stored, so a failed Add leaves the
                  // collection unchanged.
                  if (V_VT(page) != VT_BSTR && V_VT(page) != VT_DISPATCH &&
                      V_VT(page) != VT_UNKNOWN) {
                    throw HostError(DISP_E_TYPEMISMATCH, "Type mismatch");
                  }
                  WString title = a.String(1, WStringView());
                  // A ProgID stands in for a missing title. A control object without a title gets
                  // an empty one.
                  if (title.empty() && V_VT(page) == VT_BSTR) title = VariantToString(*page);
                  Variant held;
                  // VariantCopy duplicates a string or takes a reference on an object, so the page
                  // outlives the caller's argument. The source is only read; the cast just fits
                  // the parameter type.
                  VariantCopy(held.get(), const_cast<VARIANT*>(page));
                  // pages_ and titles_ must grow together: Count reads the titles, while Item
                  // checks its index against the pages.
                  p.pages_.push_back(std::move(held));
                  p.titles_.push_back(std::move(title));
                })
          .Build();
  return table;
}

}  // namespace mev::hostsim::outlook
