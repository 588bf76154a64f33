#pragma once
// TOleServer: a component that stands for one object of an automation server. It keeps the
// server's description, obtains the server (Connect) or is given it (ConnectTo), listens to
// the server's event interface through its connection point and hands every event to the
// virtual DispatchEvent with the arguments in declaration order.
//
// Delivery is safe against the component's own destruction: a handler may free the component
// that raised its event (a window's Close frees its connection). Nothing of the component is
// touched after the handler returns, and the event sink, which the host holds, outlives the
// call.
//
// No exception reaches the host: what a handler or an argument conversion raises goes to the
// component's error hook (the framework points it at the module's DoError); without a hook it
// is reported on standard error and swallowed.
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/connection_points.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/strings.h"
#include "platform/vcl/component.h"

namespace mev {

// How Connect obtains the server.
enum TConnectKind : int {
  ckRunningOrNew,       // the running instance, else a new one
  ckNewInstance,        // always a new instance
  ckRunningInstance,    // only the running instance
  ckRemote,             // a remote machine (not offered by this platform)
  ckAttachToInterface,  // never obtained: the server is given with ConnectTo
};

// The identity of the server's class and interfaces.
struct TServerData {
  CLSID ClassID{};  // all zero: resolved from ProgID
  IID IntfIID{};    // the default interface
  IID EventIID{};   // all zero: the server raises no events
  WideString LicenseKey;
  int Version = 0;
  int InstanceCount = 0;
  std::string ProgID;  // the class's ProgID, used when ClassID is not known
};

using TOleEnum = int;

// Receives what a handler or an argument conversion raised. Sender is the component, or
// null when the handler destroyed it before raising.
using TOleServerErrorHook = std::function<void(vcl::TObject* Sender, std::exception_ptr Error)>;

namespace detail {
struct ServerDelivery;
class ServerEventSink;
}  // namespace detail

class TOleServer : public vcl::TComponent {
  MEV_VCL_CLASS(TOleServer)

  explicit TOleServer(vcl::TComponent* AOwner);
  // Stops the event delivery; a derived class disconnects itself in its own destructor.
  ~TOleServer() override;

  TConnectKind ConnectKind() const noexcept { return FConnectKind; }
  void SetConnectKind(TConnectKind Value) noexcept { FConnectKind = Value; }
  const TServerData& ServerData() const noexcept { return FServerData; }

  const TOleServerErrorHook& ErrorHook() const;
  void SetErrorHook(TOleServerErrorHook Hook);

  // True while the event sink is advised to a server.
  bool EventsConnected() const noexcept;

  virtual void Connect() = 0;
  virtual void Disconnect() = 0;

 protected:
  virtual void SetServerDescription(TServerData& Data) = 0;
  // One event of the server, its arguments in declaration order; by-reference arguments are
  // references to the host's storage (written with OleVariant::SetValue).
  virtual void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) = 0;

  // Called by every derived constructor: fills ServerData through SetServerDescription.
  void InitServerData();
  // The server by ConnectKind: raises EOleSysError when it cannot be obtained.
  ComPtr<IUnknown> GetServer();
  // Advises the event sink to `server` (after dropping an earlier connection). A server that
  // has no connection point for the event interface, or refuses the sink, is kept without
  // events: EventsConnected() tells.
  void ConnectEvents(IUnknown* server) noexcept;
  // Ends the event delivery; nothing raised.
  void DisconnectEvents() noexcept;
  // For destructors: Disconnect, with what it raises (AutoQuit's Quit) sent to the error hook.
  void DisconnectOnDestroy() noexcept;

 private:
  friend class detail::ServerEventSink;

  TConnectKind FConnectKind = ckRunningOrNew;
  TServerData FServerData;
  std::shared_ptr<detail::ServerDelivery> FDelivery;
  EventConnection FConnection;
};

// The object a host call returned, asked for I; empty when the host returned none. An object
// that does not give I raises EOleSysError.
template <class I>
ComPtr<I> ResultAs(const OleVariant& result) {
  const VARTYPE type = result.ValueType();
  if (type == VT_EMPTY || type == VT_NULL) return {};
  ComPtr<IUnknown> object = result.ToUnknown();
  if (!object) return {};
  return object.template As<I>();
}

// A broken precondition of a component's use (a host method called while unconnected).
class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

// What a default interface reader raises when the component has no server.
[[noreturn]] void RaiseNotConnected();

}  // namespace mev
