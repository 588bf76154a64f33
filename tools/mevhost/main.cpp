// mevhost: the simulated Office. Runs a scenario against one of the ten hosts and prints the
// transcript (what the user would have seen, and what the expectations found), lets a person
// act as the user, or draws the bars of the active window.
//
// Exit code: 0 when every expectation held, 1 when a line failed (named on standard error),
// 2 for a malformed scenario or a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/machine.h"
#include "tools/common/command_line.h"
#include "tools/common/escaped_text.h"
#include "tools/mevhost/budget.h"
#include "tools/mevhost/subcommand.h"
#include "tools/mevhost/sweep.h"

namespace {

using mev::tools::HostCommandLine;
using mev::tools::Subcommand;

// A new subcommand is one line here and a file of its own.
constexpr Subcommand kSubcommands[] = {
    {"run", "FILE", "run the scenario in FILE (- reads standard input)",
     mev::tools::RunScenarioFile},
    {"shell", "", "act as the user, one line at a time", mev::tools::RunShell},
    {"show", "--svg OUT FILE", "run the scenario in FILE and draw the active window's bars",
     mev::tools::ShowPicture},
    {"budget", "FILE", "five runs of FILE against Outlook's time limits", nullptr,
     mev::tools::Budget},
    {"sweep", "FILE [--kinds K,...] [--jobs N] [--timeout S] [--trace K]",
     "one run of FILE for each host call failing in turn", nullptr, mev::mevhost::Sweep},
};

void PrintUsage(std::FILE* to) {
  bool first = true;
  for (const Subcommand& s : kSubcommands) {
    std::string line = std::string(first ? "usage: " : "       ") + "mevhost " +
                       std::string(s.name) + (s.usage.empty() ? "" : " ") + std::string(s.usage) +
                       (s.runArguments ? " [--machine DIR]" : " [--trace] [--machine DIR]");
    std::fprintf(to, "%s\n           %s\n", line.c_str(), std::string(s.help).c_str());
    first = false;
  }
  std::fputs(
      "       mevhost --help | --version\n"
      "--trace prints every call an add-in makes into the host. The simulated machine is the\n"
      "folder --machine names, else the one in MEV_MACHINE, else "
#ifdef _WIN32
      "%LOCALAPPDATA%\\mevaddin\\machine.\n"
#else
      "~/.local/share/mevaddin/machine.\n"
#endif
      "Exit codes: 0 every expectation held, 1 a line failed, 2 a malformed scenario or a\n"
      "wrong command line.\n",
      to);
}

int Usage() {
  PrintUsage(stderr);
  return mev::tools::kMalformed;
}

}  // namespace

int main(int argc, char** argv) {
  mev::tools::UseUtf8Console();
  const std::vector<std::string> args = mev::tools::Utf8Arguments(argc, argv);
  if (args.size() == 1 && mev::tools::IsHelpSwitch(args[0])) {
    PrintUsage(stdout);
    return 0;
  }
  if (args.size() == 1 && mev::tools::IsVersionSwitch(args[0])) {
    std::printf("%s\n", mev::tools::VersionLine("mevhost").c_str());
    return 0;
  }
  if (args.empty()) return Usage();
  const Subcommand* chosen = nullptr;
  for (const Subcommand& s : kSubcommands) {
    if (args[0] == s.name) chosen = &s;
  }
  if (chosen == nullptr) {
    std::fprintf(stderr, "mevhost: unknown subcommand %s\n", mev::tools::Escaped(args[0]).c_str());
    return Usage();
  }
  if (chosen->runArguments != nullptr) return chosen->runArguments(argc, argv);
  HostCommandLine line;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--trace") {
      line.options.trace = true;
    } else if (args[i] == "--machine" && i + 1 < args.size()) {
      mev::os::SetMachineDirectory(mev::tools::PathFromUtf8(args[++i]));
    } else if (mev::tools::IsHelpSwitch(args[i])) {
      PrintUsage(stdout);
      return 0;
    } else {
      line.words.push_back(args[i]);
    }
  }
  const int code = chosen->run(std::move(line));
  return code == mev::tools::kWrongCommandLine ? Usage() : code;
}
