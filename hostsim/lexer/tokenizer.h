#pragma once
// Splits a line into words: blanks separate them, double quotes keep blanks inside one (with
// \" and \\ inside quotes), # outside quotes starts a comment. Scenarios and host profiles
// share this syntax.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mev::hostsim {

struct Token {
  std::string text;  // with the escapes \" \\ \r \n \t of quoted text applied
  std::string raw;   // as written between the quotes (registry paths keep their backslashes)
  bool quoted = false;
};

class TokenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises TokenError on an unterminated quote.
std::vector<Token> Tokenize(std::string_view line);

}  // namespace mev::hostsim
