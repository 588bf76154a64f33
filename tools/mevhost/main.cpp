// mevhost: the simulated Office. Runs a scenario against one of the ten hosts and prints the
// transcript: what the user would have seen, and what the expectations found.
//
//   mevhost run FILE [--trace] [--machine DIR]     (FILE "-" reads standard input)
//   mevhost --version
//
// Exit code: 0 when every expectation held, 1 when a line failed (named on standard error),
// 2 for a malformed scenario or a wrong command line.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "hostsim/scenario/library.h"
#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "platform/com/com.h"
#include "platform/os/machine.h"
#include "platform/platform_info.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mevhost run FILE [--trace] [--machine DIR]\n"
               "       mevhost --version\n"
               "The simulated machine is the folder MEV_MACHINE names, else %s.\n",
               mev::os::MachineDirectory().string().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("mevhost %s (%s)\n", mev::PlatformVersion(), mev::PlatformName());
    return 0;
  }
  if (argc < 3 || std::strcmp(argv[1], "run") != 0) return Usage();
  std::string file;
  mev::hostsim::RunOptions options;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--trace") == 0) {
      options.trace = true;
    } else if (std::strcmp(argv[i], "--machine") == 0 && i + 1 < argc) {
      mev::os::SetMachineDirectory(argv[++i]);
    } else if (file.empty()) {
      file = argv[i];
    } else {
      return Usage();
    }
  }
  if (file.empty()) return Usage();

  std::stringstream text;
  std::filesystem::path scenarioFolder;
  if (file == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "mevhost: cannot read %s\n", file.c_str());
      return 2;
    }
    text << in.rdbuf();
    scenarioFolder = std::filesystem::absolute(file).parent_path();
  }

  std::vector<mev::hostsim::Command> commands;
  try {
    commands = mev::hostsim::ParseScenario(text.str());
  } catch (const mev::hostsim::ScenarioError& e) {
    std::fprintf(stderr, "mevhost: %s: malformed scenario, %s\n", file.c_str(), e.what());
    return 2;
  }

  if (!scenarioFolder.empty()) options.libraryFolders.push_back(scenarioFolder);
  options.libraryFolders.push_back(mev::hostsim::ProgramFolder());
  options.print = [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };

  CoInitialize(nullptr);
  int result = 0;
  {
    mev::hostsim::ScenarioRunner runner(std::move(options));
    result = runner.Run(commands);
    if (result != 0) std::fprintf(stderr, "mevhost: %s: %s\n", file.c_str(), runner.Failure().c_str());
  }
  CoUninitialize();
  return result;
}
