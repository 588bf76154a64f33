// Class registrations read through TRegistry, read-only. A registry that cannot be read
// answers "not registered"; the callers turn that into the COM error of their own.
#include "platform/os/posix/activation_registry.h"

#include <set>

#include "platform/ole/strings.h"
#include "platform/os/registry.h"

namespace mev::os::detail {
namespace {

// The default value of a key below HKEY_CLASSES_ROOT, or nullopt when the key is missing.
std::optional<std::string> defaultValue(const std::string& path) {
  TRegistry reg(kKeyRead);
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  if (!reg.OpenKeyReadOnly(path)) return std::nullopt;
  if (!reg.ValueExists("")) return std::nullopt;
  return reg.ReadString("");
}

std::optional<CLSID> parseClsid(const std::string& text) {
  CLSID clsid{};
  const WideString wide = Utf8ToWide(text);
  if (wide.empty() || wide.front() != u'{') return std::nullopt;
  if (FAILED(CLSIDFromString(wide.c_str(), &clsid))) return std::nullopt;
  return clsid;
}

}  // namespace

std::string GuidText(const GUID& guid) {
  OLECHAR text[40] = {};
  StringFromGUID2(guid, text, 40);
  return WideToUtf8(text);
}

std::optional<CLSID> ClassOfProgId(const std::string& progId) {
  // CurVer may name a chain of versions; a loop ends the search.
  std::set<std::string> seen;
  std::string current = progId;
  while (!current.empty() && seen.insert(current).second) {
    if (auto text = defaultValue("\\" + current + "\\CLSID")) {
      if (auto clsid = parseClsid(*text)) return clsid;
    }
    auto next = defaultValue("\\" + current + "\\CurVer");
    if (!next) break;
    current = *next;
  }
  return std::nullopt;
}

std::optional<std::string> ProgIdOfClass(const CLSID& clsid) {
  auto progId = defaultValue("\\CLSID\\" + GuidText(clsid) + "\\ProgID");
  if (!progId || progId->empty()) return std::nullopt;
  return progId;
}

ClassServers ServersOfClass(const CLSID& clsid) {
  ClassServers servers;
  const std::string key = "\\CLSID\\" + GuidText(clsid);
  TRegistry reg(kKeyRead);
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  servers.registered = reg.KeyExists(key);
  if (!servers.registered) return servers;
  servers.inprocServer = defaultValue(key + "\\InprocServer32").value_or("");
  servers.localServer = reg.KeyExists(key + "\\LocalServer32");
  return servers;
}

}  // namespace mev::os::detail
