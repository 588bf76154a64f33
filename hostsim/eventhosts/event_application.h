#pragma once
// The Application of the hosts whose object model the add-ins use only for its events
// (Excel, PowerPoint, Access, Project, FrontPage, Visio, Publisher) and of MapPoint, which
// adds its own commands instead of command bars. The events come from the host's published
// table, raised by the user's "raise".
#include <vector>

#include "hostsim/host/application.h"
#include "hostsim/object/connection_point.h"
#include "hostsim/object/event_args.h"
#include "platform/com/com.h"

namespace mev::hostsim {

// A MapPoint command: a menu entry that calls MethodName on Target.
struct MapPointCommand {
  WString displayName;
  WString methodName;
  IDispatch* target = nullptr;  // held
};

class EventApplication : public Application {
 public:
  explicit EventApplication(OfficeHost& host);
  ~EventApplication() override;
  EventPoints& Events() noexcept { return events_; }
  bool HasEvents() const noexcept { return hasEvents_; }

  // MapPoint's commands, in the order they were added.
  const std::vector<MapPointCommand>& Commands() const noexcept { return commands_; }
  // The user picks the command: MethodName is called on its target through IDispatch.
  HRESULT RunCommand(const MapPointCommand& command);
  void ReleaseCommands() noexcept;

 protected:
  const MemberTable& Members() const override;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override;

 private:
  bool mappoint_;
  bool bars_;
  bool hasEvents_ = false;
  EventSource source_{*this};
  EventPoints events_;
  std::vector<MapPointCommand> commands_;
};

}  // namespace mev::hostsim
