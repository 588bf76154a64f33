#pragma once
// A text picture of a window's command bars: each bar with its name, position, visibility,
// state and protection, each control with its caption (or built-in name), type, state, face,
// style and parameter, popups indented. What has its default value is left out.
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
// "nocustomize+nomove" for MsoBarProtection flags, "none" for none.
std::string ProtectionName(int protection);
// "caption", "iconandcaption", ... for an MsoButtonStyle.
std::string ButtonStyleName(int style);

}  // namespace mev::hostsim
