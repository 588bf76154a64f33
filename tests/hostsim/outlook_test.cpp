// The simulated Outlook as an add-in sees it through IDispatch and as the user drives it:
// folders and their parents, the start modes, the windows' events and their order, each
// window's own command bars, cancellable switches and sending, item classes, the options
// pages, and the older event interfaces that Outlook still answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostmodel/outlook.h"
#include "hostsim/host/application.h"
#include "hostsim/outlook/outlook_model.h"
#include "tests/hostsim/event_log.h"
#include "tests/hostsim/host_fixture.h"

namespace mev::hostsim::testing {
namespace {

namespace ol = hostmodel::outlook;
using outlook::Explorer;
using outlook::Folder;
using outlook::Inspector;
using outlook::Item;
using outlook::KindByWord;
using outlook::OutlookModel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What a call on an object of a closed window fails with. It is the Automation error 424 (0x1A8),
// "Object required"; the cast is needed because the literal does not fit a signed HRESULT.
constexpr HRESULT kObjectRequired = static_cast<HRESULT>(0x800A01A8);

// Tests act on Outlook from two sides. Space(), DefaultFolder() and ActiveExplorer() go through
// IDispatch as an add-in does, while Model() does what the user or the mail server would. log_
// records in one list what the sinks hear, so order can be checked across objects.
class OutlookTest : public HostTest {
 protected:
  // Made, not started: each test picks its profile and start mode first.
  OutlookTest() { MakeHost("outlook", 11, false); }
  // The cast is right only while the current host was made as "outlook". The model belongs to that
  // host, so it is fetched anew after each MakeHost.
  OutlookModel& Model() { return *static_cast<OutlookModel*>(Host().Model()); }
  Held Space() { return Held(Call(App(), "GetNamespace", {"MAPI"})); }
  // The temporary name space is held until the whole expression is done, so its pointer is good
  // for the call.
  Held DefaultFolder(int id) { return Held(Call(Space().get(), "GetDefaultFolder", {id})); }
  Held ActiveExplorer() { return Held(Get(App(), "ActiveExplorer")); }
  std::string NameOf(IDispatch* d) { return Get(d, "Name").String(); }
  // The folder path as an add-in walks it: Parent until the parent is no MAPIFolder.
  std::string WalkPath(IDispatch* folder) {
    std::string path;
    Held f(Call(folder, "Parent"));  // reach the parent first so the loop holds its own ref
    path = NameOf(folder);
    while (f) {
      void* asFolder = nullptr;
      // A successful query hands out a reference, which is released at once; only the answer
      // matters. The name space refuses the interface, and that ends the walk.
      if (FAILED(f.get()->QueryInterface(IidOf<ol::MAPIFolder>(), &asFolder))) break;
      static_cast<IUnknown*>(asFolder)->Release();
      // Each parent goes in front: "Inbox" becomes "Personal Folders\Inbox", and the next parent,
      // the name space, is left out.
      path = NameOf(f.get()) + "\\" + path;
      f = Held(Get(f.get(), "Parent"));
    }
    return path;
  }
  // Puts a mail straight into the folder without passing through IDispatch. The folder is
  // dereferenced unchecked, so it must exist in the profile.
  Item& MailIn(int folderId, const char* subject) {
    return Model().AddItem(*Model().DefaultFolder(folderId), *KindByWord("mail"), Widen(subject));
  }
  EventLog log_;
};

TEST_F(OutlookTest, DefaultFoldersHaveTheirPathsAndParentsUpToTheNameSpace) {
  Host().Start(false);
  const struct {
    int id;
    const char* path;
    int itemType;
  } cases[] = {
      {ol::olFolderInbox, "Personal Folders\\Inbox", ol::olMailItem},
      {ol::olFolderDeletedItems, "Personal Folders\\Deleted Items", ol::olMailItem},
      {ol::olFolderSentMail, "Personal Folders\\Sent Items", ol::olMailItem},
      {ol::olFolderOutbox, "Personal Folders\\Outbox", ol::olMailItem},
      {ol::olFolderCalendar, "Personal Folders\\Calendar", ol::olAppointmentItem},
      {ol::olFolderContacts, "Personal Folders\\Contacts", ol::olContactItem},
      {ol::olFolderJournal, "Personal Folders\\Journal", ol::olJournalItem},
      {ol::olFolderNotes, "Personal Folders\\Notes", ol::olNoteItem},
      {ol::olFolderTasks, "Personal Folders\\Tasks", ol::olTaskItem},
      {ol::olFolderDrafts, "Personal Folders\\Drafts", ol::olMailItem},
  };
  // The paths are walked up by Parent, so a row checks the links between the folders and not just
  // a stored text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Held folder = DefaultFolder(c.id);
    ASSERT_TRUE(folder);
    EXPECT_EQ(WalkPath(folder.get()), c.path);
    EXPECT_EQ(Get(folder.get(), "DefaultItemType").Int(), c.itemType);
  }
  // The store's root folder has the name space above it, which is no folder.
  Held inbox = DefaultFolder(ol::olFolderInbox);
  Held root(Get(inbox.get(), "Parent"));
  Held above(Get(root.get(), "Parent"));
  EXPECT_EQ(Get(above.get(), "Class").Int(), ol::olNamespace);
  void* notFolder = nullptr;
  EXPECT_EQ(above.get()->QueryInterface(IidOf<ol::MAPIFolder>(), &notFolder), E_NOINTERFACE);
  // An unknown default folder (Junk is not in this profile) is Nothing, not an error.
  CallResult junk = Call(Space().get(), "GetDefaultFolder", {ol::olFolderJunk});
  // Success and a null object are checked apart, because an add-in tells Nothing from an error by
  // exactly this.
  ASSERT_TRUE(junk.ok());
  EXPECT_EQ(junk.Object(), nullptr);
}

TEST_F(OutlookTest, ProfilesVaryTheStoresAndFolders) {
  // Renamed by its current name, as the scenario's "profile store" does.
  Model().Profile().RenameStore(Model().Profile().Stores().front(), "Mailbox - Ann");
  // Uses the new store name, so the rename must already have taken effect for this path to be
  // found.
  Model().Profile().RemoveFolder("Mailbox - Ann\\Deleted Items");
  Model().Profile().AddStore("Archive");
  Model().Profile().AddFolder("Archive\\2025", ol::olMailItem);
  Model().Profile().AddFolder("Archive\\2025\\Projects", ol::olTaskItem);
  // Three ways to be refused: the store is unknown, the parent folder is missing, or the folder
  // already exists.
  EXPECT_THROW(Model().Profile().AddFolder("Nowhere\\X", 0), std::invalid_argument);
  EXPECT_THROW(Model().Profile().AddFolder("Archive\\Missing\\X", 0), std::invalid_argument);
  EXPECT_THROW(Model().Profile().AddFolder("Archive\\2025", 0), std::invalid_argument);
  // The profile is complete before the start, so the folders the add-in sees are built from the
  // changed stores.
  Host().Start(false);

  EXPECT_EQ(WalkPath(DefaultFolder(ol::olFolderInbox).get()), "Mailbox - Ann\\Inbox");
  CallResult deleted = Call(Space().get(), "GetDefaultFolder", {ol::olFolderDeletedItems});
  ASSERT_TRUE(deleted.ok());
  // The folder was removed from the profile, so its well-known number leads to Nothing, just like
  // one that was never there.
  EXPECT_EQ(deleted.Object(), nullptr);

  Held stores(Get(Space().get(), "Folders"));
  EXPECT_EQ(Get(stores.get(), "Count").Int(), 2);
  Held archive(Get(stores.get(), "Item", {"Archive"}));
  // Collections take a number counted from 1 or a name: the year folder is fetched by position,
  // its subfolder by name.
  Held year(Get(Held(Get(archive.get(), "Folders")).get(), "Item", {1}));
  Held projects(Get(Held(Get(year.get(), "Folders")).get(), "Item", {"Projects"}));
  EXPECT_EQ(WalkPath(projects.get()), "Archive\\2025\\Projects");
  EXPECT_EQ(Get(projects.get(), "DefaultItemType").Int(), ol::olTaskItem);
  // Found again by its entry ID.
  const std::string id = Get(projects.get(), "EntryID").String();
  Held again(Call(Space().get(), "GetFolderFromID", {id.c_str()}));
  // The same pointer, not just an equal folder: a lookup by ID leads back to the object already
  // handed out.
  EXPECT_EQ(again.get(), projects.get());
  // An unknown ID is an error, unlike a missing default folder, which gives Nothing.
  EXPECT_FALSE(Call(Space().get(), "GetFolderFromID", {"nope"}).ok());
  // Past the end of a collection is an error, not Nothing.
  EXPECT_FALSE(Get(stores.get(), "Item", {3}).ok());
}

TEST_F(OutlookTest, StartModesDecideTheWindows) {
  const struct {
    const char* mode;
    int explorers;
    int inspectors;
    const char* activeClass;  // nullptr: ActiveWindow is Nothing
  } cases[] = {
      {"window", 1, 0, "Explorer"},
      {"item", 0, 1, "Inspector"},
      {"automation", 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // A new host for each row, since a start mode can be chosen only before Start.
    MakeHost("outlook", 11, false);
    const std::string mode = c.mode;
    // The item has to be set before Start, which then opens its inspector in place of the main
    // window.
    if (mode == "item") Model().StartWithItem(*KindByWord("contact"), Widen("Ann"));
    Host().Start(mode == "automation");
    EXPECT_EQ(Get(Held(Get(App(), "Explorers")).get(), "Count").Int(), c.explorers);
    EXPECT_EQ(Get(Held(Get(App(), "Inspectors")).get(), "Count").Int(), c.inspectors);
    CallResult active = Get(App(), "ActiveWindow");
    ASSERT_TRUE(active.ok());
    if (c.activeClass == nullptr) {
      EXPECT_EQ(active.Object(), nullptr);
      EXPECT_EQ(Get(App(), "ActiveExplorer").Object(), nullptr);
      EXPECT_EQ(Get(App(), "ActiveInspector").Object(), nullptr);
      // Without a window all three properties are Nothing, so there is no object whose class could
      // be checked.
      continue;
    }
    EXPECT_EQ(HostObject::FromUnknown(active.Object())->ClassName(), c.activeClass);
  }
  // The main window shows the Inbox; the item start shows the item.
  MakeHost("outlook", 11, false);
  Host().Start(false);
  Held folder(Get(ActiveExplorer().get(), "CurrentFolder"));
  EXPECT_EQ(NameOf(folder.get()), "Inbox");
  MakeHost("outlook", 11, false);
  Model().StartWithItem(*KindByWord("task"), Widen("Call Bob"));
  Host().Start(false);
  Held item(Get(Held(Get(App(), "ActiveInspector")).get(), "CurrentItem"));
  EXPECT_EQ(Get(item.get(), "Class").Int(), ol::olTask);
  EXPECT_EQ(Get(item.get(), "Subject").String(), "Call Bob");
}

TEST_F(OutlookTest, WindowEventsComeInOutlooksOrder) {
  Host().Start(false);
  Held explorer = ActiveExplorer();
  ASSERT_TRUE(
      log_.Sink("Explorers", ol::kExplorersEvents).AdviseTo(Held(Get(App(), "Explorers")).get()));
  ASSERT_TRUE(log_.Sink("Inspectors", ol::kInspectorsEvents)
                  .AdviseTo(Held(Get(App(), "Inspectors")).get()));
  ASSERT_TRUE(log_.Sink("Explorer1", ol::kExplorerEvents).AdviseTo(explorer.get()));
  // Created here but connected only later, from the NewInspector handler, because the inspector
  // does not exist yet.
  LogSink& inspectorSink = log_.Sink("Inspector1", ol::kInspectorEvents);
  // The add-in advises on the new inspector while it hears NewInspector, as trackers do.
  log_.Sink("Inspectors", ol::kInspectorsEvents);
  LogSink& newInspector = log_.Sink("Inspectors", ol::kInspectorsEvents);
  newInspector.reaction = [&](const std::string& event) {
    if (event != "NewInspector") return;
    Held insp(Get(App(), "Inspectors"));
    // Item 1 is the new inspector, as no other is open. This needs it to be in the collection
    // before NewInspector is raised.
    inspectorSink.AdviseTo(Held(Get(insp.get(), "Item", {1})).get());
  };
  ASSERT_TRUE(newInspector.AdviseTo(Held(Get(App(), "Inspectors")).get()));

  Item& mail = MailIn(ol::olFolderInbox, "Hello");
  Model().OpenInspector(mail, true);
  // NewInspector appears twice because two sinks of that name are connected. Inspector1 hears
  // Activate although it was connected only during NewInspector, so the activation has to come
  // after it.
  EXPECT_THAT(log_.Names(), ElementsAre("Inspectors.NewInspector", "Inspectors.NewInspector",
                                        "Explorer1.Deactivate", "Inspector1.Activate"));
  EXPECT_THAT(log_.lines[0], HasSubstr("<Inspector \"Hello\">"));
  EXPECT_EQ(HostObject::FromUnknown(Get(App(), "ActiveWindow").Object())->ClassName(), "Inspector");
  // The explorer is still the active explorer, behind the inspector.
  EXPECT_EQ(Get(App(), "ActiveExplorer").Object(), explorer.get());

  log_.Clear();
  // Brings the explorer to the front again; the window losing the focus must hear of it before the
  // one gaining it.
  Model().Activate(*Model().OpenExplorers()[0]);
  EXPECT_THAT(log_.Names(), ElementsAre("Inspector1.Deactivate", "Explorer1.Activate"));

  log_.Clear();
  Model().OpenExplorer(*Model().DefaultFolder(ol::olFolderContacts), true);
  // The new explorer has no sink, so its own Activate does not show; only the old one's loss of
  // focus does.
  EXPECT_THAT(log_.Names(), ElementsAre("Explorers.NewExplorer", "Explorer1.Deactivate"));

  // Closing the active inspector brings the window behind it back.
  Model().Activate(*Model().OpenInspectors()[0]);
  log_.Clear();
  Model().Close(*Model().OpenInspectors()[0], true);
  // The window that comes forward is the second explorer, which has no sink. Explorer1 therefore
  // logs nothing, although it is open as well.
  EXPECT_THAT(log_.Names(), ElementsAre("Inspector1.Deactivate", "Inspector1.Close"));
  EXPECT_EQ(Get(App(), "ActiveInspector").Object(), nullptr);
}

TEST_F(OutlookTest, ClosingTheLastWindowEndsOutlookExceptUnderAutomation) {
  for (bool automation : {false, true}) {
    SCOPED_TRACE(automation);
    MakeHost("outlook", 11, false);
    Host().Start(automation);
    // Automation starts without a window, so one is opened to give both rounds the same two
    // windows to close.
    if (automation) Model().OpenExplorer(*Model().DefaultFolder(ol::olFolderInbox), true);
    Model().OpenInspector(MailIn(ol::olFolderInbox, "One"), true);
    Model().Close(*Model().OpenExplorers()[0], false);
    // Closing a window does not end the host on the spot; a due quit is carried out here. With the
    // inspector still open, nothing may be due.
    Host().RunPendingQuit();
    EXPECT_TRUE(Host().Running()) << "an inspector is still open";
    Model().Close(*Model().OpenInspectors()[0], true);
    Host().RunPendingQuit();
    // Both windows are closed now: a start by the user ends, while a start by automation goes on
    // running without windows.
    EXPECT_EQ(Host().Running(), automation);
  }
}

TEST_F(OutlookTest, EachWindowHasItsOwnBarsAndAClosedWindowsBarsFail) {
  Host().Start(false);
  Inspector* first = Model().OpenInspector(MailIn(ol::olFolderInbox, "One"), true);
  Inspector* second = Model().OpenInspector(MailIn(ol::olFolderInbox, "Two"), true);
  ASSERT_TRUE(first && second);
  Held firstBars(Get(first, "CommandBars"));
  Held secondBars(Get(second, "CommandBars"));
  ASSERT_NE(firstBars.get(), secondBars.get());
  // The inspector's Standard bar holds the built-in Options control 1079.
  Held standard(Get(firstBars.get(), "Item", {"Standard"}));
  // FindControl takes the type first and the ID second, so the type is passed as missing to search
  // by ID alone.
  EXPECT_TRUE(Call(standard.get(), "FindControl", {Arg::Missing(), 1079}).Object() != nullptr);
  ASSERT_TRUE(Call(firstBars.get(), "Add", {"Custom 2", 1, false, true}).ok());
  EXPECT_TRUE(Get(firstBars.get(), "Item", {"Custom 2"}).ok());
  // Shows that the sets of bars are separate: a bar added to one inspector does not turn up in
  // another of the same kind.
  EXPECT_FALSE(Get(secondBars.get(), "Item", {"Custom 2"}).ok());
  // Explorer bars are not inspector bars.
  Held explorerBars(Get(ActiveExplorer().get(), "CommandBars"));
  EXPECT_TRUE(Get(explorerBars.get(), "Item", {"Advanced"}).ok());
  EXPECT_FALSE(Get(firstBars.get(), "Item", {"Advanced"}).ok());

  // Fetched before the window closes, so that the test still holds a bar whose window is gone.
  Held custom(Get(firstBars.get(), "Item", {"Custom 2"}));
  Held firstInspector(Get(Held(Get(App(), "Inspectors")).get(), "Item", {1}));
  ASSERT_TRUE(Call(firstInspector.get(), "Close", {0}).ok());
  // The references are still held, so the objects exist and can be called. Each must answer with
  // the error instead of with old data.
  const std::pair<IDispatch*, const char*> gone[] = {
      {firstBars.get(), "Count"}, {custom.get(), "Name"}, {firstInspector.get(), "CommandBars"}};
  for (const auto& [object, member] : gone) {
    SCOPED_TRACE(member);
    EXPECT_EQ(Get(object, member).scode, kObjectRequired);
  }
  // Closing one inspector leaves the other's bars working.
  EXPECT_TRUE(Get(secondBars.get(), "Count").ok());
}

TEST_F(OutlookTest, AHandlersCancelStopsTheFolderAndViewSwitch) {
  Host().Start(false);
  Held explorer = ActiveExplorer();
  LogSink& sink = log_.Sink("Explorer", ol::kExplorerEvents);
  ASSERT_TRUE(sink.AdviseTo(explorer.get()));
  Folder& contacts = *Model().DefaultFolder(ol::olFolderContacts);
  Explorer& e = *Model().OpenExplorers()[0];
  // The cancelled round goes first: it must leave the Inbox and its view in place, so that the
  // second round still has a real switch to make.
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel);
    log_.Clear();
    // The sink sets the cancel flag for the events named in this set and lets the rest pass.
    sink.cancel = cancel ? std::set<std::string>{"BeforeFolderSwitch", "BeforeViewSwitch"}
                         : std::set<std::string>{};
    // The result says whether the switch took place, so it is the opposite of the cancel.
    EXPECT_EQ(e.SwitchFolder(contacts), !cancel);
    EXPECT_EQ(e.SwitchView(Widen("By Company")), !cancel);
    const std::string shown = NameOf(Held(Get(explorer.get(), "CurrentFolder")).get());
    EXPECT_EQ(shown, cancel ? "Inbox" : "Contacts");
    EXPECT_EQ(Get(explorer.get(), "CurrentView").String(), cancel ? "Messages" : "By Company");
    if (cancel) {
      // After a cancel only the Before events appear; FolderSwitch and ViewSwitch are raised once
      // the change is made.
      EXPECT_THAT(log_.Names(),
                  ElementsAre("Explorer.BeforeFolderSwitch", "Explorer.BeforeViewSwitch"));
    } else {
      EXPECT_THAT(log_.Names(), ElementsAre("Explorer.BeforeFolderSwitch", "Explorer.FolderSwitch",
                                            "Explorer.BeforeViewSwitch", "Explorer.ViewSwitch"));
      EXPECT_THAT(log_.lines[0], HasSubstr("<MAPIFolder \"Contacts\">"));
      EXPECT_THAT(log_.lines[2], HasSubstr("\"By Company\""));
    }
  }
  // An add-in sets CurrentFolder: the same events.
  log_.Clear();
  // The explorer is at Contacts now, so this is a real change. The temporary folder stays held
  // until the whole statement is done, long enough for the put.
  ASSERT_TRUE(Put(explorer.get(), "CurrentFolder",
                  Arg(static_cast<IDispatch*>(DefaultFolder(ol::olFolderInbox).get())))
                  .ok());
  EXPECT_THAT(log_.Names(), ElementsAre("Explorer.BeforeFolderSwitch", "Explorer.FolderSwitch"));
  // Selecting items raises SelectionChange and shows in Selection.
  log_.Clear();
  MailIn(ol::olFolderInbox, "A");
  MailIn(ol::olFolderInbox, "B");
  const auto& items = Model().DefaultFolder(ol::olFolderInbox)->ItemList().All();
  // The model's list counts from 0, so items[1] is "B"; in the add-in's Selection the same item is
  // number 1.
  e.Select({items[1]});
  EXPECT_THAT(log_.Names(), ElementsAre("Explorer.SelectionChange"));
  Held selection(Get(explorer.get(), "Selection"));
  EXPECT_EQ(Get(selection.get(), "Count").Int(), 1);
  EXPECT_EQ(Get(Held(Get(selection.get(), "Item", {1})).get(), "Subject").String(), "B");
}

TEST_F(OutlookTest, ItemsOfEveryClassAnswerTheirClass) {
  Host().Start(false);
  // The numbers are those of the Class property. They differ from the item types that CreateItem
  // takes, which is why the second table below has both.
  const struct {
    const char* kind;
    int cls;
  } cases[] = {{"mail", 43},
               {"contact", 40},
               {"appointment", 26},
               {"task", 48},
               {"note", 44},
               {"post", 45},
               {"journal", 42},
               {"distlist", 69},
               {"meeting-request", 53},
               {"meeting-cancellation", 54},
               {"meeting-decline", 55},
               {"meeting-accept", 56},
               {"meeting-tentative", 57},
               {"task-request", 49},
               {"task-update", 50},
               {"task-accept", 51},
               {"task-decline", 52}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Model().OpenInspector(MailIn(ol::olFolderInbox, "x"), true);  // something else is active
    // All of them go into the Inbox, whatever their class, so the class must come from the item
    // and not from the folder's type.
    Item& item = Model().AddItem(*Model().DefaultFolder(ol::olFolderInbox), *KindByWord(c.kind),
                                 Widen(c.kind));
    Inspector* insp = Model().OpenInspector(item, true);
    ASSERT_NE(insp, nullptr);
    // Read through the active inspector, which also shows that opening the item brought its window
    // in front of the mail opened just before.
    Held current(Get(Held(Get(App(), "ActiveInspector")).get(), "CurrentItem"));
    EXPECT_EQ(Get(current.get(), "Class").Int(), c.cls);
    EXPECT_EQ(Get(current.get(), "Subject").String(), c.kind);
  }
  // CreateItem makes the creatable ones by OlItemType; the rest are refused.
  const int types[][2] = {{ol::olMailItem, 43},
                          {ol::olContactItem, 40},
                          {ol::olNoteItem, 44},
                          {ol::olDistributionListItem, 69}};
  for (const auto& t : types) {
    // t[0] is the item type asked for and t[1] the class the new item must report.
    Held item(Call(App(), "CreateItem", {t[0]}));
    EXPECT_EQ(Get(item.get(), "Class").Int(), t[1]);
  }
  EXPECT_FALSE(Call(App(), "CreateItem", {8}).ok());
  // Only a mail answers _MailItem.
  void* p = nullptr;
  Held note(Call(App(), "CreateItem", {ol::olNoteItem}));
  // The note is an item too but has another interface. An add-in uses this query to tell mails
  // from the rest.
  EXPECT_EQ(note.get()->QueryInterface(IidOf<ol::_MailItem>(), &p), E_NOINTERFACE);
}

TEST_F(OutlookTest, ItemEventsOpenCloseAndPropertyChanges) {
  Host().Start(false);
  Item& mail = MailIn(ol::olFolderInbox, "Hi");
  LogSink& sink = log_.Sink("Mail", ol::kItemEvents);
  ASSERT_TRUE(sink.AdviseTo(&mail));
  // Read comes before Open, so both are logged although the cancel stops the window. The model
  // then returns null and lists no inspector.
  sink.cancel = {"Open"};
  EXPECT_EQ(Model().OpenInspector(mail, true), nullptr);
  EXPECT_THAT(log_.Names(), ElementsAre("Mail.Read", "Mail.Open"));
  EXPECT_TRUE(Model().OpenInspectors().empty());

  // Replaces the earlier set, so Open is allowed this time and only closing is refused.
  sink.cancel = {"Close"};
  Inspector* insp = Model().OpenInspector(mail, true);
  ASSERT_NE(insp, nullptr);
  log_.Clear();
  EXPECT_FALSE(Call(insp, "Close", {0}).ok() && Model().OpenInspectors().empty());
  EXPECT_THAT(log_.Names(), ElementsAre("Mail.Close"));
  // The inspector is still listed: the handler's cancel kept the window open.
  EXPECT_EQ(Model().OpenInspectors().size(), 1u);
  sink.cancel.clear();
  log_.Clear();
  ASSERT_TRUE(Put(&mail, "Subject", "Hello").ok());
  EXPECT_THAT(log_.lines, ElementsAre("Mail.PropertyChange(\"Subject\")"));
  log_.Clear();
  // Custom properties have an event of their own, so no PropertyChange may appear beside it.
  mail.SetCustomProperty(Widen("Priority"));
  EXPECT_THAT(log_.lines, ElementsAre("Mail.CustomPropertyChange(\"Priority\")"));
  log_.Clear();
  sink.cancel = {"Forward"};
  CallResult forward = Call(&mail, "Forward");
  // A cancelled Forward is reported to the caller as an error, not as an empty result.
  EXPECT_FALSE(forward.ok());
  sink.cancel.clear();
  Held reply(Call(&mail, "Reply"));
  // The reply is made from the current subject, "Hello", set above, and no longer from "Hi".
  EXPECT_EQ(Get(reply.get(), "Subject").String(), "RE: Hello");
  // The log was not cleared between the two calls, so the cancelled Forward is still listed before
  // the Reply.
  EXPECT_THAT(log_.Names(), ElementsAre("Mail.Forward", "Mail.Reply"));
  // The item's Write on Save, then the folder's ItemChange.
  LogSink& items = log_.Sink("Inbox", ol::kItemsEvents);
  ASSERT_TRUE(items.AdviseTo(&Model().DefaultFolder(ol::olFolderInbox)->ItemList()));
  log_.Clear();
  ASSERT_TRUE(Call(&mail, "Save").ok());
  EXPECT_THAT(log_.Names(), ElementsAre("Mail.Write", "Inbox.ItemChange"));
}

TEST_F(OutlookTest, SendingRaisesItemSendAndHonoursEitherCancel) {
  Host().Start(false);
  LogSink& app = log_.Sink("App", ol::kApplicationEvents11);
  ASSERT_TRUE(app.AdviseTo(App()));
  LogSink& sent = log_.Sink("Sent", ol::kItemsEvents);
  ASSERT_TRUE(sent.AdviseTo(&Model().DefaultFolder(ol::olFolderSentMail)->ItemList()));
  LogSink& drafts = log_.Sink("Drafts", ol::kItemsEvents);
  ASSERT_TRUE(drafts.AdviseTo(&Model().DefaultFolder(ol::olFolderDrafts)->ItemList()));
  // The mail starts in Drafts, where a sink is already listening; the Clear in each round removes
  // what was logged while it was put there and opened.
  Item& mail = MailIn(ol::olFolderDrafts, "Report");
  LogSink& item = log_.Sink("Mail", ol::kItemEvents);
  ASSERT_TRUE(item.AdviseTo(&mail));
  // Opened so that the test can see the window stay after a cancelled send and close after a real
  // one.
  Model().OpenInspector(mail, true);

  // The item is asked before the application. If the item cancels, ItemSend is never raised; if
  // the application does, both events are logged.
  const struct {
    const char* who;
    LogSink* sink;
    std::vector<std::string> events;
  } cancels[] = {
      {"item", &item, {"Mail.Send"}},
      {"application", &app, {"Mail.Send", "App.ItemSend"}},
  };
  for (const auto& c : cancels) {
    SCOPED_TRACE(c.who);
    log_.Clear();
    // The same step has a different event name on each side, so the name to cancel depends on the
    // sink.
    c.sink->cancel = {c.sink == &app ? "ItemSend" : "Send"};
    EXPECT_FALSE(Model().Send(mail));
    c.sink->cancel.clear();
    EXPECT_EQ(log_.Names(), c.events);
    EXPECT_TRUE(Model().SentSubjects().empty());
    EXPECT_EQ(Model().OpenInspectors().size(), 1u);
  }
  log_.Clear();
  ASSERT_TRUE(Call(&mail, "Send").ok());
  // Once both have agreed, the mail leaves Drafts before it arrives in Sent Items.
  EXPECT_THAT(log_.Names(),
              ElementsAre("Mail.Send", "App.ItemSend", "Drafts.ItemRemove", "Sent.ItemAdd"));
  EXPECT_THAT(log_.lines[1], HasSubstr("<MailItem \"Report\">"));
  EXPECT_THAT(Model().SentSubjects(), ElementsAre(Widen("Report")));
  EXPECT_TRUE(Model().OpenInspectors().empty()) << "the sent mail's inspector closes";
  // The same object is found in Sent Items: sending moves the item and makes no copy, so
  // references to it stay good.
  EXPECT_EQ(Model().DefaultFolder(ol::olFolderSentMail)->ItemList().FindBySubject(Widen("Report")),
            &mail);
  // A sent mail cannot be sent again.
  EXPECT_FALSE(Call(&mail, "Send").ok());
}

TEST_F(OutlookTest, TheOptionsAndFolderPropertiesDialogsCollectTheAddInsPages) {
  Host().Start(false);
  LogSink& app = log_.Sink("App", ol::kApplicationEvents11);
  LogSink& space = log_.Sink("NameSpace", ol::kNameSpaceEvents);
  ASSERT_TRUE(app.AdviseTo(App()));
  ASSERT_TRUE(space.AdviseTo(Space().get()));
  // The add-in adds its page while it hears the event; Pages is its first argument.
  auto addPage = [&](LogSink& sink, const char* title) {
    // The sink is captured by reference, because its firstObject is filled in only when the event
    // arrives.
    sink.reaction = [&sink, title](const std::string&) {
      IDispatch* pages = sink.firstObject;
      ASSERT_NE(pages, nullptr);
      // Zero in both dialogs: each gets a collection of its own, so the page from the first does
      // not show up in the second.
      EXPECT_EQ(Get(pages, "Count").Int(), 0);
      ASSERT_TRUE(Call(pages, "Add", {"MevTest.Page", title}).ok());
      EXPECT_EQ(Get(pages, "Count").Int(), 1);
      EXPECT_FALSE(Call(pages, "Add", {7, "Bad"}).ok()) << "a page is a control or its ProgID";
    };
  };
  addPage(app, "Test Options");
  addPage(space, "Test Folder");
  // Returns the titles of the pages collected. The refused Add with 7 must not have left one
  // behind.
  EXPECT_THAT(Model().OpenOptions(), ElementsAre(Widen("Test Options")));
  EXPECT_THAT(log_.lines, ElementsAre("App.OptionsPagesAdd(<PropertyPages>)"));
  log_.Clear();
  // Only the name space's handler is asked for a folder's properties, so the page for the general
  // options is not among them.
  EXPECT_THAT(Model().OpenFolderProperties(*Model().DefaultFolder(ol::olFolderInbox)),
              ElementsAre(Widen("Test Folder")));
  EXPECT_THAT(log_.lines,
              ElementsAre("NameSpace.OptionsPagesAdd(<PropertyPages>, <MAPIFolder \"Inbox\">)"));
}

TEST_F(OutlookTest, SinksOnTheOlderEventInterfacesHearTheSameEvents) {
  Host().Start(false);
  LogSink& app = log_.Sink("App", ol::kApplicationEvents);
  ASSERT_TRUE(app.AdviseTo(App()));
  LogSink& app10 = log_.Sink("App10", ol::kApplicationEvents);
  // Names the interface to connect to, whereas the sink above leaves the choice to AdviseTo.
  ASSERT_TRUE(app10.AdviseTo(App(), &IidOf<ol::ApplicationEvents_10>()));
  Held explorer = ActiveExplorer();
  LogSink& exp = log_.Sink("Explorer", ol::kExplorerEvents);
  ASSERT_TRUE(exp.AdviseTo(explorer.get(), &IidOf<ol::ExplorerEvents_10>()));
  LogSink& old = log_.Sink("OldExplorer", ol::kExplorerEvents);
  ASSERT_TRUE(old.AdviseTo(explorer.get()));
  Model().ReceiveMail(Widen("News"));
  Model().OpenExplorers()[0]->SwitchFolder(*Model().DefaultFolder(ol::olFolderTasks));
  // App10 comes before App although it was connected later, so the order follows the interfaces.
  // Each event reaches both explorer sinks before the next is raised.
  EXPECT_THAT(log_.Names(),
              ElementsAre("App10.NewMail", "App.NewMail", "Explorer.BeforeFolderSwitch",
                          "OldExplorer.BeforeFolderSwitch", "Explorer.FolderSwitch",
                          "OldExplorer.FolderSwitch"));
  // An interface Outlook does not raise is refused.
  IConnectionPointContainer* cpc = nullptr;
  ASSERT_EQ(
      App()->QueryInterface(IidOf<IConnectionPointContainer>(), reinterpret_cast<void**>(&cpc)),
      S_OK);
  IConnectionPoint* point = nullptr;
  // The application is asked for the explorer's events here, which belong to another object, so no
  // connection point is found.
  EXPECT_EQ(cpc->FindConnectionPoint(IidOf<ol::ExplorerEvents>(), &point), CONNECT_E_NOCONNECTION);
  cpc->Release();
}

TEST_F(OutlookTest, StartupAndQuitReachTheApplicationsSinks) {
  Host().Start(false);
  LogSink& app = log_.Sink("App", ol::kApplicationEvents11);
  ASSERT_TRUE(app.AdviseTo(App()));
  Held explorer = ActiveExplorer();
  ASSERT_TRUE(log_.Sink("Explorer", ol::kExplorerEvents).AdviseTo(explorer.get()));
  // The sinks stay connected through the shutdown, so they record what Quit raises up to its last
  // event.
  Host().Quit();
  // Outlook closes its windows before it says it quits.
  EXPECT_THAT(log_.Names(), ElementsAre("Explorer.Deactivate", "Explorer.Close", "App.Quit"));
  // The explorer reference outlives its window, and a call on it must fail in the same way as
  // after closing that window by hand.
  EXPECT_EQ(Get(explorer.get(), "CurrentFolder").scode, kObjectRequired);
}

}  // namespace
}  // namespace mev::hostsim::testing
