#pragma once
// A server component's event table: one row per event of the host's event interface, giving
// the name the event is published under and the component's field that holds its handler.
// The DISPID of a row comes from hostmodel's description of the interface (the host raises
// its events from the same list), and the row's handler must take as many arguments as the
// interface declares; a table that names an event the interface lacks, names one twice,
// leaves one out or disagrees on its arity does not compile.
//
// The one table drives the class description (PublishEvents), the event list (VisitEvents)
// and the dispatch (RaiseTableEvent). A component declares its events with
// MEV_SERVER_EVENTS, below.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "hostmodel/event_table.h"
#include "hostwrappers/event_args.h"
#include "platform/com/com.h"
#include "platform/ole/ole_variant.h"
#include "platform/vcl/events.h"

namespace mev::detail {

// One row: published as `name` ("On" and the host's name of the event), raised from
// `dispid`, handled by the component's `field`.
template <class C, class Handler>
struct ServerEvent {
  using HandlerType = Handler;
  const char* name;
  Handler C::*field;
  DISPID dispid = 0;
};
template <class C, class Handler>
ServerEvent(const char*, Handler C::*) -> ServerEvent<C, Handler>;

template <class... Events>
struct ServerEventTable {
  std::tuple<Events...> events;
};

template <class Handler>
struct HandlerArity;
template <class... A>
struct HandlerArity<vcl::TEvent<void(vcl::TObject*, A...)>>
    : std::integral_constant<std::size_t, sizeof...(A)> {};

// Called only while a table is checked at compile time: their names are the diagnostics.
inline void EventIsNotInTheHostInterface() {}
inline void EventTakesOtherArgumentsThanTheHostPasses() {}
inline void EventIsListedTwice() {}
inline void TableLeavesOutEventsOfTheHostInterface() {}

// The table of `events` for the host's interface `host`, every row's DISPID filled in.
template <class... Events>
consteval ServerEventTable<Events...> MakeServerEventTable(const hostmodel::EventInterface& host,
                                                           std::tuple<Events...> events) {
  // By value, not through FindEvent's pointer: GCC's sanitizers make a comparison of an
  // inline table's address with null no constant expression.
  auto resolve = [&host](auto& event) {
    using Handler = typename std::remove_cvref_t<decltype(event)>::HandlerType;
    const std::string_view published(event.name);
    for (const hostmodel::EventInfo& info : host.events) {
      if (!published.starts_with("On") || published.substr(2) != info.name) continue;
      if (info.params.size() != HandlerArity<Handler>::value) {
        return EventTakesOtherArgumentsThanTheHostPasses();
      }
      event.dispid = info.dispid;
      return;
    }
    EventIsNotInTheHostInterface();
  };
  std::apply([&resolve](auto&... event) { (resolve(event), ...); }, events);

  const auto dispids = std::apply(
      [](const auto&... event) { return std::array<DISPID, sizeof...(Events)>{event.dispid...}; },
      events);
  for (std::size_t i = 0; i < sizeof...(Events); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (dispids[i] == dispids[j]) EventIsListedTwice();
    }
  }
  if (sizeof...(Events) != host.events.size()) TableLeavesOutEventsOfTheHostInterface();
  return {events};
}

// Raises the event of `dispid` on `component`; a DISPID the table does not list is ignored.
// Nothing of the component is touched after the handler returns (it may have freed it).
template <class C, class... Events>
void RaiseTableEvent(C& component, const ServerEventTable<Events...>& table, DISPID dispid,
                     std::span<OleVariant> params) {
  std::apply(
      [&](const auto&... event) {
        (void)((event.dispid == dispid &&
                (RaiseEvent(component.*event.field, &component, params), true)) ||
               ...);
      },
      table.events);
}

// Calls visitor(name, event property) for every row, in the table's order.
template <class C, class... Events, class F>
void VisitEvents(C& component, const ServerEventTable<Events...>& table, F& visitor) {
  std::apply([&](const auto&... event) { (visitor(event.name, component.*event.field), ...); },
             table.events);
}

// Publishes every row in the class description that `builder` makes, in the table's order.
template <class Builder, class... Events>
void PublishEvents(Builder& builder, const ServerEventTable<Events...>& table) {
  std::apply([&](const auto&... event) { (builder.Event(event.name, event.field), ...); },
             table.events);
}

}  // namespace mev::detail

// Declares a component's events inside its class body. `List` is an X-list: List(EVENT) calls
// EVENT(Name, Handler) once for every event of the host's interface `HostEvents` (a
// hostmodel::EventInterface), Handler being one type name. For each event it declares
//   const Handler& OnName() const noexcept;   the handler
//   void SetOnName(Handler Value);            sets it
//   Handler FOnName;                          (private) the field
// and EventTable(), the component's event table, which publishes the event as "OnName" and
// raises it from the DISPID that HostEvents gives Name. Leaves the access public.
// clang-format off
#define MEV_SERVER_EVENTS(Class, HostEvents, List)              \
 public:                                                        \
  List(MEV_SERVER_EVENT_ACCESSORS_)                             \
  static constexpr auto EventTable() {                          \
    using EventOwner = Class;                                   \
    return ::mev::detail::MakeServerEventTable(                 \
        HostEvents, ::std::tuple{List(MEV_SERVER_EVENT_ROW_)}); \
  }                                                             \
                                                                \
 private:                                                       \
  List(MEV_SERVER_EVENT_FIELD_)                                 \
                                                                \
 public:

#define MEV_SERVER_EVENT_ACCESSORS_(Name, Handler)                  \
  const Handler& On##Name() const noexcept { return FOn##Name; }    \
  void SetOn##Name(Handler Value) { FOn##Name = std::move(Value); }
#define MEV_SERVER_EVENT_ROW_(Name, Handler) \
  ::mev::detail::ServerEvent{"On" #Name, &EventOwner::FOn##Name},
#define MEV_SERVER_EVENT_FIELD_(Name, Handler) Handler FOn##Name;
// clang-format on
