#pragma once
// MapPoint's application object and its application event interface.
#include "hostmodel/event_table.h"
#include "platform/com/com.h"

namespace mev::hostmodel::mappoint {

struct _Application : IDispatch {};
MEV_DEFINE_IID(_Application, "D6D389CE-1781-47A0-8984-4349687F65D6")
struct ApplicationEvents : IDispatch {};
MEV_DEFINE_IID(ApplicationEvents, "91848759-5033-4956-8E9C-B840F11C6045")

inline constexpr CLSID kClsidApplication = ParseGuid("31851F82-AFE6-11D2-A3C9-00C04F72F340");

namespace dispid {
inline constexpr DISPID kNew = 100930817;
inline constexpr DISPID kOpen = 100930818;
inline constexpr DISPID kQuit = 100930819;
inline constexpr DISPID kBeforeSave = 100930820;
inline constexpr DISPID kBeforeClose = 100930821;
}  // namespace dispid

namespace detail {
using namespace param;
// Cancel is an out parameter: the host reads back what the handler wrote.
inline constexpr EventParam kBeforeSave[] = {{"SaveAsUI", kBool}, {"Cancel", kBoolRef}};
inline constexpr EventParam kBeforeClose[] = {{"Cancel", kBoolRef}};
}  // namespace detail

inline constexpr EventInfo kApplicationEventsTable[] = {
    {dispid::kNew, "New", {}},
    {dispid::kOpen, "Open", {}},
    {dispid::kQuit, "Quit", {}},
    {dispid::kBeforeSave, "BeforeSave", detail::kBeforeSave},
    {dispid::kBeforeClose, "BeforeClose", detail::kBeforeClose},
};

inline constexpr EventInterface kApplicationEvents{"ApplicationEvents", IidOf<ApplicationEvents>(),
                                                   kApplicationEventsTable};
}  // namespace mev::hostmodel::mappoint
