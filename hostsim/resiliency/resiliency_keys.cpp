/*
 * Builds the registry paths of the resiliency state by joining strings, with no root and no
 * leading backslash; callers put those in front themselves.
 */
#include "hostsim/resiliency/resiliency_keys.h"

namespace mev::hostsim {

std::string ResiliencyKey(std::string_view app, int version) {
  return "Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\" + std::string(app) +
         "\\Resiliency";
}

std::string DisabledItemsKey(std::string_view app, int version) {
  return ResiliencyKey(app, version) + "\\DisabledItems";
}

std::string CrashingAddinListKey(std::string_view app, int version) {
  return ResiliencyKey(app, version) + "\\CrashingAddinList";
}

std::string DoNotDisableKey(int version) {
  return ResiliencyKey("Outlook", version) + "\\DoNotDisableAddinList";
}

// Version 15 and a folder switch give
// Software\Microsoft\Office\15.0\Outlook\Resiliency\Times\FolderSwitch.
std::string TimesKey(int version, TimedEvent event) {
  return ResiliencyKey("Outlook", version) + "\\Times\\" + std::string(TimedEventKey(event));
}

}  // namespace mev::hostsim
