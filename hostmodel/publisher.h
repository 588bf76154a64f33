/*
 * Holds Publisher's application events as constant data built in layers: dispatch IDs and
 * parameter lists are joined row by row in kApplicationEventsTable, and kApplicationEvents ties
 * that table to the IID of the event interface. The interface structs add nothing to IDispatch and
 * serve as types to attach an IID to. A new event needs an ID, a parameter list and a row, and the
 * compiler does not check that the three agree.
 */
#pragma once
// Publisher's application object and its application event interface.
#include "hostmodel/event_table.h"
#include "platform/com/com.h"

namespace mev::hostmodel::publisher {

struct _Application : IDispatch {};
MEV_DEFINE_IID(_Application, "0002123E-0000-0000-C000-000000000046")
struct ApplicationEvents : IDispatch {};
MEV_DEFINE_IID(ApplicationEvents, "00021240-0000-0000-C000-000000000046")

inline constexpr CLSID kClsidApplication = ParseGuid("0002123D-0000-0000-C000-000000000046");

// Dispatch IDs 3, 14 and 15 carry no event.
namespace dispid {
inline constexpr DISPID kWindowActivate = 1;
inline constexpr DISPID kWindowDeactivate = 2;
inline constexpr DISPID kWindowPageChange = 4;
inline constexpr DISPID kQuit = 5;
inline constexpr DISPID kNewDocument = 6;
inline constexpr DISPID kDocumentOpen = 7;
inline constexpr DISPID kDocumentBeforeClose = 8;
inline constexpr DISPID kMailMergeAfterMerge = 9;
inline constexpr DISPID kMailMergeAfterRecordMerge = 10;
inline constexpr DISPID kMailMergeBeforeMerge = 11;
inline constexpr DISPID kMailMergeBeforeRecordMerge = 12;
inline constexpr DISPID kMailMergeDataSourceLoad = 13;
inline constexpr DISPID kMailMergeWizardSendToCustom = 16;
inline constexpr DISPID kMailMergeWizardStateChange = 17;
inline constexpr DISPID kMailMergeDataSourceValidate = 18;
}  // namespace dispid

namespace detail {
using namespace param;
inline constexpr EventParam kWn[] = {{"Wn", kDispatch}};
inline constexpr EventParam kVw[] = {{"Vw", kDispatch}};
inline constexpr EventParam kDoc[] = {{"Doc", kDispatch}};
// Cancel goes by reference, so what a handler writes there can travel back; Doc is only handed in.
inline constexpr EventParam kDocCancel[] = {{"Doc", kDispatch}, {"Cancel", kBoolRef}};
// StartRecord and EndRecord are plain integers that a handler can read but not change for the
// caller; only Cancel carries an answer back.
inline constexpr EventParam kDocMerge[] = {
    {"Doc", kDispatch}, {"StartRecord", kInt}, {"EndRecord", kInt}, {"Cancel", kBoolRef}};
inline constexpr EventParam kDocState[] = {{"Doc", kDispatch}, {"FromState", kInt}};
// Same shape as kDocCancel, but kept apart because the second parameter has another name.
inline constexpr EventParam kDocHandled[] = {{"Doc", kDispatch}, {"Handled", kBoolRef}};
}  // namespace detail

// A row holds ID, name and parameters in that order, so MailMergeBeforeMerge is 11 with four
// parameters; Quit has an empty list because it passes none.
inline constexpr EventInfo kApplicationEventsTable[] = {
    {dispid::kWindowActivate, "WindowActivate", detail::kWn},
    {dispid::kWindowDeactivate, "WindowDeactivate", detail::kWn},
    {dispid::kWindowPageChange, "WindowPageChange", detail::kVw},
    {dispid::kQuit, "Quit", {}},
    {dispid::kNewDocument, "NewDocument", detail::kDoc},
    {dispid::kDocumentOpen, "DocumentOpen", detail::kDoc},
    {dispid::kDocumentBeforeClose, "DocumentBeforeClose", detail::kDocCancel},
    {dispid::kMailMergeAfterMerge, "MailMergeAfterMerge", detail::kDoc},
    {dispid::kMailMergeAfterRecordMerge, "MailMergeAfterRecordMerge", detail::kDoc},
    {dispid::kMailMergeBeforeMerge, "MailMergeBeforeMerge", detail::kDocMerge},
    {dispid::kMailMergeBeforeRecordMerge, "MailMergeBeforeRecordMerge", detail::kDocCancel},
    {dispid::kMailMergeDataSourceLoad, "MailMergeDataSourceLoad", detail::kDoc},
    {dispid::kMailMergeWizardSendToCustom, "MailMergeWizardSendToCustom", detail::kDoc},
    {dispid::kMailMergeWizardStateChange, "MailMergeWizardStateChange", detail::kDocState},
    {dispid::kMailMergeDataSourceValidate, "MailMergeDataSourceValidate", detail::kDocHandled},
};

inline constexpr EventInterface kApplicationEvents{"ApplicationEvents", IidOf<ApplicationEvents>(),
                                                   kApplicationEventsTable};
}  // namespace mev::hostmodel::publisher
