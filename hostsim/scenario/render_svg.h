#pragma once
// A picture of a window's command bars as Office 2003 draws them (its blue scheme), in SVG:
// the menu bar and the docked toolbars in their rows, floating bars with their captions, each
// control with its caption, style and face (an add-in's own glyph as it was given; a neutral
// placeholder for a built-in face), combo boxes with their text, disabled controls greyed,
// and the popups asked for drawn open. Hidden controls and hidden bars of an add-in's own are
// drawn as dashed ghosts, so that the picture shows them; Office would not show them at all.
#include <string>
#include <vector>

namespace mev::hostsim {

class CommandBars;
class Control;

struct SvgPicture {
  std::string title;                 // the window's caption, drawn in its title bar
  std::vector<const Control*> open;  // popups drawn open (each with the popups above it)
};

std::string RenderBarsSvg(const CommandBars& bars, const SvgPicture& picture);

}  // namespace mev::hostsim
