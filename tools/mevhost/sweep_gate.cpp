#include "tools/mevhost/sweep_gate.h"

namespace mev::mevhost {

void RestoreGate::Enter() {
  std::unique_lock lock(mutex_);
  resumed_.wait(lock, [this] { return !restoreDue_; });
  ++inFlight_;
}

void RestoreGate::Leave(bool died) {
  std::lock_guard lock(mutex_);
  --inFlight_;
  if (died && restore_) restoreDue_ = true;
  if (!restoreDue_ || inFlight_ > 0) return;
  // Those waiting to start stay out until the registry is back: the lock is held for it.
  try {
    restore_();
  } catch (...) {
    // The keeper says what failed; the runs go on in any case.
  }
  restoreDue_ = false;
  resumed_.notify_all();
}

}  // namespace mev::mevhost
