/*
 * Turns the tokens of a scenario line into a HostAction. The longest verb name that the line
 * starts with is picked, then the verb's shape is walked group by group, taking one token or the
 * rest of the line. A line that names no verb gives nullopt, while one that names a verb but has
 * the wrong arguments raises std::invalid_argument. Arguments stay text: numbers are checked here
 * and converted later by HostAction::Number.
 */
#include "hostsim/host/host_action.h"

#include <cstdlib>
#include <stdexcept>

#include "hostsim/lexer/tokenizer.h"
#include "hostsim/outlook/item_kinds.h"

namespace mev::hostsim {
namespace {

// strtol has to consume the whole text: "12" and "-3" pass, "12a" stops at the a and fails. Empty
// text is refused first, since strtol would stop at its terminator and look successful.
bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtol(s.c_str(), &end, 10);
  return *end == '\0';
}

// Counts spaces plus one, so names must be single-spaced. "open inspector" gives 2, which is also
// the number of tokens the name takes up.
size_t VerbWords(std::string_view verb) {
  size_t n = 1;
  for (char c : verb) n += c == ' ';
  return n;
}

// Whether the first unquoted tokens spell `verb`.
bool Spells(const std::vector<Token>& tokens, std::string_view verb) {
  size_t i = 0;
  size_t start = 0;
  // For "open inspector" (14 characters) the words end at 4 and 14, so start goes 0, 5, 15, and 15
  // ends the loop.
  while (start <= verb.size()) {
    size_t end = verb.find(' ', start);
    if (end == std::string_view::npos) end = verb.size();
    if (i >= tokens.size() || tokens[i].quoted ||
        tokens[i].text != verb.substr(start, end - start)) {
      return false;
    }
    ++i;
    start = end + 1;
  }
  return true;
}

// The verb with the longest name that the line starts with; the first of equals.
const HostVerbSyntax* LongestSpelled(const std::vector<Token>& tokens,
                                     std::span<const HostVerbSyntax> verbs) {
  const HostVerbSyntax* best = nullptr;
  for (const HostVerbSyntax& v : verbs) {
    if (Spells(tokens, v.name) && (best == nullptr || VerbWords(v.name) > VerbWords(best->name))) {
      best = &v;
    }
  }
  return best;
}

// A... or N...: the rest of the line.
void ReadRepeated(std::string_view kind, const std::vector<Token>& tokens, size_t& i,
                  HostAction& action) {
  // N... needs at least one number; A... may be left empty.
  if (kind == "N..." && i >= tokens.size()) throw std::invalid_argument("missing a number");
  for (; i < tokens.size(); ++i) {
    const std::string& t = tokens[i].text;
    if (kind == "N..." && !IsNumber(t)) throw std::invalid_argument("expected a number, not " + t);
    if (kind == "A..." && t.find('=') == std::string::npos) {
      throw std::invalid_argument("expected NAME=VALUE, not " + t);
    }
    action.args.push_back(t);
  }
}

// S, N or K: one word.
void ReadOne(std::string_view kind, const std::vector<Token>& tokens, size_t& i,
             HostAction& action) {
  if (i >= tokens.size()) {
    throw std::invalid_argument(std::string(kind == "N"   ? "missing a number"
                                            : kind == "K" ? "missing an item kind"
                                                          : "missing an argument") +
                                " after \"" + action.verb + "\"");
  }
  const Token& t = tokens[i++];
  // Folder paths keep their backslashes as written.
  const std::string value = t.quoted ? t.raw : t.text;
  if (kind == "N" && !IsNumber(value))
    throw std::invalid_argument("expected a number, not " + value);
  if (kind == "K" && outlook::KindByWord(value) == nullptr) {
    throw std::invalid_argument("unknown item kind \"" + value + "\" (one of " +
                                std::string(outlook::KindWords()) + ")");
  }
  action.args.push_back(value);
}

}  // namespace

// atoi reports no errors, so this relies on the argument having been read as N.
int HostAction::Number(size_t i) const {
  return std::atoi(Arg(i).c_str());
}

const std::string& HostAction::Arg(size_t i) const {
  if (i >= args.size()) throw std::invalid_argument("missing argument");
  return args[i];
}

// Splits at the first '=', so a value may hold more of them: "a=b=c" gives "a" and "b=c". Without
// one, or with one in front, the whole text is the name and the value is empty.
NamedValue SplitNamedValue(const std::string& arg) {
  const size_t eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) return {arg, std::string()};
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

std::optional<HostAction> ReadHostAction(const std::vector<Token>& tokens,
                                         std::span<const HostVerbSyntax> verbs) {
  const HostVerbSyntax* verb = LongestSpelled(tokens, verbs);
  if (verb == nullptr) return std::nullopt;
  HostAction action;
  action.verb = std::string(verb->name);
  size_t i = VerbWords(verb->name);
  std::string_view kinds = verb->shape;
  while (!kinds.empty()) {
    const size_t end = kinds.find(' ');
    const std::string_view kind = kinds.substr(0, end);
    // "K S" gives "K", then "S". For the last group find returns npos, which substr takes as "to
    // the end", and the emptied remainder ends the loop.
    kinds = end == std::string_view::npos ? std::string_view() : kinds.substr(end + 1);
    if (kind == "A..." || kind == "N...") {
      ReadRepeated(kind, tokens, i, action);
    } else {
      ReadOne(kind, tokens, i, action);
    }
  }
  if (i < tokens.size()) throw std::invalid_argument("unexpected \"" + tokens[i].text + "\"");
  return action;
}

std::optional<HostAction> ReadHostAction(const std::vector<Token>& tokens) {
  return ReadHostAction(tokens, AllHostVerbs());
}

}  // namespace mev::hostsim
