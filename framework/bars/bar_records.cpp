#include "framework/bars/bar_records.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/buildup/position_slots.h"
#include "platform/os/registry.h"

namespace mev::bar_records {

namespace {

int deferredDepth = 0;  // the host's UI thread is the only one that builds

// While writes are deferred (a build), each folder's records are read once: a build reads the
// record of every control, and each read would otherwise open the key again. The names lie
// one after another in one buffer, with their values beside them and their positions by hash:
// a few blocks to fill and to free however many controls the add-in has.
struct TCachedFolder {
  std::string addInKey;
  TRecordFolder kind = TRecordFolder::kControls;
  bool loaded = false;
  bool opened = false;

  struct TName {
    std::size_t at = 0;  // in text
    std::size_t size = 0;
    std::int32_t value = 0;
    bool record = false;  // the value is an integer
  };
  std::string text;
  std::vector<TName> names;  // of every value, records or not, as the key lists them
  std::size_t listed = 0;    // the names read from the key; the ones after were written since
  TmevPositionSlots slots;
  // The folder's key, open from the build's first write to its end: a build writes a record per
  // control, and opening the key for each would look it up (on Windows, create and close a
  // handle) once per control. Null until a write opens it and after a write through it failed.
  std::unique_ptr<os::TRegistry> key;

  std::string_view NameAt(std::size_t position) const {
    const TName& name = names[position];
    return std::string_view(text).substr(name.at, name.size);
  }

  void Clear() {
    text.clear();
    names.clear();
    listed = 0;
    slots = TmevPositionSlots();
  }

  // Lists a name that is not listed yet.
  TName& Append(std::string_view name, std::uint64_t hash) {
    // The slots grow first: once the name is in, listing it allocates nothing.
    slots.Reserve(names.size() + 1);
    const std::size_t at = text.size();
    text.append(name);
    names.push_back({at, name.size(), 0, false});
    slots.Add(hash, names.size() - 1);
    return names.back();
  }

  // The name's entry, or null.
  TName* Find(std::string_view name) {
    const std::size_t at = slots.Find(TmevPositionSlots::HashOf(name), [&](std::size_t position) {
      return NameAt(position) == name;
    });
    return at == TmevPositionSlots::kNone ? nullptr : &names[at];
  }
};

std::vector<std::unique_ptr<TCachedFolder>>& Cache() {
  static std::vector<std::unique_ptr<TCachedFolder>> cache;
  return cache;
}

// The folder asked for last: a build asks for the same one control after control.
TCachedFolder* lastFolder = nullptr;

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

// A tag of ASCII letters is its record's name as it is, in every code page.
bool IsAscii(WideStringView tag) {
  return std::all_of(tag.begin(), tag.end(), [](OLECHAR c) { return c < 0x80; });
}

bool SameName(std::string_view name, WideStringView asciiTag) {
  return name.size() == asciiTag.size() &&
         std::equal(name.begin(), name.end(), asciiTag.begin(),
                    [](char n, OLECHAR t) { return static_cast<unsigned char>(n) == t; });
}

// The entry of a tag's record, or null; a tag beyond ASCII is converted as its name was.
TCachedFolder::TName* FindTag(TCachedFolder& cached, WideStringView tag) {
  if (!IsAscii(tag)) return cached.Find(ToAnsi(tag));
  const std::size_t at = cached.slots.Find(TmevPositionSlots::HashOf(tag), [&](std::size_t p) {
    return SameName(cached.NameAt(p), tag);
  });
  return at == TmevPositionSlots::kNone ? nullptr : &cached.names[at];
}

TCachedFolder& FolderEntry(const std::string& addInKey, TRecordFolder folder) {
  if (lastFolder != nullptr && lastFolder->kind == folder && lastFolder->addInKey == addInKey) {
    return *lastFolder;
  }
  auto& cache = Cache();
  auto it = std::find_if(cache.begin(), cache.end(), [&](const auto& cached) {
    return cached->kind == folder && cached->addInKey == addInKey;
  });
  if (it == cache.end()) {
    auto entry = std::make_unique<TCachedFolder>();
    entry->addInKey = addInKey;
    entry->kind = folder;
    cache.push_back(std::move(entry));
    it = cache.end() - 1;
  }
  lastFolder = it->get();
  return *lastFolder;
}

void Load(TCachedFolder& cached, std::vector<std::pair<std::string, os::TRegValue>>& values) {
  std::size_t length = 0;
  for (const auto& value : values) length += value.first.size();
  cached.text.reserve(length);
  cached.names.reserve(values.size());
  cached.slots.Reserve(values.size());
  for (const auto& item : values) {
    const std::string& name = item.first;  // a structured binding cannot be captured
    const os::TRegValue& value = item.second;
    // A key lists a name once; should it not, the first one counts.
    const std::uint64_t hash = TmevPositionSlots::HashOf(name);
    if (cached.slots.Find(hash, [&](std::size_t p) { return cached.NameAt(p) == name; }) !=
        TmevPositionSlots::kNone) {
      continue;
    }
    TCachedFolder::TName& entry = cached.Append(name, hash);
    // A value that is not an integer reads as missing.
    if (value.Type == os::kRegDword && value.Data.size() == 4) {
      const std::uint32_t n = value.Data[0] | (value.Data[1] << 8) | (value.Data[2] << 16) |
                              (static_cast<std::uint32_t>(value.Data[3]) << 24);
      entry.value = static_cast<std::int32_t>(n);
      entry.record = true;
    }
  }
  cached.listed = cached.names.size();
}

TCachedFolder& CachedFolder(const std::string& addInKey, TRecordFolder folder, bool canCreate) {
  TCachedFolder& cached = FolderEntry(addInKey, folder);
  // A folder that was missing is looked for again by a reader that may create it.
  if (cached.loaded && (cached.opened || !canCreate)) return cached;
  cached.loaded = true;
  os::TRegistry reg;
  reg.SetSaveOnClose(false);
  cached.Clear();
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
    Load(cached, values);
  } catch (const std::exception&) {
    // A folder that cannot be read through reads as missing values, as each read would.
    cached.Clear();
  }
  return cached;
}

TRecordRead ReadCached(const TCachedFolder& cached, const TCachedFolder::TName* name) {
  TRecordRead result;
  result.opened = cached.opened;
  if (name != nullptr && name->record) result.value = name->value;
  return result;
}

// Keeps what was written in the build's cache. The key exists now; a folder that was missing
// holds only this value.
void NoteWritten(TCachedFolder& cached, TCachedFolder::TName* entry, std::string_view name,
                 std::int32_t revision) {
  if (!cached.loaded) return;
  cached.opened = true;
  if (entry == nullptr) entry = &cached.Append(name, TmevPositionSlots::HashOf(name));
  entry->value = revision;
  entry->record = true;
}

// A record that holds the revision already needs no write (and no save of the hive).
bool Holds(const TCachedFolder& cached, const TCachedFolder::TName* entry, std::int32_t revision) {
  return cached.opened && entry != nullptr && entry->record && entry->value == revision;
}

void WriteThrough(const std::string& addInKey, TRecordFolder folder, std::string_view name,
                  std::int32_t revision) {
  os::TRegistry reg;
  reg.SetSaveOnClose(SavesOnClose());
  if (!Open(reg, addInKey, folder, true)) return;
  reg.WriteInteger(std::string(name), revision);
}

// Writes through the folder's key kept open for the build, opening it at the first write; false
// when the key cannot be opened. A write through the kept key that fails (the key deleted since)
// is made again as WriteThrough makes it, with the key opened anew: only that one raises, and a
// key that failed is never kept.
bool WriteKept(TCachedFolder& cached, std::string_view name, std::int32_t revision) {
  const std::string valueName(name);
  if (cached.key) {
    try {
      cached.key->WriteInteger(valueName, revision);
      return true;
    } catch (const std::exception&) {
      cached.key.reset();
    }
  }
  auto key = std::make_unique<os::TRegistry>();
  key->SetSaveOnClose(false);
  if (!Open(*key, cached.addInKey, cached.kind, true)) return false;
  key->WriteInteger(valueName, revision);
  cached.key = std::move(key);
  return true;
}

}  // namespace

TRecordRead Read(const std::string& addInKey, TRecordFolder folder, std::string_view name,
                 bool canCreate) {
  if (deferredDepth > 0) {
    TCachedFolder& cached = CachedFolder(addInKey, folder, canCreate);
    return ReadCached(cached, cached.Find(name));
  }
  TRecordRead result;
  os::TRegistry reg;
  reg.SetSaveOnClose(SavesOnClose());
  if (!Open(reg, addInKey, folder, canCreate)) return result;
  result.opened = true;
  try {
    const std::string valueName(name);
    if (reg.ValueExists(valueName) && reg.GetDataType(valueName) == os::TRegDataType::rdInteger) {
      result.value = reg.ReadInteger(valueName);
    }
  } catch (const std::exception&) {
    result.value.reset();
  }
  return result;
}

TRecordRead Read(const std::string& addInKey, TRecordFolder folder, WideStringView tag,
                 bool canCreate) {
  if (deferredDepth == 0) return Read(addInKey, folder, std::string_view(ToAnsi(tag)), canCreate);
  TCachedFolder& cached = CachedFolder(addInKey, folder, canCreate);
  return ReadCached(cached, FindTag(cached, tag));
}

void Write(const std::string& addInKey, TRecordFolder folder, std::string_view name,
           std::int32_t revision) {
  if (deferredDepth == 0) return WriteThrough(addInKey, folder, name, revision);
  TCachedFolder& cached = FolderEntry(addInKey, folder);
  TCachedFolder::TName* entry = cached.loaded ? cached.Find(name) : nullptr;
  if (Holds(cached, entry, revision)) return;
  if (WriteKept(cached, name, revision)) NoteWritten(cached, entry, name, revision);
}

void Write(const std::string& addInKey, TRecordFolder folder, WideStringView tag,
           std::int32_t revision) {
  if (deferredDepth == 0 || !IsAscii(tag)) {
    return Write(addInKey, folder, std::string_view(ToAnsi(tag)), revision);
  }
  TCachedFolder& cached = FolderEntry(addInKey, folder);
  TCachedFolder::TName* entry = cached.loaded ? FindTag(cached, tag) : nullptr;
  if (Holds(cached, entry, revision)) return;
  // Only a name that is not listed yet is made.
  std::string name;
  if (entry == nullptr) name.assign(tag.begin(), tag.end());
  const std::string_view written =
      entry != nullptr ? cached.NameAt(static_cast<std::size_t>(entry - cached.names.data()))
                       : std::string_view(name);
  if (WriteKept(cached, written, revision)) NoteWritten(cached, entry, written, revision);
}

bool ForEachName(const std::string& addInKey, TRecordFolder folder,
                 const std::function<void(std::string_view)>& fn) {
  if (deferredDepth > 0) {
    const TCachedFolder& cached = CachedFolder(addInKey, folder, false);
    if (cached.opened) {
      for (std::size_t i = 0; i < cached.listed; ++i) fn(cached.NameAt(i));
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
