#pragma once
// What the registry says about COM classes: HKEY_CLASSES_ROOT (the current user's classes
// over the machine's) read as COM reads it.
#include <optional>
#include <string>

#include "platform/com/com.h"

namespace mev::os::detail {

// The class of a ProgID: <ProgID>\CLSID, or else the class of the version that <ProgID>\CurVer
// names. nullopt when neither leads to a well-formed class id.
std::optional<CLSID> ClassOfProgId(const std::string& progId);

// The ProgID of a class (CLSID\{...}\ProgID); nullopt when it has none.
std::optional<std::string> ProgIdOfClass(const CLSID& clsid);

struct ClassServers {
  bool registered = false;   // CLSID\{...} exists
  std::string inprocServer;  // the library path of InprocServer32, or empty
  bool localServer = false;  // LocalServer32 exists
};
ClassServers ServersOfClass(const CLSID& clsid);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
std::string GuidText(const GUID& guid);

}  // namespace mev::os::detail
