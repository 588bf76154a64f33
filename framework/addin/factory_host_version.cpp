// The installed version of a host, from the classes root as the host's setup leaves it.
#include <charconv>

#include "framework/addin/factory.h"
#include "platform/os/registry.h"

namespace mev {

namespace {

// The rest of a "CurVer" value after the ProgID and its point, as a decimal number.
bool ParseVersion(std::string_view text, int& version) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, version);
  return ec == std::errc() && end == last;
}

}  // namespace

int TmevFactory::GetHostVersion(TmevOfficeHostApp host) {
  constexpr int kUnknownVersion = 9;
  const std::string progId(HostAppInfoOf(host).ProgID());
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  if (!reg.OpenKeyReadOnly("\\" + progId + "\\CurVer")) return kUnknownVersion;
  // One read for what ValueExists and ReadString would each look up; a value that is no
  // string is left to ReadString, which refuses it.
  os::TRegValue value;
  if (!reg.ReadValue("", value)) return kUnknownVersion;
  const bool text = value.Type == os::kRegSz || value.Type == os::kRegExpandSz;
  const std::string curVer = text ? value.Text() : reg.ReadString("");
  const std::size_t skip = progId.size() + 1;
  int version = 0;
  if (curVer.size() <= skip || !ParseVersion(std::string_view(curVer).substr(skip), version)) {
    return kUnknownVersion;
  }
  return host == ohaFrontPage ? version + 5 : version;
}

}  // namespace mev
