#pragma once
// The model of the hosts that add-ins reach only through their application events (Excel,
// PowerPoint, Access, Project, FrontPage, Visio, Publisher) and of MapPoint with its commands.
#include <vector>

#include "hostsim/app/host_model.h"
#include "hostsim/apps/event_application.h"
#include "hostsim/apps/event_table_raiser.h"
#include "hostsim/apps/host_action.h"

namespace mev::hostsim {

class AppsModel : public HostModel {
 public:
  explicit AppsModel(OfficeHost& host) : host_(host) {}
  ~AppsModel() override;
  Ref<Application> CreateApplication() override;
  void BeginQuit() override;
  void Ended() override;
  void Act(const std::vector<Token>& line) override;

  EventApplication* App() const noexcept { return app_; }
  EventTableRaiser& Raiser() noexcept { return raiser_; }

 private:
  OfficeHost& host_;
  EventApplication* app_ = nullptr;  // the host holds it
  EventTableRaiser raiser_;
};

// "raise" and "expect event" on an application's table; false for any other action.
bool ActOnEventTable(const HostAction& action, OfficeHost& host,
                     const hostmodel::EventInterface* table, EventPoints* points,
                     EventTableRaiser& raiser);

}  // namespace mev::hostsim
