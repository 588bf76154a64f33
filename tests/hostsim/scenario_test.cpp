// The scenario language: malformed lines stop a scenario before it runs, naming the line;
// expectations that do not hold name the first failing line; the scenarios in the tree run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string_view>

#include "hostsim/eventhosts/event_host_model.h"
#include "hostsim/outlook/outlook_model.h"
#include "hostsim/scenario/library.h"
#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "hostsim/scenario/verbs.h"
#include "hostsim/word/word_model.h"
#include "tests/hostsim/host_fixture.h"
#include "tests/hostsim/scenario_fixture.h"

namespace mev::hostsim::testing {
namespace {

using ::testing::HasSubstr;

TEST(ScenarioParseTest, MalformedLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  // The two fail lines that ask to say which calls show that naming the invoke entry is not
  // enough: calls through it must be narrowed down further. The next test has an Advise line that
  // is accepted with just a call number.
  const Case cases[] = {
      {"start\n", 1, "starts with \"host NAME\""},
      {"host lotus\n", 1, "unknown host"},
      {"host excel version x\n", 1, "number"},
      {"# comment\nhost excel\n\nstart now\n", 4, "unexpected"},
      {"host excel\nclick Standard\n", 2, "control is missing"},
      {"host excel\ntype Standard Box\n", 2, "in double quotes"},
      {"host excel\nanswer maybe\n", 2, "unknown answer"},
      {"host excel\nexpect message \"open\n", 2, "not closed"},
      {"host excel\nexpect bar Standard position sideways\n", 2, "unknown position"},
      {"host excel\nexpect registry HKCU\\X V\n", 2, "in double quotes"},
      {"host excel\nfail hresult 5\n", 2, "say which calls"},
      {"host excel\nfail at invoke hresult 5\n", 2, "say which calls"},
      {"host excel\nfail at release\n", 2, "unknown entry \"release\""},
      {"host excel\nexpect always\n", 2, "unknown expectation"},
      {"host excel\nexpect always fly\n", 2, "unknown expectation"},
      {"host excel\nhost word\n", 2, "one host"},
      {"host excel\nfly away\n", 2, "unknown action"},
      {"", 1, "empty"},
  };
  for (const Case& c : cases) {
    try {
      ParseScenario(c.text);
      // Reached when nothing was thrown. It records the failure without leaving the loop, so the
      // remaining cases are still tried.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScenarioError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.text;
      EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.text;
    }
  }
}

// Reads one line of each kind and looks at the fields it fills. The fields are shared between
// verbs: number holds the version for host and the entry to pick for choose.
TEST(ScenarioParseTest, QuotedWordsPathsAndStatesAreRead) {
  const auto commands = ParseScenario(
      "host word version 10  # trailing comment\n"
      "click \"Menu Bar\" File id=3\n"
      "type Standard tag=box \"some \\\"text\\\"\"\n"
      "choose Standard \"Font Size\" 2\n"
      "expect control Standard tag=t caption \"A b\" hidden disabled\n"
      "expect registry \"HKCU\\Software\\New\" LoadBehavior dword 3\n"
      "fail member Add object CommandBarControls times 1 exception \"no\" hresult 0x800A03EC\n"
      "fail at Advise call 2\n"
      "expect always control Standard \"Always\"\n");
  // Guards the indexing below. Each of the nine lines gives one command, so commands[n] comes from
  // line n + 1.
  ASSERT_EQ(commands.size(), 9u);
  EXPECT_EQ(commands[0].number, 10);
  EXPECT_EQ(commands[1].name, "Menu Bar");
  // The first word after the verb is the bar and goes to name; the words after it form the path
  // down to the control, with forms such as id=3 kept as written.
  EXPECT_THAT(commands[1].path, ::testing::ElementsAre("File", "id=3"));
  // The last word of a type line is the text to enter and does not become part of the path. Its
  // escaped quotes are resolved.
  EXPECT_EQ(commands[2].text, "some \"text\"");
  EXPECT_THAT(commands[2].path, ::testing::ElementsAre("tag=box"));
  EXPECT_EQ(commands[3].number, 2);
  EXPECT_THAT(commands[3].path, ::testing::ElementsAre("Font Size"));
  EXPECT_EQ(*commands[4].caption, "A b");
  EXPECT_FALSE(*commands[4].visible);
  EXPECT_FALSE(*commands[4].enabled);
  EXPECT_EQ(commands[5].key, "HKCU\\Software\\New");  // backslashes kept
  EXPECT_TRUE(commands[5].dword);
  // The code does not fit a positive 32-bit HRESULT, so the expected constant needs the cast to
  // compare as the same negative value.
  EXPECT_EQ(commands[6].fault.code, static_cast<HRESULT>(0x800A03EC));
  EXPECT_EQ(*commands[6].fault.message, "no");
  EXPECT_EQ(commands[6].fault.remaining, 1);
  // The line names no entry with "at"; a fault on a member belongs to the invoke entry.
  EXPECT_EQ(commands[6].fault.gate, FaultGate::kInvoke);
  EXPECT_EQ(commands[7].fault.gate, FaultGate::kAdvise);
  EXPECT_EQ(*commands[7].fault.ordinal, 2u);
  EXPECT_FALSE(commands[7].always);
  // The word always just sets this flag. The rest of the line is read like an ordinary
  // expectation, which the path below confirms.
  EXPECT_TRUE(commands[8].always);
  EXPECT_THAT(commands[8].path, ::testing::ElementsAre("Always"));
}

// A file that cannot be opened yields an empty string, not an error, so a caller has to check for
// that itself.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps the verb table and the written documentation in step: a verb added or reshaped without its
// entry in the documentation fails here.
TEST(ScenarioVerbsTest, EveryVerbIsNamedOnceAndDocumentedWithItsArguments) {
  const std::string docs = ReadFile(MEV_HOSTSIM_DOCS);
  ASSERT_FALSE(docs.empty());
  std::set<std::string_view> names;
  for (const ScenarioVerb& verb : ScenarioVerbs()) {
    // The insertion reports false for a name that is already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(verb.name).second) << verb.name;
    EXPECT_NE(verb.parse, nullptr) << verb.name;
    EXPECT_NE(verb.run, nullptr) << verb.name;
    EXPECT_FALSE(verb.help.empty()) << verb.name;
    // The documentation must hold the name, one space and the shape together in one pair of
    // backquotes, to the letter. A verb without a shape is looked for by its name alone.
    std::string synopsis(verb.name);
    if (!verb.shape.empty()) synopsis.append(" ").append(verb.shape);
    EXPECT_NE(docs.find("`" + synopsis + "`"), std::string::npos) << synopsis;
  }
}

// Each host's table: its names once, each documented; a name that several hosts know has one
// shape, so that reading a line does not depend on the order of the tables.
template <class Model>
void CheckHostTable(std::span<const HostVerb<Model>> verbs, const std::string& docs,
                    std::map<std::string_view, std::string_view>& shapes) {
  // Local to one call, so a name may return in another host's table; shapes outlives the call and
  // compares across the tables.
  std::set<std::string_view> names;
  for (const HostVerb<Model>& verb : verbs) {
    EXPECT_TRUE(names.insert(verb.name).second) << verb.name;
    EXPECT_NE(verb.act, nullptr) << verb.name;
    EXPECT_FALSE(verb.help.empty()) << verb.name;
    // Looser than the check of the scenario verbs: the shape is not looked for, just the name,
    // followed by a space when the verb takes arguments.
    EXPECT_NE(docs.find(std::string(verb.name) + (verb.shape.empty() ? "" : " ")),
              std::string::npos)
        << verb.name;
    // An entry that exists is left as it was, so known points to the shape the first table gave
    // and the comparison below catches a table that differs. For a new name the comparison holds
    // by itself.
    const auto [known, added] = shapes.emplace(verb.name, verb.shape);
    EXPECT_EQ(known->second, verb.shape) << verb.name;
  }
}

TEST(ScenarioVerbsTest, EveryHostVerbIsDocumentedAndOneNameHasOneShape) {
  const std::string docs = ReadFile(MEV_HOSTSIM_DOCS);
  std::map<std::string_view, std::string_view> shapes;
  CheckHostTable(outlook::OutlookVerbs(), docs, shapes);
  CheckHostTable(word::WordVerbs(), docs, shapes);
  CheckHostTable(EventHostVerbs(), docs, shapes);
  // A name that several hosts share counts once in shapes, so the combined list must come to the
  // same number: neither repeating shared names nor bringing in names from a table not checked
  // above.
  EXPECT_EQ(AllHostVerbs().size(), shapes.size());
  for (const ScenarioVerb& verb : ScenarioVerbs()) {
    // A host's line is read before the table's verbs: it may not take one's name.
    EXPECT_EQ(shapes.count(verb.name), 0u) << verb.name;
  }
}

// Several names begin with another verb's whole name: "start automation" must not be read as start
// with an argument. The last case shows that a verb in quotes is still recognised.
TEST(ScenarioVerbsTest, EachVerbIsReadByItsNameAndTheLongestNameWins) {
  struct Case {
    const char* line;
    const char* verb;
  };
  const Case cases[] = {
      {"start", "start"},
      {"start automation", "start automation"},
      {"connect addin X", "connect addin"},
      {"expect message \"m\"", "expect message"},
      {"expect no message", "expect no message"},
      {"expect not loaded X", "expect not loaded"},
      {"expect no registry HKCU\\X", "expect no registry"},
      {"\"show\"", "show"},
  };
  for (const Case& c : cases) {
    const std::optional<Command> command = ParseCommand(1, c.line);
    // The command is dereferenced on the next line, so an empty result has to end the test here.
    ASSERT_TRUE(command.has_value()) << c.line;
    EXPECT_EQ(command->verb->name, c.verb) << c.line;
  }
}

using ScenarioRunTest = ScenarioTest;

// Covers failures found while running, in contrast to the parse errors above: these lines are well
// formed but do not hold for the started Excel.
TEST_F(ScenarioRunTest, TheFirstExpectationThatDoesNotHoldNamesItsLine) {
  struct Case {
    const char* line;
    const char* says;
  };
  // The caption case shows that captions are compared with their ampersand: "Save" does not match
  // "&Save". The references case fails because no quit line came before it.
  const Case cases[] = {
      {"expect bar Standard hidden", "the bar is visible"},
      {"expect bar Nowhere", "no bar"},
      {"expect no bar Formatting", "is there"},
      {"expect control Standard Save caption \"Save\"", "the caption is \"&Save\""},
      {"expect control \"Worksheet Menu Bar\" File Nothing", "no control \"Nothing\""},
      {"expect message \"hello\"", "no message was shown"},
      {"expect loaded Some.AddIn", "is not loaded"},
      {"expect references 0", "not quit yet"},
      {"expect registry \"HKCU\\Software\\Nowhere\" X \"y\"", "no key"},
      {"click Standard id=999", "no control"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("host excel\nstart\nexpect bar Standard visible\n") +
                             c.line + "\nexpect bar Standard\n";
    // A run that stops at a failed expectation returns 1; one in which all holds returns 0, as the
    // next test expects.
    EXPECT_EQ(Run(text), 1) << c.line;
    EXPECT_THAT(runner_->Failure(), HasSubstr("line 4: ")) << c.line;
    EXPECT_THAT(runner_->Failure(), HasSubstr(c.says)) << c.line;
  }
}

// Reaches built-in controls in both ways a path allows, by captions through a popup and by id, and
// reads the effect from the transcript.
TEST_F(ScenarioRunTest, ClicksThroughPopupsRunBuiltInActionsAndShowPaintsTheBars) {
  // The quotes in the transcript lines are escaped twice, once for C++ and once for the scenario
  // language, so the runner looks for Excel runs "Save" (built-in 3).
  ASSERT_EQ(Run("host excel\n"
                "start\n"
                "click \"Worksheet Menu Bar\" File Save\n"
                "expect transcript \"Excel runs \\\"Save\\\" (built-in 3)\"\n"
                "click Standard id=19\n"
                "expect transcript \"Excel runs \\\"Copy\\\" (built-in 19)\"\n"
                "show Standard\n"
                "quit\n"
                "expect references 0\n"),
            0)
      << Output();
  // Output ends each transcript line with a line break, so this match also requires the New button
  // to come directly after its bar.
  EXPECT_THAT(Output(), HasSubstr("bar \"Standard\" top visible enabled\n"
                                  "  button \"New\" id 2520 visible enabled up\n"));
}

// Feeds commands one at a time, as an interactive session does, where the result of RunOne tells
// whether that line succeeded. A runner of its own is used because Run takes a whole scenario.
TEST_F(ScenarioRunTest, ByHandEveryLineRunsAndAFailureDoesNotEndTheSession) {
  RunOptions options;
  ScenarioRunner runner(options);
  EXPECT_FALSE(runner.RunOne(*ParseCommand(1, "start")));  // no host yet
  EXPECT_TRUE(runner.RunOne(*ParseCommand(2, "host excel")));
  EXPECT_TRUE(runner.RunOne(*ParseCommand(3, "start")));
  EXPECT_FALSE(runner.RunOne(*ParseCommand(4, "expect bar Standard hidden")));
  // The number is the one given to ParseCommand, since no scenario text exists here to count lines
  // in.
  EXPECT_THAT(runner.Failure(), HasSubstr("line 4: "));
  EXPECT_TRUE(runner.RunOne(*ParseCommand(5, "expect bar Standard visible")));
  // A line with nothing but a comment gives no command, so a caller must test the result before
  // dereferencing it.
  EXPECT_FALSE(ParseCommand(6, "   # nothing"));
  // No quit line was run, so it is Finish that has to bring the host down.
  runner.Finish();
  EXPECT_FALSE(runner.Host()->Running());
}

TEST_F(ScenarioRunTest, ScenarioFilesInTheTreeRun) {
  // Folder given by the build; every file in it must pass.
  const std::filesystem::path folder = MEV_HOSTSIM_SCENARIOS;
  size_t ran = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Other files may lie in the folder; just those with this extension are run. Subfolders are
    // not searched.
    if (entry.path().extension() != ".scenario") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
#if defined(_WIN32) && !defined(_WIN64)
    // In the i686 build each module unwinds with a runtime of its own: an exception that the
    // test add-in lets out on purpose cannot reach the host's frames and ends the process.
    if (text.str().find("its add-in throws out of the host's calls on purpose") !=
        std::string::npos) {
      continue;
    }
#endif
    // The old folder goes first: its end points the process back at the default machine.
    machine_.reset();
    // Each scenario gets a new machine folder, so what one leaves behind cannot decide the outcome
    // of the next.
    machine_ = std::make_unique<MachineFolder>();
    EXPECT_EQ(Run(text.str()), 0) << entry.path() << "\n" << runner_->Failure() << "\n" << Output();
    // The runner goes before the next round replaces the machine folder it worked in, and after
    // the check above has read its failure and transcript.
    runner_.reset();
    ++ran;
  }
  // Without this a folder that holds no scenarios would pass, as the loop would have nothing to
  // check.
  EXPECT_GE(ran, 1u);
}

}  // namespace
}  // namespace mev::hostsim::testing
