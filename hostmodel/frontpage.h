#pragma once
// FrontPage's application object and its application event interface.
#include "hostmodel/event_table.h"
#include "platform/com/com.h"

namespace mev::hostmodel::frontpage {

struct _Application : IDispatch {};
MEV_DEFINE_IID(_Application, "04DF1014-7007-11D1-83BC-006097ABE675")
struct ApplicationEvents : IDispatch {};
MEV_DEFINE_IID(ApplicationEvents, "F5D15700-E9D8-11D1-B0DF-00C04FA30A8B")

inline constexpr CLSID kClsidApplication = ParseGuid("04DF1015-7007-11D1-83BC-006097ABE675");

namespace dispid {
inline constexpr DISPID kWebNew = 1;
inline constexpr DISPID kWebOpen = 2;
inline constexpr DISPID kWebClose = 3;
inline constexpr DISPID kBeforeWebPublish = 4;
inline constexpr DISPID kAfterWebPublish = 5;
inline constexpr DISPID kPageNew = 6;
inline constexpr DISPID kPageOpen = 7;
inline constexpr DISPID kPageClose = 8;
inline constexpr DISPID kBeforePageSave = 9;
inline constexpr DISPID kAfterPageSave = 10;
inline constexpr DISPID kWindowActivate = 11;
inline constexpr DISPID kWindowDeactivate = 12;
}  // namespace dispid

namespace detail {
using namespace param;
inline constexpr EventParam kWeb[] = {{"pWeb", kDispatch}};
inline constexpr EventParam kWebCancel[] = {{"pWeb", kDispatch}, {"Cancel", kBoolRef}};
inline constexpr EventParam kWebPublish[] = {
    {"pWeb", kDispatch}, {"Destination", kVariantRef}, {"Cancel", kBoolRef}};
inline constexpr EventParam kWebSuccess[] = {{"pWeb", kDispatch}, {"Success", kBool}};
inline constexpr EventParam kPage[] = {{"pPage", kDispatch}};
inline constexpr EventParam kPageCancel[] = {{"pPage", kDispatch}, {"Cancel", kBoolRef}};
inline constexpr EventParam kPageSave[] = {
    {"pPage", kDispatch}, {"SaveAsUI", kBool}, {"Cancel", kBoolRef}};
inline constexpr EventParam kPageSuccess[] = {{"pPage", kDispatch}, {"Success", kBool}};
inline constexpr EventParam kWindow[] = {{"pWebWindow", kDispatch}};
}  // namespace detail

inline constexpr EventInfo kApplicationEventsTable[] = {
    {dispid::kWebNew, "WebNew", detail::kWeb},
    {dispid::kWebOpen, "WebOpen", detail::kWeb},
    {dispid::kWebClose, "WebClose", detail::kWebCancel},
    {dispid::kBeforeWebPublish, "BeforeWebPublish", detail::kWebPublish},
    {dispid::kAfterWebPublish, "AfterWebPublish", detail::kWebSuccess},
    {dispid::kPageNew, "PageNew", detail::kPage},
    {dispid::kPageOpen, "PageOpen", detail::kPage},
    {dispid::kPageClose, "PageClose", detail::kPageCancel},
    {dispid::kBeforePageSave, "BeforePageSave", detail::kPageSave},
    {dispid::kAfterPageSave, "AfterPageSave", detail::kPageSuccess},
    {dispid::kWindowActivate, "WindowActivate", detail::kWindow},
    {dispid::kWindowDeactivate, "WindowDeactivate", detail::kWindow},
};

inline constexpr EventInterface kApplicationEvents{"ApplicationEvents", IidOf<ApplicationEvents>(),
                                                   kApplicationEventsTable};
}  // namespace mev::hostmodel::frontpage
