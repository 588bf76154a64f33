#pragma once
// What all objects of one running host share: the call trace, the fault plan and the
// reference ledger (every live host object, so that the host can tell how many references
// add-ins still hold).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/object/faults.h"
#include "hostsim/object/trace.h"
#include "hostsim/resiliency/handler_clock.h"

namespace mev::hostsim {

class CountedObject;

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  CallTrace& Trace() noexcept { return trace_; }
  FaultPlan& Faults() noexcept { return faults_; }
  // Which add-in's code runs now, and how long it takes in the events Outlook times.
  HandlerClock& Clock() noexcept { return clock_; }
  uint64_t NextOrdinal() noexcept { return ++ordinal_; }

  // A call through an entry other than Invoke (QueryInterface, GetIDsOfNames, the connection
  // points): counted per entry, shown to the gate listener, and failed when a fault rule
  // picks it. The failing rule, or nothing when the call goes ahead.
  struct GateCall {
    FaultGate gate;
    uint64_t ordinal;
    std::string object;  // trace name
    std::string member;
  };
  // `names` gives {class name, member} of the call; asked for only when a listener or a rule
  // needs them, so that the common case builds no text.
  template <class Names>
  std::optional<FaultRule> PassGate(FaultGate gate, const CountedObject& object, Names&& names) {
    const uint64_t ordinal = ++gateOrdinals_[static_cast<size_t>(gate)];
    if (!gateListener_ && faults_.Empty()) return std::nullopt;
    auto [className, member] = names();
    return JudgeGate(gate, ordinal, object, className, std::move(member));
  }
  void SetGateListener(std::function<void(const GateCall&, bool failed)> listener) {
    gateListener_ = std::move(listener);
  }

  // Exceptions of add-ins that reached the host (caught at its side of the call).
  void NoteEscape() noexcept { ++escapes_; }
  size_t Escapes() const noexcept { return escapes_; }

  // The ledger: references held through COM on every live host object. The host never keeps
  // COM references on its own objects (it holds them with Ref<>), so every one counted here
  // is held by an add-in or by whoever called in.
  size_t HeldReferences() const;
  // Host objects alive (held by the host or by callers), and sinks advised on them: what a
  // long run must keep flat.
  size_t LiveObjects() const noexcept { return liveCount_; }
  size_t LiveSinks() const;
  // "CommandBar \"Standard\" x2" for every object still held.
  std::vector<std::string> HeldObjects() const;

  // The application's name for automation errors ("Microsoft Excel").
  const std::string& Source() const noexcept { return source_; }
  void SetSource(std::string source) { source_ = std::move(source); }

  // Called when a sink fails or raises while the host delivers an event to it; the host
  // reports it in its transcript.
  void SetEventFailureHandler(std::function<void(const std::string&)> handler) {
    onEventFailure_ = std::move(handler);
  }
  void ReportEventFailure(const std::string& text) const {
    if (onEventFailure_) onEventFailure_(text);
  }

 private:
  friend class CountedObject;
  std::optional<FaultRule> JudgeGate(FaultGate gate, uint64_t ordinal, const CountedObject& object,
                                     std::string_view className, std::string member);
  CallTrace trace_;
  FaultPlan faults_;
  HandlerClock clock_;
  uint64_t ordinal_ = 0;
  std::array<uint64_t, kFaultGateCount> gateOrdinals_{};
  std::function<void(const GateCall&, bool)> gateListener_;
  size_t escapes_ = 0;
  // Live objects in the order they were made, linked through the objects themselves: making
  // or freeing one touches only it and its neighbours, whatever the number alive.
  CountedObject* liveFirst_ = nullptr;
  CountedObject* liveLast_ = nullptr;
  size_t liveCount_ = 0;
  std::string source_ = "Microsoft Office";
  std::function<void(const std::string&)> onEventFailure_;
};

// Reference counting of host objects in two parts: COM references (AddRef/Release from
// callers, results handed out) and host references (Ref<> inside the object model). The
// object goes when both are gone; the ledger reads the COM part.
class CountedObject {
 public:
  CountedObject(const CountedObject&) = delete;
  CountedObject& operator=(const CountedObject&) = delete;

  ULONG ComAddRef() noexcept { return ++comRefs_; }
  ULONG ComRelease() noexcept;
  void HostAddRef() noexcept { ++hostRefs_; }
  void HostRelease() noexcept;
  ULONG ComRefs() const noexcept { return comRefs_; }

  virtual std::string TraceName() const = 0;
  Session& GetSession() const noexcept { return *session_; }
  const std::shared_ptr<Session>& SharedSession() const noexcept { return session_; }

 protected:
  explicit CountedObject(std::shared_ptr<Session> session);
  virtual ~CountedObject();

 private:
  friend class Session;
  void DeleteIfUnused() noexcept;
  std::shared_ptr<Session> session_;
  ULONG comRefs_ = 0;
  ULONG hostRefs_ = 0;
  CountedObject* livePrev_ = nullptr;
  CountedObject* liveNext_ = nullptr;
};

// The host's own reference to one of its objects.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  explicit Ref(T* p) noexcept : p_(p) {
    if (p_) p_->HostAddRef();
  }
  Ref(const Ref& o) noexcept : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
  Ref(const Ref<U>& o) noexcept : Ref(static_cast<T*>(o.get())) {}
  ~Ref() { Reset(); }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  void Reset() noexcept {
    if (T* p = p_) {
      p_ = nullptr;
      p->HostRelease();
    }
  }
  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  bool operator==(const Ref& o) const noexcept { return p_ == o.p_; }

 private:
  T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> MakeRef(A&&... args) {
  return Ref<T>(new T(std::forward<A>(args)...));
}

}  // namespace mev::hostsim
