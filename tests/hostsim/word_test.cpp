// The simulated Word: documents and their windows, WindowActivate with the document and the
// window (or with neither), each document's own command bar context beside the normal
// template's, the normal template's Save, and the cancellable close and save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostmodel/word.h"
#include "hostsim/word/word_model.h"
#include "tests/hostsim/event_log.h"
#include "tests/hostsim/host_fixture.h"

namespace mev::hostsim::testing {
namespace {

namespace wd = hostmodel::word;
using ::testing::ElementsAre;
using word::WordModel;

// The low word 0x01A8 is 424, Visual Basic's "Object required" error. The tests expect it from a
// pointer still held after the document behind it has closed.
constexpr HRESULT kObjectRequired = static_cast<HRESULT>(0x800A01A8);

// The constructor makes the host, and googletest builds a new fixture for each test, so documents
// and bars from one test can't reach the next. As a member of the derived class, log_ is destroyed
// before the HostTest base.
class WordTest : public HostTest {
 protected:
  WordTest() { MakeHost("word"); }
  // The cast is unchecked. It holds because this fixture makes its hosts with "word"; a host of
  // another kind here would be undefined behaviour.
  WordModel& Model() { return *static_cast<WordModel*>(Host().Model()); }
  // Connects a logging sink to the current App(). The check is an EXPECT because googletest's
  // ASSERT macros can't be used in a function that returns a value, so a failed connection is
  // recorded and the test runs on.
  LogSink& AppSink(const IID* iid = nullptr) {
    LogSink& s = log_.Sink("Word", wd::kApplicationEvents2);
    EXPECT_TRUE(s.AdviseTo(App(), iid));
    return s;
  }
  EventLog log_;
};

TEST_F(WordTest, ActivatingADocumentWindowRaisesWindowActivateWithItsDocumentAndWindow) {
  AppSink();
  Held docs(Get(App(), "Documents"));
  EXPECT_EQ(Get(docs.get(), "Count").Int(), 1) << "Word starts with a blank document";
  Held report(Call(docs.get(), "Open", {"Report.doc"}));
  ASSERT_TRUE(report);
  // The order matters as much as the names: the open is announced first, then the old window loses
  // activation, then the active document changes, and the new window is activated last.
  EXPECT_THAT(
      log_.lines,
      ElementsAre("Word.DocumentOpen(<Document \"Report.doc\">)",
                  "Word.WindowDeactivate(<Document \"Document1\">, <Window \"Document1\">)",
                  "Word.DocumentChange",
                  "Word.WindowActivate(<Document \"Report.doc\">, <Window \"Report.doc\">)"));
  log_.Clear();
  // Item counts from 1, so this is the blank Document1, although Report.doc was opened later and
  // is the active one.
  Held first(Get(docs.get(), "Item", {1}));
  Held window(Get(first.get(), "ActiveWindow"));
  ASSERT_TRUE(Call(window.get(), "Activate").ok());
  EXPECT_THAT(log_.Names(),
              ElementsAre("Word.WindowDeactivate", "Word.DocumentChange", "Word.WindowActivate"));
  EXPECT_EQ(log_.lines[2], "Word.WindowActivate(<Document \"Document1\">, <Window \"Document1\">)");
  // Compares pointers, so the model has to hand out the same object for a document whichever
  // property it is reached through.
  EXPECT_EQ(Get(App(), "ActiveDocument").Object(), first.get());
  // Activating the active one again says nothing.
  log_.Clear();
  ASSERT_TRUE(Call(first.get(), "Activate").ok());
  EXPECT_TRUE(log_.lines.empty());
  // Word's frame with no document in it.
  Model().ActivateNoDocument();
  // Document1 was active until now, yet no WindowDeactivate or DocumentChange is expected, just
  // the one event with both arguments Nothing.
  EXPECT_THAT(log_.lines, ElementsAre("Word.WindowActivate(Nothing, Nothing)"));
}

TEST_F(WordTest, EveryEventInterfaceVersionIsAnswered) {
  const IID* versions[] = {&IidOf<wd::ApplicationEvents2>(), &IidOf<wd::ApplicationEvents3>(),
                           &IidOf<wd::ApplicationEvents4>()};
  // The sink names its events from the ApplicationEvents2 table in each round, while the interface
  // ID it connects under changes.
  for (const IID* iid : versions) {
    log_.Clear();
    LogSink& s = log_.Sink("Word", wd::kApplicationEvents2);
    ASSERT_TRUE(s.AdviseTo(App(), iid));
    Model().NewDocument(WString(), false);
    EXPECT_EQ(log_.Names().front(), "Word.NewDocument");
    EXPECT_EQ(log_.Names().back(), "Word.WindowActivate");
    // Without this the sink would stay connected and also log the later NewDocument("Memo"), and
    // the exact one-event list at the end would not match.
    s.Unadvise();
  }
  // The first interface has only Startup, Quit and DocumentChange.
  log_.Clear();
  LogSink& first = log_.Sink("Word", wd::kApplicationEvents);
  ASSERT_TRUE(first.AdviseTo(App()));
  Model().NewDocument(Widen("Memo"), false);
  EXPECT_THAT(log_.Names(), ElementsAre("Word.DocumentChange"));
}

TEST_F(WordTest, ADocumentsBarsLiveWithItAndGoWhenItCloses) {
  Held docs(Get(App(), "Documents"));
  Held doc(Call(docs.get(), "Add"));
  Held docBars(Get(doc.get(), "CommandBars"));
  Held appBars(Get(App(), "CommandBars"));
  ASSERT_TRUE(docBars && appBars);
  // If both properties gave the same collection, the lookups below could not tell the two contexts
  // apart.
  ASSERT_NE(docBars.get(), appBars.get());
  ASSERT_TRUE(Call(docBars.get(), "Add", {"Doc Bar", 1, false, false}).ok());
  ASSERT_TRUE(Call(appBars.get(), "Add", {"Template Bar", 1, false, false}).ok());
  // Each bar has to be found in the collection it was added to and missing from the other, so the
  // check runs in both directions.
  EXPECT_TRUE(Get(docBars.get(), "Item", {"Doc Bar"}).ok());
  EXPECT_FALSE(Get(appBars.get(), "Item", {"Doc Bar"}).ok());
  EXPECT_FALSE(Get(docBars.get(), "Item", {"Template Bar"}).ok());
  // Fetched before the close so that there is still a pointer to the bar to call afterwards.
  Held docBar(Get(docBars.get(), "Item", {"Doc Bar"}));
  // CustomizationContext names where customisations go.
  Held normal(Get(App(), "NormalTemplate"));
  EXPECT_EQ(Get(App(), "CustomizationContext").Object(), normal.get());
  ASSERT_TRUE(Put(App(), "CustomizationContext", Arg(doc.get())).ok());
  EXPECT_EQ(Get(App(), "CustomizationContext").Object(), doc.get());
  // The property takes a document but has to refuse an object that is no customization context,
  // here a CommandBars collection.
  EXPECT_FALSE(Put(App(), "CustomizationContext", Arg(appBars.get())).ok());

  ASSERT_TRUE(Call(doc.get(), "Close").ok());
  // The held pointers outlast the document. Calls through them must return an error code, and the
  // context that was set to this document falls back to the normal template.
  EXPECT_EQ(Get(docBar.get(), "Name").scode, kObjectRequired);
  EXPECT_EQ(Get(doc.get(), "Name").scode, kObjectRequired);
  EXPECT_EQ(Get(App(), "CustomizationContext").Object(), normal.get());
  EXPECT_TRUE(Get(appBars.get(), "Item", {"Template Bar"}).ok());
}

TEST_F(WordTest, CloseAndSaveHonourCancelAndTheLastCloseLeavesNoActiveDocument) {
  LogSink& sink = AppSink();
  // This refers to the document itself, not to a copy. After the successful Close below, nothing
  // uses it again.
  auto& first = *Model().Documents()[0];
  // Events are named here without the "Word." prefix that the log puts before them.
  sink.cancel = {"DocumentBeforeClose", "DocumentBeforeSave"};
  // False means a handler cancelled the action, and the document must then still be in the list.
  EXPECT_FALSE(Model().Close(first));
  EXPECT_FALSE(Model().Save(first));
  EXPECT_EQ(Model().Documents().size(), 1u);
  sink.cancel.clear();
  log_.Clear();
  EXPECT_TRUE(Model().Save(first));
  // The ampersand marks arguments passed by reference. The last one is Cancel, still False because
  // the sink's cancel list was emptied.
  EXPECT_THAT(log_.lines,
              ElementsAre("Word.DocumentBeforeSave(<Document \"Document1\">, &False, &False)"));
  log_.Clear();
  EXPECT_TRUE(Model().Close(first));
  // No WindowActivate follows, because no other window is left to take over.
  EXPECT_THAT(log_.Names(), ElementsAre("Word.DocumentBeforeClose", "Word.WindowDeactivate",
                                        "Word.DocumentChange"));
  // Word refuses ActiveDocument without a document, as it does.
  CallResult none = Get(App(), "ActiveDocument");
  EXPECT_FALSE(none.ok());
  // This code differs from kObjectRequired: the application object is alive and refuses the
  // property, whereas a closed document's own pointer is dead.
  EXPECT_EQ(none.scode, static_cast<HRESULT>(0x800A1098));
  EXPECT_EQ(Get(Held(Get(App(), "Documents")).get(), "Count").Int(), 0);
}

TEST_F(WordTest, TheNormalTemplateSavesAndCanBeMadeToFail) {
  Held normal(Get(App(), "NormalTemplate"));
  EXPECT_EQ(Get(normal.get(), "Name").String(), "Normal.dot");
  // Set to false first, so that finding true after Save shows that Save changed it.
  ASSERT_TRUE(Put(normal.get(), "Saved", false).ok());
  ASSERT_TRUE(Call(normal.get(), "Save").ok());
  EXPECT_TRUE(Get(normal.get(), "Saved").Bool());
  FaultRule rule;
  rule.member = "Save";
  rule.object = "Template";
  rule.message = "The disk is full.";
  // The rule is added after the first Save, which therefore succeeds. It matches on both member
  // and object, and its message comes back as the error text of the failed call.
  Host().GetSession().Faults().Add(rule);
  CallResult failed = Call(normal.get(), "Save");
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.error, "The disk is full.");
}

TEST_F(WordTest, QuitRaisesQuitAndAnAutomationStartHasNoDocument) {
  AppSink();
  Host().Quit();
  // The blank document is still open at this point, but the exact list allows no close or
  // deactivate events beside Quit.
  EXPECT_THAT(log_.Names(), ElementsAre("Word.Quit"));
  // Makes a second host in the same test. From here Host() and App() mean the new one, to which no
  // sink is connected.
  MakeHost("word", 11, false);
  Host().Start(true);
  EXPECT_EQ(Get(Held(Get(App(), "Documents")).get(), "Count").Int(), 0);
  EXPECT_FALSE(Get(App(), "ActiveDocument").ok());
  // The application's bars must be there even with no document open, unlike ActiveDocument.
  EXPECT_TRUE(Get(App(), "CommandBars").Object() != nullptr);
}

}  // namespace
}  // namespace mev::hostsim::testing
