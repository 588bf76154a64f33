// The scenario actions and expectations of the hosts simulated from their event tables:
// their application events, and MapPoint's commands.
#include <cstdio>
#include <stdexcept>

#include "hostsim/eventhosts/event_host_model.h"
#include "hostsim/host/office_host.h"
#include "hostsim/lexer/tokenizer.h"

namespace mev::hostsim {
namespace {

using Action = void (*)(EventHostModel&, const HostAction&);

// Null while there is no application, before it is created and after it has ended; RaiseTableEvent
// and ExpectTableEvent turn that into an error.
EventPoints* PointsOf(const EventHostModel& m) {
  return m.App() ? &m.App()->Events() : nullptr;
}

void RaiseEvent(EventHostModel& m, const HostAction& a) {
  RaiseTableEvent(a, m.Host(), m.Host().Config().info.applicationEvents, PointsOf(m), m.Raiser());
}

void ExpectEvent(EventHostModel& m, const HostAction& a) {
  ExpectTableEvent(a, m.Host(), m.Host().Config().info.applicationEvents, PointsOf(m), m.Raiser());
}

// Commands are MapPoint's, there while it runs.
template <Action F>
void OnMapPoint(EventHostModel& m, const HostAction& a) {
  if (m.Host().Config().host != hostmodel::Host::MapPoint) {
    throw std::runtime_error(m.Host().HostName() + " does not know \"" + a.verb + "\"");
  }
  // The handlers use App() without a test of their own and rely on this one.
  if (m.App() == nullptr) throw std::runtime_error(m.Host().HostName() + " is not running");
  F(m, a);
}

// The last command with the line's display name, nullptr for none.
const MapPointCommand* FindCommand(const EventHostModel& m, const HostAction& a) {
  const WString name = Widen(a.Arg(0));
  const MapPointCommand* found = nullptr;
  for (const auto& c : m.App()->Commands()) {
    // The loop runs on after a match, so the newest of several equal names wins: with Sync, Print,
    // Sync the third command is returned.
    if (c.displayName == name) found = &c;
  }
  return found;
}

void RunCommand(EventHostModel& m, const HostAction& a) {
  const MapPointCommand* found = FindCommand(m, a);
  if (found == nullptr) throw std::runtime_error("no command " + Quote(a.Arg(0)));
  // Copied: the call may remove the command.
  MapPointCommand command = *found;
  // The copy takes only the bare pointer. This reference keeps the target alive through the call
  // even if its method removes the command and so drops the list's reference.
  command.target->AddRef();
  const HRESULT h = m.App()->RunCommand(command);
  command.target->Release();
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(h));
  // A failed call does not fail the scenario line, it is only written to the transcript:
  // E_POINTER, for one, appears as 0x80004003.
  m.Host().Note("the user runs the command " + Quote(a.Arg(0)) +
                (SUCCEEDED(h) ? std::string() : std::string(": the call failed with ") + code));
}

void ExpectCommand(EventHostModel& m, const HostAction& a) {
  if (FindCommand(m, a) == nullptr) throw std::runtime_error("no command " + Quote(a.Arg(0)));
}

void ExpectNoCommand(EventHostModel& m, const HostAction& a) {
  if (FindCommand(m, a) != nullptr) {
    throw std::runtime_error("the command " + Quote(a.Arg(0)) + " is there");
  }
}

void ExpectCommands(EventHostModel& m, const HostAction& a) {
  // Commands are counted one by one, so two with the same display name count as two.
  const size_t count = m.App()->Commands().size();
  if (count != static_cast<size_t>(a.Number(0))) {
    throw std::runtime_error(std::to_string(count) + " command(s) in the Tools menu");
  }
}

// The MapPoint verbs are wrapped in OnMapPoint, which tests the host and its application before
// the handler runs. The two event verbs go without it, because the table functions they call make
// their own tests. A new verb that uses App() needs one or the other.
constexpr HostVerb<EventHostModel> kVerbs[] = {
    {"raise", "S A...", RaiseEvent, "raises an application event to every sink"},
    {"expect event", "S A...", ExpectEvent,
     "what the last raise of the event left in its by-reference arguments"},
    {"run command", "S", OnMapPoint<RunCommand>, "the user picks one of MapPoint's commands"},
    {"expect command", "S", OnMapPoint<ExpectCommand>, "MapPoint has the command"},
    {"expect no command", "S", OnMapPoint<ExpectNoCommand>, "MapPoint has no such command"},
    {"expect commands", "N", OnMapPoint<ExpectCommands>, "MapPoint has N commands"},
};

}  // namespace

// The span refers to a constant table with static lifetime, so callers may keep it.
std::span<const HostVerb<EventHostModel>> EventHostVerbs() {
  return kVerbs;
}

// The same table serves all these hosts; a MapPoint verb on another host is found here and then
// refused by OnMapPoint.
void EventHostModel::Act(const std::vector<Token>& line) {
  ActFromTable(*this, EventHostVerbs(), line, host_.HostName());
}

}  // namespace mev::hostsim
