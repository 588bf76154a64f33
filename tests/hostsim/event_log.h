#pragma once
// Event sinks as an add-in advises them on host objects, writing into one shared log in the
// order the host raised the events: "Explorer1.Activate", "Inspectors.NewInspector(<Inspector
// \"Hello\">)". A sink can be told to set the by-reference Cancel of chosen events, and to run
// a reaction while it handles one (to act re-entrantly as an add-in may).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hostmodel/event_table.h"
#include "hostsim/object/host_object.h"
#include "hostsim/object/variant.h"
#include "tests/hostsim/test_dispatch.h"

namespace mev::hostsim::testing {

class EventLog;

class LogSink final : public TestDispatch {
 public:
  LogSink(EventLog& log, std::string label, const hostmodel::EventInterface& table)
      : TestDispatch(table.iid), log_(log), label_(std::move(label)), table_(table) {}
  ~LogSink() { Unadvise(); }

  // The table's interface, and the one it was advised on.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*,
                                   EXCEPINFO*, UINT*) noexcept override;

  // Advises on `object`'s connection point for `iid` (the table's own by default).
  bool AdviseTo(IDispatch* object, const IID* iid = nullptr);
  void Unadvise();

  std::set<std::string> cancel;  // event names whose Cancel this sink sets
  // Written into every by-reference VARIANT argument (MapPoint's out parameters and the like).
  std::map<std::string, bool> setBool;  // parameter name -> value for by-reference booleans
  std::function<void(const std::string& event)> reaction;
  IDispatch* firstObject = nullptr;  // the event's first object argument, while it runs

 private:
  EventLog& log_;
  std::string label_;
  const hostmodel::EventInterface& table_;
  IID advised_{};  // the interface it was advised on, answered besides the table's
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
};

class EventLog {
 public:
  LogSink& Sink(std::string label, const hostmodel::EventInterface& table) {
    sinks_.push_back(std::make_unique<LogSink>(*this, std::move(label), table));
    return *sinks_.back();
  }
  std::vector<std::string> lines;
  // The lines without their arguments ("Explorer1.Activate").
  std::vector<std::string> Names() const;
  void Clear() { lines.clear(); }

 private:
  std::vector<std::unique_ptr<LogSink>> sinks_;
};

}  // namespace mev::hostsim::testing
