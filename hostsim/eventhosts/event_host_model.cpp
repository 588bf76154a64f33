#include "hostsim/eventhosts/event_host_model.h"

#include <stdexcept>

#include "hostsim/host/office_host.h"
#include "hostsim/lexer/tokenizer.h"

namespace mev::hostsim {

bool ActOnEventTable(const HostAction& action, OfficeHost& host,
                     const hostmodel::EventInterface* table, EventPoints* points,
                     EventTableRaiser& raiser) {
  if (action.verb != "raise" && action.verb != "expect event") return false;
  if (table == nullptr || points == nullptr) {
    throw std::runtime_error(host.HostName() + " raises no application events");
  }
  const std::vector<std::string> named(action.args.begin() + 1, action.args.end());
  if (action.verb == "raise") {
    if (!host.Running()) throw std::runtime_error(host.HostName() + " is not running");
    raiser.Raise(host, host.SharedSession(), *table, *points, action.Arg(0), named);
  } else {
    raiser.Expect(action.Arg(0), named);
  }
  return true;
}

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

void EventHostModel::Act(const std::vector<Token>& line) {
  const std::optional<HostAction> action = ReadHostAction(line);
  if (!action) throw std::runtime_error("not an action of " + host_.HostName());
  if (ActOnEventTable(*action, host_, host_.Config().info.applicationEvents,
                      app_ ? &app_->Events() : nullptr, raiser_)) {
    return;
  }
  const std::string& verb = action->verb;
  const bool commandVerb = verb == "run command" || verb == "expect command" ||
                           verb == "expect no command" || verb == "expect commands";
  if (!commandVerb || host_.Config().host != hostmodel::Host::MapPoint) {
    throw std::runtime_error(host_.HostName() + " does not know \"" + verb + "\"");
  }
  if (app_ == nullptr) throw std::runtime_error(host_.HostName() + " is not running");
  const auto& commands = app_->Commands();
  if (verb == "expect commands") {
    if (commands.size() != static_cast<size_t>(action->Number(0))) {
      throw std::runtime_error(std::to_string(commands.size()) + " command(s) in the Tools menu");
    }
    return;
  }
  const WString name = Widen(action->Arg(0));
  const MapPointCommand* found = nullptr;
  for (const auto& c : commands) {
    if (c.displayName == name) found = &c;
  }
  if (verb == "expect command" && found == nullptr) {
    throw std::runtime_error("no command " + Quote(action->Arg(0)));
  }
  if (verb == "expect no command" && found != nullptr) {
    throw std::runtime_error("the command " + Quote(action->Arg(0)) + " is there");
  }
  if (verb == "run command") {
    if (found == nullptr) throw std::runtime_error("no command " + Quote(action->Arg(0)));
    // Copied: the call may remove the command.
    MapPointCommand command = *found;
    command.target->AddRef();
    const HRESULT h = app_->RunCommand(command);
    command.target->Release();
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(h));
    host_.Note("the user runs the command " + Quote(action->Arg(0)) +
               (SUCCEEDED(h) ? std::string() : std::string(": the call failed with ") + code));
  }
}

}  // namespace mev::hostsim
