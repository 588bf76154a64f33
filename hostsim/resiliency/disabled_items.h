#pragma once
// Entries of Resiliency\DisabledItems: binary values, arbitrarily named, each naming one
// hard-disabled add-in. The data: the kind (1, a COM add-in), the byte lengths of the name and
// of the friendly name (little-endian 32-bit each), then both as UTF-16LE with their NUL.
// A value of another shape is not one of ours and is left alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mev::hostsim {

inline constexpr uint32_t kDisabledComAddIn = 1;

struct DisabledItem {
  std::string valueName;
  uint32_t kind = kDisabledComAddIn;
  std::string name;  // the ProgID
  std::string friendlyName;
};

std::vector<uint8_t> EncodeDisabledItem(const std::string& name, const std::string& friendlyName);
std::optional<DisabledItem> DecodeDisabledItem(const std::string& valueName,
                                               const std::vector<uint8_t>& data);

// The entries under `key` (below HKCU); none when the key is missing. Raises when the hive
// cannot be read.
std::vector<DisabledItem> ReadDisabledItems(const std::string& key);
// The entry of `progId` (letter case ignored), if any.
std::optional<DisabledItem> FindDisabledItem(const std::string& key, const std::string& progId);
// Adds an entry for `progId` unless there is one; its value name comes from the ProgID.
void AddDisabledItem(const std::string& key, const std::string& progId,
                     const std::string& friendlyName);
// Removes the entries of `progId`; answers how many went.
size_t RemoveDisabledItems(const std::string& key, const std::string& progId);

}  // namespace mev::hostsim
