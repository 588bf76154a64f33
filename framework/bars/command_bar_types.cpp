/*
 * Maps button states and styles between their ordinals and the host's values, and describes the
 * command bar enumerations by name for form streaming. The conversions index a table in one
 * direction and search the same table in the other, so both directions stay in step. Each
 * descriptor is a function-local static, built on the first call and shared by later ones. Tables
 * and name lists all depend on the declaration order of the enumerations in the header, so a value
 * added or moved there has to be added or moved here as well.
 */
#include "framework/bars/command_bar_types.h"

#include <array>

#include "hostmodel/office.h"

namespace mev {

namespace {

// The host's value of each TmevMsoButtonState and TmevMsoButtonStyle, by ordinal.
constexpr std::array<int, 3> kStateHost = {hostmodel::msoButtonUp, hostmodel::msoButtonDown,
                                           hostmodel::msoButtonMixed};
// The position is the style's ordinal: mevMsoButtonIconAndCaptionBelow is 5, so entry 5 must be
// msoButtonIconAndCaptionBelow.
constexpr std::array<int, 8> kStyleHost = {hostmodel::msoButtonAutomatic,
                                           hostmodel::msoButtonIcon,
                                           hostmodel::msoButtonCaption,
                                           hostmodel::msoButtonIconAndCaption,
                                           hostmodel::msoButtonIconAndWrapCaption,
                                           hostmodel::msoButtonIconAndCaptionBelow,
                                           hostmodel::msoButtonWrapCaption,
                                           hostmodel::msoButtonIconAndWrapCaptionBelow};

}  // namespace

int ButtonStateToHost(TmevMsoButtonState value) {
  // The enumeration is stored in a byte and can hold more than its three names; an ordinal of 3 or
  // above gives 0 instead of reading past the table.
  return value < kStateHost.size() ? kStateHost[value] : 0;
}

// Searches the table for the host value and returns its index as the state. With no match it
// returns false and leaves value untouched, so the caller's earlier content survives.
bool ButtonStateFromHost(int host, TmevMsoButtonState& value) {
  for (std::size_t i = 0; i < kStateHost.size(); ++i) {
    if (kStateHost[i] == host) {
      value = static_cast<TmevMsoButtonState>(i);
      return true;
    }
  }
  return false;
}

int ButtonStyleToHost(TmevMsoButtonStyle value) {
  return value < kStyleHost.size() ? kStyleHost[value] : 0;
}

// Works like ButtonStateFromHost, on the style table: msoButtonCaption is found at index 2 and
// gives mevMsoButtonCaption.
bool ButtonStyleFromHost(int host, TmevMsoButtonStyle& value) {
  for (std::size_t i = 0; i < kStyleHost.size(); ++i) {
    if (kStyleHost[i] == host) {
      value = static_cast<TmevMsoButtonStyle>(i);
      return true;
    }
  }
  return false;
}

const vcl::TEnumType& BarPositionType() {
  static const vcl::TEnumType type(
      "TmevMsoBarPosition", {"mevMsoBarLeft", "mevMsoBarTop", "mevMsoBarRight", "mevMsoBarBottom",
                             "mevMsoBarFloating", "mevMsoBarPopup", "mevMsoBarMenuBar"});
  return type;
}

// The names follow the ordinals, not the host's flags: mevMsoBarNoMove is 3 here, while
// ProtectionToHost turns it into 1 << 2, which is 4.
const vcl::TEnumType& BarProtectionType() {
  static const vcl::TEnumType type(
      "TmevMsoBarProtection",
      {"mevMsoBarNoProtection", "mevMsoBarNoCustomize", "mevMsoBarNoResize", "mevMsoBarNoMove",
       "mevMsoBarNoChangeVisible", "mevMsoBarNoChangeDock", "mevMsoBarNoVerticalDock",
       "mevMsoBarNoHorizontalDock"});
  return type;
}

const vcl::TEnumType& ButtonStateType() {
  static const vcl::TEnumType type("TmevMsoButtonState",
                                   {"mevMsoButtonUp", "mevMsoButtonDown", "mevMsoButtonMixed"});
  return type;
}

const vcl::TEnumType& ButtonStyleType() {
  static const vcl::TEnumType type(
      "TmevMsoButtonStyle", {"mevMsoButtonAutomatic", "mevMsoButtonIcon", "mevMsoButtonCaption",
                             "mevMsoButtonIconAndCaption", "mevMsoButtonIconAndWrapCaption",
                             "mevMsoButtonIconAndCaptionBelow", "mevMsoButtonWrapCaption",
                             "mevMsoButtonIconAndWrapCaptionBelow"});
  return type;
}

const vcl::TEnumType& HyperlinkTypeType() {
  static const vcl::TEnumType type(
      "TmevMsoCommandBarButtonHyperlinkType",
      {"mevMsoCommandBarButtonHyperlinkNone", "mevMsoCommandBarButtonHyperlinkOpen",
       "mevMsoCommandBarButtonHyperlinkInsertPicture"});
  return type;
}

const vcl::TEnumType& OLItemTypeType() {
  static const vcl::TEnumType type(
      "TmevOLItemType",
      {"mevOLMailItem", "mevOLAppointmentItem", "mevOLContactItem", "mevOLTaskItem",
       "mevOLJournalItem", "mevOLNoteItem", "mevOLPostItem", "mevOLDistributionListItem"});
  return type;
}

// Calling OLItemTypeType() while the set is built makes sure the element type exists first. Its
// eight values fill the eight bits of TmevOLItemTypes, so a ninth would need a wider type.
const vcl::TSetType& OLItemTypesType() {
  static const vcl::TSetType type("TmevOLItemTypes", OLItemTypeType());
  return type;
}

const vcl::TEnumType& OLItemClassType() {
  static const vcl::TEnumType type(
      "TmevOLItemClass",
      {"mevOLAppointment", "mevOLMeetingRequest", "mevOLMeetingCancellation",
       "mevOLMeetingResponseNegative", "mevOLMeetingResponsePositive",
       "mevOLMeetingResponseTentative", "mevOLContact", "mevOLJournal", "mevOLMail", "mevOLPost",
       "mevOLTask", "mevOLTaskRequest", "mevOLTaskRequestUpdate", "mevOLTaskRequestAccept",
       "mevOLTaskRequestDecline", "mevOLDistributionList"});
  return type;
}

// The sixteen classes use up the bits of the 16-bit TmevOLItemClasses. The order of the names
// fixes the bits: mevOLMail is ordinal 8, so a set of it alone is 1 << 8, or 256.
const vcl::TSetType& OLItemClassesType() {
  static const vcl::TSetType type("TmevOLItemClasses", OLItemClassType());
  return type;
}

const vcl::TEnumType& OLItemTypeActionType() {
  static const vcl::TEnumType type("TmevOLItemTypeAction",
                                   {"mevOLActionNone", "mevOLActionShow", "mevOLActionEnable"});
  return type;
}

}  // namespace mev
