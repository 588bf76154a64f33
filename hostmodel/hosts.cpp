#include "hostmodel/hosts.h"

namespace mev::hostmodel {
namespace {
constexpr char Lower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}
}  // namespace

std::optional<Host> HostFromProgId(std::string_view progId) noexcept {
  for (const HostInfo& h : kHosts) {
    if (EqualsIgnoringCase(h.progId, progId)) return h.host;
  }
  return std::nullopt;
}

std::optional<Host> HostFromName(std::string_view name) noexcept {
  for (const HostInfo& h : kHosts) {
    if (h.name == name) return h.host;
  }
  return std::nullopt;
}

}  // namespace mev::hostmodel
