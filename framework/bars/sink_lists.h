// The lists that chain the control event sinks through the sinks themselves: a module's sinks
// in the order they were attached, and the sinks serving one component (its current one and
// any it dropped that the host still holds). Neither allocates per sink.
#pragma once

#include "framework/bars/intrusive_list.h"

namespace mev {

class TmevEventSink;

// Which of a sink's links each list uses.
struct TmevModuleSinkLinks {
  static TmevListLinks<TmevEventSink>& Of(TmevEventSink& Sink) noexcept;
};
struct TmevServedSinkLinks {
  static TmevListLinks<TmevEventSink>& Of(TmevEventSink& Sink) noexcept;
};

using TmevModuleSinks = TmevIntrusiveList<TmevEventSink, TmevModuleSinkLinks>;

// Kept by the component; every sink still on it when it goes is orphaned, so that no sink
// outlives its component holding its address.
class TmevServedSinks : public TmevIntrusiveList<TmevEventSink, TmevServedSinkLinks> {
 public:
  TmevServedSinks() = default;
  ~TmevServedSinks();
};

}  // namespace mev
