// The Office hosts the framework knows: identity, registry names, class names and the interface
// that tells one host's Application object from another's.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "hostmodel/hosts.h"

namespace mev {

enum TmevOfficeHostApp : std::uint8_t {
  ohaExcel,
  ohaWord,
  ohaOutlook,
  ohaPowerPoint,
  ohaAccess,
  ohaProject,
  ohaFrontPage,
  ohaMapPoint,
  ohaVisio,
  ohaPublisher,
};

inline constexpr int kHostAppCount = 10;

// A set of hosts, stored as the 16-bit mask that forms and the registry carry (bit n = host n).
class TmevHostAppSet {
 public:
  constexpr TmevHostAppSet() = default;
  constexpr TmevHostAppSet(std::initializer_list<TmevOfficeHostApp> hosts) {
    for (auto h : hosts) FMask |= Bit(h);
  }
  static constexpr TmevHostAppSet FromMask(std::uint16_t mask) {
    TmevHostAppSet s;
    s.FMask = mask;
    return s;
  }

  constexpr std::uint16_t Mask() const { return FMask; }
  constexpr bool Empty() const { return FMask == 0; }
  constexpr bool Contains(TmevOfficeHostApp h) const { return (FMask & Bit(h)) != 0; }
  constexpr TmevHostAppSet& Include(TmevOfficeHostApp h) {
    FMask |= Bit(h);
    return *this;
  }
  constexpr TmevHostAppSet& Exclude(TmevOfficeHostApp h) {
    FMask &= static_cast<std::uint16_t>(~Bit(h));
    return *this;
  }
  friend constexpr bool operator==(TmevHostAppSet, TmevHostAppSet) = default;

 private:
  static constexpr std::uint16_t Bit(TmevOfficeHostApp h) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(h));
  }
  std::uint16_t FMask = 0;
};

// What the framework needs to know of a host: the published identities (shared with the
// simulated hosts) and where the add-in's registry key lies for it.
struct HostAppInfo {
  TmevOfficeHostApp host;
  std::string_view enumName;  // the identifier forms use for the host
  bool officeKey;             // the add-in key lies below "Software\Microsoft\Office"
  const hostmodel::HostInfo& identity;

  std::string_view Name() const { return identity.name; }  // in registry keys and prompts
  std::string_view ProgID() const { return identity.progId; }
  const IID& IdentifyingIID() const { return identity.identifyingIid; }
  std::string_view MainWindowClass() const { return identity.mainWindowClass; }
};

namespace host_apps_detail {
constexpr HostAppInfo Make(TmevOfficeHostApp h, std::string_view enumName, bool officeKey) {
  return {h, enumName, officeKey, hostmodel::HostInfoOf(static_cast<hostmodel::Host>(h))};
}
}  // namespace host_apps_detail

inline constexpr std::array<HostAppInfo, kHostAppCount> kHostApps{{
    host_apps_detail::Make(ohaExcel, "ohaExcel", true),
    host_apps_detail::Make(ohaWord, "ohaWord", true),
    host_apps_detail::Make(ohaOutlook, "ohaOutlook", true),
    host_apps_detail::Make(ohaPowerPoint, "ohaPowerPoint", true),
    host_apps_detail::Make(ohaAccess, "ohaAccess", true),
    host_apps_detail::Make(ohaProject, "ohaProject", true),
    host_apps_detail::Make(ohaFrontPage, "ohaFrontPage", true),
    host_apps_detail::Make(ohaMapPoint, "ohaMapPoint", false),
    host_apps_detail::Make(ohaVisio, "ohaVisio", false),
    host_apps_detail::Make(ohaPublisher, "ohaPublisher", true),
}};

constexpr const HostAppInfo& HostAppInfoOf(TmevOfficeHostApp host) {
  return kHostApps[static_cast<std::size_t>(host)];
}

// The order in which the host's Application object is asked for the identifying interfaces;
// the first that answers names the host.
inline constexpr std::array<TmevOfficeHostApp, kHostAppCount> kHostIdentificationOrder{
    ohaWord,       ohaExcel,     ohaOutlook,  ohaAccess, ohaProject,
    ohaPowerPoint, ohaFrontPage, ohaMapPoint, ohaVisio,  ohaPublisher};

}  // namespace mev
