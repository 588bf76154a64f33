#pragma once
// The last five times Outlook measured for one add-in and one event, kept in the registry
// between runs (a value per ProgID under Resiliency\Times\<event>, the milliseconds as text:
// "12 340 1180"), and their median.
#include <string>
#include <vector>

#include "hostsim/resiliency/timed_event.h"

namespace mev::hostsim {

// The kept times, oldest first; none when there are none or the value is not ours.
std::vector<int> ReadTimes(int version, TimedEvent event, const std::string& progId);
// Adds one time, keeps the last five, and answers them.
std::vector<int> RecordTime(int version, TimedEvent event, const std::string& progId, int ms);
// The median: the middle one, or the mean of the two middle ones; 0 for none.
double Median(std::vector<double> values);

}  // namespace mev::hostsim
