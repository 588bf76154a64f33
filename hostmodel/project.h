/*
 * Gives Project's application its interface and class identities and describes its application
 * events as compile-time data. Dispatch IDs and parameter lists meet in one event table, which
 * kApplicationEvents joins to the event interface's IID. Type and constant names such as
 * ApplicationEvents also occur for Outlook, so the enclosing namespace is what keeps the two
 * apart.
 */
#pragma once
// Project's application object and its application event interface.
#include "hostmodel/event_table.h"
#include "platform/com/com.h"

namespace mev::hostmodel::project {

struct _MSProject : IDispatch {};
MEV_DEFINE_IID(_MSProject, "00020AFF-0000-0000-C000-000000000046")
struct ApplicationEvents : IDispatch {};
MEV_DEFINE_IID(ApplicationEvents, "7B7597D0-0C9F-11D0-8C43-00A0C904DCD4")

inline constexpr CLSID kClsidApplication = ParseGuid("36D27C48-A1E8-11D3-BA55-00C04F72F325");

namespace dispid {
// The IDs run from 1 to 14 in row order, so the ID of the row at index i is i + 1:
// ProjectCalculate is at index 4 and has ID 5.
inline constexpr DISPID kNewProject = 1;
inline constexpr DISPID kProjectBeforeClose = 2;
inline constexpr DISPID kProjectBeforeSave = 3;
inline constexpr DISPID kProjectBeforePrint = 4;
inline constexpr DISPID kProjectCalculate = 5;
inline constexpr DISPID kProjectBeforeTaskDelete = 6;
inline constexpr DISPID kProjectBeforeResourceDelete = 7;
inline constexpr DISPID kProjectBeforeAssignmentDelete = 8;
inline constexpr DISPID kProjectBeforeTaskChange = 9;
inline constexpr DISPID kProjectBeforeResourceChange = 10;
inline constexpr DISPID kProjectBeforeAssignmentChange = 11;
inline constexpr DISPID kProjectBeforeTaskNew = 12;
inline constexpr DISPID kProjectBeforeResourceNew = 13;
inline constexpr DISPID kProjectBeforeAssignmentNew = 14;
}  // namespace dispid

namespace detail {
using namespace param;
inline constexpr EventParam kPj[] = {{"pj", kDispatch}};
inline constexpr EventParam kPjCancel[] = {{"pj", kDispatch}, {"Cancel", kBoolRef}};
// SaveAsUi is passed by value and only informs the handler; Cancel is by reference and carries the
// answer back.
inline constexpr EventParam kPjSave[] = {
    {"pj", kDispatch}, {"SaveAsUi", kBool}, {"Cancel", kBoolRef}};
inline constexpr EventParam kTskCancel[] = {{"tsk", kDispatch}, {"Cancel", kBoolRef}};
inline constexpr EventParam kResCancel[] = {{"res", kDispatch}, {"Cancel", kBoolRef}};
inline constexpr EventParam kAsgCancel[] = {{"asg", kDispatch}, {"Cancel", kBoolRef}};
// Cancel stays last in the longer lists too. In a positional Invoke call it is therefore at rgvarg
// index 0, with NewVal at 1, Field at 2 and the task at 3. NewVal is a variant because its type
// depends on the field being changed.
inline constexpr EventParam kTskChange[] = {
    {"tsk", kDispatch}, {"Field", kInt}, {"NewVal", kVariant}, {"Cancel", kBoolRef}};
inline constexpr EventParam kResChange[] = {
    {"res", kDispatch}, {"Field", kInt}, {"NewVal", kVariant}, {"Cancel", kBoolRef}};
inline constexpr EventParam kAsgChange[] = {
    {"asg", kDispatch}, {"Field", kInt}, {"NewVal", kVariant}, {"Cancel", kBoolRef}};
}  // namespace detail

// NewProject and ProjectCalculate only notify; the other twelve events can be cancelled. The three
// New events take the project, not a task, resource or assignment, because the thing to be added
// does not exist yet.
inline constexpr EventInfo kApplicationEventsTable[] = {
    {dispid::kNewProject, "NewProject", detail::kPj},
    {dispid::kProjectBeforeClose, "ProjectBeforeClose", detail::kPjCancel},
    {dispid::kProjectBeforeSave, "ProjectBeforeSave", detail::kPjSave},
    {dispid::kProjectBeforePrint, "ProjectBeforePrint", detail::kPjCancel},
    {dispid::kProjectCalculate, "ProjectCalculate", detail::kPj},
    {dispid::kProjectBeforeTaskDelete, "ProjectBeforeTaskDelete", detail::kTskCancel},
    {dispid::kProjectBeforeResourceDelete, "ProjectBeforeResourceDelete", detail::kResCancel},
    {dispid::kProjectBeforeAssignmentDelete, "ProjectBeforeAssignmentDelete", detail::kAsgCancel},
    {dispid::kProjectBeforeTaskChange, "ProjectBeforeTaskChange", detail::kTskChange},
    {dispid::kProjectBeforeResourceChange, "ProjectBeforeResourceChange", detail::kResChange},
    {dispid::kProjectBeforeAssignmentChange, "ProjectBeforeAssignmentChange", detail::kAsgChange},
    {dispid::kProjectBeforeTaskNew, "ProjectBeforeTaskNew", detail::kPjCancel},
    {dispid::kProjectBeforeResourceNew, "ProjectBeforeResourceNew", detail::kPjCancel},
    {dispid::kProjectBeforeAssignmentNew, "ProjectBeforeAssignmentNew", detail::kPjCancel},
};

inline constexpr EventInterface kApplicationEvents{"ApplicationEvents", IidOf<ApplicationEvents>(),
                                                   kApplicationEventsTable};
}  // namespace mev::hostmodel::project
