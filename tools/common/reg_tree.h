#pragma once
// A registry key with everything below it as .reg text, and .reg statements applied to the
// registry: what mevreg's export and import do, and what mevhost's sweep keeps of the keys its
// runs may change. Names and data are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/reg_names.h"
#include "platform/os/reg_text.h"
#include "platform/os/registry.h"

namespace mev::tools {

HKEY RootHandle(os::TRegRoot root) noexcept;
// "HKEY_CURRENT_USER\path", as a .reg text names the key.
std::string FullKeyName(const os::TRegFullPath& key);
os::TRegFullPath ChildKey(const os::TRegFullPath& key, const std::string& name);

// Appends the key, its values and its subkeys, depth first; false when the key is not there.
// A subkey that goes while it is read is left out. `view` adds access bits (KEY_WOW64_*).
bool ExportKeyTree(const os::TRegFullPath& key, os::TRegTextWriter& writer, uint32_t view = 0);

// The key with everything below it as a whole .reg text; empty when the key is not there.
std::string KeyTreeText(const os::TRegFullPath& key, uint32_t view = 0);

// Applies the statements in order, saving once at the end. The statement whose key cannot be
// created is returned (those before it are applied); nullptr when all were.
const os::TRegTextEntry* ApplyRegEntries(const std::vector<os::TRegTextEntry>& entries,
                                         uint32_t view = 0);

}  // namespace mev::tools
