// Add-ins loaded as Office loads them: from their keys by LoadBehavior, the current user's
// key over the machine's, through real activation and IDTExtensibility2; failures reported
// with their HRESULT and error information; the COM add-ins list; the reference ledger; and
// injected faults reaching the add-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/host/application.h"
#include "hostsim/host/com_addins.h"
#include "platform/os/registry.h"
#include "tests/hostsim/host_fixture.h"

namespace mev::hostsim::testing {
namespace {

using ::testing::HasSubstr;

// The constructor only registers the add-in and makes no host, so a test can still change
// LoadBehavior or a knob before MakeHost starts the host that acts on it.
class LoadingTest : public HostTest {
 protected:
  LoadingTest() { RegisterTestAddIn(); }
  // Looks for the button by its tag on the Standard bar. False also covers a host without active
  // command bars or without that bar, so it does not tell which of them was absent.
  bool HasTestButton() {
    CommandBars* bars = Host().ActiveCommandBars();
    CommandBar* standard = bars ? bars->Find(Widen("Standard")) : nullptr;
    if (standard == nullptr) return false;
    WString tag = Widen("MevTest.Button");
    ControlQuery q;
    // The query keeps a pointer to the text, so tag has to live until FindControl has returned.
    q.tag = &tag;
    return standard->FindControl(q) != nullptr;
  }
  Held ComAddIn() {
    Held list(Get(App(), "COMAddIns"));
    return Held(Get(list.get(), "Item", {kTestProgId}));
  }
};

TEST_F(LoadingTest, LoadBehaviorDecidesWhatLoadsAtStartAndOfficeRewritesIt) {
  struct Case {
    int loadBehavior;
    bool loaded;
    int after;
  };
  // A row holds the value before the start, whether the add-in loads, and the value afterwards. In
  // the last row 16 loads once and is rewritten to 9, and the row before it shows that 9 does not
  // load at the next start.
  const Case cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 2}, {3, true, 3},
                        {8, false, 8}, {9, false, 9}, {16, true, 9}};
  for (const Case& c : cases) {
    SetLoadBehavior(c.loadBehavior);
    MakeHost();
    EXPECT_EQ(Host().IsLoaded(Widen(kTestProgId)), c.loaded) << c.loadBehavior;
    EXPECT_EQ(HasTestButton(), c.loaded) << c.loadBehavior;
    EXPECT_EQ(LoadBehavior(), c.after) << c.loadBehavior;
    // Ends this round's host before the next round writes its own value to the same key.
    host_.reset();
  }
}

TEST_F(LoadingTest, TheCurrentUsersKeyWinsOverTheMachines) {
  {
    // The two keys disagree on purpose: the machine's says 3, which would load, and the user's
    // says 2 below, which does not. The scope ends this registry object before the host starts.
    os::TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kTestAddInKey, true));
    reg.WriteInteger("LoadBehavior", 3);
  }
  SetLoadBehavior(2);
  MakeHost();
  EXPECT_FALSE(Host().IsLoaded(Widen(kTestProgId)));
  host_.reset();
  // With only the machine's key the add-in loads.
  {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.DeleteKey(kTestAddInKey);
  }
  MakeHost();
  EXPECT_TRUE(Host().IsLoaded(Widen(kTestProgId)));
  host_.reset();
  os::TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  // This test wrote the machine's key itself, so it removes it again; left behind, it would offer
  // the add-in to later hosts.
  reg.DeleteKey(kTestAddInKey);
}

TEST_F(LoadingTest, AFailedConnectionIsReportedAndLoadBehaviorGoesFrom3To2) {
  // The knob makes the add-in refuse in OnConnection. The expected line then carries both the
  // HRESULT, 0x80004005 (E_FAIL), and the add-in's own error text.
  SetKnob("FailConnect", 1);
  MakeHost();
  EXPECT_FALSE(Host().IsLoaded(Widen(kTestProgId)));
  EXPECT_TRUE(TranscriptHas(
      "add-in MevTest.Connect: OnConnection failed with 0x80004005 (the test add-in refuses to "
      "connect)"))
      << TranscriptText();
  // With 2 stored, the next start leaves the add-in alone instead of running into the same
  // failure.
  EXPECT_EQ(LoadBehavior(), 2);
  EXPECT_TRUE(Host().Running());
}

TEST_F(LoadingTest, AnAddInWhoseClassIsMissingIsReportedAndTurnedOff) {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  // The key names a ProgID with no registered class behind it, so activation fails before any
  // add-in code runs.
  ASSERT_TRUE(reg.OpenKey("\\Software\\Microsoft\\Office\\Excel\\Addins\\Nobody.Home", true));
  reg.WriteInteger("LoadBehavior", 3);
  reg.CloseKey();
  MakeHost();
  EXPECT_TRUE(TranscriptHas("add-in Nobody.Home: loading")) << TranscriptText();
  EXPECT_TRUE(Host().IsLoaded(Widen(kTestProgId)));  // the others still load
  // The key was closed before the start and is opened again here, to read what the host wrote in
  // the meantime.
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Microsoft\\Office\\Excel\\Addins\\Nobody.Home"));
  EXPECT_EQ(reg.ReadInteger("LoadBehavior"), 2);
  reg.CloseKey();
  reg.DeleteKey("\\Software\\Microsoft\\Office\\Excel\\Addins\\Nobody.Home");
}

TEST_F(LoadingTest, TheComAddInsListConnectsAndDisconnectsAsTheUserDoes) {
  SetLoadBehavior(2);
  MakeHost();
  // The same list entry is held through connecting and disconnecting, so the later reads of Object
  // show its live state, not that of a newly fetched entry.
  Held addIn = ComAddIn();
  ASSERT_TRUE(addIn);
  EXPECT_EQ(Get(addIn.get(), "ProgId").String(), kTestProgId);
  EXPECT_FALSE(Get(addIn.get(), "Connect").Bool());
  EXPECT_EQ(Get(addIn.get(), "Object").Object(), nullptr);
  // Connected after the start, the add-in builds at once (ext_cm_AfterStartup).
  ASSERT_TRUE(Put(addIn.get(), "Connect", true).ok());
  EXPECT_TRUE(HasTestButton());
  EXPECT_EQ(LoadBehavior(), 3);
  EXPECT_NE(Get(addIn.get(), "Object").Object(), nullptr);  // the add-in set it
  // Disconnected by the user, it removes its button (ext_dm_UserClosed).
  ASSERT_TRUE(Put(addIn.get(), "Connect", false).ok());
  EXPECT_FALSE(HasTestButton());
  EXPECT_EQ(LoadBehavior(), 2);
  EXPECT_EQ(Get(addIn.get(), "Object").Object(), nullptr);
  Held list(Get(App(), "COMAddIns"));
  // An unknown ProgID is an error with its own code, not an empty result.
  EXPECT_EQ(Get(list.get(), "Item", {"No.Such"}).scode, hr::kOutOfRange);
}

TEST_F(LoadingTest, TheLedgerCountsWhatAnAddInStillHoldsAfterItsDisconnection) {
  struct Case {
    int leak;
    size_t held;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}}) {
    // The knob is set before MakeHost, so the add-in finds it when it connects. With 1 it keeps
    // one Application reference past its disconnection, and the ledger must then read 1.
    SetKnob("LeakApplication", c.leak);
    MakeHost();
    ASSERT_TRUE(Host().IsLoaded(Widen(kTestProgId)));
    Host().Quit();
    // The ledger is there only after a shutdown has taken it, so it is checked before it is
    // dereferenced.
    ASSERT_TRUE(Host().LastLedger());
    EXPECT_EQ(*Host().LastLedger(), c.held) << TranscriptText();
    if (c.leak) {
      EXPECT_TRUE(TranscriptHas("still held: Application \"Excel\"")) << TranscriptText();
    }
    host_.reset();
  }
}

TEST_F(LoadingTest, ShutdownTellsEveryAddInInOfficesOrder) {
  MakeHost();
  Host().Quit();
  const auto& lines = Host().GetTranscript().Lines();
  // Gives the index of the first line with the text, or -1. "connected" is also part of
  // "disconnected", so without a separate earlier line both searches give the same index and the
  // strict comparison fails.
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  };
  EXPECT_LT(at("connected"), at("disconnected"));
  EXPECT_LT(at("disconnected"), at("ledger:"));
  EXPECT_LT(at("ledger:"), at("has quit"));
  // The temporary button went with Excel; the next start brings a fresh one.
  MakeHost();
  EXPECT_TRUE(HasTestButton());
}

TEST_F(LoadingTest, InjectedFaultsReachTheAddInAndTheHostGoesOn) {
  // Made but not started, so that the fault rule is in place before the add-in makes its first
  // call.
  MakeHost("excel", 11, false);
  FaultRule rule;
  rule.member = "Add";
  rule.object = "CommandBarControls";
  rule.code = static_cast<HRESULT>(0x800A03EC);
  rule.message = "The host refuses";
  Host().GetSession().Faults().Add(rule);
  Host().Start(false);
  EXPECT_FALSE(HasTestButton());
  EXPECT_TRUE(TranscriptHas("OnStartupComplete failed")) << TranscriptText();
  const auto& trace = Host().GetSession().Trace();
  ASSERT_GE(trace.CountOf("Add", "CommandBarControls"), 1u);
  bool injected = false;
  // The injected flag tells a call failed by the rule from one that the host refused on its own
  // account.
  for (const auto& e : trace.Entries()) injected = injected || (e.injected && e.member == "Add");
  EXPECT_TRUE(injected);
  EXPECT_TRUE(Host().Running());
}

}  // namespace
}  // namespace mev::hostsim::testing
