/*
 * Builds the table of simulated hosts on first use and finds entries in it by key. Make combines
 * what the host model knows about a host with the defaults given here, which fill in a missing
 * class ID or main window class.
 */
#include "hostsim/host/host_config.h"

#include "hostsim/object/text.h"

namespace mev::hostsim {
namespace {

using hostmodel::Host;

// Application classes of the hosts whose identities do not carry one: the classes Office
// registers for them.
constexpr CLSID kExcelClsid = ParseGuid("00024500-0000-0000-C000-000000000046");
constexpr CLSID kPowerPointClsid = ParseGuid("91493441-5A91-11CF-8700-00AA0060263B");
constexpr CLSID kAccessClsid = ParseGuid("73A4C9C1-D68D-11D0-98BF-00A0C90DC8D9");

// fallback may be null just for a host whose HostInfo carries a class ID; otherwise it is
// dereferenced. windowClass is a default too, replaced when HostInfo names a class.
HostConfig Make(Host host, std::string key, std::string display, const CLSID* fallback,
                std::string windowClass) {
  const hostmodel::HostInfo& info = hostmodel::HostInfoOf(host);
  // These two keep their add-in keys directly below Software\Microsoft, without the Office level
  // that Excel's Software\Microsoft\Office\Excel\Addins has.
  const bool noOfficeLevel = host == Host::MapPoint || host == Host::Visio;
  std::string addIns = noOfficeLevel
                           ? "Software\\Microsoft\\" + std::string(info.name) + "\\AddIns"
                           : "Software\\Microsoft\\Office\\" + std::string(info.name) + "\\Addins";
  if (!info.mainWindowClass.empty()) windowClass = std::string(info.mainWindowClass);
  return HostConfig{host,
                    std::move(key),
                    std::move(display),
                    info,
                    info.clsid ? *info.clsid : *fallback,
                    std::move(addIns),
                    std::move(windowClass),
                    host != Host::MapPoint,
                    host == Host::Outlook};
}

}  // namespace

const std::vector<HostConfig>& AllHosts() {
  // Allocated and not freed, so that pointers and references to entries stay valid even while
  // static objects are destroyed at exit.
  static const auto* hosts = new std::vector<HostConfig>{
      Make(Host::Excel, "excel", "Microsoft Excel", &kExcelClsid, "XLMAIN"),
      Make(Host::Word, "word", "Microsoft Word", nullptr, "OpusApp"),
      Make(Host::Outlook, "outlook", "Microsoft Outlook", nullptr, "rctrl_renwnd32"),
      Make(Host::PowerPoint, "powerpoint", "Microsoft PowerPoint", &kPowerPointClsid,
           "PPTFrameClass"),
      Make(Host::Access, "access", "Microsoft Access", &kAccessClsid, "OMain"),
      Make(Host::Project, "project", "Microsoft Project", nullptr, "MevHostProject"),
      Make(Host::FrontPage, "frontpage", "Microsoft FrontPage", nullptr, "MevHostFrontPage"),
      Make(Host::MapPoint, "mappoint", "Microsoft MapPoint", nullptr, "MevHostMapPoint"),
      Make(Host::Visio, "visio", "Microsoft Visio", nullptr, "VISIOA"),
      Make(Host::Publisher, "publisher", "Microsoft Publisher", nullptr, "MevHostPublisher"),
  };
  return *hosts;
}

// The pointer leads into the shared table and stays valid for the life of the process.
const HostConfig* FindHost(std::string_view key) {
  for (const HostConfig& h : AllHosts()) {
    if (EqualsNoCase(std::string_view(h.key), key)) return &h;
  }
  return nullptr;
}

}  // namespace mev::hostsim
