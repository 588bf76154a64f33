// Every event of every component, raised by a fake host the way the host's own event table
// describes it: the handler of the same name runs once with every argument, and a
// by-reference last argument (Cancel, Handled, ...) carries the handler's value back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/class_info.h"
#include "wrapper_kinds.h"

namespace mev::test {
namespace {

// Arguments shaped as the event table says; by-reference ones point into `storage`.
std::vector<VARIANT> ArgumentsFor(const hostmodel::EventInfo& event, IDispatch* object,
                                  std::deque<VARIANT_BOOL>& bools, std::deque<VARIANT>& variants) {
  std::vector<VARIANT> args;
  for (const hostmodel::EventParam& p : event.params) {
    switch (p.vt) {
      case VT_DISPATCH:
        args.push_back(Dispatch(object));
        break;
      case VT_BOOL:
        args.push_back(Bool(true));
        break;
      case VT_BOOL | VT_BYREF:
        args.push_back(BoolRef(&bools.emplace_back(VARIANT_FALSE)));
        break;
      case VT_I4:
        args.push_back(I4(3));
        break;
      case VT_BSTR:
        args.push_back(Text(OLESTR("text")));
        break;
      case VT_VARIANT | VT_BYREF: {
        VARIANT& v = variants.emplace_back();
        VariantInit(&v);
        args.push_back(VariantRef(&v));
        break;
      }
      default:
        args.push_back(I4(0));
        break;
    }
  }
  return args;
}

TEST(EventTables, EveryComponentHasAHandlerForEveryEventOfItsInterface) {
  for (const WrapperKind& kind : AllKinds()) {
    auto wrapper = kind.make();
    EXPECT_EQ(kind.eventCount(*wrapper), kind.events ? kind.events->events.size() : 0u)
        << kind.name;
  }
}

TEST(EventTables, EveryEventReachesItsHandlerWithItsArguments) {
  for (const WrapperKind& kind : AllKinds()) {
    if (!kind.events) continue;
    auto server = ServerFor(kind);
    auto wrapper = kind.make();
    kind.connectTo(*wrapper, *server);
    EventLog log;
    log.writeLast = true;
    kind.recordAll(*wrapper, log);
    for (const hostmodel::EventInfo& event : kind.events->events) {
      SCOPED_TRACE(kind.name + "." + std::string(event.name));
      log.entries.clear();
      std::deque<VARIANT_BOOL> bools;
      std::deque<VARIANT> variants;
      auto answers =
          server->Raise(event.dispid, ArgumentsFor(event, server.get(), bools, variants));
      EXPECT_EQ(answers, std::vector<HRESULT>{S_OK});
      ASSERT_EQ(log.entries.size(), 1u);
      EXPECT_EQ(log.entries[0].event, "On" + std::string(event.name));
      EXPECT_EQ(log.entries[0].args.size(), event.params.size());
      // The handler wrote true into its last parameter; when the host passed that one by
      // reference, the host's storage holds it now.
      if (!event.params.empty()) {
        const VARTYPE last = event.params.back().vt;
        if (last == (VT_BOOL | VT_BYREF)) {
          EXPECT_EQ(bools.back(), VARIANT_TRUE);
        } else if (last == (VT_VARIANT | VT_BYREF)) {
          EXPECT_EQ(DescribeValue(variants.back()), "bool:true");
        }
      }
      for (VARIANT& v : variants) VariantClear(&v);
    }
  }
}

// The class description that forms and name binding use is made from the same table as the
// dispatch: every event of the interface is published once, under "On" and its host name, and
// a handler given through the description is the one the event's DISPID raises.
TEST(EventTables, EveryEventIsPublishedOnTheHandlerItsDispatchIdRaises) {
  for (const WrapperKind& kind : AllKinds()) {
    if (!kind.events) continue;
    SCOPED_TRACE(kind.name);
    auto server = ServerFor(kind);
    auto wrapper = kind.make();
    kind.connectTo(*wrapper, *server);
    EventLog log;
    kind.recordAll(*wrapper, log);
    std::vector<const vcl::TPropInfo*> published;
    std::vector<const hostmodel::EventInfo*> events;
    for (const vcl::TPropInfo& p : wrapper->ClassType().OwnProperties()) {
      if (p.Kind != vcl::TPropKind::Method) continue;
      published.push_back(&p);
      const std::string_view name(p.Name);
      events.push_back(name.starts_with("On")
                           ? hostmodel::FindEvent(kind.events->events, name.substr(2))
                           : nullptr);
      EXPECT_NE(events.back(), nullptr) << p.Name;
      EXPECT_EQ(std::count(events.begin(), events.end(), events.back()), 1) << p.Name;
    }
    ASSERT_EQ(published.size(), kind.events->events.size());
    // Take every handler out through the description, so that none is left in place.
    std::vector<vcl::TMethodRef> handlers;
    for (const vcl::TPropInfo* p : published) {
      handlers.push_back(p->GetMethod(*wrapper));
      EXPECT_TRUE(handlers.back().Assigned()) << p->Name;
      EXPECT_TRUE(p->SetMethod(*wrapper, vcl::TMethodRef{}));
    }
    for (std::size_t i = 0; i < published.size(); ++i) {
      if (!events[i]) continue;
      SCOPED_TRACE(published[i]->Name);
      EXPECT_TRUE(published[i]->SetMethod(*wrapper, handlers[i]));
      log.entries.clear();
      std::deque<VARIANT_BOOL> bools;
      std::deque<VARIANT> variants;
      server->Raise(events[i]->dispid, ArgumentsFor(*events[i], server.get(), bools, variants));
      ASSERT_EQ(log.entries.size(), 1u);
      EXPECT_EQ(log.entries[0].event, published[i]->Name);
      EXPECT_TRUE(published[i]->SetMethod(*wrapper, vcl::TMethodRef{}));
      for (VARIANT& v : variants) VariantClear(&v);
    }
  }
}

TEST(EventTables, UnknownDispatchIdsAndUnassignedEventsAreIgnored) {
  for (const WrapperKind& kind : AllKinds()) {
    if (!kind.events) continue;
    SCOPED_TRACE(kind.name);
    auto server = ServerFor(kind);
    auto wrapper = kind.make();
    kind.connectTo(*wrapper, *server);
    // Nothing assigned: every event passes silently.
    for (const hostmodel::EventInfo& event : kind.events->events) {
      std::deque<VARIANT_BOOL> bools;
      std::deque<VARIANT> variants;
      EXPECT_EQ(server->Raise(event.dispid, ArgumentsFor(event, server.get(), bools, variants)),
                std::vector<HRESULT>{S_OK});
      for (VARIANT_BOOL b : bools) EXPECT_EQ(b, VARIANT_FALSE);
    }
    EventLog log;
    kind.recordAll(*wrapper, log);
    for (DISPID unknown : {0, -1, 9999, 0x7FFFFFFF}) {
      if (hostmodel::FindEvent(kind.events->events, unknown)) continue;
      EXPECT_EQ(server->Raise(unknown, {I4(1)}), std::vector<HRESULT>{S_OK});
    }
    EXPECT_TRUE(log.entries.empty());
  }
}

}  // namespace
}  // namespace mev::test
