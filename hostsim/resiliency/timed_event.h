#pragma once
// The events in which Outlook times its add-ins, with the limits it holds them to.
#include <array>
#include <optional>
#include <string_view>

namespace mev::hostsim {

enum class TimedEvent { kStartup, kShutdown, kFolderSwitch, kItemOpen };

inline constexpr std::array<TimedEvent, 4> kTimedEvents = {
    TimedEvent::kStartup, TimedEvent::kShutdown, TimedEvent::kFolderSwitch, TimedEvent::kItemOpen};

// How many occurrences Outlook keeps per add-in and event; it judges their median.
inline constexpr size_t kKeptTimes = 5;

// "start-up", "shutdown", "folder switch", "item open".
std::string_view TimedEventName(TimedEvent event) noexcept;
// The word used in registry value names and the budget's table: "Startup", "Shutdown", ...
std::string_view TimedEventKey(TimedEvent event) noexcept;
// The median above which Outlook disables an add-in, in milliseconds.
int TimedEventLimitMs(TimedEvent event) noexcept;

}  // namespace mev::hostsim
