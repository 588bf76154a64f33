#pragma once
// Raising one application or window event as the hosts do: the arguments in declaration
// order, by-reference ones pointing at the host's own storage (so that what a handler writes
// comes back), on every connection point of the object that answers the event (an interface
// and its older versions share the dispatch IDs).
#include <initializer_list>
#include <string>
#include <vector>

#include "hostsim/object/connection_point.h"
#include "hostsim/object/host_object.h"
#include "hostsim/object/text.h"

namespace mev::hostsim {

class EventArgs {
 public:
  EventArgs() = default;
  EventArgs(const EventArgs&) = delete;
  EventArgs& operator=(const EventArgs&) = delete;
  ~EventArgs();

  EventArgs& Object(IDispatch* object);  // held while the event runs; nullptr gives Nothing
  EventArgs& String(WStringView text);
  EventArgs& Bool(bool value);
  EventArgs& Int(int32_t value);
  // By reference into the host's storage: a handler's write is read back from `slot`.
  EventArgs& BoolRef(VARIANT_BOOL* slot);
  EventArgs& VariantRef(VARIANT* slot);

  size_t Count() const noexcept { return args_.size(); }
  // "(<Explorer>, False)" for the transcript.
  std::string Describe() const;
  // Calls every sink of every point; returns how many sinks heard it.
  size_t RaiseOn(std::initializer_list<ConnectionPoint*> points, DISPID id);
  size_t RaiseOn(const std::vector<ConnectionPoint*>& points, DISPID id);

 private:
  std::vector<VARIANT> args_;  // declaration order; by-reference ones are not owned
};

// The connection points of one object for one family of event interfaces.
class EventPoints {
 public:
  // Declares a point per IID on `source`, the first being the default source.
  void Declare(EventSource& source, std::initializer_list<std::pair<const IID*, const char*>> iids);
  size_t Raise(DISPID id, EventArgs& args) { return args.RaiseOn(points_, id); }
  size_t Raise(DISPID id) {
    EventArgs none;
    return none.RaiseOn(points_, id);
  }
  size_t SinkCount() const noexcept;

 private:
  std::vector<ConnectionPoint*> points_;  // owned by the EventSource
};

}  // namespace mev::hostsim
