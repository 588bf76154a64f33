#include "hostsim/eventhosts/event_host_model.h"

#include "hostsim/host/office_host.h"

namespace mev::hostsim {

EventHostModel::~EventHostModel() {
  Ended();
}

Ref<Application> EventHostModel::CreateApplication() {
  auto app = MakeRef<EventApplication>(host_);
  app_ = app.get();
  return app;
}

void EventHostModel::BeginQuit() {
  // A host whose table has a plain Quit tells its sinks that it goes.
  const hostmodel::EventInterface* table = host_.Config().info.applicationEvents;
  if (app_ == nullptr || table == nullptr) return;
  const hostmodel::EventInfo* quit = hostmodel::FindEvent(table->events, std::string_view("Quit"));
  if (quit != nullptr && quit->params.empty()) app_->Events().Raise(quit->dispid);
}

void EventHostModel::Ended() {
  if (app_) app_->ReleaseCommands();
  app_ = nullptr;
}

}  // namespace mev::hostsim
