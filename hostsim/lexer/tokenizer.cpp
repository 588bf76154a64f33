/*
 * Walks the line once, turning each word into a Token that holds both the written form and the one
 * with escapes applied.
 */
#include "hostsim/lexer/tokenizer.h"

namespace mev::hostsim {

std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    // Tested only where a word could start, so a#b stays one word.
    if (c == '#') break;
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        t.raw.push_back(d);
        // The character after a backslash is consumed with it, so an escaped quote does not close
        // the text. For "C:\new", raw keeps C:\new while text gets C:, a line feed and ew.
        if (d == '\\' && i < line.size()) {
          const char e = line[i++];
          t.raw.push_back(e);
          t.text.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e);
          continue;
        }
        t.text.push_back(d);
      }
      if (!closed) throw TokenError("a quoted text is not closed");
      // A word may not run on right after its closing quote.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
          line[i] != '#') {
        throw TokenError("a blank must follow a quoted text");
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '\n') {
        if (line[i] == '"') throw TokenError("a quote inside a word");
        t.raw.push_back(line[i]);
        t.text.push_back(line[i++]);
      }
    }
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace mev::hostsim
