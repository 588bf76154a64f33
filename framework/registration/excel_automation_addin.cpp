// Excel's list of automation add-ins: the values "OPEN", "OPEN1", "OPEN2", ... of the current
// user's Excel options, each holding "/A" and a ProgID in double quotation marks. Excel 2000
// (version 9) and older have no such list.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/addin/factory.h"
#include "platform/os/registry.h"
#include "platform/vcl/errors.h"

namespace mev {

namespace {

constexpr int kLastVersionWithoutList = 9;
constexpr std::string_view kOpenPrefix = "OPEN";

std::string ExcelOptionsKey(int version) {
  return "\\Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\Excel\\Options";
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsOpenValueName(std::string_view name) {
  if (name.size() < kOpenPrefix.size()) return false;
  for (std::size_t i = 0; i < kOpenPrefix.size(); ++i) {
    if (AsciiUpper(name[i]) != kOpenPrefix[i]) return false;
  }
  return true;
}

// The number of an OPEN value: 0 for the plain name, else the decimal number after "OPEN".
// Anything else there stops the registration: the next number cannot be told.
std::int64_t OpenValueNumber(const std::string& name) {
  const std::string_view rest = std::string_view(name).substr(kOpenPrefix.size());
  if (rest.empty()) return 0;
  const char* first = rest.data();
  const char* last = rest.data() + rest.size();
  if (*first == '+' && rest.size() > 1 && rest[1] != '-') ++first;
  std::int32_t number = 0;
  const auto [end, ec] = std::from_chars(first, last, number);
  if (ec != std::errc() || end != last) {
    throw vcl::EConvertError("'" + std::string(rest) + "' in the Excel options value '" + name +
                             "' is not a valid integer value");
  }
  return number;
}

// The name of the value that lists one more automation add-in.
std::string NextOpenValueName(const std::vector<std::string>& names) {
  std::optional<std::int64_t> greatest;
  for (const std::string& name : names) {
    if (!IsOpenValueName(name)) continue;
    const std::int64_t number = OpenValueNumber(name);
    if (!greatest || number > *greatest) greatest = number;
  }
  std::string next(kOpenPrefix);
  if (greatest) next += std::to_string(*greatest + 1);
  return next;
}

bool IsProgIDChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_';
}

// Whether a listed entry names the ProgID itself, not a longer ProgID that begins or ends with
// it ("Lib.AddIn" must not take the entry of "Lib.AddIn2" with it).
bool ListsProgID(std::string_view content, std::string_view progId) {
  if (progId.empty()) return false;
  for (std::size_t at = content.find(progId); at != std::string_view::npos;
       at = content.find(progId, at + 1)) {
    const std::size_t after = at + progId.size();
    const bool startsHere = at == 0 || !IsProgIDChar(content[at - 1]);
    const bool endsHere = after == content.size() || !IsProgIDChar(content[after]);
    if (startsHere && endsHere) return true;
  }
  return false;
}

// Value names in the order of a case-insensitive alphabetical sort.
bool NameBefore(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char ca = AsciiUpper(a[i]);
    const char cb = AsciiUpper(b[i]);
    if (ca != cb) {
      return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
    }
  }
  return a.size() < b.size();
}

bool IsStringValue(os::TRegistry& reg, const std::string& name) {
  const os::TRegDataType type = reg.GetDataType(name);
  return type == os::TRegDataType::rdString || type == os::TRegDataType::rdExpandString;
}

}  // namespace

void TmevFactory::RegisterXLAutomationAddIn() {
  const int version = GetHostVersion(ohaExcel);
  if (version <= kLastVersionWithoutList) return;
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(ExcelOptionsKey(version), true)) return;
  // Every registration adds an entry, also when the add-in is listed already.
  const std::string name = NextOpenValueName(reg.ValueNames());
  reg.WriteString(name, "/A \"" + ProgID() + "\"");
  reg.CloseKey();
}

void TmevFactory::UnregisterXLAutomationAddIn() {
  const int version = GetHostVersion(ohaExcel);
  if (version <= kLastVersionWithoutList) return;
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(ExcelOptionsKey(version), false)) return;
  // The first entry in alphabetical order goes; a second registration's entry stays for the
  // next unregistration. The least matching name is that first one, without sorting them all.
  const std::string progId = ProgID();
  std::optional<std::string> first;
  for (const std::string& name : reg.ValueNames()) {
    if (!IsOpenValueName(name) || (first && !NameBefore(name, *first))) continue;
    if (IsStringValue(reg, name) && ListsProgID(reg.ReadString(name), progId)) first = name;
  }
  if (first) reg.DeleteValue(*first);
  reg.CloseKey();
}

}  // namespace mev
