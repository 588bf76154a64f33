// The add-in's connection life as a host drives it: connection in every mode, start-up,
// shutdown and both kinds of disconnection, with the module's events in their order, the
// start mode in the registry, and the failures the host receives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/addin/addin_process.h"
#include "framework/addin/framework_errors.h"
#include "hostsim/host/com_addins.h"
#include "platform/ole/com_boundary.h"
#include "platform/ole/exceptions.h"
#include "platform/os/message_box.h"
#include "platform/os/top_level_window.h"
#include "tests/case_name.h"
#include "tests/framework/hosted_addin.h"

namespace mev::test {
namespace {

using hostmodel::ext_ConnectMode;
using hostmodel::ext_DisconnectMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Logs every lifecycle event of the module with what the handler saw of the connection.
void LogLifecycle(TTestModule& m) {
  // Makes a handler that writes its name to the log and marks a sender other than the module
  // itself. Tests that compare the log with the bare names therefore check the sender too. The
  // handler refers to m and is stored in m, so the reference lasts as long as it is needed.
  auto log = [&m](const char* name) {
    return TNotifyEvent([&m, name](vcl::TObject* sender) {
      std::string line = name;
      if (sender != &m) line += " (foreign sender)";
      EventLog().push_back(line);
    });
  };
  m.SetOnAddInInitialize(log("Initialize"));
  m.SetOnAddInStartupComplete(log("StartupComplete"));
  m.SetOnAddInBeginShutdown(log("BeginShutdown"));
  m.SetOnAddInFinalize(log("Finalize"));
}

// Base of the lifecycle tests. It installs a design function that sets up the test module, and
// tests then compare the shared event log with the expected sequence of events.
class AddInLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared between tests, so entries of an earlier one have to go before the exact
    // comparisons below.
    EventLog().clear();
    // extraDesign runs last, so a handler it sets replaces the logging one for that event; such a
    // handler has to log for itself if the test wants an entry. It is looked up when the design
    // function runs, so a test may assign it at any time before its module is created.
    TTestModule::Design() = [this](TTestModule& m) {
      m.SetAddInName("Test Add-In");
      LogLifecycle(m);
      if (extraDesign) extraDesign(m);
    };
  }
  // The design function holds a pointer to this fixture, so it must not stay installed after the
  // test ends.
  void TearDown() override { TTestModule::Design() = nullptr; }

  // A program that creates the add-in through COM, as a host does after reading its key.
  static ComPtr<hostmodel::IDTExtensibility2> CreateThroughCom() {
    CLSID classId{};
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    // After a failure the returned pointer can be empty.
    EXPECT_EQ(CLSIDFromProgID(ToWide(kTestProgID).c_str(), &classId), S_OK);
    ComPtr<hostmodel::IDTExtensibility2> addin;
    EXPECT_EQ(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER,
                               IidOf<hostmodel::IDTExtensibility2>(), addin.put_void()),
              S_OK);
    return addin;
  }

  // Returns the text <missing> when reading leaves the value unset, which keeps an absent value
  // apart from an empty one.
  std::string StartModeValue(const HostedAddIn& h) {
    std::string value = "<missing>";
    TestMachine::ReadString(HKEY_CURRENT_USER, h.AddInKey(), "MEVStartMode", value);
    return value;
  }

  TestMachine machine;
  // Empty unless a test assigns it. Handlers set here often refer to locals of the test, so the
  // module must not raise events after those are gone.
  std::function<void(TTestModule&)> extraDesign;
};

TEST_F(AddInLifecycle, HostStartRaisesTheStartupEventsWithTheStartupCompletion) {
  HostedAddIn h(ohaExcel);
  // The argument false is a start by the user, with a window; true is a start by a program, as in
  // the Outlook test below.
  h.Host().Start(false);
  EXPECT_THAT(EventLog(), ElementsAre("Initialize", "StartupComplete"));
  h.Host().Quit();
  EXPECT_THAT(EventLog(),
              ElementsAre("Initialize", "StartupComplete", "BeginShutdown", "Finalize"));
}

// startsAtConnection says whether OnConnection itself raises the two start-up events, or whether
// they wait for OnStartupComplete.
struct ModeCase {
  ext_ConnectMode mode;
  bool startsAtConnection;
};

class ConnectModes : public AddInLifecycle, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ConnectModes, StartAtConnectionUnlessTheHostIsStartingAndSetTheObjectAfterwards) {
  HostedAddIn h(ohaExcel, 11, 0);  // not loaded by the host itself
  // The host runs without loading the add-in, so the test can make each call of the connection
  // itself and choose the mode. The empty log confirms that no module has started yet.
  h.Host().Start(false);
  ASSERT_THAT(EventLog(), IsEmpty());
  hostsim::ComAddInObject* comAddIn = h.Slot().comAddIn.get();
  bool objectSetDuringStartup = false;
  // This handler replaces the logging one, so it pushes the event name itself. It then notes
  // whether the COMAddIn object was already set at the moment of the event.
  extraDesign = [&](TTestModule& m) {
    m.SetOnAddInStartupComplete(TNotifyEvent([&](vcl::TObject*) {
      EventLog().push_back("StartupComplete");
      objectSetDuringStartup = comAddIn->AddInObject() != nullptr;
    }));
  };

  ComPtr<hostmodel::IDTExtensibility2> addin = CreateThroughCom();
  ASSERT_TRUE(addin);
  ASSERT_EQ(addin->OnConnection(h.Host().ApplicationDispatch(), GetParam().mode, comAddIn, nullptr),
            S_OK);
  // In ext_cm_Startup mode the connection stays silent and OnStartupComplete raises both events.
  // In the other three modes both are in the log by the time OnConnection returns.
  if (GetParam().startsAtConnection) {
    EXPECT_THAT(EventLog(), ElementsAre("Initialize", "StartupComplete"));
  } else {
    EXPECT_THAT(EventLog(), IsEmpty());
    ASSERT_EQ(addin->OnStartupComplete(nullptr), S_OK);
    EXPECT_THAT(EventLog(), ElementsAre("Initialize", "StartupComplete"));
  }
  // A host that is starting sets nothing before the start-up completes; else the object is
  // set only once the start-up events ran.
  EXPECT_EQ(objectSetDuringStartup, !GetParam().startsAtConnection);
  // Both sides of the comparison are IDispatch pointers. The add-in is asked for that interface
  // first, since a pointer to another interface of the same object could have a different address.
  ComPtr<IDispatch> own;
  ASSERT_EQ(addin->QueryInterface(IID_IDispatch, own.put_void()), S_OK);
  EXPECT_EQ(comAddIn->AddInObject(), own.get()) << "COMAddIn.Object is the add-in's IDispatch";

  // The explicit OnBeginShutdown is what adds BeginShutdown to the log: a disconnection with
  // ext_dm_HostShutdown raises only Finalize.
  ASSERT_EQ(addin->OnBeginShutdown(nullptr), S_OK);
  ASSERT_EQ(addin->OnDisconnection(hostmodel::ext_dm_HostShutdown, nullptr), S_OK);
  EXPECT_THAT(EventLog(),
              ElementsAre("Initialize", "StartupComplete", "BeginShutdown", "Finalize"));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ConnectModes,
                         ::testing::Values(ModeCase{hostmodel::ext_cm_Startup, false},
                                           ModeCase{hostmodel::ext_cm_AfterStartup, true},
                                           ModeCase{hostmodel::ext_cm_External, true},
                                           ModeCase{hostmodel::ext_cm_CommandLine, true}));

TEST_F(AddInLifecycle, AnAddInInstanceWithoutCOMAddInOrNoneAtAllIsNoFailure) {
  HostedAddIn h(ohaExcel, 11, 0);
  h.Host().Start(false);
  // The Application object answers no COMAddIn interface.
  for (IDispatch* inst : {static_cast<IDispatch*>(nullptr), h.Host().ApplicationDispatch()}) {
    ComPtr<hostmodel::IDTExtensibility2> addin = CreateThroughCom();
    // Each round is a whole life of a new add-in. OnBeginShutdown is not called, so the log holds
    // Initialize, StartupComplete and Finalize, once for each round.
    EXPECT_EQ(addin->OnConnection(h.Host().ApplicationDispatch(), hostmodel::ext_cm_AfterStartup,
                                  inst, nullptr),
              S_OK);
    EXPECT_EQ(addin->OnDisconnection(hostmodel::ext_dm_HostShutdown, nullptr), S_OK);
  }
  // Neither argument was the COMAddIn of the slot, so its object is still unset although both
  // connections succeeded.
  EXPECT_EQ(h.Slot().comAddIn->AddInObject(), nullptr);
  EXPECT_THAT(EventLog(), ElementsAre("Initialize", "StartupComplete", "Finalize", "Initialize",
                                      "StartupComplete", "Finalize"));
}

TEST_F(AddInLifecycle, ExcelCompletingItsStartupTwiceStartsTheAddInOnce) {
  HostedAddIn h(ohaExcel);
  h.Host().Start(false);
  ASSERT_THAT(EventLog(), ElementsAre("Initialize", "StartupComplete"));
  // The repeated call succeeds and adds nothing to the log, so a host may report its start-up more
  // than once.
  EXPECT_EQ(h.Slot().object->OnStartupComplete(nullptr), S_OK);
  EXPECT_THAT(EventLog(), ElementsAre("Initialize", "StartupComplete"));
}

// One registry value and its effect: mode is the number the module shows during Initialize, and
// afterwards is the text in the registry once the start is over.
struct StartModeCase {
  const char* name;
  const char* stored;  // null: no value
  int mode;
  const char* afterwards;
};

class StartModes : public AddInLifecycle, public ::testing::WithParamInterface<StartModeCase> {};

TEST_P(StartModes, AreReadAtStartupAndAFirstStartIsRecordedAsNormal) {
  const StartModeCase& c = GetParam();
  HostedAddIn h(ohaWord);
  if (c.stored != nullptr)
    machine.WriteString(HKEY_CURRENT_USER, h.AddInKey(), "MEVStartMode", c.stored);
  std::vector<std::string> seen;
  // The two handlers read the registry while the start is still running. Comparing their entries
  // with the value after Start shows when the write happens, not only that it happens.
  extraDesign = [&](TTestModule& m) {
    m.SetOnAddInInitialize(TNotifyEvent([&](vcl::TObject*) {
      seen.push_back("mode " + std::to_string(m.StartMode) + ", value " + StartModeValue(h));
    }));
    m.SetOnAddInStartupComplete(
        TNotifyEvent([&](vcl::TObject*) { seen.push_back("value " + StartModeValue(h)); }));
  };
  h.Host().Start(false);
  // Stops the test if an event did not run, since the next lines index both entries.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0],
            "mode " + std::to_string(c.mode) + ", value " + (c.stored ? c.stored : "<missing>"));
  EXPECT_EQ(seen[1], std::string("value ") + (c.stored ? c.stored : "<missing>"))
      << "nothing is written before the start-up events ran";
  EXPECT_EQ(StartModeValue(h), c.afterwards);
}

// The stored text is compared without regard to case and is kept as written: normal gives mode 1
// and stays normal. A missing value and FirstStart both give mode 0 and become NORMAL. An unknown
// text gives 255 and is left alone.
INSTANTIATE_TEST_SUITE_P(Values, StartModes,
                         ::testing::Values(StartModeCase{"Missing", nullptr, 0, "NORMAL"},
                                           StartModeCase{"LowerCaseNormal", "normal", 1, "normal"},
                                           StartModeCase{"MixedCaseNormal", "Normal", 1, "Normal"},
                                           StartModeCase{"Uninstall", "uninstall", 2, "uninstall"},
                                           StartModeCase{"FirstStart", "FirstStart", 0, "NORMAL"},
                                           StartModeCase{"UnknownText", "again", 255, "again"}),
                         ::mev::test::CaseName());

TEST_F(AddInLifecycle, OutlookWithoutAWindowRaisesOnlyTheShutdownEvents) {
  HostedAddIn h(ohaOutlook);
  h.Host().Start(true);  // started by a program: no window
  EXPECT_THAT(EventLog(), IsEmpty());
  EXPECT_EQ(StartModeValue(h), "<missing>")
      << "a start without the user interface is no first start";
  // The start-up events were not raised, yet quitting raises both shutdown events. A shutdown
  // handler therefore cannot rely on Initialize having run.
  h.Host().Quit();
  EXPECT_THAT(EventLog(), ElementsAre("BeginShutdown", "Finalize"));
}

TEST_F(AddInLifecycle, AnExceptionInInitializeIsReportedAndTheStartupGoesOn) {
  HostedAddIn h(ohaExcel);
  extraDesign = [](TTestModule& m) {
    m.SetOnAddInInitialize(TNotifyEvent([](vcl::TObject*) { throw Exception("no licence"); }));
    // Setting handled keeps the error from being shown, which is why no message is left at the
    // end. The log has no Initialize because the handler that throws has replaced the one that
    // logs.
    m.SetOnError(TmevOnError([](const std::exception& e, bool& handled) {
      EventLog().push_back(std::string("OnError: ") + e.what());
      handled = true;
    }));
  };
  h.Host().Start(false);
  EXPECT_THAT(EventLog(), ElementsAre("OnError: no licence", "StartupComplete"));
  // The exception stayed inside the add-in: StartupComplete still ran, and the host kept the
  // add-in loaded.
  EXPECT_TRUE(h.Host().IsLoaded(ToWide(kTestProgID)));
  EXPECT_THAT(h.TakeMessages(), IsEmpty());
}

TEST_F(AddInLifecycle, HostShutdownLeavesTheRecordsAndRaisesOnlyFinalize) {
  HostedAddIn h(ohaExcel);
  h.Host().Start(false);
  // Both subkeys are written by the test after the start, so the checks at the end depend only on
  // what the disconnection does to them.
  machine.WriteString(HKEY_CURRENT_USER, h.AddInKey() + "\\CommandBars", "Custom 1", "x");
  machine.WriteString(HKEY_CURRENT_USER, h.AddInKey() + "\\Controls", "{tag}", "x");
  EventLog().clear();
  // The disconnection is called directly, with no OnBeginShutdown before it. For
  // ext_dm_HostShutdown the add-in does not raise the missing BeginShutdown itself.
  ASSERT_EQ(h.Slot().object->OnDisconnection(hostmodel::ext_dm_HostShutdown, nullptr), S_OK);
  EXPECT_THAT(EventLog(), ElementsAre("Finalize"));
  EXPECT_TRUE(TestMachine::KeyExists(HKEY_CURRENT_USER, h.AddInKey() + "\\CommandBars"));
  EXPECT_TRUE(TestMachine::KeyExists(HKEY_CURRENT_USER, h.AddInKey() + "\\Controls"));
}

TEST_F(AddInLifecycle, TheUserRemovingTheAddInShutsItDownAndDeletesItsRecords) {
  HostedAddIn h(ohaExcel);
  h.Host().Start(false);
  machine.WriteString(HKEY_CURRENT_USER, h.AddInKey() + "\\CommandBars", "Custom 1", "x");
  machine.WriteString(HKEY_CURRENT_USER, h.AddInKey() + "\\Controls", "{tag}", "x");
  EventLog().clear();
  // Removal by the user differs from a host shutdown in two ways: BeginShutdown is raised before
  // Finalize, and the two subkeys are deleted. The start mode value in the parent key stays.
  h.Host().DisconnectAddIn(ToWide(kTestProgID));
  EXPECT_THAT(EventLog(), ElementsAre("BeginShutdown", "Finalize"));
  EXPECT_FALSE(TestMachine::KeyExists(HKEY_CURRENT_USER, h.AddInKey() + "\\CommandBars"));
  EXPECT_FALSE(TestMachine::KeyExists(HKEY_CURRENT_USER, h.AddInKey() + "\\Controls"));
  EXPECT_EQ(StartModeValue(h), "NORMAL") << "a later connection is no first start";
  // Connecting again starts a new module.
  EventLog().clear();
  // The whole start sequence runs again, although the registry already says NORMAL; the value
  // affects the mode, not whether the events are raised.
  h.Host().ConnectAddIn(ToWide(kTestProgID));
  EXPECT_THAT(EventLog(), ElementsAre("Initialize", "StartupComplete"));
}

TEST_F(AddInLifecycle, FailuresReachTheHostAsResultsWithErrorInformation) {
  HostedAddIn h(ohaExcel, 11, 0);
  h.Host().Start(false);
  extraDesign = [](TTestModule& m) {
    // An OnError handler that fails itself is not guarded any more.
    m.SetOnAddInInitialize(TNotifyEvent([](vcl::TObject*) { throw Exception("first"); }));
    m.SetOnError(TmevOnError([](const std::exception&, bool&) {
      throw EOleSysError("the handler broke", static_cast<HRESULT>(0x80040201L));
    }));
  };
  ComPtr<hostmodel::IDTExtensibility2> addin = CreateThroughCom();
  // Empties the error information of the thread, so that what is read after the call can only come
  // from the call.
  SetErrorInfo(0, nullptr);
  // The result is the code of the exception thrown by the OnError handler, not of the first one,
  // and the description read below belongs to it as well.
  EXPECT_EQ(addin->OnConnection(h.Host().ApplicationDispatch(), hostmodel::ext_cm_AfterStartup,
                                nullptr, nullptr),
            static_cast<HRESULT>(0x80040201L));
  auto info = TakeErrorInformation();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(ToAnsi(info->description), "the handler broke");
  EXPECT_EQ(ToAnsi(info->source), kTestProgID);
  EXPECT_THAT(EventLog(), IsEmpty()) << "the start-up ended at the failing step";
  // A failed connection can still be ended normally, so the host needs no special case for it.
  EXPECT_EQ(addin->OnDisconnection(hostmodel::ext_dm_HostShutdown, nullptr), S_OK);
}

// A handler that raises something other than a std::exception is reported as the others are,
// as an unknown exception; the disconnection goes on.
TEST_F(AddInLifecycle, AnExceptionOfAnotherKindIsReportedAsUnknown) {
  HostedAddIn h(ohaExcel, 11, 0);
  h.Host().Start(false);
  extraDesign = [](TTestModule& m) {
    m.SetOnAddInFinalize(TNotifyEvent([](vcl::TObject*) { throw 42; }));
    m.SetOnError(TmevOnError([](const std::exception& e, bool& handled) {
      EventLog().push_back(std::string("OnError: ") + e.what());
      handled = true;
    }));
  };
  ComPtr<hostmodel::IDTExtensibility2> addin = CreateThroughCom();
  // The throwing Finalize handler does not affect the connection, so the test can clear the log
  // and look at the disconnection alone.
  ASSERT_EQ(addin->OnConnection(h.Host().ApplicationDispatch(), hostmodel::ext_cm_AfterStartup,
                                nullptr, nullptr),
            S_OK);
  EventLog().clear();
  // ext_dm_UserClosed raises BeginShutdown without a separate call from the host. The error then
  // appears where Finalize would have been logged, and the host still receives S_OK.
  EXPECT_EQ(addin->OnDisconnection(hostmodel::ext_dm_UserClosed, nullptr), S_OK);
  EXPECT_THAT(EventLog(), ElementsAre("BeginShutdown", "OnError: unknown exception"));
  // The module is gone: a second disconnection has nothing to end.
  EventLog().clear();
  EXPECT_EQ(addin->OnDisconnection(hostmodel::ext_dm_HostShutdown, nullptr), S_OK);
  EXPECT_THAT(EventLog(), IsEmpty());
}

TEST_F(AddInLifecycle, StartupCallsWithoutAConnectionFail) {
  // This add-in has had no OnConnection. The two calls that need a running module report
  // E_UNEXPECTED, while an update notice and a disconnection have nothing to do and succeed.
  ComPtr<hostmodel::IDTExtensibility2> addin = NewAddIn();
  EXPECT_EQ(addin->OnStartupComplete(nullptr), E_UNEXPECTED);
  EXPECT_EQ(addin->OnBeginShutdown(nullptr), E_UNEXPECTED);
  EXPECT_EQ(addin->OnAddInsUpdate(nullptr), S_OK);
  EXPECT_EQ(addin->OnDisconnection(hostmodel::ext_dm_UserClosed, nullptr), S_OK);
}

// Excel's main window owns the add-in's boxes; the add-in finds it by its class among the
// thread's windows, and keeps what an earlier start-up found when there is none.
TEST_F(AddInLifecycle, ExcelsMainWindowOwnsTheAddInsBoxesWhileItRuns) {
  // The main window and the message owner outlive a single HostedAddIn, so the test clears them
  // here and again at its end to keep other tests independent.
  SetHostMainWindow(nullptr);
  HWND first = nullptr;
  {
    HostedAddIn h(ohaExcel);
    h.Host().Start(false);
    first = h.Host().Windows().at(0).window->Handle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(HostMainWindow(), first);
    EXPECT_EQ(os::MessageOwner(), first);
    h.Host().Quit();
    // Quitting clears only the message owner. The remembered main window stays, and the first case
    // below builds on that.
    EXPECT_EQ(os::MessageOwner(), nullptr) << "no owner once the host shuts down";
    EXPECT_EQ(HostMainWindow(), first);
  }
  struct Case {
    const char* name;
    HWND earlier;
    HWND expected;
  } cases[] = {{"kept from the earlier start-up", first, first},
               {"none found ever", nullptr, nullptr}};
  for (const Case& c : cases) {
    // Sets what an earlier start-up would have left behind. The window of first is gone by now;
    // the handle serves only as a value to compare.
    SetHostMainWindow(c.earlier);
    HostedAddIn h(ohaExcel, 11, 0);
    // The order produces a connection with no main window to find: the host starts without the
    // add-in, its window is closed, and only then is the add-in connected.
    h.Host().Start(false);
    h.Host().CloseWindow(0);  // no window of Excel's main class on the thread
    h.Host().ConnectAddIn(ToWide(kTestProgID));
    EXPECT_EQ(HostMainWindow(), c.expected) << c.name;
    EXPECT_EQ(os::MessageOwner(), c.expected) << c.name;
  }
  SetHostMainWindow(nullptr);
  os::SetMessageOwner(nullptr);
}

TEST_F(AddInLifecycle, HostsWithoutAnOwnerWindowLeaveTheOwnerAlone) {
  // Both values are cleared first, so the null results below show that this start set neither of
  // them.
  SetHostMainWindow(nullptr);
  os::SetMessageOwner(nullptr);
  HostedAddIn h(ohaWord);
  h.Host().Start(false);
  EXPECT_EQ(HostMainWindow(), nullptr);
  EXPECT_EQ(os::MessageOwner(), nullptr);
  // Shows that the add-in did connect and recognised its host, so the null windows above are not
  // simply the result of nothing having run.
  EXPECT_EQ(CurrentHostApp(), ohaWord);
}

}  // namespace
}  // namespace mev::test
