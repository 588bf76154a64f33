#pragma once
// The lines a person types into mevhost shell. On a POSIX terminal through libedit: line
// editing, history (kept in the machine folder between sessions) and tab completion of the
// words given; on Windows the console's own editing; from a pipe plain lines.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mev::tools {

class LineReader {
 public:
  // `complete` gives the candidates that complete the line typed so far (the whole line up to
  // the cursor); each candidate is a whole line.
  using Completer = std::function<std::vector<std::string>(const std::string& typed)>;

  explicit LineReader(Completer complete);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // A terminal on standard input: prompts are shown and boxes are asked.
  bool Interactive() const noexcept { return interactive_; }
  // The next line without its line end; nullopt at the end of input (Ctrl-D) or after Ctrl-C.
  std::optional<std::string> Read(const std::string& prompt);
  // One key pressed, without Enter; -1 at the end of input or after Ctrl-C.
  int ReadKey();
  // True once Ctrl-C was pressed.
  static bool Interrupted() noexcept;

 private:
  struct Editor;
  bool interactive_ = false;
  std::unique_ptr<Editor> editor_;  // libedit, on a POSIX terminal
};

}  // namespace mev::tools
