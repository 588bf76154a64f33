/*
 * Turns a scenario line that names an event and some of its parameters into a call on the
 * connected sinks. Raise looks the event up, matches the given values to its parameters, builds
 * the arguments in declaration order, fires the event and reads back what the sinks wrote by
 * reference. It keeps that result under the event's name, and Expect compares it with the wanted
 * values, so a raise has to come before its expectation. RaiseTableEvent and ExpectTableEvent are
 * the way in from a scenario and first test that there are a table and points.
 */
#include "hostsim/eventhosts/event_table_raiser.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "hostsim/bars/bar_host.h"
#include "hostsim/host/office_host.h"
#include "hostsim/object/variant.h"

namespace mev::hostsim {
namespace {

// Empty text is False, which is how a parameter that the line leaves out gets its default. -1 is
// accepted because it is the numeric value of an automation True.
bool Truth(const std::string& text) {
  if (EqualsNoCase(std::string_view(text), "true") || text == "-1" || text == "1") return true;
  if (text.empty() || EqualsNoCase(std::string_view(text), "false") || text == "0") return false;
  throw std::invalid_argument("expected True or False, not " + Quote(text));
}

int32_t Integer(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" leaves end at the x and is
  // refused. Empty text would pass this test, but it has already returned 0 as the default.
  if (*end != '\0') throw std::invalid_argument("expected a number, not " + Quote(text));
  return static_cast<int32_t>(v);
}

// The text of a value for the transcript and the comparison: True/False, numbers, strings as
// they are, objects by their name.
std::string Text(const VARIANT& v) {
  const VARIANT* d = Deref(&v);
  if (d == nullptr) return std::string();
  switch (V_VT(d)) {
    case VT_EMPTY:
      return std::string();
    case VT_BOOL:
      return V_BOOL(d) ? "True" : "False";
    case VT_BSTR:
      return Narrow(V_BSTR(d));
    case VT_DISPATCH: {
      IDispatch* p = V_DISPATCH(d);
      if (p == nullptr) return "Nothing";
      if (auto* o = dynamic_cast<StandInObject*>(HostObject::FromUnknown(p))) return o->TraceName();
      return DescribeVariant(d);
    }
    default:
      // A value that does not convert to a number is described instead, so reading the arguments
      // back does not fail on what a sink left there.
      try {
        return std::to_string(VariantToInt(*d));
      } catch (...) {
        return DescribeVariant(d);
      }
  }
}

}  // namespace

StandInObject::StandInObject(std::shared_ptr<Session> session, std::string className, WString name)
    : HostObject(std::move(session)), className_(std::move(className)), name_(std::move(name)) {}

std::string StandInObject::TraceName() const {
  return Narrow(name_);
}

const MemberTable& StandInObject::Members() const {
  using B = MemberTableBuilder<StandInObject>;
  static const MemberTable table =
      B().Property("Name", [](StandInObject& o, const Args&, Result& r) { r.SetString(o.name_); })
          .Build();
  return table;
}

namespace {

// What the scenario gave for each parameter of the event, in declaration order.
struct GivenValue {
  std::string text;
  bool set = false;
};

std::vector<GivenValue> MatchNamedValues(const hostmodel::EventInfo& info, const std::string& event,
                                         const std::vector<std::string>& namedArgs) {
  // One entry for each parameter, so the same index serves info.params, the given values and the
  // slots.
  std::vector<GivenValue> given(info.params.size());
  for (const std::string& a : namedArgs) {
    const NamedValue nv = SplitNamedValue(a);
    bool found = false;
    for (size_t i = 0; i < info.params.size(); ++i) {
      if (EqualsNoCase(std::string_view(nv.name), info.params[i].name)) {
        // A parameter named twice keeps the last value: Cancel=True followed by Cancel=False gives
        // False.
        given[i] = {nv.value, true};
        found = true;
      }
    }
    if (!found) throw std::invalid_argument(event + " has no parameter " + Quote(nv.name));
  }
  return given;
}

// The host's storage of a by-reference argument, alive until the sinks are done.
struct Slot {
  // A Boolean parameter uses b and any other uses v. IsBool makes the choice both when the slot is
  // filled and when it is read back, and the two must agree.
  VARIANT_BOOL b = VARIANT_FALSE;
  VARIANT v;
  Slot() { VariantInit(&v); }
  ~Slot() { VariantClear(&v); }
  // A copy would free the same string twice, and the event's arguments would still point at the
  // first slot.
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
};

bool IsBool(const hostmodel::EventParam& p) {
  return (p.vt & ~VT_BYREF) == VT_BOOL;
}

// A by-reference argument points into `slot`, which starts with the given value.
void AddByReference(const hostmodel::EventParam& p, const GivenValue& given, Slot& slot,
                    EventArgs& args) {
  if (IsBool(p)) {
    slot.b = Truth(given.text) ? VARIANT_TRUE : VARIANT_FALSE;
    args.BoolRef(&slot.b);
    return;
  }
  // Without a given value the variant stays VT_EMPTY, which reads back as empty text. The
  // allocated string belongs to the slot, whose destructor frees it unless a sink has replaced it.
  if (given.set) {
    V_VT(&slot.v) = VT_BSTR;
    V_BSTR(&slot.v) = SysAllocString(Widen(given.text).c_str());
  }
  args.VariantRef(&slot.v);
}

// A value argument: an object is a stand-in named by the value (or after the parameter).
void AddByValue(const hostmodel::EventParam& p, const GivenValue& given,
                const std::shared_ptr<Session>& session, std::vector<Ref<StandInObject>>& objects,
                EventArgs& args) {
  switch (static_cast<VARTYPE>(p.vt & ~VT_BYREF)) {
    case VT_DISPATCH: {
      auto o = MakeRef<StandInObject>(session, std::string(p.name),
                                      Widen(given.set ? given.text : std::string(p.name)));
      objects.push_back(o);
      args.Object(o.get());
      break;
    }
    case VT_BOOL:
      args.Bool(Truth(given.text));
      break;
    case VT_I4:
      args.Int(Integer(given.text));
      break;
    // Types without a case of their own are passed as strings.
    default:
      args.String(Widen(given.text));
      break;
  }
}

// What the sinks left in the by-reference arguments, and its text for the transcript.
EventTableRaiser::Outcome ReadBack(const hostmodel::EventInfo& info,
                                   const std::vector<std::unique_ptr<Slot>>& slots,
                                   std::string& shown) {
  EventTableRaiser::Outcome outcome;
  for (size_t i = 0; i < info.params.size(); ++i) {
    // Parameters passed by value have no slot, as nothing can come back through them.
    if (!slots[i]) continue;
    const hostmodel::EventParam& p = info.params[i];
    const std::string value = IsBool(p) ? (slots[i]->b ? "True" : "False") : Text(slots[i]->v);
    outcome.push_back({std::string(p.name), value});
    // The first argument brings the arrow and later ones a comma, as in " -> Cancel=True,
    // Name=abc". With no by-reference parameters the text stays empty.
    shown += (shown.empty() ? " -> " : ", ") + std::string(p.name) + "=" + value;
  }
  return outcome;
}

}  // namespace

EventTableRaiser::Outcome EventTableRaiser::Raise(BarHost& host,
                                                  const std::shared_ptr<Session>& session,
                                                  const hostmodel::EventInterface& table,
                                                  EventPoints& points, const std::string& event,
                                                  const std::vector<std::string>& namedArgs) {
  const hostmodel::EventInfo* info = hostmodel::FindEvent(table.events, std::string_view(event));
  if (info == nullptr) {
    throw std::invalid_argument(std::string(table.name) + " has no event " + Quote(event));
  }
  // Matched before any argument is built, so a misspelt parameter stops the line before a sink
  // hears anything.
  const std::vector<GivenValue> given = MatchNamedValues(*info, event, namedArgs);
  // Slots are allocated one by one because args keeps pointers into them; they must stay in place
  // until ReadBack is done.
  std::vector<std::unique_ptr<Slot>> slots(info->params.size());
  std::vector<Ref<StandInObject>> objects;
  EventArgs args;
  for (size_t i = 0; i < info->params.size(); ++i) {
    const hostmodel::EventParam& p = info->params[i];
    if ((p.vt & VT_BYREF) != 0) {
      slots[i] = std::make_unique<Slot>();
      AddByReference(p, given[i], *slots[i], args);
    } else {
      AddByValue(p, given[i], session, objects, args);
    }
  }
  // Taken before the raise, so the transcript shows the values sent; what the sinks changed
  // follows separately from ReadBack.
  const std::string shown = args.Describe();
  const size_t heard = points.Raise(info->dispid, args);
  std::string back;
  Outcome outcome = ReadBack(*info, slots, back);
  host.Note(host.HostName() + " raises " + event + shown + " to " + std::to_string(heard) +
            " sink" + (heard == 1 ? "" : "s") + back);
  // Replaces the result of an earlier raise. The key is the event's name as the line spells it,
  // and the lookup in Expect is case-sensitive.
  last_[event] = outcome;
  return outcome;
}

void EventTableRaiser::Expect(const std::string& event,
                              const std::vector<std::string>& namedArgs) const {
  auto it = last_.find(event);
  if (it == last_.end()) throw std::runtime_error(event + " was not raised");
  // With no values named, the expectation only asks that the event was raised.
  for (const std::string& a : namedArgs) {
    const NamedValue want = SplitNamedValue(a);
    bool found = false;
    for (const NamedValue& got : it->second) {
      if (!EqualsNoCase(std::string_view(got.name), want.name)) continue;
      found = true;
      // Values are compared as text without regard to case, so "true" matches a Boolean left as
      // "True", but "1" does not.
      if (!EqualsNoCase(std::string_view(got.value), want.value)) {
        throw std::runtime_error(event + " left " + got.name + "=" + got.value + ", not " +
                                 want.value);
      }
    }
    if (!found) throw std::runtime_error(event + " has no by-reference argument " + want.name);
  }
}

namespace {

void RequireTable(OfficeHost& host, const hostmodel::EventInterface* table,
                  const EventPoints* points) {
  if (table == nullptr || points == nullptr) {
    throw std::runtime_error(host.HostName() + " raises no application events");
  }
}

// The NAME=VALUE arguments after the event's name.
std::vector<std::string> NamedArguments(const HostAction& action) {
  // Skips the event's name, so the action must have at least one argument.
  return std::vector<std::string>(action.args.begin() + 1, action.args.end());
}

}  // namespace

void RaiseTableEvent(const HostAction& action, OfficeHost& host,
                     const hostmodel::EventInterface* table, EventPoints* points,
                     EventTableRaiser& raiser) {
  // Comes first because it also rules out the null pointers dereferenced below.
  RequireTable(host, table, points);
  if (!host.Running()) throw std::runtime_error(host.HostName() + " is not running");
  raiser.Raise(host, host.SharedSession(), *table, *points, action.Arg(0), NamedArguments(action));
}

void ExpectTableEvent(const HostAction& action, OfficeHost& host,
                      const hostmodel::EventInterface* table, EventPoints* points,
                      const EventTableRaiser& raiser) {
  // The points are only tested here; the values come from the raiser's record, and no sink is
  // called.
  RequireTable(host, table, points);
  raiser.Expect(action.Arg(0), NamedArguments(action));
}

}  // namespace mev::hostsim
