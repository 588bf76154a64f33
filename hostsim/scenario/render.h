#pragma once
// A text picture of a window's command bars: each bar with its name, position, visibility and
// state, each control with its caption (or built-in name), type and state, popups indented.
#include <string>
#include <vector>

namespace mev::hostsim {

class CommandBars;
class CommandBar;

std::vector<std::string> RenderBars(const CommandBars& bars, const std::string& onlyBar = {});
std::string PositionName(int position);
std::string ControlTypeName(int type);

}  // namespace mev::hostsim
