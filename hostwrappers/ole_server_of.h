#pragma once
// TOleServerOf: a server component that knows its server's default interface. It holds the
// server while connected (Connect, ConnectTo, Disconnect, DefaultInterface), calls on it by
// name (Late), and raises the events of Derived's event table (MEV_SERVER_EVENTS). Derived
// keeps what is its own: its server description, its host calls, its events.
#include <span>
#include <string>
#include <utility>

#include "hostwrappers/ole_server.h"
#include "hostwrappers/server_events.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/events.h"

namespace mev {

template <class Derived, class Interface>
class TOleServerOf : public TOleServer {
 public:
  // Disconnects before the server is let go: the host stops calling first.
  ~TOleServerOf() override { DisconnectOnDestroy(); }

  void Connect() override {
    if (FIntf) return;
    ComPtr<IUnknown> server = GetServer();
    if (!server) return;
    ComPtr<Interface> intf = server.template As<Interface>();
    ConnectEvents(intf.get());
    FIntf = std::move(intf);
  }
  void ConnectTo(const ComPtr<Interface>& Server) {
    Disconnect();
    FIntf = Server;
    ConnectEvents(FIntf.get());
  }
  void Disconnect() override { ReleaseServer(); }
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<Interface>& DefaultInterface() {
    if (!FIntf) Connect();
    if (!FIntf) RaiseNotConnected();
    return FIntf;
  }

  // The table of a component that raises no events; MEV_SERVER_EVENTS hides it in Derived.
  // Always one to find, rather than a test of whether Derived declares one: compilers differ
  // on when such a test is made, and one made while Derived is still incomplete says no.
  static constexpr auto EventTable() { return detail::ServerEventTable<>{}; }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    constexpr auto table = Derived::EventTable();
    detail::VisitEvents(static_cast<Derived&>(*this), table, Visitor);
  }

 protected:
  using TOleServer::TOleServer;

  // The server while connected, without connecting.
  const ComPtr<Interface>& Intf() const noexcept { return FIntf; }

  // The late-bound face of DefaultInterface.
  Dispatch& Late() {
    const auto& intf = DefaultInterface();
    if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
    return FLate;
  }

  // Ends the connection; the server it had, none when unconnected.
  ComPtr<Interface> ReleaseServer() {
    if (!FIntf) return {};
    DisconnectEvents();
    ComPtr<Interface> intf = std::move(FIntf);
    FLate = Dispatch();
    return intf;
  }

  // Derived's class description: its events, published as its event table lists them.
  static vcl::TClassInfo DescribeClass(std::string Name) {
    vcl::TClassBuilder<Derived, TOleServer> builder(std::move(Name));
    PublishEventsOf(builder);
    return builder.Build();
  }
  static void PublishEventsOf(vcl::TClassBuilder<Derived, TOleServer>& Builder) {
    constexpr auto table = Derived::EventTable();
    detail::PublishEvents(Builder, table);
  }

  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override {
    static constexpr auto kTable = Derived::EventTable();
    detail::RaiseTableEvent(static_cast<Derived&>(*this), kTable, DispID, Params);
  }

 private:
  ComPtr<Interface> FIntf;
  Dispatch FLate;
};

}  // namespace mev
