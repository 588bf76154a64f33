// The module as the add-in's handlers and components use it: its refusals, its error report,
// and its lookups in the host's command bars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/addin/framework_errors.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/late_binding.h"
#include "tests/framework/hosted_addin.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The static hook forwards to the fixture's own design, so a test may set that at any time before
// it starts the host. An unset design is skipped, since calling an empty std::function throws.
class ModuleInHost : public ::testing::Test {
 protected:
  void SetUp() override {
    EventLog().clear();
    TTestModule::Design() = [this](TTestModule& m) {
      if (design) design(m);
    };
  }
  void TearDown() override { TTestModule::Design() = nullptr; }

  // The module belongs to the add-in object in the host's slot, so the reference must not be used
  // after h is gone.
  TTestModule& Start(HostedAddIn& h, bool automation = false) {
    h.Host().Start(automation);
    return ModuleOf(h.Slot().object);
  }

  TestMachine machine;
  std::function<void(TTestModule&)> design;
};

TEST(ModuleProperties, RefuseEmptyValuesWithTheFrameworkError) {
  // This test has no fixture to reset the static hook, so it does so itself.
  TTestModule::Design() = nullptr;
  TTestModule m(nullptr);
  struct Case {
    const char* property;
    std::function<void()> write;
  } cases[] = {{"AddInName", [&] { m.SetAddInName(""); }},
               {"SupportedApps", [&] { m.SetSupportedApps(TmevHostAppSet{}); }}};
  // Gives the refused write a value to leave alone; the lambdas above run only in the loop.
  m.SetAddInName("Kept");
  for (const Case& c : cases) {
    try {
      c.write();
      ADD_FAILURE() << c.property << " accepted an empty value";
    } catch (const EOleSysError& e) {
      // Callers may rely on both the code and the text, which names the property: "The AddInName
      // property can not be empty."
      EXPECT_EQ(e.ErrorCode(), kErrEmptyProperty);
      EXPECT_EQ(ToAnsi(e.Message()),
                std::string("The ") + c.property + " property can not be empty.");
    }
  }
  EXPECT_EQ(m.AddInName(), "Kept");
  // Never set successfully here, so the default must still be in place.
  EXPECT_EQ(m.SupportedApps(), (TmevHostAppSet{ohaExcel}));
}

struct ErrorCase {
  const char* name;
  const char* addInName;  // null: a module made in code, without a name
  bool handled;
  std::vector<std::string> log;
  std::vector<std::string> boxes;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from ModuleInHost.
class DoErrorReport : public ModuleInHost, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DoErrorReport, RaisesOnErrorThenShowsTheBoxUnlessHandled) {
  const ErrorCase& c = GetParam();
  design = [&](TTestModule& m) {
    if (c.addInName != nullptr) m.SetAddInName(c.addInName);
    // Raised while the host starts, so the handler and any box are done when Start returns.
    m.SetOnAddInStartupComplete(TNotifyEvent([](vcl::TObject*) { throw Exception("boom"); }));
    m.SetOnError(TmevOnError([&c](const std::exception& e, bool& handled) {
      EventLog().push_back(std::string("OnError ") + e.what());
      handled = c.handled;
    }));
  };
  HostedAddIn h(ohaExcel);
  Start(h);
  EXPECT_EQ(EventLog(), c.log);
  EXPECT_EQ(h.TakeMessages(), c.boxes);
}

// The box joins the add-in's name, a fixed text, a line break and the exception's message. Without
// a name it begins with the blank before "error". The handler is called in all three cases; only
// the flag it sets decides about the box.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoErrorReport,
    ::testing::Values(ErrorCase{"HandledSuppressesTheBox", "Pellorn", true, {"OnError boom"}, {}},
                      ErrorCase{"UnhandledShowsTheBoxAfterTheHandler",
                                "Pellorn",
                                false,
                                {"OnError boom"},
                                {"Pellorn error: the add-in has fired an exception.\r\nboom"}},
                      ErrorCase{"WithoutAName",
                                nullptr,
                                false,
                                {"OnError boom"},
                                {" error: the add-in has fired an exception.\r\nboom"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& test) { return std::string(test.param.name); });

// With no handler nothing can mark the fault as handled, so the box must appear. The fault comes
// from OnAddInInitialize here, which shows that the report is not tied to the startup event.
TEST_F(ModuleInHost, WithoutAnOnErrorHandlerTheBoxReportsTheFault) {
  design = [](TTestModule& m) {
    m.SetAddInName("Pellorn");
    m.SetOnAddInInitialize(TNotifyEvent([](vcl::TObject*) { throw Exception("no licence"); }));
  };
  HostedAddIn h(ohaWord);
  Start(h);
  EXPECT_THAT(h.TakeMessages(),
              ElementsAre("Pellorn error: the add-in has fired an exception.\r\nno licence"));
}

// Bars in the host whose Name and NameLocal are set as a localised Office shows them.
class FindCommandBarInHost : public ModuleInHost {
 protected:
  // Position and menu-bar flag are left to the host; the final true makes the bar temporary. A
  // null local name keeps the NameLocal that the host gave.
  ComPtr<hostmodel::CommandBar> AddBar(TTestModule& m, const char* name, const char* local) {
    OleVariant bar = CallMethod(m.CommandBars.get(), "Add", name, OleVariant::Missing(),
                                OleVariant::Missing(), true);
    if (local != nullptr) PutProperty(bar.ToDispatch().get(), "NameLocal", local);
    return bar.ToInterface<hostmodel::CommandBar>();
  }
  // Gives a missing bar a printable name, so a failed lookup shows up as a plain text mismatch.
  static std::string NameOf(const ComPtr<hostmodel::CommandBar>& bar) {
    return bar ? GetProperty(bar.get(), "Name").ToAnsiString() : "<none>";
  }
};

TEST_F(FindCommandBarInHost, ComparesNameThenNameLocalWithoutRegardToCase) {
  HostedAddIn h(ohaExcel);
  TTestModule& m = Start(h);
  AddBar(m, "Mev Tools", "Mev Werkzeuge");
  EXPECT_EQ(NameOf(m.FindCommandBar(OLESTR("standard"))), "Standard");
  EXPECT_EQ(NameOf(m.FindCommandBar(OLESTR("MEV TOOLS"))), "Mev Tools");
  // Found through NameLocal, yet reported by its Name, which proves that the same bar came back.
  EXPECT_EQ(NameOf(m.FindCommandBar(OLESTR("mev werkzeuge"))), "Mev Tools");
  EXPECT_EQ(NameOf(m.FindCommandBar(OLESTR("Nowhere"))), "<none>");
}

// Both names are tested on each bar before the next one is looked at. Searching all bars by Name
// first would return "Shared" here.
TEST_F(FindCommandBarInHost, TheLowerIndexWinsWhateverMatched) {
  HostedAddIn h(ohaExcel);
  TTestModule& m = Start(h);
  AddBar(m, "First", "Shared");  // matches by NameLocal
  AddBar(m, "Shared", nullptr);  // matches by Name, but comes later
  EXPECT_EQ(NameOf(m.FindCommandBar(OLESTR("shared"))), "First");
}

TEST_F(ModuleInHost, ControlSearchesFindAtAnyDepthAndGiveNoneForFailures) {
  HostedAddIn h(ohaExcel);
  TTestModule& m = Start(h);
  ComPtr<hostmodel::CommandBar> menu = m.FindCommandBar(OLESTR("Worksheet Menu Bar"));
  // The searches below use this bar, so the test stops without it.
  ASSERT_TRUE(menu);
  constexpr int kButton = 1, kSortId = 928;  // a button inside the Data menu
  EXPECT_TRUE(m.FindBarControlByID(menu.get(), kButton, kSortId));
  EXPECT_TRUE(m.FindControlByID(kButton, kSortId));
  EXPECT_FALSE(m.FindControlByID(kButton, 99999));
  EXPECT_FALSE(m.FindBarControlByTag(menu.get(), kButton, OLESTR("no such tag")));
  EXPECT_FALSE(m.FindControlByTag(kButton, OLESTR("no such tag")));
  // A null bar gives no control instead of a fault.
  EXPECT_FALSE(m.FindBarControlByID(nullptr, kButton, kSortId));

  hostsim::FaultRule fault;
  fault.member = "FindControl";
  // Added after the successful searches: the same IDs that were found above now give none, so the
  // change comes from the failing call.
  h.Host().GetSession().Faults().Add(fault);
  EXPECT_FALSE(m.FindBarControlByID(menu.get(), kButton, kSortId));
  EXPECT_FALSE(m.FindControlByID(kButton, kSortId));
}

TEST_F(ModuleInHost, AHostThatCannotGiveItsCommandBarsStartsTheAddInWithoutThem) {
  design = [](TTestModule& m) {
    m.SetOnAddInStartupComplete(
        TNotifyEvent([](vcl::TObject*) { EventLog().push_back("started"); }));
  };
  HostedAddIn h(ohaPowerPoint);
  hostsim::FaultRule fault;
  fault.member = "CommandBars";
  fault.message = "not now";
  // Must be in place before Start, because the module fetches the bars while it connects.
  h.Host().GetSession().Faults().Add(fault);
  TTestModule& m = Start(h);
  EXPECT_THAT(EventLog(), ElementsAre("started"));
  EXPECT_EQ(m.HostType, ohaPowerPoint);
  EXPECT_FALSE(m.CommandBars);
  // Without bars a lookup gives none, so handlers need to check the result.
  EXPECT_FALSE(m.FindCommandBar(OLESTR("Standard")));
}

TEST_F(ModuleInHost, MapPointHasNoCommandBarsAndIsNotAskedForThem) {
  HostedAddIn h(ohaMapPoint);
  TTestModule& m = Start(h);
  EXPECT_EQ(m.HostType, ohaMapPoint);
  // Drops the calls made during the start, so the count covers the two lookups alone.
  h.Host().GetSession().Trace().Clear();
  EXPECT_FALSE(m.GetCommandBars());
  EXPECT_FALSE(m.FindCommandBar(OLESTR("Standard")));
  EXPECT_EQ(h.Host().GetSession().Trace().Count(), 0u) << "no call reached the host";
}

// Outlook's command bars belong to its windows: started through automation it has none to give,
// and asking for them is no failure.
TEST_F(ModuleInHost, OutlookWithoutAWindowHasNoCommandBars) {
  HostedAddIn h(ohaOutlook);
  TTestModule& m = Start(h, /*automation=*/true);
  EXPECT_FALSE(m.GetCommandBars());
  EXPECT_FALSE(m.FindCommandBar(OLESTR("Standard")));
  EXPECT_THAT(h.TakeMessages(), ::testing::IsEmpty()) << "no error was reported";
  // The first lookups may be traced too; clearing leaves the calls of one GetCommandBars to judge.
  h.Host().GetSession().Trace().Clear();
  EXPECT_FALSE(m.GetCommandBars());
  const auto& trace = h.Host().GetSession().Trace();
  EXPECT_GT(trace.Count(), 0u) << "it looks at Outlook's windows";
  // Calls are counted, so a sum of zero means that neither member was asked for.
  EXPECT_EQ(trace.CountOf("ActiveWindow") + trace.CountOf("CommandBars"), 0u)
      << "and asks no window for bars";
}

}  // namespace
}  // namespace mev::test
