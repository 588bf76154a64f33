// The sample's start-up and shutdown handlers in Outlook: the three folder connections and
// the mail item list exist from the start-up to the shutdown, a profile without a folder
// leaves its connection out, a failing Outlook call is reported and ends the start-up
// handler, and Outlook started without a window runs neither handler's work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "tests/sample/pellorn_outlook.h"

namespace mev::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr char kInbox[] = "Items \"Inbox\"";
constexpr char kDeleted[] = "Items \"Deleted Items\"";
constexpr char kSent[] = "Items \"Sent Items\"";

TEST(PellornStartup, ConnectsTheItemsOfThreeFoldersAndHooksItemSend) {
  PellornOutlook outlook;
  outlook.Run("start window\nexpect loaded mevPellorn.MEV_Pellorn");
  mevPellorn_IMPL::TAddInModule* m = outlook.Module();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->FMailItems);
  EXPECT_THAT(*m->FMailItems, IsEmpty());
  for (TItems* items : {m->FInboxItems.get(), m->FDeletedItems.get(), m->FSentItems.get()}) {
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(items->EventsConnected());
    EXPECT_EQ(items->OnItemAdd().Name(), "FolderItemAdd");
  }
  ASSERT_NE(m->OutlookApp(), nullptr);
  EXPECT_EQ(m->OutlookApp()->OnItemSend().Name(), "OutlookItemSend");
  const std::vector<std::string> held = outlook.HeldObjects();
  for (const char* items : {kInbox, kDeleted, kSent}) EXPECT_THAT(held, Contains(items));

  // Sending goes through: the add-in's ItemSend leaves Cancel alone.
  outlook.Run(R"(send mail "Status"
expect sent "Status"
quit
expect no message
expect references 0)");
}

// Each connection hears the additions to its own folder, and only those.
TEST(PellornStartup, FolderConnectionsReceiveItemAdd) {
  PellornOutlook outlook;
  outlook.Run("start window");
  mevPellorn_IMPL::TAddInModule* m = outlook.Module();
  ASSERT_NE(m, nullptr);
  std::map<std::string, int> heard;
  struct Folder {
    const char* name;
    TItems* items;
  } folders[] = {{"Inbox", m->FInboxItems.get()},
                 {"Deleted Items", m->FDeletedItems.get()},
                 {"Sent Items", m->FSentItems.get()}};
  for (const Folder& f : folders) {
    ASSERT_NE(f.items, nullptr) << f.name;
    // Count on the way to the add-in's own handler, which stays the one that runs.
    TItemsItemAdd own = f.items->OnItemAdd();
    f.items->SetOnItemAdd(
        TItemsItemAdd([&heard, own, name = f.name](vcl::TObject* s, OleVariant& item) {
          ++heard[name];
          own(s, item);
        }));
  }
  outlook.Run(R"(add item "Personal Folders\Inbox" mail "Welcome"
receive mail "News"
add item "Personal Folders\Deleted Items" mail "Old news"
add item "Personal Folders\Sent Items" mail "Answer"
add item "Personal Folders\Tasks" task "Plan the week"
expect no message)");
  EXPECT_EQ(heard,
            (std::map<std::string, int>{{"Inbox", 2}, {"Deleted Items", 1}, {"Sent Items", 1}}));
}

TEST(PellornStartup, ProfileWithoutDeletedItemsLeavesThatConnectionOut) {
  PellornOutlook outlook;
  outlook.Run(R"(profile remove folder "Personal Folders\Deleted Items"
start window)");
  mevPellorn_IMPL::TAddInModule* m = outlook.Module();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->FInboxItems);
  EXPECT_FALSE(m->FDeletedItems);
  EXPECT_TRUE(m->FSentItems) << "the folder after the missing one is connected";
  EXPECT_THAT(outlook.HeldObjects(), Not(Contains(kDeleted)));
  // The shutdown handler skips the missing connection.
  outlook.Run("expect no message\nquit\nexpect no message\nexpect references 0");
}

TEST(PellornStartup, OutlookWithoutWindowRunsNoHandlerWork) {
  PellornOutlook outlook;
  outlook.Run("start automation\nexpect loaded mevPellorn.MEV_Pellorn\nexpect no window");
  mevPellorn_IMPL::TAddInModule* m = outlook.Module();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->FMailItems);
  EXPECT_FALSE(m->FInboxItems);
  EXPECT_FALSE(m->FDeletedItems);
  EXPECT_FALSE(m->FSentItems);
  EXPECT_FALSE(m->OutlookApp()->OnItemSend().Assigned());
  outlook.Run(R"(expect calls GetDefaultFolder 0
add item "Personal Folders\Inbox" mail "Welcome"
quit
expect no message
expect references 0)");
}

// A failing Outlook call ends the start-up handler: the failure is shown with the add-in's
// name, the folders after the failing one stay unconnected, and the shutdown copes.
TEST(PellornStartup, FailingFolderCallIsReportedAndLaterFoldersStayUnconnected) {
  struct Case {
    const char* fault;
    bool inbox, deleted, sent;
  } cases[] = {
      {"fail member GetDefaultFolder times 1 exception \"The store is not available.\"", false,
       false, false},
      {"fail member Items object \"MAPIFolder \\\"Deleted Items\\\"\" times 1 "
       "exception \"The store is not available.\"",
       true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    PellornOutlook outlook;
    outlook.Run(c.fault);
    outlook.Run("start window");
    outlook.Run(
        "expect message \"MEV_Pellorn error: the add-in has fired an exception.\\r\\n"
        "The store is not available.\"\nexpect no message");
    mevPellorn_IMPL::TAddInModule* m = outlook.Module();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->FMailItems) << "the list comes first";
    EXPECT_EQ(static_cast<bool>(m->FInboxItems), c.inbox);
    EXPECT_EQ(static_cast<bool>(m->FDeletedItems), c.deleted);
    EXPECT_EQ(static_cast<bool>(m->FSentItems), c.sent);
    outlook.Run("quit\nexpect no message\nexpect references 0");
  }
}

}  // namespace
}  // namespace mev::test
