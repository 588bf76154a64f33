/*
 * Applies the rules for crashing and slow add-ins, with the registry as memory between runs and
 * the transcript as report. For crashes the state is a mark: MarkLoading writes it before a load,
 * ClearLoading takes it away after one the host survived, and DisableCrashedAddIns turns what is
 * left into disabled items at the next start, where IsHardDisabled finds them. For slowness, Judge
 * adds a time to the kept history and compares the median with the event's limit. Registry
 * exceptions are caught here, so an unreadable hive does not stop the host.
 */
#include "hostsim/resiliency/resiliency.h"

#include <cmath>
#include <exception>

#include "hostsim/host/transcript.h"
#include "hostsim/resiliency/disabled_items.h"
#include "hostsim/resiliency/resiliency_keys.h"
#include "hostsim/resiliency/timing_history.h"
#include "platform/os/registry.h"

namespace mev::hostsim {

Resiliency::Resiliency(std::string app, std::string hostName, bool outlook, int version,
                       Transcript& transcript)
    : app_(std::move(app)),
      hostName_(std::move(hostName)),
      outlook_(outlook),
      version_(version),
      transcript_(transcript) {}

bool Resiliency::HardDisables() const noexcept {
  return version_ >= kHardDisableVersion;
}

bool Resiliency::FastShutdown() const noexcept {
  return outlook_ && version_ >= kFastShutdownVersion;
}

bool Resiliency::TimesAddIns() const noexcept {
  return outlook_ && version_ >= kTimingVersion;
}

std::string Resiliency::DisabledItemsPath() const {
  return "HKCU\\" + DisabledItemsKey(app_, version_);
}

// Has to run before the first MarkLoading of a start, since it takes each value in the list for a
// leftover of the last run.
void Resiliency::DisableCrashedAddIns(
    const std::function<std::string(const std::string&)>& friendlyNameOf) {
  if (!HardDisables()) return;
  try {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKey("\\" + CrashingAddinListKey(app_, version_), false)) return;
    for (const std::string& progId : reg.ValueNames()) {
      // The entry is written before the mark is deleted: if the write throws, the mark survives
      // and the next start tries again.
      AddDisabledItem(DisabledItemsKey(app_, version_), progId, friendlyNameOf(progId));
      reg.DeleteValue(progId);
      transcript_.Add(hostName_ + " disabled " + progId + " (hard): it took " + hostName_ +
                      " down while it loaded at the last start; it stays unloaded until its "
                      "entry under " +
                      DisabledItemsPath() + " goes");
    }
    reg.CloseKey();
    reg.DeleteKey("\\" + CrashingAddinListKey(app_, version_));
  } catch (const std::exception& e) {
    transcript_.Add("the resiliency keys cannot be read: " + std::string(e.what()));
  }
}

bool Resiliency::IsHardDisabled(const std::string& progId) const {
  if (!HardDisables()) return false;
  try {
    return FindDisabledItem(DisabledItemsKey(app_, version_), progId).has_value();
  } catch (const std::exception&) {
    return false;  // an unreadable hive disables nothing
  }
}

void Resiliency::MarkLoading(const std::string& progId) {
  if (!HardDisables()) return;
  try {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (reg.OpenKey("\\" + CrashingAddinListKey(app_, version_), true)) {
      reg.WriteInteger(progId, 1);
      reg.CloseKey();
    }
  } catch (const std::exception& e) {
    transcript_.Add("the resiliency keys cannot be written: " + std::string(e.what()));
  }
}

void Resiliency::ClearLoading(const std::string& progId) {
  if (!HardDisables()) return;
  try {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKey("\\" + CrashingAddinListKey(app_, version_), false)) return;
    reg.DeleteValue(progId);
    // While another add-in's mark is still in the list, the keys stay.
    const bool empty = reg.ValueNames().empty();
    reg.CloseKey();
    if (!empty) return;
    // A load that went well leaves no trace: the list goes, and the key of the lists if it was
    // made for it alone.
    const std::string list = "\\" + CrashingAddinListKey(app_, version_);
    reg.DeleteKey(list);
    // The path up to its last backslash is the Resiliency key, which also holds DisabledItems; it
    // is deleted only when it has neither values nor subkeys, so other state in it survives.
    const std::string parent = list.substr(0, list.rfind('\\'));
    if (reg.OpenKeyReadOnly(parent) && reg.ValueNames().empty() && reg.KeyNames().empty()) {
      reg.CloseKey();
      reg.DeleteKey(parent);
    }
  } catch (const std::exception& e) {
    transcript_.Add("the resiliency keys cannot be written: " + std::string(e.what()));
  }
}

// Writes to the transcript alone. The disabling it announces comes from the mark that MarkLoading
// left, so a caller must not follow it with ClearLoading.
void Resiliency::NoteCrash(const std::string& progId, const std::string& step) {
  if (!HardDisables()) return;
  transcript_.Add("an exception escaped " + progId + " in " + step + ": " + hostName_ +
                  " would have gone down here; it hard-disables the add-in at its next start");
}

bool Resiliency::DoNotDisable(const std::string& progId) const {
  try {
    os::TRegistry reg(os::kKeyRead);
    reg.SetRootKey(HKEY_CURRENT_USER);
    // The type is checked before the read, so a value that is no integer counts as not listed; so
    // does an integer other than 1.
    if (!reg.OpenKeyReadOnly("\\" + DoNotDisableKey(version_)) || !reg.ValueExists(progId) ||
        reg.GetDataType(progId) != os::TRegDataType::rdInteger) {
      return false;
    }
    return reg.ReadInteger(progId) == 1;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<std::string> Resiliency::Judge(TimedEvent event, const std::string& progId,
                                             double ms) {
  if (!TimesAddIns()) return std::nullopt;
  const int measured = static_cast<int>(std::lround(ms));
  std::vector<int> kept;
  try {
    kept = RecordTime(version_, event, progId, measured);
  } catch (const std::exception& e) {
    transcript_.Add("the times of " + progId + " cannot be kept: " + e.what());
    return std::nullopt;
  }
  std::vector<double> values(kept.begin(), kept.end());
  const double median = Median(values);
  const int limit = TimedEventLimitMs(event);
  // Kept times of 300, 700 and 600 ms have a median of 600, over the 500 ms limit of a folder
  // switch; a median of exactly 500 passes. There is no minimum count, so a first time of 600 ms
  // is already over.
  if (median <= limit) return std::nullopt;
  const std::string name(TimedEventName(event));
  const std::string why = "its " + name + " took " + std::to_string(measured) +
                          " ms, a median of " + std::to_string(std::lround(median)) +
                          " ms over the last " + std::to_string(kept.size()) + ", past the " +
                          std::to_string(limit) + " ms limit";
  // Asked only once the median is over, so the transcript mentions the exemption just when it made
  // a difference.
  if (DoNotDisable(progId)) {
    transcript_.Add(hostName_ + " keeps " + progId + " although " + why +
                    ": it is listed in DoNotDisableAddinList");
    return std::nullopt;
  }
  return why;
}

}  // namespace mev::hostsim
