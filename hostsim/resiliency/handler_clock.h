#pragma once
// Measures the time an add-in spends in its own code while the host is in an event that
// Outlook times: the host enters an add-in (an IDTExtensibility2 member, a sink) through a
// HandlerScope, and every call the add-in makes into a host object meanwhile is counted. The
// time of a frame is its own: what nested calls into other add-ins took is theirs. A simulated
// machine can add a cost per host call, so that a scenario can ask what a slower one would do.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/resiliency/timed_event.h"

namespace mev::hostsim {

// Who the host is calling into: an opaque token per add-in (the host's slot), nullptr for none.
using AddInToken = const void*;

// One handler of one add-in in one occurrence of a timed event.
struct HandlerTime {
  AddInToken addIn = nullptr;
  std::string handler;  // "OnConnection", "FolderSwitch", ...
  double ms = 0;        // own time, with the cost of its host calls
  size_t hostCalls = 0;
};

class HandlerClock {
 public:
  HandlerClock() = default;
  HandlerClock(const HandlerClock&) = delete;
  HandlerClock& operator=(const HandlerClock&) = delete;

  // The add-in whose code runs now, nullptr while the host runs its own.
  AddInToken Current() const noexcept { return frames_.empty() ? nullptr : frames_.back().addIn; }
  // A call into a host object: counted for the add-in whose code made it.
  void CountHostCall() noexcept;
  void SetCostPerCallMs(double ms) noexcept { costPerCallMs_ = ms; }
  double CostPerCallMs() const noexcept { return costPerCallMs_; }

  // Called when the outermost timed event ends, with what each handler took in it.
  void SetOnEventEnd(std::function<void(TimedEvent, std::vector<HandlerTime>)> onEnd) {
    onEnd_ = std::move(onEnd);
  }

  // The host calls into `addIn`'s `handler` while this lives. A token of nullptr (a sink
  // that nobody's code advised) is not timed.
  class HandlerScope {
   public:
    HandlerScope(HandlerClock& clock, AddInToken addIn, std::string handler);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    HandlerClock* clock_;
  };

  // The host is in an event that Outlook times while this lives; nested ones belong to the
  // outer. Step names the handlers of the sinks raised next ("BeforeFolderSwitch").
  class EventScope {
   public:
    EventScope(HandlerClock& clock, TimedEvent event);
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;
    void Step(std::string name);

   private:
    HandlerClock* clock_;
    bool outer_;
  };

  // The name that a sink's handler goes by now.
  const std::string& StepName() const noexcept { return step_; }

 private:
  struct Frame {
    AddInToken addIn;
    std::string handler;
    std::chrono::steady_clock::time_point start;
    double nestedMs = 0;  // spent in frames above this one
    size_t calls = 0;
  };
  void Push(AddInToken addIn, std::string handler);
  void Pop() noexcept;

  std::vector<Frame> frames_;
  std::optional<TimedEvent> event_;
  std::vector<HandlerTime> times_;  // of the event under way
  std::string step_;
  double costPerCallMs_ = 0;
  std::function<void(TimedEvent, std::vector<HandlerTime>)> onEnd_;
};

}  // namespace mev::hostsim
