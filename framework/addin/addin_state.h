// Where the framework keeps its own state in the registry, and the start mode held there.
// Everything lies below the add-in's key for a host in the current user's hive:
//
//   <add-in key>                      "MEVStartMode"  REG_SZ    FIRSTSTART | NORMAL | UNINSTALL
//   <add-in key>\CommandBars          <bar name>      REG_DWORD revision of a persistent bar
//   <add-in key>\CommandBars\<bar>    "Position", "Left", "Top", "RowIndex"  REG_DWORD
//                                                     placement of a temporary explorer bar
//   <add-in key>\Controls             <control tag>   REG_DWORD revision of a persistent control
//
// The add-in key itself is "\Software\Microsoft\Office\<host>\AddIns\<ProgID>", or without the
// "Office" level for the hosts that do not keep their add-ins there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/host/host_apps.h"

namespace mev {

using TmevStartMode = std::uint8_t;
inline constexpr TmevStartMode kStartModeFirstStart = 0;
inline constexpr TmevStartMode kStartModeNormal = 1;
inline constexpr TmevStartMode kStartModeUninstall = 2;
inline constexpr TmevStartMode kStartModeUnknown = 255;  // behaves like NORMAL, never rewritten

namespace addin_state {

inline constexpr std::string_view kOfficeAddInKeyFormat =
    "\\Software\\Microsoft\\Office\\%s\\AddIns\\%s";
inline constexpr std::string_view kPlainAddInKeyFormat = "\\Software\\Microsoft\\%s\\AddIns\\%s";

inline constexpr std::string_view kStartModeValue = "MEVStartMode";
inline constexpr std::string_view kCommandBarsKey = "\\CommandBars";
inline constexpr std::string_view kControlsKey = "\\Controls";
inline constexpr std::string_view kBarPositionValue = "Position";
inline constexpr std::string_view kBarLeftValue = "Left";
inline constexpr std::string_view kBarTopValue = "Top";
inline constexpr std::string_view kBarRowIndexValue = "RowIndex";

// The add-in key of a host for the add-in with the given ProgID.
std::string HostAddInKey(TmevOfficeHostApp host, std::string_view progId);

// Keys below an add-in key.
std::string CommandBarsKey(std::string_view addInKey);
std::string ControlsKey(std::string_view addInKey);
std::string ExplorerBarKey(std::string_view addInKey, std::string_view barName);

}  // namespace addin_state

// The stored names of the start modes 0 to 2.
std::string_view StartModeName(TmevStartMode mode);

// The start mode a stored text stands for: its ASCII letters upper-cased and compared exactly
// with "UNINSTALL", "NORMAL" and "FIRSTSTART"; anything else is kStartModeUnknown.
TmevStartMode StrToStartMode(std::string_view text);

}  // namespace mev
