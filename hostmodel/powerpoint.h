/*
 * Gives PowerPoint's application interface its identity and describes the application's events as
 * compile-time data. Dispatch IDs and parameter lists are combined into one event table, and
 * kEApplication joins that table to the IID of EApplication. A sink can thus go from the interface
 * it connects to, through the ID it receives, to the event's name and arguments.
 */
#pragma once
// PowerPoint's application object and its application event interface.
#include "hostmodel/event_table.h"
#include "platform/com/com.h"

namespace mev::hostmodel::powerpoint {

struct _Application : IDispatch {};
// Differs from the EApplication IID only in the first block, 91493442 against 914934C2, so the two
// are easily mistaken for each other.
MEV_DEFINE_IID(_Application, "91493442-5A91-11CF-8700-00AA0060263B")
struct EApplication : IDispatch {};
MEV_DEFINE_IID(EApplication, "914934C2-5A91-11CF-8700-00AA0060263B")

namespace dispid {
// The IDs run without gaps from 2001 to 2014, in the same order as the table rows.
inline constexpr DISPID kWindowSelectionChange = 2001;
inline constexpr DISPID kWindowBeforeRightClick = 2002;
inline constexpr DISPID kWindowBeforeDoubleClick = 2003;
inline constexpr DISPID kPresentationClose = 2004;
inline constexpr DISPID kPresentationSave = 2005;
inline constexpr DISPID kPresentationOpen = 2006;
inline constexpr DISPID kNewPresentation = 2007;
inline constexpr DISPID kPresentationNewSlide = 2008;
inline constexpr DISPID kWindowActivate = 2009;
inline constexpr DISPID kWindowDeactivate = 2010;
inline constexpr DISPID kSlideShowBegin = 2011;
inline constexpr DISPID kSlideShowNextBuild = 2012;
inline constexpr DISPID kSlideShowNextSlide = 2013;
inline constexpr DISPID kSlideShowEnd = 2014;
}  // namespace dispid

namespace detail {
using namespace param;
inline constexpr EventParam kSel[] = {{"Sel", kDispatch}};
// Only the two window Before events use this list; the other events here, PresentationSave among
// them, offer no way to cancel.
inline constexpr EventParam kSelCancel[] = {{"Sel", kDispatch}, {"Cancel", kBoolRef}};
inline constexpr EventParam kPres[] = {{"Pres", kDispatch}};
inline constexpr EventParam kSld[] = {{"Sld", kDispatch}};
inline constexpr EventParam kPresWn[] = {{"Pres", kDispatch}, {"Wn", kDispatch}};
inline constexpr EventParam kWn[] = {{"Wn", kDispatch}};
}  // namespace detail

// SlideShowEnd passes the presentation, while the other three slide show events pass the window,
// so one handler cannot treat the four arguments alike.
inline constexpr EventInfo kEApplicationTable[] = {
    {dispid::kWindowSelectionChange, "WindowSelectionChange", detail::kSel},
    {dispid::kWindowBeforeRightClick, "WindowBeforeRightClick", detail::kSelCancel},
    {dispid::kWindowBeforeDoubleClick, "WindowBeforeDoubleClick", detail::kSelCancel},
    {dispid::kPresentationClose, "PresentationClose", detail::kPres},
    {dispid::kPresentationSave, "PresentationSave", detail::kPres},
    {dispid::kPresentationOpen, "PresentationOpen", detail::kPres},
    {dispid::kNewPresentation, "NewPresentation", detail::kPres},
    {dispid::kPresentationNewSlide, "PresentationNewSlide", detail::kSld},
    {dispid::kWindowActivate, "WindowActivate", detail::kPresWn},
    {dispid::kWindowDeactivate, "WindowDeactivate", detail::kPresWn},
    {dispid::kSlideShowBegin, "SlideShowBegin", detail::kWn},
    {dispid::kSlideShowNextBuild, "SlideShowNextBuild", detail::kWn},
    {dispid::kSlideShowNextSlide, "SlideShowNextSlide", detail::kWn},
    {dispid::kSlideShowEnd, "SlideShowEnd", detail::kPres},
};

inline constexpr EventInterface kEApplication{"EApplication", IidOf<EApplication>(),
                                              kEApplicationTable};
}  // namespace mev::hostmodel::powerpoint
