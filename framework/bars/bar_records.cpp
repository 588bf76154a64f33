#include "framework/bars/bar_records.h"

#include <exception>

#include "platform/os/registry.h"

namespace mev::bar_records {

namespace {

int deferredDepth = 0;  // the host's UI thread is the only one that builds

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

TRecordRead Read(const std::string& addInKey, TRecordFolder folder, const std::string& name,
                 bool canCreate) {
  TRecordRead result;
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
  os::TRegistry reg;
  reg.SetSaveOnClose(SavesOnClose());
  if (!Open(reg, addInKey, folder, true)) return;
  reg.WriteInteger(name, revision);
}

bool SavesOnClose() {
  return deferredDepth == 0;
}

TDeferredWrites::TDeferredWrites() {
  ++deferredDepth;
}

TDeferredWrites::~TDeferredWrites() {
  if (--deferredDepth != 0) return;
  try {
    os::TRegistry().Flush();
  } catch (const std::exception&) {
    // What could not be saved stays pending; the next save of the registry takes it along.
  }
}

}  // namespace mev::bar_records
