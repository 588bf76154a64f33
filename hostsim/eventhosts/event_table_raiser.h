#pragma once
// The user's "raise EVENT NAME=VALUE..." on an application's event table: the arguments are
// built from the table's parameter types (objects as stand-ins named after the parameter, by-
// reference ones in the host's own storage), the event goes to every sink, and what the sinks
// left in the by-reference arguments is kept for "expect event" and written to the transcript.
#include <map>
#include <string>
#include <vector>

#include "hostmodel/event_table.h"
#include "hostsim/host/host_action.h"
#include "hostsim/object/event_args.h"
#include "hostsim/object/host_object.h"

namespace mev::hostsim {

class BarHost;
class OfficeHost;

// An object that an event passes (a document, a project, a shape): its Name is the value the
// scenario gave, and it answers the member Name and little else.
class StandInObject : public HostObject {
 public:
  StandInObject(std::shared_ptr<Session> session, std::string className, WString name);
  std::string ClassName() const override { return className_; }
  std::string TraceName() const override;

 protected:
  const MemberTable& Members() const override;

 private:
  std::string className_;
  WString name_;
};

class EventTableRaiser {
 public:
  // The event's arguments after the sinks ran, "Cancel=True".
  using Outcome = std::vector<NamedValue>;

  // Raises the event named `event` of `table`; values not given take their defaults (False,
  // 0, empty, a stand-in named after the parameter). Raises std::invalid_argument for an
  // unknown event or parameter.
  Outcome Raise(BarHost& host, const std::shared_ptr<Session>& session,
                const hostmodel::EventInterface& table, EventPoints& points,
                const std::string& event, const std::vector<std::string>& namedArgs);
  // Raises std::runtime_error unless the last raise of `event` left these values.
  void Expect(const std::string& event, const std::vector<std::string>& namedArgs) const;

 private:
  std::map<std::string, Outcome> last_;
};

// The scenario's "raise EVENT NAME=VALUE..." and "expect event EVENT NAME=VALUE..." on an
// application's table and points; both raise std::runtime_error for a host without either,
// and a raise for a host that does not run.
void RaiseTableEvent(const HostAction& action, OfficeHost& host,
                     const hostmodel::EventInterface* table, EventPoints* points,
                     EventTableRaiser& raiser);
void ExpectTableEvent(const HostAction& action, OfficeHost& host,
                      const hostmodel::EventInterface* table, EventPoints* points,
                      const EventTableRaiser& raiser);

}  // namespace mev::hostsim
