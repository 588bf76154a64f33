#pragma once
// Scopes instead of hand-written try/finally:
//
//   const auto close = MakeScopeExit([this]() noexcept { Close(); });  // on every way out
//
//   UpdateScope update(list);  // list.BeginUpdate()
//   ...                        // a failure here ends the update on its way out
//   update.End();              // list.EndUpdate(), whose failure reaches the caller
//
// A scope runs its action from its destructor, where nothing may raise: ScopeExit takes
// noexcept actions only. UpdateScope's End ends the update on the normal path and raises what
// EndUpdate raises; a scope left without End (on the way out of a failure, whose fault is the
// one reported) ends it from its destructor and swallows what EndUpdate raises.
//
// A scope object is a local of the function that uses it, so a virtual function it calls
// (EndUpdate) runs while its object is fully alive.
#include <type_traits>
#include <utility>

namespace mev {

template <class Action>
class [[nodiscard]] ScopeExit {
  static_assert(std::is_nothrow_invocable_v<Action&>,
                "a scope's action runs in a destructor: declare it noexcept");

 public:
  explicit ScopeExit(Action action) noexcept(std::is_nothrow_move_constructible_v<Action>)
      : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { Reset(); }

  // Runs the action now, once.
  void Reset() noexcept {
    if (!armed_) return;
    armed_ = false;
    action_();
  }
  // The action will not run.
  void Release() noexcept { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

template <class Action>
[[nodiscard]] ScopeExit<std::decay_t<Action>> MakeScopeExit(Action&& action) {
  return ScopeExit<std::decay_t<Action>>(std::forward<Action>(action));
}

// Holds an update (BeginUpdate/EndUpdate, as TStrings and TCollection count them) open for a
// scope. A null target holds nothing.
template <class Target>
class [[nodiscard]] UpdateScope {
 public:
  explicit UpdateScope(Target& target) : UpdateScope(&target) {}
  explicit UpdateScope(Target* target) : target_(target) {
    if (target_ != nullptr) target_->BeginUpdate();
  }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;
  ~UpdateScope() {
    if (target_ == nullptr) return;
    try {
      target_->EndUpdate();
    } catch (...) {
      // Only on the way out of a failure: that failure is the one the caller sees.
    }
  }

  // Ends the update on the normal path; EndUpdate's failure reaches the caller.
  void End() {
    if (Target* target = std::exchange(target_, nullptr)) target->EndUpdate();
  }

 private:
  Target* target_;
};

}  // namespace mev
