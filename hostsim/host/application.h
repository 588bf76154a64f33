#pragma once
// The host's Application object: the root of its object model, what add-ins get in
// OnConnection and what CoCreateInstance of the host's ProgID answers. Host-specific object
// models derive from it and include BaseMembers() in their own member table.
#include "hostsim/object/host_object.h"

namespace mev::hostsim {

class OfficeHost;

class Application : public HostObject {
 public:
  explicit Application(OfficeHost& host);
  std::string ClassName() const override { return "Application"; }
  std::string TraceName() const override;
  OfficeHost& Host() const noexcept { return *host_; }
  // The host, or nullptr once it has quit.
  OfficeHost* HostOrNull() const noexcept { return host_; }
  // The host is gone; the object answers only as discarded.
  void Detach() noexcept;

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  // Name, Version, CommandBars (for hosts that have them), COMAddIns, Quit, ...
  static const MemberTable& BaseMembers(bool withCommandBars);

 private:
  OfficeHost* host_;
  const IID* iid_;
};

// A host window as an object (Outlook's ActiveWindow): its command bars and caption.
class WindowObject : public HostObject {
 public:
  WindowObject(Application& app, size_t windowIndex, const IID* iid, std::string className);
  std::string ClassName() const override { return className_; }
  size_t WindowIndex() const noexcept { return index_; }
  // The window, raising hr::kDiscarded when it or its host is gone.
  const struct HostWindow& Window() const;

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;

 private:
  // Through the application, which outlives the host as a discarded object: a window object
  // that an add-in keeps past the host's end fails its calls instead of reaching a freed host.
  Ref<Application> app_;
  size_t index_;
  const IID* iid_;
  std::string className_;
};

}  // namespace mev::hostsim
