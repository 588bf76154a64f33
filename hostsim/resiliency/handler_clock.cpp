/*
 * Keeps a stack of frames, one for each add-in handler the host is inside, and turns a finished
 * frame into own time while a timed event is open. An EventScope opens the event and clears the
 * list of times; a HandlerScope inside it pushes a frame and, as it ends, adds its time to that
 * list; the outermost EventScope then hands the list to the callback. A HandlerScope therefore has
 * to end before its EventScope does, or its time is not recorded.
 */
#include "hostsim/resiliency/handler_clock.h"

namespace mev::hostsim {

std::string_view TimedEventName(TimedEvent event) noexcept {
  switch (event) {
    case TimedEvent::kStartup:
      return "start-up";
    case TimedEvent::kShutdown:
      return "shutdown";
    case TimedEvent::kFolderSwitch:
      return "folder switch";
    case TimedEvent::kItemOpen:
      return "item open";
  }
  return "?";
}

std::string_view TimedEventKey(TimedEvent event) noexcept {
  switch (event) {
    case TimedEvent::kStartup:
      return "Startup";
    case TimedEvent::kShutdown:
      return "Shutdown";
    case TimedEvent::kFolderSwitch:
      return "FolderSwitch";
    case TimedEvent::kItemOpen:
      return "ItemOpen";
  }
  return "?";
}

int TimedEventLimitMs(TimedEvent event) noexcept {
  return event == TimedEvent::kStartup ? 1000 : 500;
}

void HandlerClock::CountHostCall() noexcept {
  if (!frames_.empty()) ++frames_.back().calls;
}

void HandlerClock::Push(AddInToken addIn, std::string handler) {
  frames_.push_back(Frame{addIn, std::move(handler), std::chrono::steady_clock::now(), 0, 0});
}

void HandlerClock::Pop() noexcept {
  if (frames_.empty()) return;
  Frame frame = std::move(frames_.back());
  frames_.pop_back();
  const double elapsed =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame.start)
          .count();
  // With 120 ms elapsed, 30 of them in nested frames, and 10 host calls at 2 ms each, the own time
  // is 120 - 30 + 20 = 110 ms.
  const double own = elapsed - frame.nestedMs + costPerCallMs_ * static_cast<double>(frame.calls);
  // The outer frame waited for this one: what it took, cost included, is not the outer's.
  if (!frames_.empty()) frames_.back().nestedMs += elapsed;
  // Tested only after the outer frame was charged, so a frame that is not recorded still comes off
  // the time of the handler around it.
  if (!event_ || frame.addIn == nullptr) return;
  try {
    for (HandlerTime& t : times_) {
      // A handler entered twice in one event gets one entry with the sum: 200 ms and 350 ms become
      // 550 ms.
      if (t.addIn == frame.addIn && t.handler == frame.handler) {
        t.ms += own;
        t.hostCalls += frame.calls;
        return;
      }
    }
    times_.push_back(HandlerTime{frame.addIn, std::move(frame.handler), own, frame.calls});
  } catch (...) {
    // A time that cannot be kept is not judged.
  }
}

HandlerClock::HandlerScope::HandlerScope(HandlerClock& clock, AddInToken addIn, std::string handler)
    : clock_(&clock) {
  clock_->Push(addIn, std::move(handler));
}

HandlerClock::HandlerScope::~HandlerScope() {
  clock_->Pop();
}

HandlerClock::EventScope::EventScope(HandlerClock& clock, TimedEvent event)
    : clock_(&clock), outer_(!clock.event_) {
  if (!outer_) return;
  clock_->event_ = event;
  clock_->times_.clear();
  clock_->step_.clear();
}

void HandlerClock::EventScope::Step(std::string name) {
  if (outer_) clock_->step_ = std::move(name);
}

HandlerClock::EventScope::~EventScope() {
  if (!outer_) return;
  const TimedEvent event = *clock_->event_;
  // The event is closed and its times are moved out before the callback runs, so an event begun in
  // there counts as outermost and starts a list of its own.
  clock_->event_.reset();
  clock_->step_.clear();
  std::vector<HandlerTime> times = std::move(clock_->times_);
  clock_->times_.clear();
  if (clock_->onEnd_ && !times.empty()) {
    try {
      clock_->onEnd_(event, std::move(times));
    } catch (...) {
      // Judging is the host's business; a failure there leaves the event as it went.
    }
  }
}

}  // namespace mev::hostsim
