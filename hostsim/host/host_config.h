#pragma once
// The ten simulated hosts as configurations: what tells them apart is data (names, ProgID,
// identifying interface, class ID, where their add-in keys live, their main window class,
// whether they have command bars), not code.
#include <string>
#include <string_view>
#include <vector>

#include "hostmodel/hosts.h"
#include "platform/com/com.h"

namespace mev::hostsim {

struct HostConfig {
  hostmodel::Host host;
  std::string key;          // scenario name and profile folder: "excel", "mappoint"
  std::string displayName;  // "Microsoft Excel": automation error source, transcript
  const hostmodel::HostInfo& info;
  CLSID clsid;                  // the application class
  std::string addInsKey;        // below HKCU/HKLM: "Software\\Microsoft\\Office\\Excel\\Addins"
  std::string mainWindowClass;  // the class of the main window
  bool hasCommandBars = true;   // MapPoint has none
  bool windowlessAutomation = false;  // Outlook started through automation shows no window
};

const std::vector<HostConfig>& AllHosts();
// By scenario key ("excel"), letter case ignored; nullptr when unknown.
const HostConfig* FindHost(std::string_view key);

// The version a host runs at when a scenario does not choose one.
inline constexpr int kDefaultMajorVersion = 11;

}  // namespace mev::hostsim
