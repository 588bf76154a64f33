#pragma once
// The scenario language: one action or expectation per line (see docs/scenarios.md), each
// line a verb of the table in verbs.h or one of a host's own. A scenario is parsed whole
// before it runs, so a malformed line stops it before anything happened.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/object/faults.h"

namespace mev::hostsim {

struct ScenarioVerb;

struct Command {
  int line = 0;
  std::string source;                  // the line as written
  const ScenarioVerb* verb = nullptr;  // its entry in the table of verbs (verbs.h)
  std::string name;                    // host, library, ProgID, bar, member
  std::vector<std::string> path;       // controls below the bar
  std::string text;                    // typed text, message, caption, registry string
  int number = 0;                      // version, list index, reference count, DWORD, call count
  bool hasNumber = false;
  std::optional<bool> visible;
  std::optional<bool> enabled;
  std::optional<int> position;
  std::optional<std::string> caption;
  std::optional<bool> pressed;  // the Ribbon's toggle buttons and check boxes
  // Registry expectations: KEY and VALUE ("" for the default value), string or DWORD.
  std::string key;
  std::optional<std::string> valueName;
  bool dword = false;
  FaultRule fault;
  // `expect always ...`: must hold under every fault that a sweep injects.
  bool always = false;
};

class ScenarioError : public std::runtime_error {
 public:
  ScenarioError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  int Line() const noexcept { return line_; }

 private:
  int line_;
};

// Raises ScenarioError naming the first malformed line.
std::vector<Command> ParseScenario(std::string_view text);
// One line on its own (mevhost shell): nothing for a blank or comment line.
std::optional<Command> ParseCommand(int number, const std::string& line);

}  // namespace mev::hostsim
