/*
 * Keeps the list of disabled add-ins as binary values under a key of HKEY_CURRENT_USER, one value
 * per add-in. A value holds three 32-bit numbers (kind, byte length of the name, byte length of
 * the friendly name) and then the two strings in UTF-16LE. Finding, adding and removing all start
 * from ReadDisabledItems, which skips whatever does not decode. Callers pass the key without a
 * leading backslash.
 */
#include "hostsim/resiliency/disabled_items.h"

#include <cstdio>
#include <stdexcept>

#include "hostsim/object/text.h"
#include "platform/os/registry.h"

namespace mev::hostsim {
namespace {

// Low byte first: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Does no bounds check; the caller must make sure that four bytes exist from `at` on.
uint32_t GetU32(const std::vector<uint8_t>& in, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[at + i]) << (8 * i);
  return v;
}

// The terminating NUL is part of the result, so "AB" gives 6 bytes and an empty text 2.
std::vector<uint8_t> Utf16Bytes(const std::string& text) {
  std::vector<uint8_t> out;
  for (OLECHAR c : Widen(text)) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// UTF-16LE bytes with a final NUL; nullopt when they are not.
std::optional<std::string> FromUtf16Bytes(const std::vector<uint8_t>& in, size_t at, size_t n) {
  // The test for n < 2 comes first because the others index back from the end.
  if (n < 2 || n % 2 != 0 || in[at + n - 1] != 0 || in[at + n - 2] != 0) return std::nullopt;
  WString text;
  // Stops before the terminator: with n = 6 it reads the units at 0 and 2.
  for (size_t i = 0; i + 2 < n; i += 2) {
    text.push_back(static_cast<OLECHAR>(in[at + i] | (in[at + i + 1] << 8)));
  }
  return Narrow(text);
}

// A value name of eight hex digits from the ProgID, so that the same add-in gets the same one.
std::string ValueNameOf(const std::string& progId) {
  // A 32-bit FNV-1a hash; the unsigned product wraps by design. Only ASCII letters are folded, so
  // "Abc" and "ABC" share a value name.
  uint32_t h = 2166136261u;
  for (char c : progId) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    h = (h ^ static_cast<uint8_t>(lower)) * 16777619u;
  }
  char text[9];
  std::snprintf(text, sizeof text, "%08x", h);
  return text;
}

}  // namespace

// For the name "AB" and the friendly name "A" the lengths are 6 and 4, and the value has 12 + 6 +
// 4 = 22 bytes.
std::vector<uint8_t> EncodeDisabledItem(const std::string& name, const std::string& friendlyName) {
  const std::vector<uint8_t> n = Utf16Bytes(name);
  const std::vector<uint8_t> f = Utf16Bytes(friendlyName);
  std::vector<uint8_t> out;
  PutU32(out, kDisabledComAddIn);
  PutU32(out, static_cast<uint32_t>(n.size()));
  PutU32(out, static_cast<uint32_t>(f.size()));
  out.insert(out.end(), n.begin(), n.end());
  out.insert(out.end(), f.begin(), f.end());
  return out;
}

std::optional<DisabledItem> DecodeDisabledItem(const std::string& valueName,
                                               const std::vector<uint8_t>& data) {
  if (data.size() < 12) return std::nullopt;
  const uint32_t kind = GetU32(data, 0);
  const size_t nameBytes = GetU32(data, 4);
  const size_t friendlyBytes = GetU32(data, 8);
  // The name length is bounded first, so the subtraction after it cannot wrap. The two lengths
  // must fill the data exactly: 22 bytes leave 10, and a name of 6 then requires 4. The kind is
  // passed on unchecked.
  if (nameBytes > data.size() - 12 || friendlyBytes != data.size() - 12 - nameBytes) {
    return std::nullopt;
  }
  auto name = FromUtf16Bytes(data, 12, nameBytes);
  auto friendly = FromUtf16Bytes(data, 12 + nameBytes, friendlyBytes);
  if (!name || !friendly) return std::nullopt;
  return DisabledItem{valueName, kind, std::move(*name), std::move(*friendly)};
}

std::vector<DisabledItem> ReadDisabledItems(const std::string& key) {
  std::vector<DisabledItem> items;
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(HKEY_CURRENT_USER);
  // A key that cannot be opened counts as an empty list, not as an error.
  if (!reg.OpenKeyReadOnly("\\" + key)) return items;
  for (const std::string& name : reg.ValueNames()) {
    if (reg.GetDataType(name) != os::TRegDataType::rdBinary) continue;
    if (auto item = DecodeDisabledItem(name, reg.ReadBinaryData(name))) {
      items.push_back(std::move(*item));
    }
  }
  return items;
}

// Compares the stored name, not the value name, so an entry written under any value name is found.
std::optional<DisabledItem> FindDisabledItem(const std::string& key, const std::string& progId) {
  for (DisabledItem& item : ReadDisabledItems(key)) {
    if (EqualsNoCase(std::string_view(item.name), std::string_view(progId))) return item;
  }
  return std::nullopt;
}

void AddDisabledItem(const std::string& key, const std::string& progId,
                     const std::string& friendlyName) {
  // An entry that already exists stays as it is, including its friendly name.
  if (FindDisabledItem(key, progId)) return;
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey("\\" + key, true)) {
    throw std::runtime_error("the key " + key + " cannot be opened");
  }
  reg.WriteBinaryData(ValueNameOf(progId), EncodeDisabledItem(progId, friendlyName));
  reg.CloseKey();
}

size_t RemoveDisabledItems(const std::string& key, const std::string& progId) {
  size_t removed = 0;
  // The list is complete before anything is deleted, so deleting cannot disturb the enumeration.
  const std::vector<DisabledItem> items = ReadDisabledItems(key);
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (items.empty() || !reg.OpenKey("\\" + key, false)) return 0;
  for (const DisabledItem& item : items) {
    // Goes on after a match, so duplicates under other value names go too; only successful
    // deletions are counted.
    if (EqualsNoCase(std::string_view(item.name), std::string_view(progId)) &&
        reg.DeleteValue(item.valueName)) {
      ++removed;
    }
  }
  reg.CloseKey();
  return removed;
}

}  // namespace mev::hostsim
