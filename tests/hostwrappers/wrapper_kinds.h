/*
 * Lets one test body run over many server components whose event signatures differ. Kind hides the
 * concrete component and interface types inside std::function members, so a WrapperKind row can be
 * used through TOleServer alone. A test can take a row from AllKinds, make the component, build
 * its server with ServerFor, then connect and record. Each raised event then reaches the handler
 * from AssignRecorder, which turns the arguments into text with Describe and appends an Entry to
 * the caller's EventLog.
 */
#pragma once
// Every server component as a row of a table: how to make it, connect it to a fake server and
// hang a recording handler on each of its events, and which event interface it listens to.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "fake_server.h"
#include "hostmodel/hostmodel.h"
#include "hostwrappers/hostwrappers.h"

namespace mev::test {

// What the handlers saw, and what they do when called.
struct EventLog {
  struct Entry {
    std::string event;
    std::vector<std::string> args;
    const void* lastAddress = nullptr;  // where the last parameter lives
  };
  std::vector<Entry> entries;
  bool writeLast = false;                     // set the last parameter to true when writable
  std::function<void(vcl::TObject*)> action;  // runs after recording (may free the sender)
};

// The tag before the value keeps types apart: the number 1 gives i4:1 and the text 1 gives bstr:1.
// A type without a case gives its number, so a VT_R8 reads vt:5.
inline std::string DescribeValue(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY:
      return "empty";
    case VT_I4:
      return "i4:" + std::to_string(v.lVal);
    case VT_BOOL:
      return v.boolVal ? "bool:true" : "bool:false";
    case VT_BSTR:
      return "bstr:" + WideToUtf8(v.bstrVal ? v.bstrVal : OLESTR(""));
    case VT_DISPATCH:
      return v.pdispVal ? "dispatch" : "nothing";
    default:
      return "vt:" + std::to_string(v.vt);
  }
}

inline std::string Describe(const OleVariant& v) {
  return DescribeValue(*v.Value().get());
}
inline std::string Describe(int v) {
  return "int:" + std::to_string(v);
}
// VARIANT_BOOL is a short, so a flag lands here by exact match and is told apart from an int.
inline std::string Describe(short v) {
  return v ? "wordbool:true" : "wordbool:false";
}
inline std::string Describe(const WideString& v) {
  return "str:" + WideToUtf8(v);
}
template <class I>
std::string Describe(const ComPtr<I>& v) {
  return v ? "object" : "none";
}

template <class... A>
void AssignRecorder(vcl::TEvent<void(vcl::TObject*, A...)>& event, std::string name,
                    EventLog& log) {
  // The name is copied but the log is held by reference, so the log must outlive the event it is
  // hooked to.
  event = vcl::TEvent<void(vcl::TObject*, A...)>([name, &log](vcl::TObject* sender, A... args) {
    // Arguments are described before writeLast changes anything, so the entry holds the value that
    // came in.
    EventLog::Entry entry{name, {Describe(args)...}, nullptr};
    // An event with only a sender has no last element, and std::get would not compile for it.
    if constexpr (sizeof...(A) > 0) {
      auto refs = std::forward_as_tuple(args...);
      auto& last = std::get<sizeof...(A) - 1>(refs);
      // For a reference parameter this is the address of the caller's variable, which shows
      // whether it arrived without a copy; for a value parameter it is the handler's own.
      entry.lastAddress = &last;
      using Last = std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>;
      if (log.writeLast) {
        // The type must match exactly, so a by-value or const parameter is left alone.
        if constexpr (std::is_same_v<Last, OleVariant&>) last = OleVariant(true);
        if constexpr (std::is_same_v<Last, VARIANT_BOOL&>) last = VARIANT_TRUE;
      }
    }
    log.entries.push_back(entry);
    // This must stay last: freeing the sender may destroy the event and this handler's captures
    // with it.
    if (log.action) log.action(sender);
  });
}

struct WrapperKind {
  std::string name;
  IID defaultIid;
  IID eventIid;
  const hostmodel::EventInterface* events;  // null: the component raises none
  bool autoQuit;
  std::function<std::unique_ptr<TOleServer>()> make;
  // The functions from here on take the base class but cast down unchecked, so pass only a
  // component made by the same row.
  std::function<void(TOleServer&, FakeServer&)> connectTo;
  std::function<void(TOleServer&, EventLog&)> recordAll;
  std::function<std::size_t(TOleServer&)> eventCount;
  std::function<void(TOleServer&, bool)> setAutoQuit;
};

template <class W, class Intf>
WrapperKind Kind(std::string name, const hostmodel::EventInterface* events) {
  WrapperKind k;
  k.name = std::move(name);
  k.defaultIid = IidOf<Intf>();
  k.eventIid = events ? events->iid : IID{};
  k.events = events;
  k.make = [] { return std::make_unique<W>(); };
  k.connectTo = [](TOleServer& w, FakeServer& server) {
    static_cast<W&>(w).ConnectTo(ComPtr<IDispatch>(&server).As<Intf>());
  };
  // Every component has an event table, an empty one when it raises no events.
  k.recordAll = [](TOleServer& w, EventLog& log) {
    static_cast<W&>(w).ForEachEvent(
        [&log](const char* event, auto& property) { AssignRecorder(property, event, log); });
  };
  k.eventCount = [](TOleServer& w) {
    std::size_t n = 0;
    static_cast<W&>(w).ForEachEvent([&n](const char*, auto&) { ++n; });
    return n;
  };
  // Without a SetAutoQuit member the setter does nothing, so it can be called for every kind;
  // autoQuit tells whether it has an effect.
  if constexpr (requires(W & w) { w.SetAutoQuit(true); }) {
    k.autoQuit = true;
    k.setAutoQuit = [](TOleServer& w, bool v) { static_cast<W&>(w).SetAutoQuit(v); };
  } else {
    k.autoQuit = false;
    k.setAutoQuit = [](TOleServer&, bool) {};
  }
  return k;
}

inline const std::vector<WrapperKind>& AllKinds() {
  namespace hm = hostmodel;
  // Built on first use and kept until the program ends, so references to rows stay valid.
  static const std::vector<WrapperKind> kinds = {
      Kind<TExcelApplication, hm::excel::_Application>("Excel", &hm::excel::kAppEvents),
      Kind<TWordApplication, hm::word::_Application>("Word", &hm::word::kApplicationEvents2),
      Kind<TOutlookApplication, hm::outlook::_Application>("Outlook",
                                                           &hm::outlook::kApplicationEvents),
      Kind<TPowerPointApplication, hm::powerpoint::_Application>("PowerPoint",
                                                                 &hm::powerpoint::kEApplication),
      Kind<TAccessApplication, hm::access::_Application>("Access", nullptr),
      Kind<TExplorers, hm::outlook::_Explorers>("Explorers", &hm::outlook::kExplorersEvents),
      Kind<TExplorer, hm::outlook::_Explorer>("Explorer", &hm::outlook::kExplorerEvents),
      Kind<TInspectors, hm::outlook::_Inspectors>("Inspectors", &hm::outlook::kInspectorsEvents),
      Kind<TInspector, hm::outlook::_Inspector>("Inspector", &hm::outlook::kInspectorEvents),
      Kind<TNameSpace, hm::outlook::_NameSpace>("NameSpace", &hm::outlook::kNameSpaceEvents),
      Kind<TItems, hm::outlook::_Items>("Items", &hm::outlook::kItemsEvents),
      Kind<TMailItem, hm::outlook::_MailItem>("MailItem", &hm::outlook::kItemEvents),
      Kind<TProjectApplication, hm::project::_MSProject>("Project",
                                                         &hm::project::kApplicationEvents),
      Kind<TFrontPageApplication, hm::frontpage::_Application>("FrontPage",
                                                               &hm::frontpage::kApplicationEvents),
      Kind<TMapPointApplication, hm::mappoint::_Application>("MapPoint",
                                                             &hm::mappoint::kApplicationEvents),
      Kind<TVisioApplication, hm::visio::IVApplication>("Visio", &hm::visio::kEApplication),
      Kind<Publisher2003::TApplication, hm::publisher::_Application>(
          "Publisher", &hm::publisher::kApplicationEvents),
  };
  return kinds;
}

// A fake server for a kind: its default interface and its event interface.
inline ComPtr<FakeServer> ServerFor(const WrapperKind& kind) {
  return MakeComObject<FakeServer>(kind.defaultIid, kind.eventIid);
}

}  // namespace mev::test
