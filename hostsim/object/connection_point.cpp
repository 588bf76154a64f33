/*
 * Connects event sinks to a host object and calls them. An EventSource acts as the owner's
 * connection point container: FindConnectionPoint hands out a ConnectionPoint, Advise stores a
 * sink under a new cookie, Raise calls the stored sinks, and Unadvise or DropSinks lets them go.
 * sinks_ holds a reference to each sink, and owners_ keeps under the same cookie what the
 * session's clock gave as current at Advise, for the timing in Raise. Advise, Unadvise and
 * FindConnectionPoint also pass a gate of the session, which can refuse them with a code of its
 * own.
 */
#include "hostsim/object/connection_point.h"

#include <cstdio>
#include <cstring>

#include "hostsim/object/host_object.h"
#include "hostsim/object/variant.h"

namespace mev::hostsim {

ConnectionPoint::ConnectionPoint(std::shared_ptr<Session> session, const IID& iid,
                                 std::string interfaceName, HostObject* owner)
    : CountedObject(std::move(session)),
      iid_(iid),
      interfaceName_(std::move(interfaceName)),
      owner_(owner) {}

ConnectionPoint::~ConnectionPoint() {
  DropSinks();
}

std::string ConnectionPoint::TraceName() const {
  return "ConnectionPoint " + interfaceName_ + (owner_ ? " of " + owner_->TraceName() : "");
}

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** out) noexcept {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (SameIid(iid, IidOf<IUnknown>()) || SameIid(iid, IidOf<IConnectionPoint>())) {
    *out = static_cast<IConnectionPoint*>(this);
    ComAddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) noexcept {
  if (iid == nullptr) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(
    IConnectionPointContainer** container) noexcept {
  if (container == nullptr) return E_POINTER;
  *container = nullptr;
  if (owner_ == nullptr) return E_UNEXPECTED;
  void* p = nullptr;
  const HRESULT h = owner_->QueryInterface(IidOf<IConnectionPointContainer>(), &p);
  *container = static_cast<IConnectionPointContainer*>(p);
  return h;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) noexcept {
  if (cookie == nullptr) return E_POINTER;
  *cookie = 0;
  if (sink == nullptr) return E_POINTER;
  if (owner_ == nullptr || owner_->Discarded()) return CONNECT_E_CANNOTCONNECT;
  if (const HRESULT refused = Gate(FaultGate::kAdvise); FAILED(refused)) return refused;
  // Office asks the sink for the event interface; a sink that does not answer it is refused.
  void* p = nullptr;
  // The reference this query returns is the one sinks_ keeps; the catch below gives it back.
  if (FAILED(sink->QueryInterface(iid_, &p)) || p == nullptr) return CONNECT_E_CANNOTCONNECT;
  try {
    const DWORD c = nextCookie_++;
    owners_[c] = GetSession().Clock().Current();
    sinks_.emplace(c, static_cast<IDispatch*>(p));
    *cookie = c;
    return S_OK;
  } catch (...) {
    static_cast<IUnknown*>(p)->Release();
    return E_OUTOFMEMORY;
  }
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) noexcept {
  auto it = sinks_.find(cookie);
  if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
  // A refusal comes before anything is erased, so the sink stays connected under its cookie.
  if (const HRESULT refused = Gate(FaultGate::kUnadvise); FAILED(refused)) return refused;
  IDispatch* sink = it->second;
  // The entry goes first because Release can run the sink's own code, which may call back into
  // this point.
  sinks_.erase(it);
  owners_.erase(cookie);
  sink->Release();
  return S_OK;
}

// Gives S_OK when no rule applies, else the rule's code. An exception must not leave a noexcept
// method, so it becomes E_OUTOFMEMORY.
HRESULT ConnectionPoint::Gate(FaultGate gate) noexcept {
  try {
    const auto rule = GetSession().PassGate(
        gate, *this, [&] { return std::pair(std::string("ConnectionPoint"), interfaceName_); });
    return rule ? rule->code : S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) noexcept {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

// Every sink called gets the same argument array, so a value that one writes back by reference is
// there for the next. The result counts failing sinks too, but not those skipped.
size_t ConnectionPoint::Raise(DISPID dispid, std::span<VARIANT> argsLastFirst) {
  // A sink may unadvise itself or others while it runs: call a snapshot, each held.
  std::vector<std::pair<DWORD, IDispatch*>> snapshot(sinks_.begin(), sinks_.end());
  for (auto& [cookie, sink] : snapshot) sink->AddRef();
  size_t called = 0;
  for (auto& [cookie, sink] : snapshot) {
    // With cookies 1 and 2 in the snapshot, sink 1 may remove 2, which is then passed over; a sink
    // added during the calls waits for the next Raise.
    if (sinks_.find(cookie) == sinks_.end()) continue;  // unadvised meanwhile
    DISPPARAMS dp{};
    dp.rgvarg = argsLastFirst.data();
    dp.cArgs = static_cast<UINT>(argsLastFirst.size());
    EXCEPINFO excep{};
    UINT argErr = 0;
    HRESULT h = E_UNEXPECTED;
    try {
      const auto owner = owners_.find(cookie);
      HandlerClock& clock = GetSession().Clock();
      HandlerClock::HandlerScope timing(
          clock, owner == owners_.end() ? nullptr : owner->second,
          clock.StepName().empty() ? interfaceName_ : clock.StepName());
      h = sink->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &dp, nullptr, &excep, &argErr);
    } catch (...) {
      GetSession().NoteEscape();
      GetSession().ReportEventFailure(TraceName() + ": a sink raised an exception");
      // Already reported above; a failure code here would report it a second time.
      h = S_OK;
    }
    ++called;
    if (FAILED(h)) {
      char code[16];
      // The sink's own code is preferred to the general one: DISP_E_EXCEPTION with scode
      // 0x80004005 prints 0x80004005, with scode 0 it prints 0x80020009.
      std::snprintf(code, sizeof code, "0x%08X",
                    static_cast<unsigned>(h == DISP_E_EXCEPTION && excep.scode ? excep.scode : h));
      std::string text = TraceName() + ": a sink failed with " + code;
      if (excep.bstrDescription) text += " (" + Narrow(excep.bstrDescription) + ")";
      GetSession().ReportEventFailure(text);
    }
    // Invoke leaves these strings to its caller, so they are freed after each sink, whether or not
    // it failed.
    if (excep.bstrSource) SysFreeString(excep.bstrSource);
    if (excep.bstrDescription) SysFreeString(excep.bstrDescription);
    if (excep.bstrHelpFile) SysFreeString(excep.bstrHelpFile);
  }
  for (auto& [cookie, sink] : snapshot) sink->Release();
  return called;
}

void ConnectionPoint::DropSinks() noexcept {
  owners_.clear();
  // Starts again from begin() each time, since Release may run code that changes sinks_.
  while (!sinks_.empty()) {
    IDispatch* sink = sinks_.begin()->second;
    sinks_.erase(sinks_.begin());
    sink->Release();
  }
}

EventSource::~EventSource() {
  // A client can still hold a point it got from FindConnectionPoint, so a point can outlive this
  // source.
  for (auto& p : points_) p->Orphan();
}

ConnectionPoint& EventSource::AddPoint(const IID& iid, std::string interfaceName) {
  points_.push_back(
      MakeRef<ConnectionPoint>(owner_.SharedSession(), iid, std::move(interfaceName), &owner_));
  return *points_.back();
}

ConnectionPoint* EventSource::Find(const IID& iid) const noexcept {
  for (const auto& p : points_) {
    if (SameIid(p->Iid(), iid)) return p.get();
  }
  return nullptr;
}

void EventSource::DropSinks() noexcept {
  for (auto& p : points_) p->DropSinks();
}

// Identity and lifetime are the owner's: a reference taken on the container counts as one on the
// owner.
HRESULT EventSource::QueryInterface(REFIID iid, void** out) noexcept {
  return owner_.QueryInterface(iid, out);
}
ULONG EventSource::AddRef() noexcept {
  return owner_.AddRef();
}
ULONG EventSource::Release() noexcept {
  return owner_.Release();
}

HRESULT EventSource::EnumConnectionPoints(IEnumConnectionPoints** points) noexcept {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT EventSource::FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept {
  if (point == nullptr) return E_POINTER;
  *point = nullptr;
  ConnectionPoint* p = Find(iid);
  if (p == nullptr) return CONNECT_E_NOCONNECTION;
  try {
    const auto rule = owner_.GetSession().PassGate(FaultGate::kFindConnectionPoint, owner_, [&] {
      return std::pair(owner_.ClassName(), p->InterfaceName());
    });
    if (rule) return rule->code;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  p->ComAddRef();
  *point = p;
  return S_OK;
}

}  // namespace mev::hostsim
