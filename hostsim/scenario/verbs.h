#pragma once
// The verbs of the scenario language, in one table: each action and expectation with the words
// that name it, the shape of its arguments (as docs/scenarios.md writes them), how it reads
// them, what it does when it runs, and one line of help. Parsing, running and any listing of
// the verbs come from the table; a new verb is a line in it. The lines that a host's own
// object model knows are in that host's table (host/host_action.h).
#include <span>
#include <string_view>

namespace mev::hostsim {

struct Command;
class LineParser;
class RunState;

struct ScenarioVerb {
  std::string_view name;   // "expect no bar"
  std::string_view shape;  // "NAME", empty for none
  void (*parse)(LineParser& line, Command& command);
  void (*run)(RunState& state, const Command& command);
  std::string_view help;
};

std::span<const ScenarioVerb> ScenarioVerbs();

// The verb that the line's first words name; after it the line stands at the verb's arguments.
// Raises ScenarioError when no verb has that name.
const ScenarioVerb& ReadVerb(LineParser& line);

// The verb of a line that the host's own model knows (HostModel::Act); its words are in the
// host's table, not in this one.
const ScenarioVerb& HostModelVerb();

// `host NAME`, the line that starts every scenario.
bool IsHostLine(const Command& command);

}  // namespace mev::hostsim
