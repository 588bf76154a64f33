// The other hosts' application events as an add-in's sink hears them: every event of each
// published table under its dispatch ID with its arguments, by-reference ones coming back to
// the host; Access raises none; MapPoint's commands instead of command bars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostmodel/hosts.h"
#include "hostsim/eventhosts/event_host_model.h"
#include "hostsim/host/office_host.h"
#include "tests/hostsim/event_log.h"
#include "tests/hostsim/host_fixture.h"
#include "tests/hostsim/test_dispatch.h"

namespace mev::hostsim::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Raises events by name on the current host and keeps what its sinks hear. The log is a member
// here, so its sinks unadvise in their destructors before the base class tears the host down; a
// test that replaces the host must unadvise first.
class AppsTest : public HostTest {
 protected:
  // The cast is unchecked: the current host must be one whose model is an EventHostModel, so
  // MakeHost comes first.
  EventHostModel& Model() { return *static_cast<EventHostModel*>(Host().Model()); }
  const hostmodel::EventInterface& Table() { return *Host().Config().info.applicationEvents; }
  // Arguments are written name=value; the outcome holds the named values that came back from the
  // sinks.
  EventTableRaiser::Outcome Raise(const std::string& event, std::vector<std::string> args = {}) {
    return Model().Raiser().Raise(Host(), Host().SharedSession(), Table(), Model().App()->Events(),
                                  event, args);
  }
  EventLog log_;
};

// Counts the calls of its one method "Run".
class CommandTarget : public TestDispatch {
 public:
  CommandTarget() : TestDispatch(IidOf<IDispatch>(), 1) {}
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID,
                                          DISPID* ids) noexcept override {
    if (Narrow(names[0]) != "Run") return DISP_E_UNKNOWNNAME;
    ids[0] = 7;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) noexcept override {
    // An ID other than 7 succeeds without counting, so runs shows that the looked-up ID was used.
    if (id == 7) ++runs;
    return S_OK;
  }
  int runs = 0;
};

TEST_F(AppsTest, EveryEventOfEveryTableReachesTheSinkWithItsDispatchIdAndArguments) {
  const char* hosts[] = {"excel",    "powerpoint", "project",  "frontpage",
                         "mappoint", "visio",      "publisher"};
  for (const char* key : hosts) {
    SCOPED_TRACE(key);
    MakeHost(key);
    log_.Clear();
    const hostmodel::EventInterface& table = Table();
    LogSink& sink = log_.Sink("App", table);
    ASSERT_TRUE(sink.AdviseTo(App()));
    // The handler writes True into every by-reference Boolean it is given.
    for (const hostmodel::EventInfo& e : table.events) {
      for (const hostmodel::EventParam& p : e.params) {
        // Keyed by parameter name alone, so one entry serves each event of the table that has such
        // a parameter.
        if (p.vt == (VT_BOOL | VT_BYREF)) sink.setBool[std::string(p.name)] = true;
      }
    }
    for (const hostmodel::EventInfo& e : table.events) {
      SCOPED_TRACE(std::string(e.name));
      log_.Clear();
      const auto outcome = Raise(std::string(e.name));
      // Stops here on a wrong count, since the next checks index the first line.
      ASSERT_EQ(log_.lines.size(), 1u);
      EXPECT_EQ(log_.Names()[0], "App." + std::string(e.name));
      const std::string& line = log_.lines[0];
      const size_t commas = static_cast<size_t>(std::count(line.begin(), line.end(), ','));
      // Arguments are joined by commas, so three of them leave two commas; without the special
      // case an event with no parameters would count as having one.
      EXPECT_EQ(e.params.empty() ? 0 : commas + 1, e.params.size()) << line;
      for (const NamedValue& back : outcome) {
        for (const hostmodel::EventParam& p : e.params) {
          if (p.name == back.name && p.vt == (VT_BOOL | VT_BYREF)) {
            EXPECT_EQ(back.value, "True") << back.name << " did not come back";
          }
        }
      }
    }
    // The log keeps its old sinks, so this one must let go of the connection point before MakeHost
    // destroys the host.
    sink.Unadvise();
  }
}

TEST_F(AppsTest, ByReferenceArgumentsComeBackAndShowInTheTranscript) {
  // The Excel case looks only at the arguments: &False is what Cancel held on the way in, although
  // the sink sets it to True. The others look for the value that came back.
  const struct {
    const char* host;
    const char* event;
    std::vector<std::string> args;
    const char* sinkSets;  // a by-reference Boolean the handler sets
    const char* expected;  // in the transcript line
  } cases[] = {
      {"project", "ProjectBeforeClose", {"pj=Plan.mpp"}, "Cancel", "-> Cancel=True"},
      {"mappoint", "BeforeClose", {}, "Cancel", "-> Cancel=True"},
      {"mappoint",
       "BeforeSave",
       {"SaveAsUI=True"},
       "Cancel",
       "(True, &False) to 1 sink -> Cancel=True"},
      {"publisher",
       "MailMergeDataSourceValidate",
       {"Doc=Letters.pub"},
       "Handled",
       "-> Handled=True"},
      {"frontpage",
       "BeforeWebPublish",
       {"pWeb=Site", "Destination=ftp://x"},
       "Cancel",
       "Destination=ftp://x, Cancel=True"},
      {"excel", "WorkbookBeforeClose", {"Wb=Book1"}, "Cancel", "(<Book1>, &False)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " " + c.event);
    MakeHost(c.host);
    LogSink& sink = log_.Sink("App", Table());
    ASSERT_TRUE(sink.AdviseTo(App()));
    sink.setBool[c.sinkSets] = true;
    Raise(c.event, c.args);
    EXPECT_THAT(TranscriptText(), HasSubstr(c.expected));
    sink.Unadvise();
  }
  // Values that do not fit, unknown events and parameters are refused before anything runs.
  MakeHost("project");
  EXPECT_THROW(Raise("NoSuchEvent"), std::invalid_argument);
  EXPECT_THROW(Raise("ProjectBeforeClose", {"Nope=1"}), std::invalid_argument);
  EXPECT_THROW(Raise("ProjectBeforeSave", {"SaveAsUi=maybe"}), std::invalid_argument);
  // The expectation compares what came back.
  Raise("ProjectBeforeClose");
  // This host has no sink, so Cancel keeps its False; expecting True fails, and so does
  // NewProject, which was not raised here.
  EXPECT_NO_THROW(Model().Raiser().Expect("ProjectBeforeClose", {"Cancel=False"}));
  EXPECT_THROW(Model().Raiser().Expect("ProjectBeforeClose", {"Cancel=True"}), std::runtime_error);
  EXPECT_THROW(Model().Raiser().Expect("NewProject", {}), std::runtime_error);
}

TEST_F(AppsTest, VisioDeliversDocumentOpenedUnderDispatchIdTwo) {
  MakeHost("visio");
  LogSink& sink = log_.Sink("Visio", Table());
  ASSERT_TRUE(sink.AdviseTo(App()));
  Raise("DocumentOpened", {"doc=Plan.vsd"});
  // The sink finds the name by looking up the received ID, so the right name already shows that
  // the ID fits the table.
  EXPECT_THAT(log_.lines, ElementsAre("Visio.DocumentOpened(<Plan.vsd>)"));
  EXPECT_EQ(hostmodel::FindEvent(Table().events, std::string_view("DocumentOpened"))->dispid, 2);
}

TEST_F(AppsTest, AccessRaisesNoApplicationEvents) {
  MakeHost("access");
  void* cpc = nullptr;
  EXPECT_EQ(App()->QueryInterface(IidOf<IConnectionPointContainer>(), &cpc), E_NOINTERFACE);
  EXPECT_FALSE(Model().App()->HasEvents());
}

TEST_F(AppsTest, MapPointCommandsAreRemovedByTheirTarget) {
  MakeHost("mappoint");
  // Both targets sit on the stack and end before the fixture's host does, so the commands must
  // drop them within the test.
  CommandTarget mine;
  CommandTarget other;
  ASSERT_TRUE(Call(App(), "AddCommand", {"Mine 1", "Run", static_cast<IDispatch*>(&mine)}).ok());
  ASSERT_TRUE(Call(App(), "AddCommand", {"Other", "Run", static_cast<IDispatch*>(&other)}).ok());
  ASSERT_TRUE(Call(App(), "AddCommand", {"Mine 2", "Run", static_cast<IDispatch*>(&mine)}).ok());
  EXPECT_FALSE(Call(App(), "AddCommand", {"", "Run", static_cast<IDispatch*>(&mine)}).ok());
  // One reference of its own plus one for each of its two commands; the refused command with the
  // empty name added none.
  EXPECT_EQ(mine.refs, 3u) << "MapPoint holds the target of each command";
  ASSERT_EQ(Model().App()->Commands().size(), 3u);
  // Commands keep the order in which they were added, so index 1 is Other.
  EXPECT_EQ(Model().App()->RunCommand(Model().App()->Commands()[1]), S_OK);
  EXPECT_EQ(other.runs, 1);

  // One call takes away both commands of this target, leaving one of three and bringing its count
  // from 3 back to 1.
  ASSERT_TRUE(Call(App(), "RemoveCommands", {static_cast<IDispatch*>(&mine)}).ok());
  ASSERT_EQ(Model().App()->Commands().size(), 1u);
  EXPECT_EQ(Narrow(Model().App()->Commands()[0].displayName), "Other");
  EXPECT_EQ(mine.refs, 1u);
  // MapPoint has no command bars.
  EXPECT_FALSE(Get(App(), "CommandBars").ok());
  ASSERT_TRUE(Call(App(), "Quit").ok());
  // Quit only asks; the host stops, and the commands' references go, when the pending quit is
  // carried out.
  Host().RunPendingQuit();
  EXPECT_FALSE(Host().Running());
  EXPECT_EQ(other.refs, 1u) << "quitting lets go of the commands";
}

}  // namespace
}  // namespace mev::hostsim::testing
