#pragma once
// What the verbs act on while a scenario runs: the run's options, the host once `host` made
// it, and the lines the run printed. A line that does not hold raises LineFailed.
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostsim/host/scenario_ui.h"

namespace mev::hostsim {

class CommandBars;
class OfficeHost;

struct RunOptions {
  // Where `register NAME` looks for libraries besides the working folder.
  std::vector<std::filesystem::path> libraryFolders;
  bool trace = false;  // print every call into a host object as it happens
  std::function<void(const std::string&)> print;  // each transcript line; default: none
  std::function<void(OfficeHost&)> onHost;        // called once the host is made
  // Whether the host keeps every call (for Trace().Entries()) and the runner every line it
  // printed (Output()); a long run keeps only the counts that `expect calls` asks for.
  bool keepTrace = true;
  bool keepOutput = true;
  // A line that does not hold is reported and the run goes on; only an `expect always` line
  // ends it (the sweep runs scenarios so, under injected faults).
  bool keepGoing = false;
  BoxAsker ask;  // answers boxes that no `answer` line answered; default: their default button
};

// A line that does not hold: the runner reports it and stops.
class LineFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Failed(const std::string& why);

class RunState {
 public:
  explicit RunState(RunOptions options);
  ~RunState();
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  const RunOptions& Options() const noexcept { return options_; }
  OfficeHost* Host() const noexcept { return host_.get(); }
  // The host of the run; its transcript (and with `trace` its calls) go to the output.
  OfficeHost& StartHost(std::unique_ptr<OfficeHost> host);
  // Raises LineFailed while there is no host.
  OfficeHost& RequireHost() const;
  // The active window's bars of the running host, nullptr when there are none.
  CommandBars* ActiveBars() const;

  void Print(const std::string& line);
  const std::vector<std::string>& Output() const noexcept { return output_; }

 private:
  RunOptions options_;
  std::vector<std::string> output_;
  std::unique_ptr<OfficeHost> host_;
};

}  // namespace mev::hostsim
