#pragma once
// A text picture of a window's command bars: each bar with its name, position, visibility and
// state, each control with its caption (or built-in name), type and state, popups indented.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mev::hostsim {

class CommandBars;
class CommandBar;

std::vector<std::string> RenderBars(const CommandBars& bars, const std::string& onlyBar = {});
// The scenario's word for a bar position (MsoBarPosition): "left", "top", ... "menubar".
std::string PositionName(int position);
// The position a scenario word names, nullopt for none.
std::optional<int> PositionByName(std::string_view word);
std::string ControlTypeName(int type);

}  // namespace mev::hostsim
