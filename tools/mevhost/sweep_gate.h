#pragma once
// The door that a sweep's runs go through when they share a registry (the system's, under
// Windows): side by side while none has died; once one has, no run starts until those in flight
// have ended and the registry is put back, so that no run is undone half-way and none starts
// on what a dead run left.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace mev::mevhost {

class RestoreGate {
 public:
  // `restore` puts the registry back (none: the runs share nothing, there is nothing to wait
  // for); it is called with no run in flight and must not throw.
  explicit RestoreGate(std::function<void()> restore) : restore_(std::move(restore)) {}
  RestoreGate(const RestoreGate&) = delete;
  RestoreGate& operator=(const RestoreGate&) = delete;

  // Before a run starts: waits while a restore is due.
  void Enter();
  // After the run ended; `died` when it did not end normally. The last run out after a death
  // puts the registry back and lets the others start.
  void Leave(bool died);

 private:
  std::function<void()> restore_;
  std::mutex mutex_;
  std::condition_variable resumed_;
  size_t inFlight_ = 0;
  bool restoreDue_ = false;
};

// Enter on construction, Leave on destruction: a run that ends by an exception counts as dead.
class GatePass {
 public:
  explicit GatePass(RestoreGate& gate) : gate_(gate) { gate_.Enter(); }
  ~GatePass() { gate_.Leave(!endedNormally_); }
  GatePass(const GatePass&) = delete;
  GatePass& operator=(const GatePass&) = delete;
  void EndedNormally(bool normally) noexcept { endedNormally_ = normally; }

 private:
  RestoreGate& gate_;
  bool endedNormally_ = false;
};

}  // namespace mev::mevhost
