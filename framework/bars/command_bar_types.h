// The enumerations of the command bar components and how they meet the host's values.
#pragma once

#include <cstdint>

#include "platform/vcl/type_info.h"

namespace mev {

enum TmevMsoBarPosition : std::uint8_t {
  mevMsoBarLeft,
  mevMsoBarTop,
  mevMsoBarRight,
  mevMsoBarBottom,
  mevMsoBarFloating,
  mevMsoBarPopup,
  mevMsoBarMenuBar,
};

// One protection per bar, counted from 0; the host keeps protections as bit flags.
enum TmevMsoBarProtection : std::uint8_t {
  mevMsoBarNoProtection,
  mevMsoBarNoCustomize,
  mevMsoBarNoResize,
  mevMsoBarNoMove,
  mevMsoBarNoChangeVisible,
  mevMsoBarNoChangeDock,
  mevMsoBarNoVerticalDock,
  mevMsoBarNoHorizontalDock,
};

enum TmevMsoButtonState : std::uint8_t { mevMsoButtonUp, mevMsoButtonDown, mevMsoButtonMixed };

enum TmevMsoButtonStyle : std::uint8_t {
  mevMsoButtonAutomatic,
  mevMsoButtonIcon,
  mevMsoButtonCaption,
  mevMsoButtonIconAndCaption,
  mevMsoButtonIconAndWrapCaption,
  mevMsoButtonIconAndCaptionBelow,
  mevMsoButtonWrapCaption,
  mevMsoButtonIconAndWrapCaptionBelow,
};

enum TmevMsoCommandBarButtonHyperlinkType : std::uint8_t {
  mevMsoCommandBarButtonHyperlinkNone,
  mevMsoCommandBarButtonHyperlinkOpen,
  mevMsoCommandBarButtonHyperlinkInsertPicture,
};

enum TmevOLItemType : std::uint8_t {
  mevOLMailItem,
  mevOLAppointmentItem,
  mevOLContactItem,
  mevOLTaskItem,
  mevOLJournalItem,
  mevOLNoteItem,
  mevOLPostItem,
  mevOLDistributionListItem,
};
// A set of TmevOLItemType: bit n for value n.
using TmevOLItemTypes = std::uint8_t;

enum TmevOLItemClass : std::uint8_t {
  mevOLAppointment,
  mevOLMeetingRequest,
  mevOLMeetingCancellation,
  mevOLMeetingResponseNegative,
  mevOLMeetingResponsePositive,
  mevOLMeetingResponseTentative,
  mevOLContact,
  mevOLJournal,
  mevOLMail,
  mevOLPost,
  mevOLTask,
  mevOLTaskRequest,
  mevOLTaskRequestUpdate,
  mevOLTaskRequestAccept,
  mevOLTaskRequestDecline,
  mevOLDistributionList,
};
// A set of TmevOLItemClass: bit n for value n.
using TmevOLItemClasses = std::uint16_t;

enum TmevOLItemTypeAction : std::uint8_t { mevOLActionNone, mevOLActionShow, mevOLActionEnable };

inline constexpr TmevOLItemTypes kMailItemTypes = 1u << mevOLMailItem;
inline constexpr TmevOLItemClasses kMailItemClasses = 1u << mevOLMail;

// The host's flag of a protection: none is 0, the others one bit each in their order.
constexpr int ProtectionToHost(TmevMsoBarProtection value) {
  return value == mevMsoBarNoProtection ? 0 : 1 << (static_cast<int>(value) - 1);
}
// The protection whose flag the host value is; false for 0 flags too many or unknown bits.
constexpr bool ProtectionFromHost(int host, TmevMsoBarProtection& value) {
  if (host == 0) {
    value = mevMsoBarNoProtection;
    return true;
  }
  for (int i = 1; i <= mevMsoBarNoHorizontalDock; ++i) {
    if (host == 1 << (i - 1)) {
      value = static_cast<TmevMsoBarProtection>(i);
      return true;
    }
  }
  return false;
}

// The host's values of the button state and style.
int ButtonStateToHost(TmevMsoButtonState value);
bool ButtonStateFromHost(int host, TmevMsoButtonState& value);
int ButtonStyleToHost(TmevMsoButtonStyle value);
bool ButtonStyleFromHost(int host, TmevMsoButtonStyle& value);

// Identifiers of the enumerations as forms carry them.
const vcl::TEnumType& BarPositionType();
const vcl::TEnumType& BarProtectionType();
const vcl::TEnumType& ButtonStateType();
const vcl::TEnumType& ButtonStyleType();
const vcl::TEnumType& HyperlinkTypeType();
const vcl::TEnumType& OLItemTypeType();
const vcl::TSetType& OLItemTypesType();
const vcl::TEnumType& OLItemClassType();
const vcl::TSetType& OLItemClassesType();
const vcl::TEnumType& OLItemTypeActionType();

}  // namespace mev
