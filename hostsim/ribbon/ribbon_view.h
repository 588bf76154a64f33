#pragma once
// What the Ribbon of the active window shows: the host's built-in tabs, the add-ins' tabs and
// groups merged into them, and the Add-Ins tab with the add-ins' command bars. Building it
// asks the get... callbacks that have no answer yet (first show, or after an invalidation).
#include <string>
#include <vector>

#include "hostsim/ribbon/ribbon_host.h"
#include "platform/os/bitmap_handle.h"

namespace mev::hostsim {

class Control;

struct ShownItem {
  std::string id;
  std::string label;
  std::string image;
};

struct ShownControl {
  std::string kind;  // the element: "tab", "group", "button", ...
  std::string id;    // id, idMso or idQ
  std::string label;
  bool builtIn = false;
  bool enabled = true;
  bool visible = true;
  bool pressed = false;
  std::string text;
  std::string image;
  os::BitmapPixels imagePixels;  // an add-in's own picture; none for imageMso
  std::string screentip;
  std::string supertip;
  std::string keytip;
  std::string description;
  bool showLabel = true;
  bool showImage = true;
  int size = 0;  // 1 large
  std::vector<ShownItem> items;
  int selected = -1;
  std::vector<ShownControl> children;
  RibbonDocument* document = nullptr;  // an add-in's control
  const XmlElement* element = nullptr;
  Control* barControl = nullptr;  // a command bar control in the Add-Ins tab
};

// The tabs of the active window, nothing when it shows no Ribbon.
std::vector<ShownControl> ShowRibbon(RibbonHost& ribbon);

// The control at the end of a path (tab, group, control, and the items of menus), matching
// labels (letter case ignored) or ids; nullptr when there is none.
const ShownControl* FindShown(const std::vector<ShownControl>& tabs, const std::string& tab,
                              const std::vector<std::string>& path);

// The text picture of the tabs.
std::vector<std::string> RenderRibbon(const std::vector<ShownControl>& tabs);

}  // namespace mev::hostsim
