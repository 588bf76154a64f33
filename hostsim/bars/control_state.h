#pragma once
// Everything a command bar control keeps, in one plain value: the host objects read and
// write it, Reset restores it from the catalogue, and the profile stores it between runs.
#include <string>
#include <vector>

#include "hostmodel/office.h"
#include "hostsim/object/text.h"

namespace mev::hostsim {

// Edits, drop-downs and combo boxes: the controls of the _CommandBarComboBox family.
inline bool IsComboBoxType(int type) noexcept {
  return type == hostmodel::msoControlEdit || type == hostmodel::msoControlDropdown ||
         type == hostmodel::msoControlComboBox;
}

// The ID of every control of an add-in's own; built-in controls have IDs above it.
inline constexpr int kCustomControlId = 1;

struct ControlState {
  int type = hostmodel::msoControlButton;  // MsoControlType
  int id = kCustomControlId;
  bool builtIn = false;
  bool temporary = false;
  WString caption;
  WString tag;
  WString tooltip;
  WString description;
  WString helpFile;
  WString parameter;
  WString onAction;
  int helpContextId = 0;
  int priority = 0;
  int width = 23;
  int height = 22;
  bool beginGroup = false;
  bool enabled = true;
  bool visible = true;
  // Buttons.
  int faceId = 0;
  WString shortcutText;
  int state = hostmodel::msoButtonUp;
  int style = hostmodel::msoButtonAutomatic;
  int hyperlinkType = hostmodel::msoCommandBarButtonHyperlinkNone;
  std::string face;  // where the face came from: "", "picture", "picture+mask", "pasted"
  // Combo boxes.
  int comboStyle = hostmodel::msoComboNormal;
  WString text;
  int dropDownLines = 0;
  int dropDownWidth = 0;
  int listIndex = 0;
  int listHeaderCount = -1;
  std::vector<WString> list;
};

}  // namespace mev::hostsim
