/*
 * Reads a scenario line word by word through one index that only moves forward. Peek looks without
 * moving, Accept moves only on a match, and the other readers take a word or raise through Fail.
 */
#include "hostsim/scenario/line_parser.h"

#include <cstdlib>

#include "hostsim/scenario/scenario.h"

namespace mev::hostsim {

bool LineParser::Peek(std::string_view word) const noexcept {
  // A quoted word never counts as a keyword, so quoting lets a name be spelled like one.
  return !AtEnd() && !tokens_[next_].quoted && tokens_[next_].text == word;
}

bool LineParser::Accept(std::string_view word) {
  if (!Peek(word)) return false;
  ++next_;
  return true;
}

void LineParser::Expect(std::string_view word) {
  if (!Accept(word)) Fail("expected \"" + std::string(word) + "\"");
}

std::string LineParser::Word(const char* what) {
  if (AtEnd()) Fail(std::string("missing ") + what);
  return tokens_[next_++].text;
}

std::string LineParser::RawWord(const char* what) {
  if (AtEnd()) Fail(std::string("missing ") + what);
  return tokens_[next_++].raw;
}

std::string LineParser::Quoted(const char* what) {
  if (!NextQuoted()) Fail(std::string("expected ") + what + " in double quotes");
  return tokens_[next_++].text;
}

long long LineParser::Number(const char* what) {
  const std::string w = Word(what);
  char* end = nullptr;
  // Base 0 takes the prefixes of C: "0x1F" is 31 and "010" is 8.
  const long long v = std::strtoll(w.c_str(), &end, 0);
  // The empty word needs its own test, since strtoll then stops at the terminator just as after a
  // complete number.
  if (w.empty() || *end != '\0') Fail(std::string("expected a number for ") + what);
  return v;
}

void LineParser::End() {
  if (!AtEnd()) Fail("unexpected \"" + tokens_[next_].text + "\"");
}

void LineParser::Fail(const std::string& message) const {
  throw ScenarioError(line_, message);
}

}  // namespace mev::hostsim
