#pragma once
// Connection points: connecting an event sink to an event source, and a base for sinks.
#include <span>
#include <vector>

#include "platform/com/com.h"
#include "platform/ole/com_object.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/strings.h"

namespace mev {

// Connects sink to source's connection point for eventIid and gives the cookie. Raises
// EOleSysError: E_NOINTERFACE when the source has no connection points, the source's
// failure (CONNECT_E_NOCONNECTION, CONNECT_E_CANNOTCONNECT, ...) otherwise.
DWORD Advise(IUnknown* source, REFIID eventIid, IUnknown* sink);
// Ends a connection made by Advise; raises EOleSysError on failure.
void Unadvise(IUnknown* source, REFIID eventIid, DWORD cookie);

// One connection, ended when the object goes away. It holds the source's connection point
// (not the sink): a sink that owns its own EventConnection would keep itself alive through
// the source until Disconnect is called.
class EventConnection {
 public:
  EventConnection() noexcept = default;
  // Advises; raises like Advise.
  EventConnection(IUnknown* source, REFIID eventIid, IUnknown* sink);
  EventConnection(EventConnection&& other) noexcept;
  EventConnection& operator=(EventConnection&& other) noexcept;
  EventConnection(const EventConnection&) = delete;
  EventConnection& operator=(const EventConnection&) = delete;
  ~EventConnection() { Disconnect(); }

  bool Connected() const noexcept { return cookie_ != 0; }
  DWORD Cookie() const noexcept { return cookie_; }
  // Unadvises (once); gives the source's answer. The connection counts as ended either way:
  // a source that refuses to let go is not asked again.
  HRESULT Disconnect() noexcept;

 private:
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

// Base for event sinks: an IDispatch for one event interface, known at run time.
// QueryInterface answers IUnknown, IDispatch and the event IID. Invoke hands the DISPID and
// the arguments in declaration order to OnEvent; by-reference arguments stay references, so
// OnEvent can write them with OleVariant::SetValue. Nothing OnEvent raises leaves Invoke: it
// goes through the COM boundary (GuardedInvoke, with the sink's error source) into the caller's
// exception record and DISP_E_EXCEPTION when the caller passed one, else into the HRESULT and
// the thread's error information.
class EventSinkBase : public ComObject<EventSinkBase, IDispatch> {
 public:
  explicit EventSinkBase(const IID& eventIid, WideString errorSource = {});

  const IID& EventIid() const noexcept { return eventIid_; }
  // Connects this sink to a source (raises like Advise).
  EventConnection ConnectTo(IUnknown* source);

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale,
                                        ITypeInfo** info) noexcept override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) noexcept override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                                   UINT* argError) noexcept override;

  void* QueryExtraInterface(REFIID iid) noexcept;

 protected:
  // One event. args are in declaration order; an omitted argument is Missing(). The answer is
  // Invoke's; raise for a failure.
  virtual HRESULT OnEvent(DISPID id, std::span<OleVariant> args) = 0;

 private:
  IID eventIid_;
  WideString errorSource_;
};

// Declaration-order copies of the arguments of an Invoke call: positional ones reversed, named
// ones (whose DISPIDs are parameter positions) put at their place, gaps Missing(). By-reference
// arguments stay references to the caller's storage. Raises EOleSysError(DISP_E_PARAMNOTFOUND)
// for a named argument that is not a parameter position.
std::vector<OleVariant> ArgumentsInDeclarationOrder(const DISPPARAMS& params);

}  // namespace mev
