#pragma once
// A picture of a window's Ribbon as Office 2007 and later draws it (its blue scheme), in SVG:
// the row of tabs with the selected one raised, and that tab's groups side by side, each with
// its label below and its dialog box launcher. Large controls fill a column, normal ones
// stack three to a column; an add-in's own image is drawn as it was given, an image of
// Office's own (imageMso) as a neutral placeholder. Pressed toggles are drawn down, check
// boxes ticked, edit and combo boxes with their text, drop-downs with the item selected,
// disabled controls greyed; hidden tabs, groups and controls are not drawn.
#include <string>
#include <vector>

namespace mev::hostsim {

struct ShownControl;

struct RibbonSvgPicture {
  std::string title;        // the window's caption, drawn in its title bar
  std::string selectedTab;  // the label or id of the tab drawn open; the first shown if none
};

std::string RenderRibbonSvg(const std::vector<ShownControl>& tabs, const RibbonSvgPicture& picture);

}  // namespace mev::hostsim
