#include "framework/bars/bar_records.h"

#include <exception>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/os/registry.h"

namespace mev::bar_records {

namespace {

int deferredDepth = 0;  // the host's UI thread is the only one that builds

// While writes are deferred (a build), each folder's records are read once: a build reads the
// record of every control, and each read would otherwise open the key again.
struct TCachedFolder {
  bool loaded = false;
  bool opened = false;
  std::vector<std::string> names;  // of every value, records or not, as the key lists them
  std::unordered_map<std::string, std::int32_t> values;
};
std::map<std::pair<std::string, TRecordFolder>, TCachedFolder>& Cache() {
  static std::map<std::pair<std::string, TRecordFolder>, TCachedFolder> cache;
  return cache;
}

std::string KeyOf(const std::string& addInKey, TRecordFolder folder) {
  return addInKey + (folder == TRecordFolder::kCommandBars ? "\\CommandBars" : "\\Controls");
}

// Opens the folder; false when it cannot be opened. Without an add-in key there is no folder
// of this add-in (the key would otherwise land at the root of the hive).
bool Open(os::TRegistry& reg, const std::string& addInKey, TRecordFolder folder, bool canCreate) {
  if (addInKey.empty()) return false;
  reg.SetRootKey(HKEY_CURRENT_USER);
  try {
    return reg.OpenKey(KeyOf(addInKey, folder), canCreate);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

namespace {

// The folder asked for last: a build asks for the same one control after control.
TCachedFolder* lastFolder = nullptr;
TRecordFolder lastKind = TRecordFolder::kControls;
std::string lastKey;

TCachedFolder& FolderEntry(const std::string& addInKey, TRecordFolder folder) {
  if (lastFolder == nullptr || lastKind != folder || lastKey != addInKey) {
    lastFolder = &Cache()[{addInKey, folder}];
    lastKind = folder;
    lastKey = addInKey;
  }
  return *lastFolder;
}

const TCachedFolder& CachedFolder(const std::string& addInKey, TRecordFolder folder,
                                  bool canCreate) {
  TCachedFolder& cached = FolderEntry(addInKey, folder);
  // A folder that was missing is looked for again by a reader that may create it.
  if (cached.loaded && (cached.opened || !canCreate)) return cached;
  cached.loaded = true;
  os::TRegistry reg;
  reg.SetSaveOnClose(false);
  cached.names.clear();
  cached.values.clear();
  // One pass over the key, which need not be opened for it: a read per value would look at the
  // hive files once per value. A folder that is missing (or cannot be read) is opened as Read
  // opens it, which creates it for a reader that may.
  std::vector<std::pair<std::string, os::TRegValue>> values;
  try {
    reg.SetRootKey(HKEY_CURRENT_USER);
    cached.opened = !addInKey.empty() && reg.GetKeyValues(KeyOf(addInKey, folder), values);
  } catch (const std::exception&) {
    cached.opened = false;
  }
  if (!cached.opened) {
    cached.opened = Open(reg, addInKey, folder, canCreate);
    if (!cached.opened) return cached;
  }
  try {
    if (values.empty()) reg.GetValues(values);
    cached.names.reserve(values.size());
    cached.values.reserve(values.size());
    for (auto& [name, value] : values) {
      // A value that is not an integer reads as missing.
      if (value.Type == os::kRegDword && value.Data.size() == 4) {
        const std::uint32_t n = value.Data[0] | (value.Data[1] << 8) | (value.Data[2] << 16) |
                                (static_cast<std::uint32_t>(value.Data[3]) << 24);
        cached.values.emplace(name, static_cast<std::int32_t>(n));
      }
      cached.names.push_back(std::move(name));
    }
  } catch (const std::exception&) {
    // A folder that cannot be read through reads as missing values, as each read would.
    cached.names.clear();
    cached.values.clear();
  }
  return cached;
}

}  // namespace

TRecordRead Read(const std::string& addInKey, TRecordFolder folder, const std::string& name,
                 bool canCreate) {
  TRecordRead result;
  if (deferredDepth > 0) {
    const TCachedFolder& cached = CachedFolder(addInKey, folder, canCreate);
    result.opened = cached.opened;
    if (auto it = cached.values.find(name); it != cached.values.end()) result.value = it->second;
    return result;
  }
  os::TRegistry reg;
  reg.SetSaveOnClose(SavesOnClose());
  if (!Open(reg, addInKey, folder, canCreate)) return result;
  result.opened = true;
  try {
    if (reg.ValueExists(name) && reg.GetDataType(name) == os::TRegDataType::rdInteger) {
      result.value = reg.ReadInteger(name);
    }
  } catch (const std::exception&) {
    result.value.reset();
  }
  return result;
}

void Write(const std::string& addInKey, TRecordFolder folder, const std::string& name,
           std::int32_t revision) {
  if (deferredDepth > 0) {
    // A record that holds the revision already needs no write (and no save of the hive).
    const TCachedFolder& cached = FolderEntry(addInKey, folder);
    if (cached.opened) {
      auto value = cached.values.find(name);
      if (value != cached.values.end() && value->second == revision) return;
    }
  }
  os::TRegistry reg;
  reg.SetSaveOnClose(SavesOnClose());
  if (!Open(reg, addInKey, folder, true)) return;
  reg.WriteInteger(name, revision);
  if (deferredDepth > 0) {
    // The key exists now; a folder that was missing holds only this value.
    TCachedFolder& cached = FolderEntry(addInKey, folder);
    if (cached.loaded) {
      cached.opened = true;
      cached.values[name] = revision;
    }
  }
}

bool ForEachName(const std::string& addInKey, TRecordFolder folder,
                 const std::function<void(const std::string&)>& fn) {
  if (deferredDepth > 0) {
    const TCachedFolder& cached = CachedFolder(addInKey, folder, false);
    if (cached.opened) {
      for (const std::string& name : cached.names) fn(name);
      return true;
    }
  }
  // Opened here without the cache's leniency: a damaged hive raises.
  if (addInKey.empty()) return false;
  os::TRegistry reg;
  reg.SetSaveOnClose(SavesOnClose());
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(KeyOf(addInKey, folder), false)) return false;
  std::vector<std::string> names;
  reg.GetValueNames(names);
  for (const std::string& name : names) fn(name);
  return true;
}

void ForgetCached() {
  lastFolder = nullptr;
  Cache().clear();
}

bool SavesOnClose() {
  return deferredDepth == 0;
}

TDeferredWrites::TDeferredWrites() {
  ++deferredDepth;
}

TDeferredWrites::~TDeferredWrites() {
  if (--deferredDepth != 0) return;
  ForgetCached();
  try {
    os::TRegistry().Flush();
  } catch (const std::exception&) {
    // What could not be saved stays pending; the next save of the registry takes it along.
  }
}

}  // namespace mev::bar_records
