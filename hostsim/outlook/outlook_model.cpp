/*
 * Runs one simulated Outlook session: its folder tree, its open windows, the items that are in no
 * folder, and the record of sent mail and added pages. CreateApplication builds the state from the
 * profile, OpenStartWindows opens the first window, Started and BeginQuit raise the opening and
 * closing events, and Ended takes it all down. Windows are owned by explorers_ and inspectors_ in
 * order of opening, while front_ orders the same windows by activation with the active one last.
 * Event handlers can call back into the model, so methods hold references across events and test
 * Closed again afterwards.
 */
#include "hostsim/outlook/outlook_model.h"

#include <algorithm>

#include "hostmodel/outlook.h"
#include "hostsim/host/office_host.h"
#include "hostsim/object/host_error.h"
#include "hostsim/outlook/outlook_application.h"
#include "hostsim/ribbon/outlook_ribbon_ids.h"

namespace mev::hostsim::outlook {
namespace {

namespace ol = hostmodel::outlook;

}  // namespace

OutlookModel::OutlookModel(OfficeHost& host) : host_(host) {}

// Detaches what add-ins may still hold, so that no surviving object points at a destroyed model.
OutlookModel::~OutlookModel() {
  Ended();
}

const std::shared_ptr<Session>& OutlookModel::SharedSession() const noexcept {
  return host_.SharedSession();
}

void OutlookModel::Note(const std::string& line) const {
  host_.Note(line);
}

// Eight zeros and a counter of 16 hex digits make 24 characters, which fit the buffer. With the
// counter at 25 the next ID ends in 1A. Ended does not reset the counter, so IDs are not used
// again in a later session of the same model.
std::string OutlookModel::NextEntryId() {
  char text[40];
  std::snprintf(text, sizeof text, "00000000%016llX",
                static_cast<unsigned long long>(++nextEntryId_));
  return text;
}

// Keeps only a pointer to the kind, so it has to be a row of the static table. The request lasts
// until the next OpenStartWindows.
void OutlookModel::StartWithItem(const ItemKind& kind, WString subject) {
  startItem_ = StartItem{&kind, std::move(subject)};
}

Ref<Application> OutlookModel::CreateApplication() {
  // Clears what an earlier session left behind. Ended does not reset quitting_, so that is done
  // separately; otherwise closing the last window would no longer ask the host to quit.
  Ended();
  quitting_ = false;
  auto app = MakeRef<OutlookApplication>(host_, *this);
  // Just a pointer for raising events and detaching; the caller receives the counted reference.
  app_ = app.get();
  BuildStore();
  explorersObject_ = MakeRef<WindowCollection>(*this, false);
  inspectorsObject_ = MakeRef<WindowCollection>(*this, true);
  return app;
}

void OutlookModel::BuildStore() {
  space_ = MakeRef<NameSpace>(*this);
  std::vector<Folder*> roots;
  for (const std::string& store : profile_.Stores()) {
    auto root = MakeRef<Folder>(*this, nullptr, Widen(store), ol::olMailItem, 0);
    space_->Stores().Add(root);
  }
  // Parents come before their children in the profile.
  for (const FolderSpec& spec : profile_.Folders()) {
    const auto parts = SplitFolderPath(spec.path);
    Folder* parent = space_->Stores().Find(Widen(parts[0]));
    // Walks from the store down to the parent and stops before the last part, which names the new
    // folder. For the parts Store, Inbox, Work the loop looks up Inbox only, and Work is then
    // added below it.
    for (size_t i = 1; parent != nullptr && i + 1 < parts.size(); ++i) {
      parent = parent->Children().Find(Widen(parts[i]));
    }
    // A folder whose parent was not built is left out, and the others still go in.
    if (parent == nullptr) continue;
    parent->Children().Add(
        MakeRef<Folder>(*this, parent, Widen(parts.back()), spec.itemType, spec.defaultFolder));
  }
}

namespace {

// A mail or post in no folder and not sent is one the user is writing.
std::string RibbonIdOf(const Item& item) {
  const bool compose = item.Parent() == nullptr && !item.Sent();
  return OutlookInspectorRibbonId(item.Kind().word, compose);
}

}  // namespace

// Automation gets no window, a stored start item gets an inspector, and otherwise an explorer
// opens. The result is false only when there is no folder that an explorer could show.
bool OutlookModel::OpenStartWindows(bool automation) {
  if (automation) {
    startItem_.reset();
    return true;  // no window at all
  }
  if (startItem_) {
    // Outlook started to show one item: one inspector, no explorer, no events yet.
    Ref<Item> item = NewItem(*startItem_->kind, startItem_->subject);
    // The request is used once, so the next start opens an ordinary explorer again.
    startItem_.reset();
    auto insp = MakeRef<Inspector>(*this, *item);
    insp->SetBars(OpenHostWindow(WindowKind::kInspector, insp->Caption(), RibbonIdOf(*item)));
    inspectors_.push_back(insp);
    front_.push_back(insp.get());
    return true;
  }
  // The main window: an explorer on the Inbox (or the first store's top).
  Folder* folder = DefaultFolder(ol::olFolderInbox);
  // The Inbox can be missing, because the profile allows folders to be removed.
  if (folder == nullptr && !space_->Stores().All().empty())
    folder = space_->Stores().All()[0].get();
  if (folder == nullptr) return false;
  auto exp = MakeRef<Explorer>(*this, *folder);
  exp->SetBars(OpenHostWindow(WindowKind::kMain, exp->Caption()));
  explorers_.push_back(exp);
  front_.push_back(exp.get());
  return true;
}

void OutlookModel::Started() {
  if (app_) app_->Events().Raise(ol::dispid::kStartup);
}

void OutlookModel::BeginQuit() {
  // Set before the windows close, so Close neither asks the host to quit again nor activates each
  // window that comes to the front. Passing false to Close means that no item can hold up the
  // quit.
  quitting_ = true;
  // Outlook closes its windows, newest inspector first, then raises Quit.
  while (!inspectors_.empty()) Close(*inspectors_.back(), false);
  while (!explorers_.empty()) Close(*explorers_.back(), false);
  // Raised while the folder tree and the application are still attached, so handlers can use them;
  // Ended takes them down later.
  if (app_) app_->Events().Raise(ol::dispid::kQuit);
}

// Add-ins may hold references to these objects, so each is detached before the model lets go of
// it. Dropping the reference alone would leave a live object that points at a finished session.
// Every pointer is tested or cleared, so calling this twice does no harm.
void OutlookModel::Ended() {
  for (auto& i : inspectors_) i->Detach();
  for (auto& e : explorers_) e->Detach();
  inspectors_.clear();
  explorers_.clear();
  front_.clear();
  for (auto& i : loose_) i->Detach();
  loose_.clear();
  if (explorersObject_) explorersObject_->Detach();
  if (inspectorsObject_) inspectorsObject_->Detach();
  explorersObject_.Reset();
  inspectorsObject_.Reset();
  if (space_) space_->Detach();
  space_.Reset();
  if (app_) app_->DetachModel();
  app_ = nullptr;
  sent_.clear();
}

Ref<HostObject> OutlookModel::ActiveWindowObject() {
  return Ref<HostObject>(ActiveWindow());
}

// The caption and ribbon ID go to the host, and the command bars it made come back. The caller
// gives them to its window, and they are later the link between the two lists of windows.
Ref<CommandBars> OutlookModel::OpenHostWindow(WindowKind kind, const WString& caption,
                                              std::string ribbonId) {
  const size_t index = host_.OpenWindow(kind, Narrow(caption), std::move(ribbonId));
  Ref<CommandBars> bars = host_.Windows()[index].bars;
  // The new window is not in front_ yet, so this raises the window that the model still counts as
  // active.
  SyncFront();
  return bars;
}

// Finds the host's entry by the identity of the command bars. A result equal to the number of host
// windows means not found. The index holds only until the host's list changes, so it is looked up
// afresh each time.
size_t OutlookModel::HostIndexOf(const OutlookWindow& window) const {
  const auto& windows = host_.Windows();
  for (size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].bars.get() == window.Bars()) return i;
  }
  return windows.size();
}

void OutlookModel::SyncFront() {
  // The host's notion of the active window follows ours (clicks and pictures use it).
  if (front_.empty()) return;
  const size_t index = HostIndexOf(*front_.back());
  if (index < host_.Windows().size()) host_.RaiseWindow(index);
}

// Looks only at the direct children of the first store, so a default folder in another store or
// deeper down is not found. Callers must handle nullptr, since the profile may lack the folder.
Folder* OutlookModel::DefaultFolder(int id) const noexcept {
  if (!space_ || space_->Stores().All().empty()) return nullptr;
  // The default store is the first.
  for (const auto& f : space_->Stores().All()[0]->Children().All()) {
    if (f->DefaultFolderId() == id) return f.get();
  }
  return nullptr;
}

// The first part selects the store and each further part goes one level down. A path with one part
// gives the top folder of the store, and the first part without a match ends the walk with
// nullptr.
Folder* OutlookModel::FindFolder(WStringView path) const noexcept {
  if (!space_) return nullptr;
  const auto parts = SplitFolderPath(Narrow(path));
  Folder* f = space_->Stores().Find(Widen(parts[0]));
  for (size_t i = 1; f != nullptr && i < parts.size(); ++i) f = f->Children().Find(Widen(parts[i]));
  return f;
}

namespace {
// Searches depth first: a folder is tested before its children, and its whole branch before the
// next sibling.
Folder* FindById(const Folders& folders, std::string_view id) {
  for (const auto& f : folders.All()) {
    if (f->EntryId() == id) return f.get();
    if (Folder* below = FindById(f->Children(), id)) return below;
  }
  return nullptr;
}

// The same walk as FindById, but over items. Subjects must match exactly, and kinds are compared
// by the address of their table row.
Item* FindIn(const Folders& folders, const ItemKind* kind, WStringView subject) {
  for (const auto& f : folders.All()) {
    for (const auto& i : f->ItemList().All()) {
      if (i->Subject() == subject && (kind == nullptr || &i->Kind() == kind)) return i.get();
    }
    if (Item* below = FindIn(f->Children(), kind, subject)) return below;
  }
  return nullptr;
}
}  // namespace

Folder* OutlookModel::FindFolderById(std::string_view entryId) const noexcept {
  return space_ ? FindById(space_->Stores(), entryId) : nullptr;
}

// Searches open inspectors first, then the folders, then the loose items. With two mails called
// Report, one of them open, the open one is returned.
Item* OutlookModel::FindItem(const ItemKind* kind, WStringView subject) const noexcept {
  for (const auto& insp : inspectors_) {
    Item* i = insp->CurrentItem();
    if (i && i->Subject() == subject && (kind == nullptr || &i->Kind() == kind)) return i;
  }
  if (space_) {
    if (Item* i = FindIn(space_->Stores(), kind, subject)) return i;
  }
  for (const auto& i : loose_) {
    // Only items still outside all folders count here; one that has a parent is a matter for the
    // folder search above.
    if (!i->Discarded() && i->Parent() == nullptr && i->Subject() == subject &&
        (kind == nullptr || &i->Kind() == kind)) {
      return i.get();
    }
  }
  return nullptr;
}

OutlookWindow* OutlookModel::ActiveWindow() const noexcept {
  return front_.empty() ? nullptr : front_.back();
}

// Walks from the front backwards and skips inspectors, so it can return a window that is not the
// active one. With an explorer behind an inspector, ActiveWindow gives the inspector and this
// gives the explorer.
Explorer* OutlookModel::ActiveExplorer() const noexcept {
  for (auto it = front_.rbegin(); it != front_.rend(); ++it) {
    if (auto* e = dynamic_cast<Explorer*>(*it)) return e;
  }
  return nullptr;
}

Inspector* OutlookModel::ActiveInspector() const noexcept {
  for (auto it = front_.rbegin(); it != front_.rend(); ++it) {
    if (auto* i = dynamic_cast<Inspector*>(*it)) return i;
  }
  return nullptr;
}

// OpenInspector asks this first, which keeps an item from being opened in two inspectors.
Inspector* OutlookModel::InspectorOf(const Item& item) const noexcept {
  for (const auto& i : inspectors_) {
    if (i->CurrentItem() == &item) return i.get();
  }
  return nullptr;
}

Explorer& OutlookModel::OpenExplorer(Folder& folder, bool show) {
  if (!space_) ThrowDiscarded();
  // Held because a NewExplorer handler could remove the folder before this method has finished
  // with it.
  Ref<Folder> keepFolder(&folder);
  auto exp = MakeRef<Explorer>(*this, folder);
  exp->SetBars(OpenHostWindow(WindowKind::kMain, exp->Caption()));
  explorers_.push_back(exp);
  // Not shown yet: behind every other window.
  front_.insert(front_.begin(), exp.get());
  SyncFront();
  Note("a new explorer shows " + Narrow(folder.Path()));
  explorersObject_->RaiseNew(*exp);
  // The handler of the event just raised may already have closed the window.
  if (show && !exp->Closed()) Activate(*exp);
  return *exp;
}

// Raises Read, Open, NewInspector and Activate in that order. An item that is already open only
// has its inspector brought forward, without Read or Open. The result is nullptr when an add-in
// cancels Open or closes the new inspector during the events, so callers must test it.
Inspector* OutlookModel::OpenInspector(Item& item, bool show) {
  if (!space_) ThrowDiscarded();
  if (Inspector* open = InspectorOf(item)) {
    if (show) Activate(*open);
    return open;
  }
  Ref<Item> keepItem(&item);
  // Outlook times each add-in's handlers of the opening.
  HandlerClock::EventScope timing(host_.GetSession().Clock(), TimedEvent::kItemOpen);
  timing.Step("Read");
  item.RaisePlain(ol::dispid::kItemRead);
  timing.Step("Open");
  // Asked before the window is made, so a cancelled opening leaves nothing to undo.
  if (item.RaiseCancellable(ol::dispid::kItemOpen)) {
    Note("an add-in cancelled the opening of " + Quote(Narrow(item.Subject())));
    return nullptr;
  }
  auto insp = MakeRef<Inspector>(*this, item);
  insp->SetBars(OpenHostWindow(WindowKind::kInspector, insp->Caption(), RibbonIdOf(item)));
  inspectors_.push_back(insp);
  // Placed behind the others, so the active window stays the same during NewInspector and changes
  // only in Activate.
  front_.insert(front_.begin(), insp.get());
  SyncFront();
  Note("an inspector opens " + Quote(Narrow(item.Subject())));
  timing.Step("NewInspector");
  inspectorsObject_->RaiseNew(*insp);
  timing.Step("Activate");
  if (show && !insp->Closed()) Activate(*insp);
  return insp->Closed() ? nullptr : insp.get();
}

void OutlookModel::Activate(OutlookWindow& window) {
  if (window.Closed()) return;
  OutlookWindow* before = ActiveWindow();
  if (before == &window) return;
  Ref<OutlookWindow> keep(&window);
  // Raised before front_ changes, so during Deactivate the old window is still the active one.
  if (before) before->RaiseDeactivate();
  // A Deactivate handler may have closed the window that is about to come forward.
  if (window.Closed()) return;
  // Taking the window out first keeps it in the list only once: activating A in A, B, C gives B,
  // C, A.
  std::erase(front_, &window);
  front_.push_back(&window);
  SyncFront();
  window.RaiseActivate();
}

// Removes the window from all three lists, which may drop the model's last reference to it. Close
// therefore holds a reference of its own before calling this.
void OutlookModel::Forget(OutlookWindow& window) {
  std::erase(front_, &window);
  std::erase_if(explorers_, [&](const Ref<Explorer>& e) { return e.get() == &window; });
  std::erase_if(inspectors_, [&](const Ref<Inspector>& i) { return i.get() == &window; });
}

// Returns false only when an add-in cancels the Close event of the item, which is raised only if
// askItem is set. The window's Deactivate and Close events cannot be cancelled.
bool OutlookModel::Close(OutlookWindow& window, bool askItem) {
  if (window.Closed()) return true;
  Ref<OutlookWindow> keep(&window);
  auto* insp = dynamic_cast<Inspector*>(&window);
  if (insp && askItem && insp->CurrentItem() &&
      insp->CurrentItem()->RaiseCancellable(ol::dispid::kItemClose)) {
    Note("an add-in kept " + Quote(Narrow(insp->CurrentItem()->Subject())) + " open");
    return false;
  }
  // A handler may have closed this same window in a nested call, which then did all the work; the
  // test is repeated after the events below.
  if (window.Closed()) return true;
  const bool wasActive = ActiveWindow() == &window;
  if (wasActive) window.RaiseDeactivate();
  window.RaiseClose();
  if (window.Closed()) return true;
  // Looked up after the events, because handlers can open or close windows and so shift the host's
  // list.
  const size_t index = HostIndexOf(window);
  Forget(window);
  // The host saves the window's bars to the profile and discards them.
  if (index < host_.Windows().size()) host_.CloseWindow(index);
  window.Detach();
  if (front_.empty()) {
    // Closing the last window ends Outlook, except when a quit is already under way or when
    // automation started it and may still be using it without windows.
    if (!quitting_ && !host_.StartedByAutomation()) {
      Note("the last Outlook window has closed");
      host_.RequestQuit();
    }
    return true;
  }
  SyncFront();
  // Raised directly, because the window is already last in front_ and Activate would return
  // without doing anything.
  if (wasActive && !quitting_) front_.back()->RaiseActivate();
  return true;
}

// The new item belongs to no folder, so loose_ keeps it alive and lets FindItem find it. Discarded
// items are cleared out here, on each new one, so the list does not keep them for good.
Ref<Item> OutlookModel::NewItem(const ItemKind& kind, WString subject) {
  if (!space_) ThrowDiscarded();
  auto item = MakeRef<Item>(*this, kind, std::move(subject));
  std::erase_if(loose_, [](const Ref<Item>& i) { return i->Discarded(); });
  loose_.push_back(item);
  return item;
}

// The folder's list owns the item, so the returned reference is good only while the item stays
// there or someone else holds it.
Item& OutlookModel::AddItem(Folder& folder, const ItemKind& kind, WString subject) {
  auto item = MakeRef<Item>(*this, kind, std::move(subject));
  folder.ItemList().Add(item);
  return *item;
}

// An add-in can cancel through the Write event, and only then is the result false. An item in a
// folder stays where it is and is reported as changed. One outside all folders is filed now: a new
// mail goes to Drafts, a new contact to the contacts folder.
bool OutlookModel::Save(Item& item) {
  Ref<Item> keep(&item);
  if (item.RaiseCancellable(ol::dispid::kItemWrite)) return false;
  if (Folder* f = item.Parent()) {
    f->ItemList().Changed(item);
    return true;
  }
  const int target =
      item.Kind().objectClass == ol::olMail ? ol::olFolderDrafts : item.Kind().defaultFolder;
  if (Folder* f = DefaultFolder(target)) {
    // The item leaves the loose list once a folder takes it over; keep holds it in between.
    std::erase_if(loose_, [&](const Ref<Item>& i) { return i.get() == &item; });
    f->ItemList().Add(keep);
  }
  return true;
}

// An add-in has two chances to cancel: the item's own Send event and then the application's
// ItemSend. Nothing has been changed by the model until both have passed, so a cancelled mail can
// be sent again later.
bool OutlookModel::Send(Item& item) {
  if (item.Sent()) {
    throw HostError(hr::kMethodFailed, "The item has been moved or deleted.");
  }
  Ref<Item> keep(&item);
  // Taken before the events, so the notes name the mail as it was even if a handler changes its
  // subject. The entry in sent_ is read afterwards and has the changed one.
  const std::string subject = Quote(Narrow(item.Subject()));
  if (item.RaiseCancellable(ol::dispid::kItemSendEvent)) {
    Note("an add-in cancelled the sending of " + subject + " (Send)");
    return false;
  }
  VARIANT_BOOL cancel = VARIANT_FALSE;
  {
    // The arguments carry the address of cancel, into which handlers write; the block ends their
    // life before the flag is read.
    EventArgs args;
    args.Object(&item).BoolRef(&cancel);
    if (app_) app_->Events().Raise(ol::dispid::kItemSend, args);
  }
  if (cancel != VARIANT_FALSE) {
    Note("an add-in cancelled the sending of " + subject + " (ItemSend)");
    return false;
  }
  // Marked before the inspector closes, so handlers of that closing already see a sent item, and a
  // nested Send of it throws.
  item.MarkSent();
  sent_.push_back(item.Subject());
  Note("Outlook sends " + subject);
  if (Inspector* insp = InspectorOf(item)) Close(*insp, false);
  if (Folder* from = item.Parent()) from->ItemList().Remove(item);
  std::erase_if(loose_, [&](const Ref<Item>& i) { return i.get() == &item; });
  // By now no folder and no list of the model holds the item; without a folder for sent mail, it
  // lives only as long as someone else refers to it.
  if (Folder* sentItems = DefaultFolder(ol::olFolderSentMail)) sentItems->ItemList().Add(keep);
  return true;
}

// The first deletion moves the item to the deleted items. Deleting it from there, or in a profile
// without that folder, detaches it for good.
void OutlookModel::Delete(Item& item) {
  Ref<Item> keep(&item);
  // Read at the start, because removal from the folder comes before the test that compares the two
  // folders.
  Folder* from = item.Parent();
  if (Inspector* insp = InspectorOf(item)) Close(*insp, false);
  Folder* deleted = DefaultFolder(ol::olFolderDeletedItems);
  if (from) from->ItemList().Remove(item);
  if (deleted && from != deleted) {
    deleted->ItemList().Add(keep);
  } else {
    item.Detach();
  }
}

std::vector<WString> OutlookModel::OpenOptions() {
  auto pages = MakeRef<PropertyPagesObject>(SharedSession());
  EventArgs args;
  args.Object(pages.get());
  // Handlers add their pages to the object during the raise, so the titles can be read only
  // afterwards.
  if (app_) app_->Events().Raise(ol::dispid::kOptionsPagesAdd, args);
  std::vector<WString> titles = pages->Titles();
  Note("the Options dialog shows " + std::to_string(titles.size()) + " page(s) of add-ins");
  lastPages_ = titles;
  return titles;
}

std::vector<WString> OutlookModel::OpenFolderProperties(Folder& folder) {
  auto pages = MakeRef<PropertyPagesObject>(SharedSession());
  // This event comes from the namespace and also carries the folder, whereas the one for the
  // Options dialog comes from the application.
  space_->RaiseOptionsPagesAdd(pages.get(), folder);
  std::vector<WString> titles = pages->Titles();
  Note("the Properties of " + Narrow(folder.Path()) + " show " + std::to_string(titles.size()) +
       " page(s) of add-ins");
  lastPages_ = titles;
  return titles;
}

void OutlookModel::ReceiveMail(WString subject) {
  Folder* inbox = DefaultFolder(ol::olFolderInbox);
  if (inbox == nullptr) throw std::runtime_error("the profile has no Inbox");
  // The mail is in the Inbox before NewMail is raised, so a handler that looks there finds it.
  AddItem(*inbox, *KindByWord("mail"), std::move(subject));
  if (app_) app_->Events().Raise(ol::dispid::kNewMail);
}

}  // namespace mev::hostsim::outlook
