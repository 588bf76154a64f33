// mevhost: the simulated Office. Runs a scenario against one of the ten hosts and prints the
// transcript: what the user would have seen, and what the expectations found.
//
//   mevhost run FILE [--trace] [--machine DIR]     (FILE "-" reads standard input)
//   mevhost shell [--trace] [--machine DIR]        (act as the user, one line at a time)
//   mevhost budget FILE [--machine DIR]            (five runs against Outlook's time limits)
//   mevhost --version
//
// Exit code: 0 when every expectation held, 1 when a line failed (named on standard error),
// 2 for a malformed scenario or a wrong command line.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "hostsim/scenario/library.h"
#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "platform/com/com.h"
#include "platform/os/machine.h"
#include "platform/platform_info.h"
#include "tools/mevhost/budget.h"
#include "tools/mevhost/sweep.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mevhost run FILE [--trace] [--machine DIR]\n"
               "       mevhost shell [--trace] [--machine DIR]\n"
               "       mevhost budget FILE [--machine DIR]\n"
               "       mevhost --version\n"
               "The simulated machine is the folder MEV_MACHINE names, else %s.\n",
               mev::os::MachineDirectory().string().c_str());
  return 2;
}

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Reads lines from standard input and runs each at once; a line that fails is reported and
// the session goes on. Exit code 0, or 1 when some line failed.
int Shell(mev::hostsim::RunOptions options) {
  options.libraryFolders.push_back(std::filesystem::current_path());
  options.libraryFolders.push_back(mev::hostsim::ProgramFolder());
  options.print = PrintLine;
  options.keepTrace = false;
  options.keepOutput = false;
  CoInitialize(nullptr);
  bool allHeld = true;
  {
    mev::hostsim::ScenarioRunner runner(std::move(options));
    std::string line;
    int number = 0;
    std::fputs("mevhost> ", stdout);
    std::fflush(stdout);
    while (std::getline(std::cin, line)) {
      ++number;
      try {
        if (auto command = mev::hostsim::ParseCommand(number, line)) {
          allHeld = runner.RunOne(*command) && allHeld;
        }
      } catch (const mev::hostsim::ScenarioError& e) {
        PrintLine(std::string("malformed: ") + e.what());
        allHeld = false;
      }
      std::fputs("mevhost> ", stdout);
      std::fflush(stdout);
    }
    std::fputc('\n', stdout);
    runner.Finish();
  }
  CoUninitialize();
  return allHeld ? 0 : 1;
}

// The command line: `run FILE` or `shell`, with the options of both.
struct CommandLine {
  bool shell = false;
  std::string file;
  mev::hostsim::RunOptions options;
};

// nullopt for a wrong command line. --machine takes effect at once.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  CommandLine line;
  line.shell = std::strcmp(argv[1], "shell") == 0;
  if (!line.shell && (argc < 3 || std::strcmp(argv[1], "run") != 0)) return std::nullopt;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--trace") == 0) {
      line.options.trace = true;
    } else if (std::strcmp(argv[i], "--machine") == 0 && i + 1 < argc) {
      mev::os::SetMachineDirectory(argv[++i]);
    } else if (line.file.empty()) {
      line.file = argv[i];
    } else {
      return std::nullopt;
    }
  }
  // The shell reads standard input; run needs its file.
  if (line.shell != line.file.empty()) return std::nullopt;
  return line;
}

// The scenario's text ("-": standard input) and the folder it is in; false when the file
// cannot be read.
bool ReadScenario(const std::string& file, std::string& text, std::filesystem::path& folder) {
  std::stringstream in;
  if (file == "-") {
    in << std::cin.rdbuf();
  } else {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return false;
    in << stream.rdbuf();
    folder = std::filesystem::absolute(file).parent_path();
  }
  text = in.str();
  return true;
}

// Runs the scenario in FILE: 0 when every line held, 1 when one failed, 2 when it is
// malformed or cannot be read.
int RunFile(const std::string& file, mev::hostsim::RunOptions options) {
  std::string text;
  std::filesystem::path scenarioFolder;
  if (!ReadScenario(file, text, scenarioFolder)) {
    std::fprintf(stderr, "mevhost: cannot read %s\n", file.c_str());
    return 2;
  }
  std::vector<mev::hostsim::Command> commands;
  try {
    commands = mev::hostsim::ParseScenario(text);
  } catch (const mev::hostsim::ScenarioError& e) {
    std::fprintf(stderr, "mevhost: %s: malformed scenario, %s\n", file.c_str(), e.what());
    return 2;
  }

  if (!scenarioFolder.empty()) options.libraryFolders.push_back(scenarioFolder);
  options.libraryFolders.push_back(mev::hostsim::ProgramFolder());
  options.print = PrintLine;
  // Lines go out as they come; of the calls only what `expect calls` can ask for stays.
  options.keepTrace = false;
  options.keepOutput = false;

  CoInitialize(nullptr);
  int result = 0;
  {
    mev::hostsim::ScenarioRunner runner(std::move(options));
    result = runner.Run(commands);
    if (result != 0) {
      std::fprintf(stderr, "mevhost: %s: %s\n", file.c_str(), runner.Failure().c_str());
    }
  }
  CoUninitialize();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "sweep") == 0) return mev::mevhost::Sweep(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("mevhost %s (%s)\n", mev::PlatformVersion(), mev::PlatformName());
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "budget") == 0) return mev::tools::Budget(argc, argv);
  std::optional<CommandLine> line = ParseCommandLine(argc, argv);
  if (!line) return Usage();
  if (line->shell) return Shell(std::move(line->options));
  return RunFile(line->file, std::move(line->options));
}
