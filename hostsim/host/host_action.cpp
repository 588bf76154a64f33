#include "hostsim/host/host_action.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "hostsim/host/host_model.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostsim/outlook/item_kinds.h"
#include "hostsim/scenario/scenario.h"

namespace mev::hostsim {
namespace {

// Argument kinds: S a word or quoted text, N a number, K an Outlook item kind, A... any
// number of NAME=VALUE, N... one or more numbers.
struct Spec {
  std::string_view verb;
  std::string_view args;
};

constexpr Spec kSpecs[] = {
    // Outlook
    {"start window", ""},
    {"start item", "K S"},
    {"profile store", "S"},
    {"profile add store", "S"},
    {"profile add folder", "S K"},
    {"profile remove folder", "S"},
    {"open inspector", "K S"},
    {"open explorer", "S"},
    {"activate explorer", "N"},
    {"activate inspector", "N"},
    {"close explorer", "N"},
    {"close inspector", "N"},
    {"switch folder", "S"},
    {"switch view", "S"},
    {"select", "N..."},
    {"send mail", "S"},
    {"add item", "S K S"},
    {"receive mail", "S"},
    {"open options", ""},
    {"open folder properties", "S"},
    {"change subject", "S S"},
    {"change custom property", "S S"},
    {"expect explorer", "N"},
    {"expect inspector", "N"},
    {"expect explorers", "N"},
    {"expect inspectors", "N"},
    {"expect no window", ""},
    {"expect folder", "S"},
    {"expect view", "S"},
    {"expect sent", "S"},
    {"expect not sent", "S"},
    {"expect item", "S S"},
    {"expect no item", "S S"},
    {"expect pages", "N"},
    {"expect page", "S"},
    // Word
    {"new document", "S"},
    {"open document", "S"},
    {"activate document", "S"},
    {"activate no document", ""},
    {"close document", "S"},
    {"save document", "S"},
    {"expect document", "S"},
    {"expect no document", ""},
    {"expect documents", "N"},
    // Event tables and MapPoint
    {"raise", "S A..."},
    {"expect event", "S A..."},
    {"run command", "S"},
    {"expect command", "S"},
    {"expect no command", "S"},
    {"expect commands", "N"},
};

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtol(s.c_str(), &end, 10);
  return *end == '\0';
}

size_t VerbWords(std::string_view verb) {
  size_t n = 1;
  for (char c : verb) n += c == ' ';
  return n;
}

// Whether the first unquoted tokens spell `verb`.
bool Spells(const std::vector<Token>& tokens, std::string_view verb) {
  size_t i = 0;
  size_t start = 0;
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

}  // namespace

int HostAction::Number(size_t i) const {
  return std::atoi(Arg(i).c_str());
}

const std::string& HostAction::Arg(size_t i) const {
  if (i >= args.size()) throw std::invalid_argument("missing argument");
  return args[i];
}

NamedValue SplitNamedValue(const std::string& arg) {
  const size_t eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) return {arg, std::string()};
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

std::optional<HostAction> ReadHostAction(const std::vector<Token>& tokens) {
  const Spec* best = nullptr;
  for (const Spec& s : kSpecs) {
    if (Spells(tokens, s.verb) && (best == nullptr || VerbWords(s.verb) > VerbWords(best->verb))) {
      best = &s;
    }
  }
  if (best == nullptr) return std::nullopt;
  HostAction action;
  action.verb = std::string(best->verb);
  size_t i = VerbWords(best->verb);
  std::string_view kinds = best->args;
  while (!kinds.empty()) {
    const size_t end = kinds.find(' ');
    const std::string_view kind = kinds.substr(0, end);
    kinds = end == std::string_view::npos ? std::string_view() : kinds.substr(end + 1);
    if (kind == "A..." || kind == "N...") {
      if (kind == "N..." && i >= tokens.size()) throw std::invalid_argument("missing a number");
      for (; i < tokens.size(); ++i) {
        const std::string& t = tokens[i].text;
        if (kind == "N..." && !IsNumber(t))
          throw std::invalid_argument("expected a number, not " + t);
        if (kind == "A..." && t.find('=') == std::string::npos) {
          throw std::invalid_argument("expected NAME=VALUE, not " + t);
        }
        action.args.push_back(t);
      }
      continue;
    }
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
  if (i < tokens.size()) throw std::invalid_argument("unexpected \"" + tokens[i].text + "\"");
  return action;
}

bool ParseHostAction(int line, const std::vector<Token>& tokens) {
  try {
    return ReadHostAction(tokens).has_value();
  } catch (const std::invalid_argument& e) {
    throw ScenarioError(line, e.what());
  }
}

}  // namespace mev::hostsim
