#pragma once
// mevhost's subcommands: each is one line of the table in main.cpp, with the options that all
// of them share already read.
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/scenario/run_state.h"

namespace mev::tools {

// Exit codes of every subcommand.
inline constexpr int kHeld = 0;        // every expectation held
inline constexpr int kLineFailed = 1;  // a line did not hold (named on standard error)
inline constexpr int kMalformed = 2;   // a malformed scenario, or a wrong command line
// What a subcommand answers for words it cannot take: main prints the usage and exits 2.
inline constexpr int kWrongCommandLine = -1;

// The command line after the subcommand's name: --trace and --machine DIR taken out (the
// machine is set at once), the rest left in order.
struct HostCommandLine {
  hostsim::RunOptions options;
  std::vector<std::string> words;
};

struct Subcommand {
  std::string_view name;
  std::string_view usage;  // the arguments after the name
  std::string_view help;   // one line
  int (*run)(HostCommandLine line);
  // A subcommand with switches of its own reads the whole command line itself.
  int (*runArguments)(int argc, char** argv) = nullptr;
};

// Prints one transcript line on standard output at once.
void PrintLine(const std::string& line);

// The subcommands (each in a file of its own).
int RunScenarioFile(HostCommandLine line);  // run FILE
int RunShell(HostCommandLine line);         // shell
int ShowPicture(HostCommandLine line);      // show --svg OUT FILE

// The scenario's text ("-": standard input) and its folder; false when it cannot be read.
bool ReadScenarioText(const std::string& file, std::string& text, std::filesystem::path& folder);

}  // namespace mev::tools
