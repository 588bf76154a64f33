#pragma once
// Description of a host's event (dispatch) interface: every event with its dispatch ID and
// its parameters in declaration order. The hosts raise events from these tables and the
// server components check what they receive against them, so both sides agree on one list.
#include <span>
#include <string_view>

#include "platform/com/com.h"

namespace mev::hostmodel {

// One parameter as the host passes it: the variant type it puts into DISPPARAMS
// (VT_BYREF set for the parameters a handler may change, such as Cancel).
struct EventParam {
  std::string_view name;
  VARTYPE vt;
};

struct EventInfo {
  DISPID dispid;
  std::string_view name;
  std::span<const EventParam> params;
};

// A dispatch interface of events: its name, its IID and its events.
struct EventInterface {
  std::string_view name;
  const IID& iid;
  std::span<const EventInfo> events;
};

// The event with the given dispatch ID, or nullptr.
constexpr const EventInfo* FindEvent(std::span<const EventInfo> events, DISPID dispid) noexcept {
  for (const EventInfo& e : events) {
    if (e.dispid == dispid) return &e;
  }
  return nullptr;
}

// The event with the given name (exact match), or nullptr.
constexpr const EventInfo* FindEvent(std::span<const EventInfo> events,
                                     std::string_view name) noexcept {
  for (const EventInfo& e : events) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// Shorthands for the parameter tables below.
namespace param {
inline constexpr VARTYPE kDispatch = VT_DISPATCH;
inline constexpr VARTYPE kVariant = VT_VARIANT;
inline constexpr VARTYPE kBool = VT_BOOL;
inline constexpr VARTYPE kBoolRef = VT_BOOL | VT_BYREF;
inline constexpr VARTYPE kInt = VT_I4;
inline constexpr VARTYPE kBstr = VT_BSTR;
inline constexpr VARTYPE kVariantRef = VT_VARIANT | VT_BYREF;
}  // namespace param

}  // namespace mev::hostmodel
