#pragma once
// Everything a command bar control keeps, in one plain value: the host objects read and
// write it, Reset restores it from the catalogue, and the profile stores it between runs.
#include <string>
#include <vector>

#include "hostsim/object/text.h"

namespace mev::hostsim {

struct ControlState {
  int type = 1;  // MsoControlType
  int id = 1;    // 1 for every control of an add-in's own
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
  int state = 0;  // MsoButtonState
  int style = 0;  // MsoButtonStyle
  int hyperlinkType = 0;
  std::string face;  // where the face came from: "", "picture", "picture+mask", "pasted"
  // Combo boxes.
  int comboStyle = 0;
  WString text;
  int dropDownLines = 0;
  int dropDownWidth = 0;
  int listIndex = 0;
  int listHeaderCount = -1;
  std::vector<WString> list;
};

}  // namespace mev::hostsim
