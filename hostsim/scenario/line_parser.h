#pragma once
// A cursor over the words of one scenario line, as the verbs read their arguments: a reader
// that does not find what it wants raises ScenarioError naming the line.
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/lexer/tokenizer.h"

namespace mev::hostsim {

class LineParser {
 public:
  LineParser(int line, std::vector<Token> tokens) : line_(line), tokens_(std::move(tokens)) {}

  bool AtEnd() const noexcept { return next_ >= tokens_.size(); }
  // Whether the next word is `word`, unquoted.
  bool Peek(std::string_view word) const noexcept;
  bool NextQuoted() const noexcept { return !AtEnd() && tokens_[next_].quoted; }
  // Whether the next word is the line's last.
  bool AtLastWord() const noexcept { return next_ + 1 == tokens_.size(); }

  // Takes `word` when it comes next, unquoted.
  bool Accept(std::string_view word);
  void Expect(std::string_view word);
  // The next word, quoted or not, with the escapes of quoted text applied.
  std::string Word(const char* what);
  // The next word as written, escapes not applied (registry keys keep their backslashes).
  std::string RawWord(const char* what);
  std::string Quoted(const char* what);
  long long Number(const char* what);
  // Nothing may follow.
  void End();

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  int line_;
  std::vector<Token> tokens_;
  size_t next_ = 0;
};

}  // namespace mev::hostsim
