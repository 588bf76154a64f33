/*
 * Builds the registry paths by adding fixed suffixes to the add-in key, and converts start modes
 * between number and stored text through one name table.
 */
#include "framework/addin/addin_state.h"

#include <array>

#include "framework/text/format_text.h"

namespace mev {

namespace addin_state {

std::string HostAddInKey(TmevOfficeHostApp host, std::string_view progId) {
  const HostAppInfo& info = HostAppInfoOf(host);
  return FormatText(info.officeKey ? kOfficeAddInKeyFormat : kPlainAddInKeyFormat,
                    {info.Name(), progId});
}

std::string CommandBarsKey(std::string_view addInKey) {
  return std::string(addInKey) + std::string(kCommandBarsKey);
}

std::string ControlsKey(std::string_view addInKey) {
  return std::string(addInKey) + std::string(kControlsKey);
}

std::string ExplorerBarKey(std::string_view addInKey, std::string_view barName) {
  return CommandBarsKey(addInKey) + "\\" + std::string(barName);
}

}  // namespace addin_state

namespace {
// The order must match the mode constants 0 to 2, which index this table in both directions.
constexpr std::array<std::string_view, 3> kStartModeNames{"FIRSTSTART", "NORMAL", "UNINSTALL"};
}

std::string_view StartModeName(TmevStartMode mode) {
  // kStartModeUnknown (255) lies past the table's three entries and gives an empty name.
  return mode < kStartModeNames.size() ? kStartModeNames[mode] : std::string_view{};
}

TmevStartMode StrToStartMode(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    // Plain ASCII arithmetic keeps the result independent of the locale: 'n' is 110 - 97 + 65 =
    // 78, 'N'.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper == kStartModeNames[kStartModeUninstall]) return kStartModeUninstall;
  if (upper == kStartModeNames[kStartModeNormal]) return kStartModeNormal;
  if (upper == kStartModeNames[kStartModeFirstStart]) return kStartModeFirstStart;
  return kStartModeUnknown;
}

}  // namespace mev
