#pragma once
// What mevhost shell tells a person: `help` (every action and expectation with one example),
// the words that complete a line, and the prompt.
#include <string>
#include <string_view>
#include <vector>

namespace mev::hostsim {
class OfficeHost;
}

namespace mev::tools {

// The lines of `help`.
std::vector<std::string> ShellHelp();
// One example line of the verb (its name in the table of verbs), empty when there is none.
std::string_view VerbExample(std::string_view verb);
// The lines that complete `typed`: verbs (the scenario's, the hosts' own, the shell's),
// then host names after "host ".
std::vector<std::string> Completions(const std::string& typed);
// "outlook: inspector \"Welcome\"> ", "excel (not running)> ", "mevhost> " before `host`.
std::string Prompt(hostsim::OfficeHost* host);

}  // namespace mev::tools
