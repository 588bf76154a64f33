// The framework's own refusals (OLE errors with a message and a code) and the text that reports
// an exception that escaped an add-in's handler.
#pragma once

#include <string>
#include <string_view>

#include "framework/text/format_text.h"

namespace mev {

inline constexpr int kErrEmptyProperty = 31101;
inline constexpr int kErrIllegalBarName = 31102;
inline constexpr int kErrCantUnregisterControls = 31103;
inline constexpr int kErrRegistrationCanceled = 31105;
inline constexpr int kErrMapPointControl = 31110;
inline constexpr int kErrWrongContainer = 31112;

inline constexpr std::string_view kMsgEmptyProperty = "The %s property can not be empty.";
inline constexpr std::string_view kMsgIllegalBarName =
    "Illegal character in the %s commandbar name.";
inline constexpr std::string_view kMsgCantUnregisterControls = "Can't unregister add-in controls.";
inline constexpr std::string_view kMsgRegistrationCanceled =
    "The registration process has been canceled.";
inline constexpr std::string_view kMsgMapPointControl = "Can not add a control to MS MapPoint.";
inline constexpr std::string_view kMsgWrongContainer =
    "The %s class can not be contained in the %s class.";
inline constexpr std::string_view kMsgHandlerError =
    "%s error: the add-in has fired an exception.\r\n%s";

// Raises the framework's OLE error with the given code and message.
[[noreturn]] void RaiseFrameworkError(int code, const std::string& message);

// The text of the box that reports an exception from a handler of the named add-in.
std::string HandlerErrorText(std::string_view addInName, std::string_view message);

}  // namespace mev
