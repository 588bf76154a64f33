#include "hostsim/scenario/scenario.h"

#include <stdexcept>

#include "hostsim/host/host_action.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostsim/scenario/line_parser.h"
#include "hostsim/scenario/verbs.h"

namespace mev::hostsim {
namespace {

std::vector<Token> TokensOf(int number, const std::string& line) {
  try {
    return Tokenize(line);
  } catch (const TokenError& e) {
    throw ScenarioError(number, e.what());
  }
}

// Whether the line is one of a host's own; raises ScenarioError when it starts like one but
// does not fit its shape.
bool IsHostModelLine(int number, const std::vector<Token>& tokens) {
  try {
    return ReadHostAction(tokens).has_value();
  } catch (const std::invalid_argument& e) {
    throw ScenarioError(number, e.what());
  }
}

Command ParseLine(int number, const std::string& source, std::vector<Token> tokens) {
  Command c;
  c.line = number;
  c.source = source;
  if (IsHostModelLine(number, tokens)) {
    c.verb = &HostModelVerb();
    return c;
  }
  // "expect always WHAT": an expectation that no injected fault may make false.
  if (tokens.size() > 2 && !tokens[0].quoted && tokens[0].text == "expect" && !tokens[1].quoted &&
      tokens[1].text == "always") {
    tokens.erase(tokens.begin() + 1);
    c.always = true;
  }
  LineParser p(number, std::move(tokens));
  c.verb = &ReadVerb(p);
  c.verb->parse(p, c);
  p.End();
  return c;
}

}  // namespace

std::optional<Command> ParseCommand(int number, const std::string& line) {
  std::vector<Token> tokens = TokensOf(number, line);
  if (tokens.empty()) return std::nullopt;
  return ParseLine(number, line, std::move(tokens));
}

std::vector<Command> ParseScenario(std::string_view text) {
  // Editors save text with a UTF-8 byte order mark in front of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Command> out;
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++number;
    start = end + 1;
    std::vector<Token> tokens = TokensOf(number, line);
    if (tokens.empty()) {
      if (end == text.size()) break;
      continue;
    }
    Command c = ParseLine(number, line, std::move(tokens));
    if (out.empty() && !IsHostLine(c)) {
      throw ScenarioError(number, "a scenario starts with \"host NAME\"");
    }
    if (!out.empty() && IsHostLine(c)) {
      throw ScenarioError(number, "one host per scenario");
    }
    out.push_back(std::move(c));
    if (end == text.size()) break;
  }
  if (out.empty()) throw ScenarioError(number, "the scenario is empty");
  return out;
}

}  // namespace mev::hostsim
