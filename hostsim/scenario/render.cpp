/*
 * Turns the state of command bars into lines of text, and maps host constants to and from the
 * words in those lines. RenderBars writes a head line for a bar that passes the name filter, then
 * hands the bar to RenderControls, which appends to the same vector and calls itself for the menu
 * of a popup. The word tables are scanned from the front, and a value they don't hold comes out as
 * its number, so an unknown state still shows in the text.
 */
#include "hostsim/scenario/render.h"

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"

namespace mev::hostsim {
namespace {

struct PositionWord {
  int position;
  std::string_view word;
};

// PositionName and PositionByName both read this table, so a word added here is written and
// understood alike.
constexpr PositionWord kPositionWords[] = {
    {hostmodel::msoBarLeft, "left"},         {hostmodel::msoBarTop, "top"},
    {hostmodel::msoBarRight, "right"},       {hostmodel::msoBarBottom, "bottom"},
    {hostmodel::msoBarFloating, "floating"}, {hostmodel::msoBarPopup, "popup"},
    {hostmodel::msoBarMenuBar, "menubar"},
};

}  // namespace

std::string PositionName(int position) {
  for (const PositionWord& p : kPositionWords) {
    if (p.position == position) return std::string(p.word);
  }
  return "position " + std::to_string(position);
}

// The match is exact and minds case: "top" is found, "Top" is not. The "position 9" form that
// PositionName falls back to is not read back either.
std::optional<int> PositionByName(std::string_view word) {
  for (const PositionWord& p : kPositionWords) {
    if (p.word == word) return p.position;
  }
  return std::nullopt;
}

std::string ControlTypeName(int type) {
  switch (type) {
    case hostmodel::msoControlButton:
      return "button";
    case hostmodel::msoControlEdit:
      return "edit";
    case hostmodel::msoControlDropdown:
      return "dropdown";
    case hostmodel::msoControlComboBox:
      return "combobox";
    case hostmodel::msoControlPopup:
      return "popup";
    default:
      return "control type " + std::to_string(type);
  }
}

namespace {

constexpr std::pair<int, std::string_view> kProtectionWords[] = {
    {hostmodel::msoBarNoCustomize, "nocustomize"},
    {hostmodel::msoBarNoResize, "noresize"},
    {hostmodel::msoBarNoMove, "nomove"},
    {hostmodel::msoBarNoChangeVisible, "nochangevisible"},
    {hostmodel::msoBarNoChangeDock, "nochangedock"},
    {hostmodel::msoBarNoVerticalDock, "noverticaldock"},
    {hostmodel::msoBarNoHorizontalDock, "nohorizontaldock"},
};

constexpr std::pair<int, std::string_view> kStyleWords[] = {
    {hostmodel::msoButtonAutomatic, "automatic"},
    {hostmodel::msoButtonIcon, "icon"},
    {hostmodel::msoButtonCaption, "caption"},
    {hostmodel::msoButtonIconAndCaption, "iconandcaption"},
    {hostmodel::msoButtonIconAndWrapCaption, "iconandwrapcaption"},
    {hostmodel::msoButtonIconAndCaptionBelow, "iconandcaptionbelow"},
    {hostmodel::msoButtonWrapCaption, "wrapcaption"},
    {hostmodel::msoButtonIconAndWrapCaptionBelow, "iconandwrapcaptionbelow"},
};

}  // namespace

// Zero has no bit to test in the loop, so it is answered first. Bits without a word are kept as
// one number at the end: 133 is 128 + 4 + 1 and gives "nocustomize+nomove+128".
std::string ProtectionName(int protection) {
  if (protection == hostmodel::msoBarNoProtection) return "none";
  std::string out;
  int rest = protection;
  // The words come out in the table's order, so the same flags give the same text.
  for (const auto& [flag, word] : kProtectionWords) {
    if ((protection & flag) == 0) continue;
    out += (out.empty() ? "" : "+") + std::string(word);
    rest &= ~flag;
  }
  if (rest != 0) out += (out.empty() ? "" : "+") + std::to_string(rest);
  return out;
}

std::string ButtonStyleName(int style) {
  for (const auto& [value, word] : kStyleWords) {
    if (value == style) return std::string(word);
  }
  return std::to_string(style);
}

namespace {

// The indent is two spaces a level: a bar's own controls start at depth 1 with two, those in a
// popup's menu have four.
void RenderControls(const CommandBar& bar, int depth, std::vector<std::string>& out) {
  for (const auto& c : bar.Items()) {
    const ControlState& s = c->State();
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += ControlTypeName(s.type) + " " + Quote(c->DisplayName());
    if (s.builtIn) line += " id " + std::to_string(s.id);
    if (!s.tag.empty()) line += " tag " + Quote(Narrow(s.tag));
    line += s.visible ? " visible" : " hidden";
    line += s.enabled ? " enabled" : " disabled";
    // State, face and style are written for plain buttons alone; the other types go on to the
    // parameter.
    if (s.type == hostmodel::msoControlButton) {
      line += s.state == hostmodel::msoButtonDown    ? " down"
              : s.state == hostmodel::msoButtonMixed ? " mixed"
                                                     : " up";
      if (!s.face.empty()) line += " face " + s.face;
      // A built-in button shows its own face unless it was given another.
      if (s.faceId != 0 && !(s.builtIn && s.faceId == s.id)) {
        line += " faceid " + std::to_string(s.faceId);
      }
      if (s.style != hostmodel::msoButtonAutomatic) line += " style " + ButtonStyleName(s.style);
    }
    if (!s.parameter.empty()) line += " parameter " + Quote(Narrow(s.parameter));
    // The list is given by its length, not its entries.
    if (IsComboBoxType(s.type)) {
      line += " text " + Quote(Narrow(s.text)) + " items " + std::to_string(s.list.size());
    }
    if (s.temporary) line += " temporary";
    // The line must go out before the recursion, so that a popup stands above its menu's controls.
    // It is moved from here and must not be used again in this round.
    out.push_back(std::move(line));
    if (auto* popup = dynamic_cast<const PopupControl*>(c.get())) {
      RenderControls(popup->Menu(), depth + 1, out);
    }
  }
}

}  // namespace

std::vector<std::string> RenderBars(const CommandBars& bars, const std::string& onlyBar) {
  std::vector<std::string> out;
  for (const auto& bar : bars.Bars()) {
    const BarState& s = bar->State();
    // An empty filter lets all bars through; otherwise the whole name must match, in any case.
    if (!onlyBar.empty() && !EqualsNoCase(WStringView(s.name), WStringView(Widen(onlyBar)))) {
      continue;
    }
    std::string line = "bar " + Quote(Narrow(s.name)) + " " + PositionName(s.position);
    line += s.visible ? " visible" : " hidden";
    line += s.enabled ? " enabled" : " disabled";
    if (s.temporary) line += " temporary";
    if (!s.builtIn) line += " custom";
    if (s.protection != hostmodel::msoBarNoProtection) {
      line += " protection " + ProtectionName(s.protection);
    }
    out.push_back(std::move(line));
    RenderControls(*bar, 1, out);
  }
  return out;
}

}  // namespace mev::hostsim
