#pragma once
// TOleApplicationOf: the component of a host application, which can be asked to quit the host
// when it lets it go (AutoQuit, published) and to quit it now (Quit).
#include <string>
#include <utility>

#include "hostwrappers/ole_server_of.h"

namespace mev {

template <class Derived, class Interface>
class TOleApplicationOf : public TOleServerOf<Derived, Interface> {
  using Base = TOleServerOf<Derived, Interface>;

 public:
  // Disconnects here, while AutoQuit still decides.
  ~TOleApplicationOf() override { this->DisconnectOnDestroy(); }

  void Disconnect() override {
    ComPtr<Interface> intf = this->ReleaseServer();
    if (intf && FAutoQuit) Dispatch(ComPtr<IDispatch>(intf)).Call("Quit");
  }
  // Quit the host at disconnection (the framework never sets it).
  bool AutoQuit() const noexcept { return FAutoQuit; }
  void SetAutoQuit(bool Value) noexcept { FAutoQuit = Value; }

  // Calls on the host object by name, through DefaultInterface.
  void Quit() { this->Late().Call("Quit"); }

 protected:
  using Base::Base;

  // Derived's class description: AutoQuit, then its events.
  static vcl::TClassInfo DescribeClass(std::string Name) {
    vcl::TClassBuilder<Derived, TOleServer> builder(std::move(Name));
    builder.Bool("AutoQuit", &Derived::AutoQuit, &Derived::SetAutoQuit, false);
    Base::PublishEventsOf(builder);
    return builder.Build();
  }

 private:
  bool FAutoQuit = false;
};

}  // namespace mev
