// The application events the add-in hooks while it is connected, delivered as the host's
// application wrapper delivers them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostsim/bars/command_bars.h"
#include "hostsim/word/word_model.h"
#include "hostwrappers/word_application.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/late_binding.h"
#include "tests/framework/hosted_addin.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// COM guarantees a stable pointer only for IID_IUnknown, so two interface pointers are compared
// through it; comparing them directly could call one object two. Null equals only null, and that
// case returns before either pointer is used.
bool SameObject(IUnknown* a, IUnknown* b) {
  ComPtr<IUnknown> ua, ub;
  if (a == nullptr || b == nullptr) return a == b;
  a->QueryInterface(IID_IUnknown, ua.put_void());
  b->QueryInterface(IID_IUnknown, ub.put_void());
  return ua.get() == ub.get();
}

// The cast is unchecked: the host must have been created for ohaWord.
hostsim::word::WordModel& WordOf(HostedAddIn& h) {
  return *static_cast<hostsim::word::WordModel*>(h.Host().Model());
}

// The earlier handler is installed while the add-in initializes. Activate then calls only the
// handler installed last, so an "earlier handler" entry in the log shows that the framework's hook
// passes the call on.
class WordWindowActivation : public ::testing::Test {
 protected:
  void SetUp() override {
    EventLog().clear();
    TTestModule::Design() = [this](TTestModule& m) {
      m.SetAddInName("Hooks");
      m.SetOnError(TmevOnError([](const std::exception& e, bool& handled) {
        EventLog().push_back(std::string("OnError ") + e.what());
        handled = true;
      }));
      // A developer's own handler, assigned while the add-in starts.
      m.SetOnAddInInitialize(TNotifyEvent([this, &m](vcl::TObject*) {
        m.WordApp()->SetOnWindowActivate(
            TWordApplicationWindowActivate([this](vcl::TObject*, OleVariant& doc, OleVariant&) {
              // The entry is written before the throw, so the log shows the call even when the
              // handler fails.
              EventLog().push_back(doc.IsEmpty() ? "earlier handler"
                                                 : "earlier handler with document");
              if (earlierFails) throw Exception("the earlier handler fails");
            }));
      }));
    };
  }
  // The hook captures this fixture and must not outlive it.
  void TearDown() override { TTestModule::Design() = nullptr; }

  // Word raises WindowActivate; its wrapper hands it to the handler now installed.
  static void Activate(TTestModule& m, OleVariant doc) {
    // The handler takes its variants by reference, so the window needs a variable, here left
    // empty.
    OleVariant wn;
    m.WordApp()->OnWindowActivate()(m.WordApp(), doc, wn);
  }

  TestMachine machine;
  bool earlierFails = false;
};

TEST_F(WordWindowActivation,
       CallsTheEarlierHandlerFirstAndTakesTheApplicationsBarsWithoutADocument) {
  HostedAddIn h(ohaWord);
  h.Host().Start(false);
  TTestModule& m = ModuleOf(h.Slot().object);
  // Drops the bars taken at the start, so the last check passes only if the activation fetched
  // them again.
  m.CommandBars.Reset();
  Activate(m, OleVariant());
  EXPECT_THAT(EventLog(), ElementsAre("earlier handler"));
  EXPECT_TRUE(SameObject(m.CommandBars.get(), h.Host().Windows().at(0).bars.get()));
}

TEST_F(WordWindowActivation, TakesTheDocumentsBarsAndSwallowsTheEarlierHandlersFault) {
  earlierFails = true;
  HostedAddIn h(ohaWord);
  h.Host().Start(false);
  TTestModule& m = ModuleOf(h.Slot().object);
  // A second document, with command bars of its own.
  WordOf(h).NewDocument(hostsim::Widen("Memo"), false);
  OleVariant document = GetProperty(h.Host().ApplicationDispatch(), "ActiveDocument");
  // Drops entries from the start and the new document; what follows belongs to Activate alone.
  EventLog().clear();
  Activate(m, document);
  EXPECT_THAT(EventLog(), ElementsAre("earlier handler with document"))
      << "the earlier handler's fault is swallowed without a report";
  OleVariant documentBars = GetProperty(document.ToDispatch().get(), "CommandBars");
  EXPECT_TRUE(SameObject(m.CommandBars.get(), documentBars.ToDispatch().get()));
  // Tells the document's bars from those of the first window, which the module could simply have
  // kept.
  EXPECT_FALSE(SameObject(m.CommandBars.get(), h.Host().Windows().at(0).bars.get()));
  EXPECT_THAT(h.TakeMessages(), IsEmpty());
}

TEST_F(WordWindowActivation, AFailingHostCallIsReportedAndStaysOutOfTheHostsEventDelivery) {
  HostedAddIn h(ohaWord);
  h.Host().Start(false);
  TTestModule& m = ModuleOf(h.Slot().object);
  // A document whose command bars cannot be read: it closed meanwhile.
  hostsim::word::WordDocument& memo = WordOf(h).NewDocument(hostsim::Widen("Memo"), false);
  // Read while the document is open and active. The variant keeps its reference after Close, which
  // gives the handler a document that fails when asked for its bars.
  OleVariant document = GetProperty(h.Host().ApplicationDispatch(), "ActiveDocument");
  ASSERT_TRUE(WordOf(h).Close(memo));
  EventLog().clear();
  EXPECT_NO_THROW(Activate(m, document));
  // An assertion, because the entries are indexed below.
  ASSERT_EQ(EventLog().size(), 2u);
  EXPECT_EQ(EventLog()[0], "earlier handler with document");
  // Only the prefix is compared, so the wording of the fault is left open.
  EXPECT_THAT(EventLog()[1], ::testing::StartsWith("OnError "));
}

}  // namespace
}  // namespace mev::test
