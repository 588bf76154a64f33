/*
 * Keeps the ledger of live host objects and judges gate calls. A CountedObject links itself into
 * its Session's list on construction and unlinks on destruction; the ledger queries walk that list
 * from oldest to newest. An object is deleted by the release that leaves both its counts at zero.
 */
#include "hostsim/object/session.h"

#include "hostsim/object/connection_point.h"

namespace mev::hostsim {

std::optional<FaultRule> Session::JudgeGate(FaultGate gate, uint64_t ordinal,
                                            const CountedObject& object, std::string_view className,
                                            std::string member) {
  GateCall call{gate, ordinal, object.TraceName(), std::move(member)};
  // The rule is matched first so that the listener hears of the call together with its verdict.
  std::optional<FaultRule> rule = faults_.Match(gate, ordinal, className, call.object, call.member);
  if (gateListener_) gateListener_(call, rule.has_value());
  return rule;
}

size_t Session::HeldReferences() const {
  size_t n = 0;
  for (const CountedObject* o = liveFirst_; o != nullptr; o = o->liveNext_) n += o->ComRefs();
  return n;
}

size_t Session::LiveSinks() const {
  size_t n = 0;
  for (const CountedObject* o = liveFirst_; o != nullptr; o = o->liveNext_) {
    if (auto* point = dynamic_cast<const ConnectionPoint*>(o)) n += point->SinkCount();
  }
  return n;
}

std::vector<std::string> Session::HeldObjects() const {
  std::vector<std::string> out;
  for (const CountedObject* o = liveFirst_; o != nullptr; o = o->liveNext_) {
    if (o->ComRefs() == 0) continue;
    std::string line = o->TraceName();
    if (o->ComRefs() > 1) line += " x" + std::to_string(o->ComRefs());
    out.push_back(std::move(line));
  }
  return out;
}

CountedObject::CountedObject(std::shared_ptr<Session> session) : session_(std::move(session)) {
  Session& s = *session_;
  livePrev_ = s.liveLast_;
  (livePrev_ != nullptr ? livePrev_->liveNext_ : s.liveFirst_) = this;
  s.liveLast_ = this;
  ++s.liveCount_;
}

CountedObject::~CountedObject() {
  // The object's shared pointer keeps the Session alive through this body; session_ is destroyed
  // only after the unlinking.
  Session& s = *session_;
  (livePrev_ != nullptr ? livePrev_->liveNext_ : s.liveFirst_) = liveNext_;
  (liveNext_ != nullptr ? liveNext_->livePrev_ : s.liveLast_) = livePrev_;
  --s.liveCount_;
}

ULONG CountedObject::ComRelease() noexcept {
  if (comRefs_ == 0) return 0;  // an unbalanced Release is the caller's fault; never go below
  // Copied out because DeleteIfUnused may free this object. A result of 0 need not mean that it is
  // gone: a host reference can still hold it.
  const ULONG left = --comRefs_;
  if (left == 0) DeleteIfUnused();
  return left;
}

void CountedObject::HostRelease() noexcept {
  if (hostRefs_ == 0) return;
  if (--hostRefs_ == 0) DeleteIfUnused();
}

void CountedObject::DeleteIfUnused() noexcept {
  // A new object has both counts at zero and still lives, since only a release makes this test.
  if (comRefs_ == 0 && hostRefs_ == 0) delete this;
}

}  // namespace mev::hostsim
