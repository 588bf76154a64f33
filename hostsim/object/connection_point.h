#pragma once
// Events of host objects: a connection point per event interface, and the container that a
// host object offers through QueryInterface. Sinks are the callers' dispatch objects; the
// host raises events on them with DISPID and arguments last first, as Office does, and reads
// back by-reference arguments (CancelDefault) between sinks.
#include <map>
#include <span>
#include <string>
#include <vector>

#include "hostsim/object/session.h"
#include "platform/com/com.h"

namespace mev::hostsim {

class HostObject;

class ConnectionPoint : public IConnectionPoint, public CountedObject {
 public:
  ConnectionPoint(std::shared_ptr<Session> session, const IID& iid, std::string interfaceName,
                  HostObject* owner);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ComAddRef(); }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return ComRelease(); }
  // IConnectionPoint
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) noexcept override;
  HRESULT STDMETHODCALLTYPE
  GetConnectionPointContainer(IConnectionPointContainer** container) noexcept override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) noexcept override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) noexcept override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) noexcept override;

  std::string TraceName() const override;
  const IID& Iid() const noexcept { return iid_; }
  const std::string& InterfaceName() const noexcept { return interfaceName_; }
  size_t SinkCount() const noexcept { return sinks_.size(); }

  // Calls every sink's Invoke(dispid) with `argsLastFirst` (as DISPPARAMS wants them). A
  // failing or raising sink is reported through the session and the others still hear it.
  // Returns how many sinks were called.
  size_t Raise(DISPID dispid, std::span<VARIANT> argsLastFirst);

  // Lets go of every sink (the object was discarded, the host quits).
  void DropSinks() noexcept;
  // The owner is gone; the point stays answerable for the callers that still hold it.
  void Orphan() noexcept { owner_ = nullptr; }

 protected:
  ~ConnectionPoint() override;

 private:
  // S_OK, or the code of the fault rule that fails this Advise or Unadvise.
  HRESULT Gate(FaultGate gate) noexcept;
  IID iid_;
  std::string interfaceName_;
  HostObject* owner_;
  DWORD nextCookie_ = 1;
  std::map<DWORD, IDispatch*> sinks_;  // AddRef'd; in advise order
  // The add-in whose code advised each sink: its handlers' time is that add-in's.
  std::map<DWORD, AddInToken> owners_;
};

// The connection points of one host object and its IConnectionPointContainer. The container
// interface is a tear-off whose reference count is the owner's.
class EventSource : public IConnectionPointContainer {
 public:
  EventSource(HostObject& owner) noexcept : owner_(owner) {}
  ~EventSource();

  // Declared once per event interface when the owner is made.
  ConnectionPoint& AddPoint(const IID& iid, std::string interfaceName);
  ConnectionPoint* Find(const IID& iid) const noexcept;
  void DropSinks() noexcept;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) noexcept override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid,
                                                IConnectionPoint** point) noexcept override;

 private:
  HostObject& owner_;
  std::vector<Ref<ConnectionPoint>> points_;
};

}  // namespace mev::hostsim
