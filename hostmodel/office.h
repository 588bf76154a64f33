#pragma once
// The Office command bar object model and the COM add-in objects shared by every host:
// interface identities, enumerations and the control event interfaces.
//
// The interfaces are dual; callers ask for them by IID and then use their IDispatch part by
// name, so each is declared as IDispatch with its own identity and no further members.
#include "hostmodel/event_table.h"
#include "platform/com/com.h"

namespace mev::hostmodel {

struct _CommandBars : IDispatch {};
MEV_DEFINE_IID(_CommandBars, "000C0302-0000-0000-C000-000000000046")
struct CommandBar : IDispatch {};
MEV_DEFINE_IID(CommandBar, "000C0304-0000-0000-C000-000000000046")
struct CommandBarControls : IDispatch {};
MEV_DEFINE_IID(CommandBarControls, "000C0306-0000-0000-C000-000000000046")
struct CommandBarControl : IDispatch {};
MEV_DEFINE_IID(CommandBarControl, "000C0308-0000-0000-C000-000000000046")
struct CommandBarPopup : IDispatch {};
MEV_DEFINE_IID(CommandBarPopup, "000C030A-0000-0000-C000-000000000046")
struct _CommandBarComboBox : IDispatch {};
MEV_DEFINE_IID(_CommandBarComboBox, "000C030C-0000-0000-C000-000000000046")
struct _CommandBarButton : IDispatch {};
MEV_DEFINE_IID(_CommandBarButton, "000C030E-0000-0000-C000-000000000046")
struct COMAddIns : IDispatch {};
MEV_DEFINE_IID(COMAddIns, "000C0339-0000-0000-C000-000000000046")
struct COMAddIn : IDispatch {};
MEV_DEFINE_IID(COMAddIn, "000C033A-0000-0000-C000-000000000046")

// Event (dispatch) interfaces raised at a control's or a collection's connection point.
struct _CommandBarButtonEvents : IDispatch {};
MEV_DEFINE_IID(_CommandBarButtonEvents, "000C0351-0000-0000-C000-000000000046")
struct _CommandBarsEvents : IDispatch {};
MEV_DEFINE_IID(_CommandBarsEvents, "000C0352-0000-0000-C000-000000000046")
struct _CommandBarComboBoxEvents : IDispatch {};
MEV_DEFINE_IID(_CommandBarComboBoxEvents, "000C0354-0000-0000-C000-000000000046")

enum MsoControlType : int {
  msoControlCustom = 0,
  msoControlButton = 1,
  msoControlEdit = 2,
  msoControlDropdown = 3,
  msoControlComboBox = 4,
  msoControlButtonDropdown = 5,
  msoControlSplitDropdown = 6,
  msoControlOCXDropdown = 7,
  msoControlGenericDropdown = 8,
  msoControlGraphicDropdown = 9,
  msoControlPopup = 10,
  msoControlGraphicPopup = 11,
  msoControlButtonPopup = 12,
  msoControlSplitButtonPopup = 13,
  msoControlSplitButtonMRUPopup = 14,
  msoControlLabel = 15,
  msoControlExpandingGrid = 16,
  msoControlSplitExpandingGrid = 17,
  msoControlGrid = 18,
  msoControlGauge = 19,
  msoControlGraphicCombo = 20,
  msoControlPane = 21,
  msoControlActiveX = 22,
  msoControlSpinner = 23,
  msoControlLabelEx = 24,
  msoControlWorkPane = 25,
  msoControlAutoCompleteCombo = 26,
};

enum MsoBarPosition : int {
  msoBarLeft = 0,
  msoBarTop = 1,
  msoBarRight = 2,
  msoBarBottom = 3,
  msoBarFloating = 4,
  msoBarPopup = 5,
  msoBarMenuBar = 6,
};

// Bit flags: a bar's protection is an OR of these.
enum MsoBarProtection : int {
  msoBarNoProtection = 0,
  msoBarNoCustomize = 1,
  msoBarNoResize = 2,
  msoBarNoMove = 4,
  msoBarNoChangeVisible = 8,
  msoBarNoChangeDock = 16,
  msoBarNoVerticalDock = 32,
  msoBarNoHorizontalDock = 64,
};

enum MsoButtonState : int {
  msoButtonUp = 0,
  msoButtonDown = -1,
  msoButtonMixed = 2,
};

enum MsoButtonStyle : int {
  msoButtonAutomatic = 0,
  msoButtonIcon = 1,
  msoButtonCaption = 2,
  msoButtonIconAndCaption = 3,
  msoButtonIconAndWrapCaption = 7,
  msoButtonIconAndCaptionBelow = 11,
  msoButtonWrapCaption = 14,
  msoButtonIconAndWrapCaptionBelow = 15,
};

enum MsoComboStyle : int {
  msoComboNormal = 0,
  msoComboLabel = 1,
};

enum MsoCommandBarButtonHyperlinkType : int {
  msoCommandBarButtonHyperlinkNone = 0,
  msoCommandBarButtonHyperlinkOpen = 1,
  msoCommandBarButtonHyperlinkInsertPicture = 2,
};

// Dispatch IDs of the control events; the host passes the arguments last first.
namespace dispid {
inline constexpr DISPID kCommandBarButtonClick = 1;     // (Ctrl, var CancelDefault)
inline constexpr DISPID kCommandBarsOnUpdate = 1;       // ()
inline constexpr DISPID kCommandBarComboBoxChange = 1;  // (Ctrl)
}  // namespace dispid

inline constexpr EventParam kClickParams[] = {{"Ctrl", param::kDispatch},
                                              {"CancelDefault", param::kBoolRef}};
inline constexpr EventParam kChangeParams[] = {{"Ctrl", param::kDispatch}};

inline constexpr EventInfo kCommandBarButtonEventsTable[] = {
    {dispid::kCommandBarButtonClick, "Click", kClickParams}};
inline constexpr EventInfo kCommandBarsEventsTable[] = {
    {dispid::kCommandBarsOnUpdate, "OnUpdate", {}}};
inline constexpr EventInfo kCommandBarComboBoxEventsTable[] = {
    {dispid::kCommandBarComboBoxChange, "Change", kChangeParams}};

inline constexpr EventInterface kCommandBarButtonEvents{
    "_CommandBarButtonEvents", IidOf<_CommandBarButtonEvents>(), kCommandBarButtonEventsTable};
inline constexpr EventInterface kCommandBarsEvents{
    "_CommandBarsEvents", IidOf<_CommandBarsEvents>(), kCommandBarsEventsTable};
inline constexpr EventInterface kCommandBarComboBoxEvents{"_CommandBarComboBoxEvents",
                                                          IidOf<_CommandBarComboBoxEvents>(),
                                                          kCommandBarComboBoxEventsTable};
}  // namespace mev::hostmodel
