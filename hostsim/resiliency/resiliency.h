#pragma once
// Office's resiliency for one host and version, as the host applies it:
// - from version 12 an add-in that takes the host down while it loads (an exception escaping
//   its class factory, OnConnection or OnStartupComplete) is left in CrashingAddinList, and at
//   the next start moved to DisabledItems: hard-disabled, not loaded until the entry goes;
// - Outlook from version 15 keeps each add-in's last five times per timed event and disables
//   (LoadBehavior without its loaded bit) one whose median is over the limit, unless it is in
//   DoNotDisableAddinList;
// - Outlook from version 14 shuts down fast (the host decides per add-in, see FastShutdown).
// Below those versions the host behaves as Office did before them.
#include <functional>
#include <optional>
#include <string>

#include "hostsim/resiliency/timed_event.h"

namespace mev::hostsim {

class Transcript;

class Resiliency {
 public:
  Resiliency(std::string app, std::string hostName, bool outlook, int version,
             Transcript& transcript);

  bool HardDisables() const noexcept;
  bool FastShutdown() const noexcept;
  bool TimesAddIns() const noexcept;

  // At start: what was loading when the host last went down becomes hard-disabled.
  void DisableCrashedAddIns(const std::function<std::string(const std::string&)>& friendlyNameOf);
  bool IsHardDisabled(const std::string& progId) const;
  // CrashingAddinList around a load: marked before the add-in's code first runs, cleared once
  // its start-up went through or failed with an HRESULT (a failure Office survives).
  void MarkLoading(const std::string& progId);
  void ClearLoading(const std::string& progId);
  // An exception escaped the add-in: Office would have gone down here. The mark stays.
  void NoteCrash(const std::string& progId, const std::string& step);

  // Records one timed occurrence; answers why Outlook now disables the add-in, if it does.
  std::optional<std::string> Judge(TimedEvent event, const std::string& progId, double ms);
  bool DoNotDisable(const std::string& progId) const;

  std::string DisabledItemsPath() const;  // "HKCU\...\Resiliency\DisabledItems"

 private:
  std::string app_;
  std::string hostName_;
  bool outlook_;
  int version_;
  Transcript& transcript_;
};

}  // namespace mev::hostsim
