/*
 * Reads lines and single keys from standard input for a shell that a person or a script may drive.
 * On a terminal outside Windows, lines go through a libedit editor with history and completion;
 * otherwise they come from std::getline. SIGINT only sets a flag, which Read and ReadKey check
 * both before and after waiting. The flag is cleared only when a LineReader is constructed, so
 * after an interrupt every further read on that reader gives nothing.
 */
#include "tools/mevhost/line_reader.h"

#include <csignal>
#include <cstdio>
#include <iostream>

#include "platform/os/machine.h"

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#else
#include <histedit.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace mev::tools {
namespace {

// A signal handler may portably write only an object of this kind, so the handler does no more
// than set it and leaves the reaction to the readers.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
  g_interrupted = 1;
#ifdef _WIN32
  std::signal(SIGINT, OnInterrupt);  // the console resets the handler after each signal
#endif
}

void CatchInterrupts() {
#ifdef _WIN32
  std::signal(SIGINT, OnInterrupt);
#else
  // No SA_RESTART: a read waiting for the person returns, and the shell can shut down.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
#endif
}

bool StandardInputIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdin)) != 0;
#else
  return isatty(STDIN_FILENO) != 0;
#endif
}

#ifndef _WIN32
// The longest text that every candidate starts with.
std::string CommonPrefix(const std::vector<std::string>& candidates) {
  if (candidates.empty()) return {};
  std::string prefix = candidates.front();
  for (const std::string& c : candidates) {
    // Each candidate can only shorten the prefix: "start" and then "stop" leave "st".
    size_t n = 0;
    while (n < prefix.size() && n < c.size() && prefix[n] == c[n]) ++n;
    prefix.resize(n);
  }
  return prefix;
}
#endif

}  // namespace

#ifdef _WIN32
// Nothing creates an Editor on Windows, so editor_ stays null there; the empty definition gives
// the destructor a complete type.
struct LineReader::Editor {};
#else
// Owns the libedit line and history handles. The line stores the address of this object as client
// data, so the object must stay where it was constructed.
struct LineReader::Editor {
  EditLine* line = nullptr;
  History* events = nullptr;
  std::string prompt;
  Completer complete;
  std::string historyFile;

  static const char* Prompt(EditLine* el) {
    Editor* self = nullptr;
    el_get(el, EL_CLIENTDATA, &self);
    return self ? self->prompt.c_str() : "> ";
  }

  // Completes the text left of the cursor. The candidates must begin with that text, since only
  // what follows its length is inserted. For "s" with "start" and "stop" it inserts "t"; a second
  // Tab finds nothing to add and lists both.
  static unsigned char Complete(EditLine* el, int) {
    Editor* self = nullptr;
    el_get(el, EL_CLIENTDATA, &self);
    const LineInfo* info = el_line(el);
    const std::string typed(info->buffer, info->cursor);
    const std::vector<std::string> candidates = self->complete(typed);
    if (candidates.empty()) return CC_REFRESH_BEEP;
    std::string common = CommonPrefix(candidates);
    // A single candidate is final, so a space follows it and the next word can be typed at once.
    if (candidates.size() == 1) common += ' ';
    if (common.size() > typed.size()) {
      el_insertstr(el, common.substr(typed.size()).c_str());
      return CC_REDISPLAY;
    }
    std::fputc('\n', stdout);
    for (const std::string& c : candidates) std::printf("  %s\n", c.c_str());
    return CC_REDISPLAY;
  }

  Editor(Completer completer) : complete(std::move(completer)) {
    line = el_init("mevhost", stdin, stdout, stderr);
    events = history_init();
    HistEvent event;
    ::history(events, &event, H_SETSIZE, 1000);
    ::history(events, &event, H_SETUNIQUE, 1);
    // The path is fixed here, so the history is saved where it was loaded from even if the machine
    // directory changes later.
    historyFile = (os::MachineDirectory() / "shell_history").string();
    ::history(events, &event, H_LOAD, historyFile.c_str());
    // Set before the callbacks are registered, as both find their Editor through it.
    el_set(line, EL_CLIENTDATA, this);
    el_set(line, EL_EDITOR, "emacs");
    el_set(line, EL_PROMPT, &Editor::Prompt);
    el_set(line, EL_HIST, ::history, events);
    el_set(line, EL_ADDFN, "mevhost-complete", "complete a verb", &Editor::Complete);
    el_set(line, EL_BIND, "^I", "mevhost-complete", nullptr);
    el_source(line, nullptr);  // the person's ~/.editrc
  }

  // The history is written while its handle is still open, and the line that uses it is closed
  // before it. The folder may not exist yet, so it is created first.
  ~Editor() {
    HistEvent event;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(historyFile).parent_path(), ec);
    ::history(events, &event, H_SAVE, historyFile.c_str());
    el_end(line);
    history_end(events);
  }

  std::optional<std::string> Read(const std::string& text) {
    prompt = text;
    int count = 0;
    const char* got = el_gets(line, &count);
    // A null result or an empty count is end of input or an error. Text typed before an interrupt
    // is dropped too.
    if (got == nullptr || count <= 0 || g_interrupted) return std::nullopt;
    std::string result(got, static_cast<size_t>(count));
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    // Empty lines are returned to the caller but stay out of the history.
    if (!result.empty()) {
      HistEvent event;
      ::history(events, &event, H_ENTER, result.c_str());
    }
    return result;
  }
};
#endif

LineReader::LineReader(Completer complete) {
  // An interrupt that ended an earlier reader must not stop this one.
  g_interrupted = 0;
  CatchInterrupts();
  interactive_ = StandardInputIsTerminal();
#ifndef _WIN32
  if (interactive_) editor_ = std::make_unique<Editor>(std::move(complete));
#else
  (void)complete;
#endif
}

LineReader::~LineReader() {
  // The editor goes first, so an interrupt while it saves the history only sets the flag; after
  // that SIGINT ends the process again.
  editor_.reset();
  std::signal(SIGINT, SIG_DFL);
}

bool LineReader::Interrupted() noexcept {
  return g_interrupted != 0;
}

std::optional<std::string> LineReader::Read(const std::string& prompt) {
  if (g_interrupted) return std::nullopt;
#ifndef _WIN32
  if (editor_) return editor_->Read(prompt);
#endif
  // Reached with a terminal only where there is no editor, as on Windows. The prompt has no
  // newline, so it needs the flush to be seen; piped input gets no prompt.
  if (interactive_) {
    std::fputs(prompt.c_str(), stdout);
    std::fflush(stdout);
  }
  std::string line;
  if (!std::getline(std::cin, line) || g_interrupted) return std::nullopt;
  // Input with CRLF line ends leaves a carriage return after getline.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Returns the key without waiting for Enter, or -1 after an interrupt and, outside Windows, at end
// of input or on a read error.
int LineReader::ReadKey() {
  if (g_interrupted) return -1;
#ifdef _WIN32
  const int key = _getch();
  return g_interrupted ? -1 : key;
#else
  termios saved{};
  const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    // Only line buffering and echo are turned off. Signal keys stay active, so Ctrl+C still raises
    // SIGINT and ends the wait.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  unsigned char key = 0;
  const ssize_t got = ::read(STDIN_FILENO, &key, 1);
  // Restored before the result is judged, so an interrupted or failed read also leaves the
  // terminal as it was.
  if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return got == 1 && !g_interrupted ? key : -1;
#endif
}

}  // namespace mev::tools
