// `mevhost shell`: a person acts as the user, one line at a time. A line that does not hold is
// reported and the session goes on; exit, quit, Ctrl-D and Ctrl-C shut the host down.
#include <cctype>
#include <filesystem>

#include "hostsim/host/scenario_ui.h"
#include "hostsim/scenario/library.h"
#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "platform/com/com.h"
#include "platform/os/ui_responder.h"
#include "tools/common/escaped_text.h"
#include "tools/mevhost/line_reader.h"
#include "tools/mevhost/shell_help.h"
#include "tools/mevhost/subcommand.h"

namespace mev::tools {
namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Asks the person for one of the box's buttons: a key each (the first free letter of its
// name), Enter for the default one.
int AskPerson(LineReader& reader, const hostsim::BoxQuestion& question) {
  struct Choice {
    int answer;
    std::string name;
    char key;
  };
  std::vector<Choice> choices;
  std::string used;
  for (int answer : question.allowed) {
    const std::string name = question.kind == "box" ? os::MessageBoxAnswerName(answer)
                                                    : os::MessageDialogAnswerName(answer);
    char key = 0;
    for (char c : name) {
      const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (std::isalpha(static_cast<unsigned char>(c)) && used.find(lower) == std::string::npos) {
        key = lower;
        break;
      }
    }
    if (key != 0) used += key;
    choices.push_back({answer, name, key});
  }
  std::string ask = question.kind + " \"" + Escaped(question.caption) + "\": \"" +
                    Escaped(question.text) + "\"\n  ";
  for (const Choice& c : choices) {
    ask += "[" + std::string(1, c.key) + "] " + c.name + "  ";
  }
  ask += "(Enter: " +
         (question.kind == "box" ? os::MessageBoxAnswerName(question.fallback)
                                 : os::MessageDialogAnswerName(question.fallback)) +
         ")? ";
  std::fputs(ask.c_str(), stdout);
  std::fflush(stdout);
  for (;;) {
    const int key = reader.ReadKey();
    if (key < 0 || key == '\n' || key == '\r') {
      std::fputc('\n', stdout);
      return question.fallback;
    }
    const char lower = static_cast<char>(std::tolower(key));
    for (const Choice& c : choices) {
      if (c.key == lower) {
        std::printf("%s\n", c.name.c_str());
        return c.answer;
      }
    }
  }
}

}  // namespace

int RunShell(HostCommandLine line) {
  if (!line.words.empty()) return kWrongCommandLine;
  hostsim::RunOptions options = std::move(line.options);
  options.libraryFolders.push_back(std::filesystem::current_path());
  options.libraryFolders.push_back(hostsim::ProgramFolder());
  options.print = PrintLine;
  // Lines go out as they come; the calls stay, for an `expect trace` the person may type.
  options.keepOutput = false;
  LineReader reader(Completions);
  if (reader.Interactive()) {
    options.ask = [&reader](const hostsim::BoxQuestion& q) { return AskPerson(reader, q); };
    PrintLine("mevhost shell: \"help\" lists the actions, \"exit\" leaves. First: host NAME");
  }
  CoInitialize(nullptr);
  bool allHeld = true;
  {
    hostsim::ScenarioRunner runner(std::move(options));
    int number = 0;
    while (const std::optional<std::string> text = reader.Read(Prompt(runner.Host()))) {
      ++number;
      const std::string word = Trimmed(*text);
      if (word == "help") {
        for (const std::string& l : ShellHelp()) PrintLine(l);
        continue;
      }
      if (word == "exit" || word == "quit") break;  // the host quits below, as at the end
      try {
        if (auto command = hostsim::ParseCommand(number, *text)) {
          allHeld = runner.RunOne(*command) && allHeld;
        }
      } catch (const hostsim::ScenarioError& e) {
        PrintLine("malformed: " + Escaped(e.what()));
        allHeld = false;
      }
      if (LineReader::Interrupted()) break;
    }
    if (LineReader::Interrupted()) {
      PrintLine("");
      PrintLine("interrupted: the host shuts down");
    } else if (reader.Interactive()) {
      PrintLine("");
    }
    runner.Finish();
  }
  CoUninitialize();
  return allHeld ? kHeld : kLineFailed;
}

}  // namespace mev::tools
