#pragma once
// The model of the hosts that add-ins reach only through their application events (Excel,
// PowerPoint, Access, Project, FrontPage, Visio, Publisher) and of MapPoint with its commands.
#include <span>
#include <vector>

#include "hostsim/eventhosts/event_application.h"
#include "hostsim/eventhosts/event_table_raiser.h"
#include "hostsim/host/host_action.h"
#include "hostsim/host/host_model.h"

namespace mev::hostsim {

class EventHostModel : public HostModel {
 public:
  explicit EventHostModel(OfficeHost& host) : host_(host) {}
  ~EventHostModel() override;
  Ref<Application> CreateApplication() override;
  void BeginQuit() override;
  void Ended() override;
  void Act(const std::vector<Token>& line) override;

  OfficeHost& Host() const noexcept { return host_; }
  EventApplication* App() const noexcept { return app_; }
  EventTableRaiser& Raiser() noexcept { return raiser_; }

 private:
  OfficeHost& host_;
  EventApplication* app_ = nullptr;  // the host holds it
  EventTableRaiser raiser_;
};

// The scenario lines of these hosts: their events, and MapPoint's commands
// (event_host_actions.cpp).
std::span<const HostVerb<EventHostModel>> EventHostVerbs();

}  // namespace mev::hostsim
