// `mevhost show --svg OUT FILE`: runs the scenario in FILE and draws the bars of the window
// that is active at its end into OUT, before the host shuts down.
#include <cstdio>

#include "hostsim/scenario/library.h"
#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "platform/com/com.h"
#include "tools/common/escaped_text.h"
#include "tools/mevhost/subcommand.h"

namespace mev::tools {

// OUT is drawn by one more scenario command, run after the file's own lines by the same runner, so
// a drawing that fails is reported and counted like any failed line.
int ShowPicture(HostCommandLine line) {
  if (line.words.size() != 3 || line.words[0] != "--svg") return kWrongCommandLine;
  const std::string& out = line.words[1];
  const std::string& file = line.words[2];
  std::string text;
  std::filesystem::path folder;
  if (!ReadScenarioText(file, text, folder)) {
    std::fprintf(stderr, "mevhost: cannot read %s\n", Escaped(file).c_str());
    return kMalformed;
  }
  std::vector<hostsim::Command> commands;
  std::optional<hostsim::Command> draw;
  try {
    commands = hostsim::ParseScenario(text);
    // The quotes keep a path with spaces one word. Parsing here, inside the try and ahead of the
    // run, lets a name the parser rejects end as malformed before any host starts. Line number 0
    // marks a command that stands on no line of FILE.
    draw = hostsim::ParseCommand(0, "show --svg \"" + out + "\"");
  } catch (const hostsim::ScenarioError& e) {
    std::fprintf(stderr, "mevhost: %s: malformed scenario, %s\n", Escaped(file).c_str(),
                 Escaped(e.what()).c_str());
    return kMalformed;
  }
  hostsim::RunOptions options = std::move(line.options);
  if (!folder.empty()) options.libraryFolders.push_back(folder);
  options.libraryFolders.push_back(hostsim::ProgramFolder());
  if (options.trace) options.print = PrintLine;
  CoInitialize(nullptr);
  int result = kHeld;
  {
    // The enclosing braces destroy the runner before CoUninitialize, so nothing it holds outlives
    // COM.
    hostsim::ScenarioRunner runner(std::move(options));
    for (const hostsim::Command& command : commands) {
      if (!runner.RunOne(command)) {
        result = kLineFailed;
        break;
      }
    }
    // Drawn only when every line held, and before Finish, while the window still exists.
    if (result == kHeld && !runner.RunOne(*draw)) result = kLineFailed;
    if (result != kHeld) {
      std::fprintf(stderr, "mevhost: %s: %s\n", Escaped(file).c_str(),
                   Escaped(runner.Failure()).c_str());
    } else {
      std::printf("%s\n", Escaped(out).c_str());
    }
    // Reached after a failed line too, so the host is shut down either way.
    runner.Finish();
  }
  CoUninitialize();
  return result;
}

}  // namespace mev::tools
