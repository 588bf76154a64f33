#pragma once
// The ten Office hosts that add-ins know, as data that both the simulated hosts and the
// framework read: the name used in registry keys, the ProgID of the application class, the
// interface that identifies the host's Application object, the class of the main window
// where the framework needs it, and the application event interface that the application
// wrapper listens to.
#include <array>
#include <optional>
#include <string_view>

#include "hostmodel/access.h"
#include "hostmodel/event_table.h"
#include "hostmodel/excel.h"
#include "hostmodel/frontpage.h"
#include "hostmodel/mappoint.h"
#include "hostmodel/outlook.h"
#include "hostmodel/powerpoint.h"
#include "hostmodel/project.h"
#include "hostmodel/publisher.h"
#include "hostmodel/visio.h"
#include "hostmodel/word.h"
#include "platform/com/com.h"

namespace mev::hostmodel {

// Host numbers 0 to 9, in the order of the table below.
enum class Host : int {
  Excel = 0,
  Word = 1,
  Outlook = 2,
  PowerPoint = 3,
  Access = 4,
  Project = 5,
  FrontPage = 6,
  MapPoint = 7,
  Visio = 8,
  Publisher = 9,
};
inline constexpr int kHostCount = 10;

struct HostInfo {
  Host host;
  std::string_view name;                    // as in the add-in's registry key
  std::string_view progId;                  // the application class
  const IID& identifyingIid;                // answered by the host's Application object
  std::string_view mainWindowClass;         // empty when the framework does not look for it
  const CLSID* clsid;                       // application class ID; nullptr: resolve the ProgID
  const EventInterface* applicationEvents;  // nullptr: the host raises no application events
};

inline constexpr std::array<HostInfo, kHostCount> kHosts = {{
    {Host::Excel, "Excel", "Excel.Application", IidOf<excel::_Application>(), "XLMAIN", nullptr,
     &excel::kAppEvents},
    {Host::Word, "Word", "Word.Application", IidOf<word::_Application>(), "",
     &word::kClsidApplication, &word::kApplicationEvents2},
    {Host::Outlook, "Outlook", "Outlook.Application", IidOf<outlook::_Application>(), "",
     &outlook::kClsidApplication, &outlook::kApplicationEvents},
    {Host::PowerPoint, "PowerPoint", "PowerPoint.Application", IidOf<powerpoint::_Application>(),
     "", nullptr, &powerpoint::kEApplication},
    {Host::Access, "Access", "Access.Application", IidOf<access::_Application>(), "", nullptr,
     nullptr},
    {Host::Project, "MS Project", "MSProject.Application", IidOf<project::_MSProject>(), "",
     &project::kClsidApplication, &project::kApplicationEvents},
    {Host::FrontPage, "FrontPage", "FrontPage.Application", IidOf<frontpage::_Application>(), "",
     &frontpage::kClsidApplication, &frontpage::kApplicationEvents},
    {Host::MapPoint, "MapPoint", "MapPoint.Application", IidOf<mappoint::_Application>(), "",
     &mappoint::kClsidApplication, &mappoint::kApplicationEvents},
    {Host::Visio, "Visio", "Visio.Application", IidOf<visio::IVApplication>(), "VISIOA",
     &visio::kClsidApplication, &visio::kEApplication},
    {Host::Publisher, "Publisher", "Publisher.Application", IidOf<publisher::_Application>(), "",
     &publisher::kClsidApplication, &publisher::kApplicationEvents},
}};

// The order in which an Application object is asked for the identifying interfaces; the
// first that answers names the host.
inline constexpr std::array<Host, kHostCount> kHostIdentificationOrder = {
    Host::Word,       Host::Excel,     Host::Outlook,  Host::Access, Host::Project,
    Host::PowerPoint, Host::FrontPage, Host::MapPoint, Host::Visio,  Host::Publisher};

constexpr const HostInfo& HostInfoOf(Host host) noexcept {
  return kHosts[static_cast<std::size_t>(host)];
}

// The host whose ProgID is `progId` (ASCII letters compared without regard to case).
std::optional<Host> HostFromProgId(std::string_view progId) noexcept;
// The host whose registry name is `name` (exact).
std::optional<Host> HostFromName(std::string_view name) noexcept;

}  // namespace mev::hostmodel
