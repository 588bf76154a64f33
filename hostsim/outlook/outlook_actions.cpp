// The scenario actions and expectations of the simulated Outlook, in Outlook's table of verbs.
#include <stdexcept>

#include "hostmodel/outlook.h"
#include "hostsim/eventhosts/event_table_raiser.h"
#include "hostsim/host/host_action.h"
#include "hostsim/host/office_host.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostsim/outlook/outlook_application.h"
#include "hostsim/outlook/outlook_model.h"

namespace mev::hostsim::outlook {
namespace {

namespace ol = hostmodel::outlook;

using Action = void (*)(OutlookModel&, const HostAction&);

// Being noreturn, it lets callers test a pointer, call this and then dereference the pointer with
// no further branch.
[[noreturn]] void Fail(const std::string& why) {
  throw std::runtime_error(why);
}

// Scenario numbers start at 1: with two windows open, 1 and 2 are accepted and 0 and 3 fail. The
// test against 1 has to stay, since 0 minus 1 would wrap round to a huge index. The reference is
// not counted; the list keeps the window alive.
template <class W>
W& Nth(const std::vector<Ref<W>>& list, int n, const char* what) {
  if (n < 1 || static_cast<size_t>(n) > list.size()) {
    Fail("there is no " + std::string(what) + " " + std::to_string(n) + " (" +
         std::to_string(list.size()) + " open)");
  }
  return *list[static_cast<size_t>(n) - 1];
}

// The inverse of Nth: the first window gives 1. A result of 0 means the window is not in this
// list, which DescribeActive uses to tell explorers from inspectors.
template <class W>
int NumberOf(const std::vector<Ref<W>>& list, const OutlookWindow* w) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == w) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Builds the failure text for the window expectations. It tries the explorers first; a window that
// is not among them must be an inspector.
std::string DescribeActive(const OutlookModel& m) {
  const OutlookWindow* w = m.ActiveWindow();
  if (w == nullptr) return "no window is active";
  if (int n = NumberOf(m.OpenExplorers(), w)) return "explorer " + std::to_string(n) + " is active";
  return "inspector " + std::to_string(NumberOf(m.OpenInspectors(), w)) + " is active";
}

// Both tests are needed by the verbs for windows and folders: the namespace holds the folder tree
// and exists only from BuildStore until Ended.
bool Running(const OutlookModel& m) {
  return m.Host().Running() && m.Space() != nullptr;
}

// Turns a missing folder into a failed action, so callers can use the reference unchecked. The
// first part of the path names the store.
Folder& FolderAt(OutlookModel& m, const std::string& path) {
  Folder* f = m.FindFolder(Widen(path));
  if (f == nullptr) Fail("no folder " + Quote(path));
  return *f;
}

// Takes the frontmost explorer even when an inspector is the active window, so the explorer verbs
// also work behind an open inspector.
Explorer& FrontExplorer(OutlookModel& m) {
  Explorer* e = m.ActiveExplorer();
  if (e == nullptr) Fail("no explorer is open");
  return *e;
}

// Passing no kind makes an item of whatever kind match. When several share the subject, the search
// order of FindItem decides, and an item open in an inspector comes first.
Item& ItemWithSubject(OutlookModel& m, const std::string& subject) {
  Item* item = m.FindItem(nullptr, Widen(subject));
  if (item == nullptr) Fail("no item " + Quote(subject));
  return *item;
}

// The profile is chosen before Outlook starts; its refusals say why.
template <Action F>
void BeforeStart(OutlookModel& m, const HostAction& a) {
  // CreateApplication builds the folder tree from the profile, so a later change to the profile
  // would not show in the running session.
  if (m.Host().Running()) Fail("the profile is chosen before Outlook starts");
  try {
    F(m, a);
  } catch (const std::invalid_argument& e) {
    // The profile reports a refusal as invalid_argument; it is thrown again as the runtime_error
    // that the other verbs use, with its text unchanged.
    Fail(e.what());
  }
}

// Windows, folders, items and dialogs are there only while Outlook runs.
template <Action F>
void WhileRunning(OutlookModel& m, const HostAction& a) {
  // One check here covers the verbs wrapped in this template, so their handlers can rely on the
  // namespace and the window collections.
  if (!Running(m)) Fail("Outlook is not running");
  F(m, a);
}

// The profile.

void RenameStore(OutlookModel& m, const HostAction& a) {
  // The first store is the default one, the same store that DefaultFolder searches.
  m.Profile().RenameStore(m.Profile().Stores().front(), a.Arg(0));
}

void AddStore(OutlookModel& m, const HostAction& a) {
  m.Profile().AddStore(a.Arg(0));
}

void AddFolder(OutlookModel& m, const HostAction& a) {
  const ItemKind* kind = KindByWord(a.Arg(1));
  // A folder is declared by item type, so a kind such as meeting-request, whose type is -1, is
  // refused here.
  if (kind->itemType < 0) Fail("a folder holds items of an item type, not " + a.Arg(1));
  m.Profile().AddFolder(a.Arg(0), kind->itemType);
}

void RemoveFolder(OutlookModel& m, const HostAction& a) {
  m.Profile().RemoveFolder(a.Arg(0));
}

// Starting.

void StartWindow(OutlookModel& m, const HostAction&) {
  m.StartWithWindow();
  m.Host().Start(false);
}

// The item has to be stored before Start, because OpenStartWindows reads it to choose an inspector
// instead of the usual explorer.
void StartItem(OutlookModel& m, const HostAction& a) {
  m.StartWithItem(*KindByWord(a.Arg(0)), Widen(a.Arg(1)));
  m.Host().Start(false);
}

// The application's events, from its table.

void RaiseEvent(OutlookModel& m, const HostAction& a) {
  // This asks for the application object and not for Running, because the events need only that
  // object. Ended clears the pointer, so the verb fails after the session is over.
  if (m.App() == nullptr) Fail("Outlook is not running");
  RaiseTableEvent(a, m.Host(), &ol::kApplicationEvents11, &m.App()->Events(), m.Raiser());
}

// Uses the same event table and the same raiser as RaiseEvent, which is how it can look at the
// arguments of an earlier raise.
void ExpectEvent(OutlookModel& m, const HostAction& a) {
  if (m.App() == nullptr) Fail("Outlook is not running");
  ExpectTableEvent(a, m.Host(), &ol::kApplicationEvents11, &m.App()->Events(), m.Raiser());
}

// Windows.

void OpenExplorer(OutlookModel& m, const HostAction& a) {
  m.OpenExplorer(FolderAt(m, a.Arg(0)), true);
}

// Looks for an item of this kind and subject and makes one when there is none. For a contact that
// is not found, the new item goes into the default contacts folder; if the profile lacks that
// folder, the item stays outside all folders. Opening can still be cancelled by an add-in, which
// is not a failure of the verb.
void OpenInspector(OutlookModel& m, const HostAction& a) {
  const ItemKind* kind = KindByWord(a.Arg(0));
  const WString subject = Widen(a.Arg(1));
  Item* item = m.FindItem(kind, subject);
  Ref<Item> made;
  if (item == nullptr) {
    if (Folder* f = m.DefaultFolder(kind->defaultFolder)) {
      item = &m.AddItem(*f, *kind, subject);
    } else {
      // The local reference holds the item while its inspector is being opened, since no folder
      // owns it.
      made = m.NewItem(*kind, subject);
      item = made.get();
    }
  }
  m.OpenInspector(*item, true);
}

void ActivateExplorer(OutlookModel& m, const HostAction& a) {
  m.Activate(Nth(m.OpenExplorers(), a.Number(0), "explorer"));
}

void ActivateInspector(OutlookModel& m, const HostAction& a) {
  m.Activate(Nth(m.OpenInspectors(), a.Number(0), "inspector"));
}

void CloseExplorer(OutlookModel& m, const HostAction& a) {
  // An explorer has no item to ask, hence false.
  m.Close(Nth(m.OpenExplorers(), a.Number(0), "explorer"), false);
}

void CloseInspector(OutlookModel& m, const HostAction& a) {
  // Passing true raises the Close event of the item, so an add-in can keep the inspector open.
  // That is noted by the model, and the verb still succeeds.
  m.Close(Nth(m.OpenInspectors(), a.Number(0), "inspector"), true);
}

// The active explorer.

void SwitchFolder(OutlookModel& m, const HostAction& a) {
  Explorer& e = FrontExplorer(m);
  Folder& to = FolderAt(m, a.Arg(0));
  // A switch refused by an add-in is a normal result: it goes into the notes, and the scenario
  // checks the outcome with its own expectation.
  const bool done = e.SwitchFolder(to);
  m.Note(done ? "the explorer shows " + Narrow(to.Path())
              : "an add-in cancelled the switch to " + Narrow(to.Path()));
}

void SwitchView(OutlookModel& m, const HostAction& a) {
  const bool done = FrontExplorer(m).SwitchView(Widen(a.Arg(0)));
  m.Note(done ? "the explorer shows the view " + Quote(a.Arg(0))
              : "an add-in cancelled the switch to the view " + Quote(a.Arg(0)));
}

// Numbers count from 1 in the order of the current folder's item list. All are checked before the
// selection is touched, so with three items "select 1 4" fails and leaves the old selection as it
// was. Counted references are collected, so the chosen items outlive a change to the list.
void Select(OutlookModel& m, const HostAction& a) {
  Explorer& e = FrontExplorer(m);
  const auto& items = e.CurrentFolder()->ItemList().All();
  std::vector<Ref<Item>> chosen;
  for (size_t i = 0; i < a.args.size(); ++i) {
    const int n = a.Number(i);
    if (n < 1 || static_cast<size_t>(n) > items.size()) {
      Fail("the folder has no item " + std::to_string(n));
    }
    chosen.push_back(items[static_cast<size_t>(n) - 1]);
  }
  e.Select(std::move(chosen));
}

// Items and mail.

void SendMail(OutlookModel& m, const HostAction& a) {
  const ItemKind* mail = KindByWord("mail");
  const WString subject = Widen(a.Arg(0));
  Item* item = m.FindItem(mail, subject);
  Ref<Item> made;
  // A mail that was already sent does not count, because Send throws for it. Using the same
  // subject again therefore sends a new mail.
  if (item == nullptr || item->Sent()) {
    made = m.NewItem(*mail, subject);
    item = made.get();
  }
  m.Send(*item);
}

// Adds a new item even when the folder already has one with this subject, unlike OpenInspector,
// which reuses it.
void AddItem(OutlookModel& m, const HostAction& a) {
  Folder& f = FolderAt(m, a.Arg(0));
  m.AddItem(f, *KindByWord(a.Arg(1)), Widen(a.Arg(2)));
}

void ReceiveMail(OutlookModel& m, const HostAction& a) {
  m.ReceiveMail(Widen(a.Arg(0)));
}

// The first argument is the present subject and the second the new one, so later verbs must name
// the item by the new subject.
void ChangeSubject(OutlookModel& m, const HostAction& a) {
  ItemWithSubject(m, a.Arg(0)).SetSubject(Widen(a.Arg(1)));
}

void ChangeCustomProperty(OutlookModel& m, const HostAction& a) {
  ItemWithSubject(m, a.Arg(0)).SetCustomProperty(Widen(a.Arg(1)));
}

// Dialogs.

void OpenOptions(OutlookModel& m, const HostAction&) {
  m.OpenOptions();
}

void OpenFolderProperties(OutlookModel& m, const HostAction& a) {
  m.OpenFolderProperties(FolderAt(m, a.Arg(0)));
}

// Expectations.

void ExpectExplorer(OutlookModel& m, const HostAction& a) {
  // Compares window identity, so the expectation fails when an inspector is in front, even if
  // explorer N is the foremost explorer.
  const OutlookWindow* want = &Nth(m.OpenExplorers(), a.Number(0), "explorer");
  if (m.ActiveWindow() != want) Fail(DescribeActive(m));
}

void ExpectInspector(OutlookModel& m, const HostAction& a) {
  const OutlookWindow* want = &Nth(m.OpenInspectors(), a.Number(0), "inspector");
  if (m.ActiveWindow() != want) Fail(DescribeActive(m));
}

// Shared by both window counts. The failure text gives the real number, not the wanted one.
void ExpectOpen(size_t open, const HostAction& a) {
  if (open != static_cast<size_t>(a.Number(0))) Fail(std::to_string(open) + " open");
}

void ExpectExplorers(OutlookModel& m, const HostAction& a) {
  ExpectOpen(m.OpenExplorers().size(), a);
}

void ExpectInspectors(OutlookModel& m, const HostAction& a) {
  ExpectOpen(m.OpenInspectors().size(), a);
}

void ExpectNoWindow(OutlookModel& m, const HostAction&) {
  if (m.ActiveWindow() != nullptr) Fail(DescribeActive(m));
}

// Folder paths are compared without regard to case, whereas ExpectView below compares view names
// exactly.
void ExpectFolder(OutlookModel& m, const HostAction& a) {
  const std::string path = Narrow(FrontExplorer(m).CurrentFolder()->Path());
  if (!EqualsNoCase(std::string_view(path), a.Arg(0))) Fail("the explorer shows " + path);
}

void ExpectView(OutlookModel& m, const HostAction& a) {
  const std::string view = Narrow(FrontExplorer(m).CurrentView());
  if (view != a.Arg(0)) Fail("the view is " + Quote(view));
}

// Searches the subjects recorded at the moment of sending, so a later change to the item's subject
// has no effect here. The match is exact, and the list is emptied when the session ends.
bool WasSent(const OutlookModel& m, const HostAction& a) {
  bool sent = false;
  for (const WString& s : m.SentSubjects()) sent = sent || s == Widen(a.Arg(0));
  return sent;
}

void ExpectSent(OutlookModel& m, const HostAction& a) {
  if (!WasSent(m, a)) Fail("it was not sent");
}

void ExpectNotSent(OutlookModel& m, const HostAction& a) {
  if (WasSent(m, a)) Fail("it was sent");
}

// Looks in the named folder itself, not through the whole tree. A missing folder fails inside
// FolderAt, so "expect no item" also fails for a folder that does not exist.
bool HasItem(OutlookModel& m, const HostAction& a) {
  return FolderAt(m, a.Arg(0)).ItemList().FindBySubject(Widen(a.Arg(1))) != nullptr;
}

void ExpectItem(OutlookModel& m, const HostAction& a) {
  if (!HasItem(m, a)) Fail("no such item");
}

void ExpectNoItem(OutlookModel& m, const HostAction& a) {
  if (HasItem(m, a)) Fail("the item is there");
}

// The pages come from the latest Options or folder Properties dialog; each new dialog replaces the
// list.
void ExpectPages(OutlookModel& m, const HostAction& a) {
  if (m.LastPages().size() != static_cast<size_t>(a.Number(0))) {
    Fail(std::to_string(m.LastPages().size()) + " page(s) were added");
  }
}

void ExpectPage(OutlookModel& m, const HostAction& a) {
  bool found = false;
  for (const WString& t : m.LastPages()) found = found || t == Widen(a.Arg(0));
  if (!found) Fail("no page " + Quote(a.Arg(0)));
}

// Each row gives the verb, its argument pattern, its handler and a help text. The handlers read
// arguments by position, so pattern and handler must change together: in "add item" with S K S,
// argument 0 is the folder, 1 the kind word and 2 the subject. A new verb that touches windows,
// folders or items belongs inside WhileRunning. The start and event verbs stand without a wrapper,
// since Running need not hold for them.
constexpr HostVerb<OutlookModel> kVerbs[] = {
    // Before Outlook starts: the profile and the start mode.
    {"profile store", "S", BeforeStart<RenameStore>, "renames the default store"},
    {"profile add store", "S", BeforeStart<AddStore>, "adds a store to the profile"},
    {"profile add folder", "S K", BeforeStart<AddFolder>, "adds a folder of an item kind"},
    {"profile remove folder", "S", BeforeStart<RemoveFolder>,
     "removes a folder and those below it"},
    {"start window", "", StartWindow, "starts Outlook with an explorer on the Inbox"},
    {"start item", "K S", StartItem, "starts Outlook showing one new item in an inspector"},
    // The application's events.
    {"raise", "S A...", RaiseEvent, "raises an application event to every sink"},
    {"expect event", "S A...", ExpectEvent,
     "what the last raise of the event left in its by-reference arguments"},
    // Windows.
    {"open explorer", "S", WhileRunning<OpenExplorer>, "opens an explorer on a folder"},
    {"open inspector", "K S", WhileRunning<OpenInspector>, "opens the item in an inspector"},
    {"activate explorer", "N", WhileRunning<ActivateExplorer>, "brings explorer N to the front"},
    {"activate inspector", "N", WhileRunning<ActivateInspector>, "brings inspector N to the front"},
    {"close explorer", "N", WhileRunning<CloseExplorer>, "closes explorer N"},
    {"close inspector", "N", WhileRunning<CloseInspector>,
     "closes inspector N, asking its item first"},
    // The active explorer.
    {"switch folder", "S", WhileRunning<SwitchFolder>, "the active explorer shows another folder"},
    {"switch view", "S", WhileRunning<SwitchView>, "the active explorer shows another view"},
    {"select", "N...", WhileRunning<Select>, "selects the folder's items N..."},
    // Items and mail.
    {"send mail", "S", WhileRunning<SendMail>, "sends the mail with that subject"},
    {"add item", "S K S", WhileRunning<AddItem>, "adds an item to a folder"},
    {"receive mail", "S", WhileRunning<ReceiveMail>, "a mail arrives in the Inbox"},
    {"change subject", "S S", WhileRunning<ChangeSubject>, "changes an item's subject"},
    {"change custom property", "S S", WhileRunning<ChangeCustomProperty>,
     "changes a custom property of an item"},
    // Dialogs.
    {"open options", "", WhileRunning<OpenOptions>, "opens the Options dialog"},
    {"open folder properties", "S", WhileRunning<OpenFolderProperties>,
     "opens a folder's Properties dialog"},
    // Expectations.
    {"expect explorer", "N", WhileRunning<ExpectExplorer>, "explorer N is the active window"},
    {"expect inspector", "N", WhileRunning<ExpectInspector>, "inspector N is the active window"},
    {"expect explorers", "N", WhileRunning<ExpectExplorers>, "N explorers are open"},
    {"expect inspectors", "N", WhileRunning<ExpectInspectors>, "N inspectors are open"},
    {"expect no window", "", WhileRunning<ExpectNoWindow>, "no window is active"},
    {"expect folder", "S", WhileRunning<ExpectFolder>, "the active explorer shows the folder"},
    {"expect view", "S", WhileRunning<ExpectView>, "the active explorer shows the view"},
    {"expect sent", "S", WhileRunning<ExpectSent>, "the mail with that subject was sent"},
    {"expect not sent", "S", WhileRunning<ExpectNotSent>, "no mail with that subject was sent"},
    {"expect item", "S S", WhileRunning<ExpectItem>, "the folder holds an item with the subject"},
    {"expect no item", "S S", WhileRunning<ExpectNoItem>,
     "the folder holds no item with the subject"},
    {"expect pages", "N", WhileRunning<ExpectPages>, "add-ins added N pages to the last dialog"},
    {"expect page", "S", WhileRunning<ExpectPage>, "an add-in added the page to the last dialog"},
};

}  // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const HostVerb<OutlookModel>> OutlookVerbs() {
  return kVerbs;
}

// The running state is read before the verb is carried out, so a start verb is dispatched with the
// state from before the start.
void OutlookModel::Act(const std::vector<Token>& line) {
  ActFromTable(*this, OutlookVerbs(), line, "Outlook", Running(*this));
}

}  // namespace mev::hostsim::outlook
