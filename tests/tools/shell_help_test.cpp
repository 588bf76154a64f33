// What mevhost shell tells a person: an example for every verb that reads as that verb, Tab's
// completions, and the prompt before a host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostsim/scenario/scenario.h"
#include "hostsim/scenario/verbs.h"
#include "tools/mevhost/shell_help.h"

namespace mev::tools {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ShellHelp, EveryVerbHasAnExampleThatReadsAsThatVerb) {
  const std::vector<std::string> help = ShellHelp();
  for (const hostsim::ScenarioVerb& verb : hostsim::ScenarioVerbs()) {
    const std::string_view example = VerbExample(verb.name);
    ASSERT_FALSE(example.empty()) << verb.name;
    const std::optional<hostsim::Command> command = hostsim::ParseCommand(1, std::string(example));
    ASSERT_TRUE(command) << example;
    EXPECT_EQ(command->verb->name, verb.name) << example;
    EXPECT_THAT(help, Contains("      e.g. " + std::string(example)));
  }
}

TEST(ShellHelp, TabCompletesVerbsHostsAndTheShellsOwnWords) {
  EXPECT_THAT(Completions("host ex"), ElementsAre("host excel"));
  EXPECT_THAT(Completions("star"),
              ElementsAre("start", "start automation", "start item", "start window"));
  EXPECT_THAT(Completions("ex"), Contains("exit"));
  EXPECT_THAT(Completions("expect no "), Contains("expect no bar"));
  EXPECT_THAT(Completions("open insp"), ElementsAre("open inspector"));  // Outlook's own
  EXPECT_THAT(Completions("fly"), IsEmpty());
  // "host" alone offers the hosts, not itself.
  EXPECT_THAT(Completions("host"), Contains("host outlook"));
  EXPECT_THAT(Completions("host"), ::testing::Not(Contains("host")));
}

TEST(ShellHelp, ThePromptSaysThereIsNoHostYet) {
  EXPECT_EQ(Prompt(nullptr), "mevhost> ");
}

}  // namespace
}  // namespace mev::tools
