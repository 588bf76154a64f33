#pragma once
// The scenario actions and expectations that belong to one host's model (Outlook's windows
// and folders, Word's documents, the event tables, MapPoint's commands): their syntax, checked
// when the scenario is read, and the parsed form that the models act on.
#include <optional>
#include <string>
#include <vector>

namespace mev::hostsim {

struct Token;

struct HostAction {
  std::string verb;               // its words, single-spaced: "open inspector"
  std::vector<std::string> args;  // in order; numbers as written
  int Number(size_t i) const;
  const std::string& Arg(size_t i) const;
};

// The action on this line, nullopt when the line is not one of them. A line that starts like
// one but does not fit raises std::invalid_argument saying why.
std::optional<HostAction> ReadHostAction(const std::vector<Token>& tokens);

// "NAME=VALUE" arguments of raise and expect event.
struct NamedValue {
  std::string name;
  std::string value;
};
NamedValue SplitNamedValue(const std::string& arg);

}  // namespace mev::hostsim
