#include "hostsim/scenario/render.h"

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"

namespace mev::hostsim {

std::string PositionName(int position) {
  static const char* const kNames[] = {"left",     "top",   "right",  "bottom",
                                       "floating", "popup", "menubar"};
  return position >= 0 && position <= 6 ? kNames[position] : "position " + std::to_string(position);
}

std::string ControlTypeName(int type) {
  switch (type) {
    case 1: return "button";
    case 2: return "edit";
    case 3: return "dropdown";
    case 4: return "combobox";
    case 10: return "popup";
    default: return "control type " + std::to_string(type);
  }
}

namespace {

void RenderControls(const CommandBar& bar, int depth, std::vector<std::string>& out) {
  for (const auto& c : bar.Items()) {
    const ControlState& s = c->State();
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += ControlTypeName(s.type) + " " + Quote(c->DisplayName());
    if (s.builtIn) line += " id " + std::to_string(s.id);
    if (!s.tag.empty()) line += " tag " + Quote(Narrow(s.tag));
    line += s.visible ? " visible" : " hidden";
    line += s.enabled ? " enabled" : " disabled";
    if (s.type == 1) {
      line += s.state == -1 ? " down" : s.state == 2 ? " mixed" : " up";
      if (!s.face.empty()) line += " face " + s.face;
    }
    if (s.type == 2 || s.type == 3 || s.type == 4) {
      line += " text " + Quote(Narrow(s.text)) + " items " + std::to_string(s.list.size());
    }
    if (s.temporary) line += " temporary";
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
    if (!onlyBar.empty() && !EqualsNoCase(WStringView(s.name), WStringView(Widen(onlyBar)))) {
      continue;
    }
    std::string line = "bar " + Quote(Narrow(s.name)) + " " + PositionName(s.position);
    line += s.visible ? " visible" : " hidden";
    line += s.enabled ? " enabled" : " disabled";
    if (s.temporary) line += " temporary";
    if (!s.builtIn) line += " custom";
    out.push_back(std::move(line));
    RenderControls(*bar, 1, out);
  }
  return out;
}

}  // namespace mev::hostsim
