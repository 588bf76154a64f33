/*
 * Holds the host of a run and gathers the run's output. Text from the host's transcript and, when
 * asked for, from its call trace comes in through listeners and goes to Print, which stores it,
 * passes it on or both.
 */
#include "hostsim/scenario/run_state.h"

#include "hostsim/host/office_host.h"

namespace mev::hostsim {

void Failed(const std::string& why) {
  throw LineFailed(why);
}

RunState::RunState(RunOptions options) : options_(std::move(options)) {}

RunState::~RunState() {
  // The host goes first: what it says on its way out still reaches the output.
  host_.reset();
}

OfficeHost& RunState::StartHost(std::unique_ptr<OfficeHost> host) {
  host_ = std::move(host);
  // Lines written before the listener is set are printed first, so none is lost and the order is
  // kept.
  for (const auto& line : host_->GetTranscript().Lines()) Print(line);
  host_->GetTranscript().SetListener([this](const std::string& line) { Print(line); });
  host_->GetSession().Trace().KeepEntries(options_.keepTrace);
  if (options_.ask) host_->Ui().SetAsker(options_.ask);
  if (options_.trace) {
    host_->GetSession().Trace().SetListener(
        [this](const TraceEntry& e) { Print("  trace " + CallTrace::Format(e)); });
  }
  // Called last, when the listeners and the asker are already in place.
  if (options_.onHost) options_.onHost(*host_);
  return *host_;
}

OfficeHost& RunState::RequireHost() const {
  if (!host_) Failed("no host");
  return *host_;
}

CommandBars* RunState::ActiveBars() const {
  OfficeHost& host = RequireHost();
  return host.Running() ? host.ActiveCommandBars() : nullptr;
}

void RunState::Print(const std::string& line) {
  if (options_.keepOutput) output_.push_back(line);
  if (options_.print) options_.print(line);
}

}  // namespace mev::hostsim
