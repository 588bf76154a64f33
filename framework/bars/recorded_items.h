// What the add-in recorded in one host (the persistent bars and controls it pushed, under its
// add-in key in the current user's hive), and their removal from that host when the library
// is unregistered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostmodel/office.h"

namespace mev {

class TmevCOMAddInModule;

// One value under "\Controls": a control's tag and the integer recorded under it.
struct TmevControlRecord {
  std::string Tag;
  std::int32_t Revision = 0;
};

// Recorded integer of the controls that go after all others (the containers of nested ones).
inline constexpr std::int32_t kLastRemovedRecord = 255;

// The bar names under "<add-in key>\CommandBars"; empty when the key does not exist.
std::vector<std::string> ReadRecordedBarNames(const std::string& addInKey);
// The control tags under "<add-in key>\Controls" with their integers, a value that is not an
// integer counting as 0; empty when the key does not exist.
std::vector<TmevControlRecord> ReadRecordedControls(const std::string& addInKey);

// Deletes from the host every recorded control that it still holds (the ones recorded as 255
// last), then every recorded bar that is a custom bar left without controls. Host failures
// raise.
void RemoveRecordedItems(TmevCOMAddInModule& Module, hostmodel::_CommandBars* CommandBars,
                         const std::vector<TmevControlRecord>& ControlTags,
                         const std::vector<std::string>& BarNames);

}  // namespace mev
