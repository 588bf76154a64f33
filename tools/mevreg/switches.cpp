/*
 * Sorts the words after a verb, in one pass, into positional arguments and a map from switch name
 * to value that the lookups read.
 */
#include "tools/mevreg/switches.h"

namespace mev::tools {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

}  // namespace

Switches::Switches(const std::vector<std::string>& words, const std::vector<SwitchSpec>& known) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const SwitchSpec* spec = nullptr;
    if (word.size() > 1 && (word[0] == '/' || word[0] == '-')) {
      // Only the typed word is lowered, so a name in `known` must be lower case to match.
      const std::string name = Lower(std::string_view(word).substr(1));
      for (const SwitchSpec& s : known) {
        if (s.name == name) spec = &s;
      }
    }
    if (spec == nullptr) {
      positional_.push_back(word);
      continue;
    }
    const std::string name(spec->name);
    if (values_.count(name)) throw BadSwitches("/" + name + " is given twice");
    if (spec->takesValue) {
      if (i + 1 >= words.size()) throw BadSwitches("/" + name + " needs a value after it");
      // The next word is taken whatever it looks like: "/v /s" stores "/s" under v.
      values_[name] = words[++i];
    } else {
      // The empty entry marks presence, so Value returns an empty string here, not nullopt.
      values_[name] = {};
    }
  }
}

std::optional<std::string> Switches::Value(std::string_view name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

}  // namespace mev::tools
