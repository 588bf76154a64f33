#pragma once
// Where Office keeps its resiliency state for one application and version, below HKCU:
// Software\Microsoft\Office\<version>.0\<App>\Resiliency\ with DisabledItems (hard-disabled
// add-ins), CrashingAddinList (add-ins that were loading when the host went down) and, for
// Outlook, DoNotDisableAddinList (add-ins never disabled for slowness) and the times kept.
#include <string>
#include <string_view>

#include "hostsim/resiliency/timed_event.h"

namespace mev::hostsim {

// The versions from which each rule holds.
inline constexpr int kHardDisableVersion = 12;
inline constexpr int kFastShutdownVersion = 14;
inline constexpr int kTimingVersion = 15;

// "Software\Microsoft\Office\15.0\Outlook\Resiliency"
std::string ResiliencyKey(std::string_view app, int version);
std::string DisabledItemsKey(std::string_view app, int version);
std::string CrashingAddinListKey(std::string_view app, int version);
std::string DoNotDisableKey(int version);  // Outlook's
// Outlook's last times of one event per add-in: a value per ProgID, the milliseconds as text.
std::string TimesKey(int version, TimedEvent event);

// The value in an Outlook add-in's key that restores the shutdown calls.
inline constexpr char kRequireShutdownNotification[] = "RequireShutdownNotification";

}  // namespace mev::hostsim
