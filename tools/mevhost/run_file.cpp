// `mevhost run FILE`: runs a scenario and prints its transcript.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "hostsim/scenario/library.h"
#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "hostsim/scenario/verbs.h"
#include "platform/com/com.h"
#include "tools/common/command_line.h"
#include "tools/common/escaped_text.h"
#include "tools/mevhost/subcommand.h"

namespace mev::tools {

void PrintLine(const std::string& raw) {
  const std::string line = Escaped(raw);  // an add-in's text cannot drive the terminal
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool ReadScenarioText(const std::string& file, std::string& text, std::filesystem::path& folder) {
  std::stringstream in;
  if (file == "-") {
    in << std::cin.rdbuf();
  } else {
    const std::filesystem::path path = PathFromUtf8(file);
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return false;
    in << stream.rdbuf();
    folder = std::filesystem::absolute(path).parent_path();
  }
  text = in.str();
  return true;
}

// 0 when every line held, 1 when one failed, 2 when it is malformed or cannot be read.
int RunScenarioFile(HostCommandLine line) {
  if (line.words.size() != 1) return kWrongCommandLine;
  const std::string& file = line.words[0];
  const std::string shown = Escaped(file);
  std::string text;
  std::filesystem::path scenarioFolder;
  if (!ReadScenarioText(file, text, scenarioFolder)) {
    std::fprintf(stderr, "mevhost: cannot read %s\n", shown.c_str());
    return kMalformed;
  }
  std::vector<hostsim::Command> commands;
  try {
    commands = hostsim::ParseScenario(text);
  } catch (const hostsim::ScenarioError& e) {
    std::fprintf(stderr, "mevhost: %s: malformed scenario, %s\n", shown.c_str(),
                 Escaped(e.what()).c_str());
    return kMalformed;
  }
  hostsim::RunOptions options = std::move(line.options);
  if (!scenarioFolder.empty()) options.libraryFolders.push_back(scenarioFolder);
  options.libraryFolders.push_back(hostsim::ProgramFolder());
  options.print = PrintLine;
  // Lines go out as they come; of the calls only what `expect calls` can ask for stays, unless
  // an `expect trace` line will search them.
  options.keepTrace = std::any_of(commands.begin(), commands.end(), [](const hostsim::Command& c) {
    return c.verb != nullptr && c.verb->name == std::string_view("expect trace");
  });
  options.keepOutput = false;

  CoInitialize(nullptr);
  int result = kHeld;
  {
    hostsim::ScenarioRunner runner(std::move(options));
    result = runner.Run(commands);
    if (result != kHeld) {
      std::fprintf(stderr, "mevhost: %s: %s\n", shown.c_str(), Escaped(runner.Failure()).c_str());
    }
  }
  CoUninitialize();
  return result;
}

}  // namespace mev::tools
