/*
 * Stores a short history of times as one space-separated string per add-in and works out a median.
 * RecordTime reads the old list through ReadTimes, appends, trims and writes it back, so the two
 * must agree on the text form.
 */
#include "hostsim/resiliency/timing_history.h"

#include <algorithm>
#include <sstream>

#include "hostsim/resiliency/resiliency_keys.h"
#include "platform/os/registry.h"

namespace mev::hostsim {

std::vector<int> ReadTimes(int version, TimedEvent event, const std::string& progId) {
  std::vector<int> times;
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKeyReadOnly("\\" + TimesKey(version, event)) || !reg.ValueExists(progId) ||
      reg.GetDataType(progId) != os::TRegDataType::rdString) {
    return times;
  }
  std::istringstream in(reg.ReadString(progId));
  int ms = 0;
  // Stops at the first word that is no number: "12 340 x 9" gives 12 and 340.
  while (in >> ms) {
    if (ms >= 0) times.push_back(ms);
  }
  if (times.size() > kKeptTimes) times.erase(times.begin(), times.end() - kKeptTimes);
  return times;
}

std::vector<int> RecordTime(int version, TimedEvent event, const std::string& progId, int ms) {
  std::vector<int> times = ReadTimes(version, event, progId);
  times.push_back(std::max(ms, 0));
  // The oldest stand first and go first: 1 2 3 4 5 and a new 6 leave 2 3 4 5 6.
  if (times.size() > kKeptTimes) times.erase(times.begin(), times.end() - kKeptTimes);
  std::string text;
  for (int t : times) text += (text.empty() ? "" : " ") + std::to_string(t);
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKey("\\" + TimesKey(version, event), true)) {
    reg.WriteString(progId, text);
    reg.CloseKey();
  }
  return times;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // 300, 900 and 600 sort to 300, 600, 900 and give 600; 400 and 700 give 550.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace mev::hostsim
