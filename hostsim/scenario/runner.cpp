/*
 * Runs scenario commands one at a time against a single RunState, either a whole list through Run
 * or line by line through RunOne. Both go through RunLine, which turns an exception into a failure
 * text and a false result.
 */
#include "hostsim/scenario/runner.h"

#include "hostsim/host/office_host.h"
#include "hostsim/scenario/verbs.h"

namespace mev::hostsim {

ScenarioRunner::ScenarioRunner(RunOptions options) : state_(std::move(options)) {}

ScenarioRunner::~ScenarioRunner() {
  Finish();
}

bool ScenarioRunner::RunLine(const Command& c, bool byHand) {
  try {
    // A scenario's order is checked when it is read; lines typed by hand are checked here.
    if (byHand && !state_.Host() && !IsHostLine(c)) Failed("the first line is \"host NAME\"");
    if (byHand && state_.Host() && IsHostLine(c)) Failed("one host per run");
    c.verb->run(state_, c);
    // Inside the try, so an error raised while quitting fails the line that led to it.
    if (OfficeHost* host = state_.Host()) host->RunPendingQuit();
    return true;
  } catch (const std::exception& e) {
    failure_ = "line " + std::to_string(c.line) + ": " + c.source + ": " + e.what();
    state_.Print("FAILED " + failure_);
    return false;
  }
}

bool ScenarioRunner::RunOne(const Command& c) {
  failure_.clear();
  return RunLine(c, true);
}

void ScenarioRunner::Finish() {
  OfficeHost* host = state_.Host();
  if (host && host->Running()) {
    try {
      host->Quit();
    } catch (...) {
    }
  }
}

int ScenarioRunner::Run(const std::vector<Command>& commands) {
  failure_.clear();
  bool held = true;
  for (const Command& c : commands) {
    held = RunLine(c, false);
    if (!held && state_.Options().keepGoing && !c.always) {
      held = true;
      continue;
    }
    if (!held) break;
  }
  // Quits the host before the verdict, so that what it prints while closing comes first.
  Finish();
  if (held) state_.Print("all expectations held");
  return held ? 0 : 1;
}

}  // namespace mev::hostsim
