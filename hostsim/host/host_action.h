#pragma once
// The scenario lines that belong to one host's own object model: Outlook's windows and
// folders, Word's documents, the application events of the event tables, MapPoint's
// commands. Each host declares the lines it knows in a table of its own, every table in one
// form (HostVerb): the words that name the line, the shape of its arguments, what it does on
// the host's model, and a line of help. A scenario's lines are checked against every host's
// table when it is read; a line runs on the model of the scenario's host, which may not know it.
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mev::hostsim {

struct Token;

struct HostAction {
  std::string verb;               // its words, single-spaced: "open inspector"
  std::vector<std::string> args;  // in order; numbers as written
  int Number(size_t i) const;
  const std::string& Arg(size_t i) const;
};

// The shape of a line's arguments, one letter each: S a word or quoted text, N a number, K an
// Outlook item kind; the last may be A... (any number of NAME=VALUE) or N... (one or more
// numbers).
template <class Model>
struct HostVerb {
  std::string_view name;   // "open inspector"
  std::string_view shape;  // "K S"
  void (*act)(Model& model, const HostAction& action);
  std::string_view help;
};

template <class Model>
const HostVerb<Model>* FindHostVerb(std::span<const HostVerb<Model>> verbs,
                                    std::string_view name) noexcept {
  for (const HostVerb<Model>& verb : verbs) {
    if (verb.name == name) return &verb;
  }
  return nullptr;
}

// The action on this line, run on `model` from the host's table `verbs`. Raises
// std::runtime_error naming the host when the line is no host action, or when the table does
// not know it (saying first that the host is not running, when `running` is false).
template <class Model>
void ActFromTable(Model& model, std::span<const HostVerb<Model>> verbs,
                  const std::vector<Token>& line, const std::string& host, bool running = true);

// A host verb's words and shape, whichever host's table it comes from.
struct HostVerbSyntax {
  std::string_view name;
  std::string_view shape;
};

// Every host's verbs, each name once (host_models.cpp).
std::span<const HostVerbSyntax> AllHostVerbs();

// The action on this line among `verbs` (the longest name that the line starts with), nullopt
// when the line is none of them. A line that starts like one but does not fit its shape
// raises std::invalid_argument saying why.
std::optional<HostAction> ReadHostAction(const std::vector<Token>& tokens,
                                         std::span<const HostVerbSyntax> verbs);
// The same among every host's verbs.
std::optional<HostAction> ReadHostAction(const std::vector<Token>& tokens);

// "NAME=VALUE" arguments of raise and expect event.
struct NamedValue {
  std::string name;
  std::string value;
};
NamedValue SplitNamedValue(const std::string& arg);

template <class Model>
void ActFromTable(Model& model, std::span<const HostVerb<Model>> verbs,
                  const std::vector<Token>& line, const std::string& host, bool running) {
  const std::optional<HostAction> action = ReadHostAction(line);
  if (!action) throw std::runtime_error("not an action of " + host);
  const HostVerb<Model>* verb = FindHostVerb(verbs, action->verb);
  if (verb == nullptr) {
    if (!running) throw std::runtime_error(host + " is not running");
    throw std::runtime_error(host + " does not know \"" + action->verb + "\"");
  }
  verb->act(model, *action);
}

}  // namespace mev::hostsim
