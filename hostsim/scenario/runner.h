#pragma once
// Runs a parsed scenario against a simulated host: actions act as the user, expectations
// compare what the host shows. The first expectation that does not hold (or action that
// cannot be done) ends the run; the host is then shut down.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostsim/scenario/scenario.h"

namespace mev::hostsim {

class OfficeHost;
class CommandBar;
class Control;

struct RunOptions {
  // Where `register NAME` looks for libraries besides the working folder.
  std::vector<std::filesystem::path> libraryFolders;
  bool trace = false;  // print every call into a host object as it happens
  std::function<void(const std::string&)> print;  // each transcript line; default: none
};

class ScenarioRunner {
 public:
  explicit ScenarioRunner(RunOptions options);
  ~ScenarioRunner();

  // 0 when every line held, 1 when one failed (Failure() names it).
  int Run(const std::vector<Command>& commands);
  const std::string& Failure() const noexcept { return failure_; }
  OfficeHost* Host() const noexcept { return host_.get(); }
  const std::vector<std::string>& Output() const noexcept { return output_; }

 private:
  void Execute(const Command& c);
  void Print(const std::string& line);
  OfficeHost& RequireHost(const Command& c);
  CommandBar& FindBar(const Command& c);
  Control* FindControl(const Command& c, bool required);

  RunOptions options_;
  std::unique_ptr<OfficeHost> host_;
  std::string failure_;
  std::vector<std::string> output_;
};

}  // namespace mev::hostsim
