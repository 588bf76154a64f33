/*
 * Holds Word's application events as constant data: dispatch IDs and parameter lists are combined
 * into a short table for the first event interface and a longer one for the second, and an
 * EventInterface binds each table to its IID. The first table ends with DocumentChange, so its
 * events pass no arguments at all. Both tables take their numbers from the same constants, so
 * changing Startup, Quit or DocumentChange affects both.
 */
#pragma once
// Word's application object and its application event interfaces.
#include "hostmodel/event_table.h"
#include "platform/com/com.h"

namespace mev::hostmodel::word {

struct _Application : IDispatch {};
MEV_DEFINE_IID(_Application, "00020970-0000-0000-C000-000000000046")
struct ApplicationEvents : IDispatch {};
MEV_DEFINE_IID(ApplicationEvents, "000209F7-0000-0000-C000-000000000046")
struct ApplicationEvents2 : IDispatch {};
MEV_DEFINE_IID(ApplicationEvents2, "000209FE-0000-0000-C000-000000000046")
struct ApplicationEvents3 : IDispatch {};
MEV_DEFINE_IID(ApplicationEvents3, "00020A00-0000-0000-C000-000000000046")
struct ApplicationEvents4 : IDispatch {};
MEV_DEFINE_IID(ApplicationEvents4, "00020A01-0000-0000-C000-000000000046")

inline constexpr CLSID kClsidApplication = ParseGuid("000209FF-0000-0000-C000-000000000046");

// The same dispatch IDs in versions 2 to 4; there is no 5.
namespace dispid {
inline constexpr DISPID kStartup = 1;
inline constexpr DISPID kQuit = 2;
inline constexpr DISPID kDocumentChange = 3;
inline constexpr DISPID kDocumentOpen = 4;
// Because 5 is skipped, an ID cannot be derived from a row's position: DocumentBeforeClose is the
// fifth row of the longer table but has ID 6.
inline constexpr DISPID kDocumentBeforeClose = 6;
inline constexpr DISPID kDocumentBeforePrint = 7;
inline constexpr DISPID kDocumentBeforeSave = 8;
inline constexpr DISPID kNewDocument = 9;
inline constexpr DISPID kWindowActivate = 10;
inline constexpr DISPID kWindowDeactivate = 11;
inline constexpr DISPID kWindowSelectionChange = 12;
inline constexpr DISPID kWindowBeforeRightClick = 13;
inline constexpr DISPID kWindowBeforeDoubleClick = 14;
}  // namespace dispid

namespace detail {
using namespace param;
inline constexpr EventParam kDoc[] = {{"Doc", kDispatch}};
inline constexpr EventParam kDocCancel[] = {{"Doc", kDispatch}, {"Cancel", kBoolRef}};
// Both flags go by reference, so a handler can change SaveAsUI as well as Cancel. COM passes
// arguments last first, which puts Cancel at index 0 and Doc at index 2.
inline constexpr EventParam kDocSave[] = {
    {"Doc", kDispatch}, {"SaveAsUI", kBoolRef}, {"Cancel", kBoolRef}};
// The document comes along with the window here, whereas Publisher's activation events pass the
// window alone.
inline constexpr EventParam kDocWn[] = {{"Doc", kDispatch}, {"Wn", kDispatch}};
inline constexpr EventParam kSel[] = {{"Sel", kDispatch}};
inline constexpr EventParam kSelCancel[] = {{"Sel", kDispatch}, {"Cancel", kBoolRef}};
}  // namespace detail

inline constexpr EventInfo kApplicationEventsTable[] = {
    {dispid::kStartup, "Startup", {}},
    {dispid::kQuit, "Quit", {}},
    {dispid::kDocumentChange, "DocumentChange", {}},
};

// ApplicationEvents2; versions 3 and 4 raise the same events under these dispatch IDs.
inline constexpr EventInfo kApplicationEvents2Table[] = {
    {dispid::kStartup, "Startup", {}},
    {dispid::kQuit, "Quit", {}},
    {dispid::kDocumentChange, "DocumentChange", {}},
    {dispid::kDocumentOpen, "DocumentOpen", detail::kDoc},
    {dispid::kDocumentBeforeClose, "DocumentBeforeClose", detail::kDocCancel},
    {dispid::kDocumentBeforePrint, "DocumentBeforePrint", detail::kDocCancel},
    {dispid::kDocumentBeforeSave, "DocumentBeforeSave", detail::kDocSave},
    {dispid::kNewDocument, "NewDocument", detail::kDoc},
    {dispid::kWindowActivate, "WindowActivate", detail::kDocWn},
    {dispid::kWindowDeactivate, "WindowDeactivate", detail::kDocWn},
    {dispid::kWindowSelectionChange, "WindowSelectionChange", detail::kSel},
    {dispid::kWindowBeforeRightClick, "WindowBeforeRightClick", detail::kSelCancel},
    {dispid::kWindowBeforeDoubleClick, "WindowBeforeDoubleClick", detail::kSelCancel},
};

inline constexpr EventInterface kApplicationEvents{"ApplicationEvents", IidOf<ApplicationEvents>(),
                                                   kApplicationEventsTable};
// Pairing this IID with the three-row table instead would leave ten of the thirteen events
// undescribed.
inline constexpr EventInterface kApplicationEvents2{
    "ApplicationEvents2", IidOf<ApplicationEvents2>(), kApplicationEvents2Table};
}  // namespace mev::hostmodel::word
