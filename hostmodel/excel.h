#pragma once
// Excel's application object and its application event interface.
#include "hostmodel/event_table.h"
#include "platform/com/com.h"

namespace mev::hostmodel::excel {

struct _Application : IDispatch {};
MEV_DEFINE_IID(_Application, "000208D5-0000-0000-C000-000000000046")
struct AppEvents : IDispatch {};
MEV_DEFINE_IID(AppEvents, "00024413-0000-0000-C000-000000000046")

namespace dispid {
inline constexpr DISPID kWindowActivate = 0x614;
inline constexpr DISPID kSheetSelectionChange = 0x616;
inline constexpr DISPID kSheetChange = 0x61C;
inline constexpr DISPID kNewWorkbook = 0x61D;
inline constexpr DISPID kWorkbookOpen = 0x61F;
inline constexpr DISPID kWorkbookBeforeClose = 0x622;
inline constexpr DISPID kWorkbookBeforeSave = 0x623;
}  // namespace dispid

namespace detail {
using namespace param;
inline constexpr EventParam kWbWn[] = {{"Wb", kDispatch}, {"Wn", kDispatch}};
inline constexpr EventParam kShTarget[] = {{"Sh", kDispatch}, {"Target", kDispatch}};
inline constexpr EventParam kWb[] = {{"Wb", kDispatch}};
inline constexpr EventParam kWbCancel[] = {{"Wb", kDispatch}, {"Cancel", kBoolRef}};
inline constexpr EventParam kWbSave[] = {
    {"Wb", kDispatch}, {"SaveAsUI", kBool}, {"Cancel", kBoolRef}};
}  // namespace detail

inline constexpr EventInfo kAppEventsTable[] = {
    {dispid::kWindowActivate, "WindowActivate", detail::kWbWn},
    {dispid::kSheetSelectionChange, "SheetSelectionChange", detail::kShTarget},
    {dispid::kSheetChange, "SheetChange", detail::kShTarget},
    {dispid::kNewWorkbook, "NewWorkbook", detail::kWb},
    {dispid::kWorkbookOpen, "WorkbookOpen", detail::kWb},
    {dispid::kWorkbookBeforeClose, "WorkbookBeforeClose", detail::kWbCancel},
    {dispid::kWorkbookBeforeSave, "WorkbookBeforeSave", detail::kWbSave},
};

inline constexpr EventInterface kAppEvents{"AppEvents", IidOf<AppEvents>(), kAppEventsTable};
}  // namespace mev::hostmodel::excel
