/*
 * Answers the members that the simulated applications share, and those of the window objects that
 * ActiveWindow hands out. An application reaches its host through a pointer that Detach clears, so
 * members that need the host test it on each call. A window object keeps its application and a
 * position in the host's window list, and looks the window up anew each time instead of holding a
 * pointer to it.
 */
#include "hostsim/host/application.h"

#include "hostmodel/outlook.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/host/com_addins.h"
#include "hostsim/host/office_host.h"

namespace mev::hostsim {
Application::Application(OfficeHost& host)
    : HostObject(host.SharedSession()), host_(&host), iid_(&host.Config().info.identifyingIid) {}

std::string Application::TraceName() const {
  // After Detach the name is just an empty pair of quotes.
  return "Application " + Quote(host_ ? host_->HostName() : std::string());
}

void Application::Detach() noexcept {
  // Cleared before Discard, so anything that runs from there already finds no host.
  host_ = nullptr;
  Discard();
}

std::span<const IID* const> Application::Iids() const {
  return {&iid_, 1};
}

const MemberTable& Application::Members() const {
  // A detached application has no configuration to ask and gets the table with command bars.
  return BaseMembers(host_ == nullptr || host_->Config().hasCommandBars);
}

namespace {

// The application's own collection is the main window's.
void GetCommandBars(Application& a, const Args&, Result& r) {
  // Stays null, and is returned as such, when no main window has bars. Otherwise the first one in
  // the list wins.
  CommandBars* mainBars = nullptr;
  for (const auto& w : Required(a.HostOrNull()).Windows()) {
    if (w.kind == WindowKind::kMain && w.bars) {
      mainBars = w.bars.get();
      break;
    }
  }
  r.SetObject(mainBars);
}

void GetActiveWindow(Application& a, const Args&, Result& r) {
  OfficeHost& host = Required(a.HostOrNull());
  HostWindow* w = host.ActiveWindow();
  if (w == nullptr) {
    r.SetObject(nullptr);
    return;
  }
  // The position follows from the address, which works because the active window is an element of
  // the host's list: an address two elements past data() gives 2. Unlike the pointer, the index
  // does not dangle when the list reallocates.
  size_t index = static_cast<size_t>(w - host.Windows().data());
  const bool outlook = host.Config().host == hostmodel::Host::Outlook;
  const bool inspector = w->kind == WindowKind::kInspector;
  const IID* iid = outlook ? (inspector ? &IidOf<hostmodel::outlook::_Inspector>()
                                        : &IidOf<hostmodel::outlook::_Explorer>())
                           : nullptr;
  std::string name = outlook ? (inspector ? "Inspector" : "Explorer") : "Window";
  // Each read of ActiveWindow makes a new object, so two reads give different objects for the same
  // window.
  auto window = MakeRef<WindowObject>(a, index, iid, name);
  r.SetObject(window.get());
}

}  // namespace

const MemberTable& Application::BaseMembers(bool withCommandBars) {
  using B = MemberTableBuilder<Application>;
  // The tables hold no state of one application, so each variant is built once and shared; the
  // instance comes in as the first argument of each function.
  auto build = [](bool hasBars) {
    B b;
    b.Property("Name",
               [](Application& a, const Args&, Result& r) {
                 r.SetString(Widen(Required(a.host_).Config().displayName));
               })
        .Property("Version",
                  [](Application& a, const Args&, Result& r) {
                    // Major version 11 reads as "11.0".
                    r.SetString(Widen(std::to_string(Required(a.host_).MajorVersion()) + ".0"));
                  })
        .Property("Application", [](Application& a, const Args&, Result& r) { r.SetObject(&a); })
        .Property("Parent", [](Application& a, const Args&, Result& r) { r.SetObject(&a); })
        .Property("COMAddIns", [](Application& a, const Args&,
                                  Result& r) { r.SetObject(Required(a.host_).ComAddIns()); })
        .Property(
            "Visible",
            [](Application& a, const Args&, Result& r) {
              // True as long as the host has a window. Assigning the property only reads the value
              // as a Boolean and changes nothing.
              r.SetBool(!Required(a.host_).Windows().empty());
            },
            [](Application&, const Args& a) { (void)a.BoolValue(); })
        .Call("Quit", {"SaveChanges", "OriginalFormat", "RouteDocument"},
              [](Application& a, const Args&, Result&) { Required(a.host_).RequestQuit(); });
    // For a host without command bars both names are left out of the table, ActiveWindow included.
    if (hasBars) {
      b.Property("CommandBars", GetCommandBars);
      b.Property("ActiveWindow", GetActiveWindow);
    }
    return b.Build();
  };
  static const MemberTable withBars = build(true);
  static const MemberTable withoutBars = build(false);
  return withCommandBars ? withBars : withoutBars;
}

WindowObject::WindowObject(Application& app, size_t index, const IID* iid, std::string className)
    : HostObject(app.SharedSession()),
      app_(&app),
      index_(index),
      iid_(iid),
      className_(std::move(className)) {}

std::span<const IID* const> WindowObject::Iids() const {
  // Only Outlook windows are given an interface of their own; the rest add none.
  if (iid_ == nullptr) return {};
  return {&iid_, 1};
}

const MemberTable& WindowObject::Members() const {
  using B = MemberTableBuilder<WindowObject>;
  static const MemberTable table =
      B().Property("CommandBars",
                   [](WindowObject& w, const Args&, Result& r) {
                     const HostWindow& window = w.Window();
                     // A window without bars is answered as a discarded object, not with an empty
                     // result.
                     if (!window.bars) ThrowDiscarded();
                     r.SetObject(window.bars.get());
                   })
          .Property("Caption", [](WindowObject& w, const Args&,
                                  Result& r) { r.SetString(Widen(w.Window().caption)); })
          .Property("Application",
                    [](WindowObject& w, const Args&, Result& r) { r.SetObject(w.app_.get()); })
          .Build();
  return table;
}

const HostWindow& WindowObject::Window() const {
  OfficeHost* host = app_->HostOrNull();
  // The list may have shrunk since the object was made: index 2 with two windows left is past the
  // end. The reference returned below points into that list, so use it at once and do not keep it.
  if (host == nullptr || index_ >= host->Windows().size()) {
    ThrowDiscarded();
  }
  return host->Windows()[index_];
}

}  // namespace mev::hostsim
