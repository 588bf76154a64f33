/*
 * Walks a registry key into a .reg writer and applies parsed .reg entries back to the registry.
 * Export recurses from key to subkey, with one shared writer collecting the text. Import goes
 * through the entries with a single TRegistry and stops at the first one whose key cannot be
 * parsed or opened.
 */
#include "tools/common/reg_tree.h"

namespace mev::tools {
namespace {

using os::TRegistry;
using os::TRegStrings;
using os::TRegTextEntry;

// "Software\X" becomes "\Software\X", and an empty path, the root itself, becomes "\".
std::string Absolute(const std::string& path) {
  std::string out(1, '\\');
  out += path;
  return out;
}

}  // namespace

HKEY RootHandle(os::TRegRoot root) noexcept {
  switch (root) {
    case os::TRegRoot::CurrentUser:
      return HKEY_CURRENT_USER;
    case os::TRegRoot::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case os::TRegRoot::ClassesRoot:
      return HKEY_CLASSES_ROOT;
  }
  return HKEY_CURRENT_USER;
}

std::string FullKeyName(const os::TRegFullPath& key) {
  std::string out = os::RootName(key.Root);
  if (!key.Path.empty()) out += "\\" + key.Path;
  return out;
}

os::TRegFullPath ChildKey(const os::TRegFullPath& key, const std::string& name) {
  return {key.Root, key.Path.empty() ? name : key.Path + "\\" + name};
}

bool ExportKeyTree(const os::TRegFullPath& key, os::TRegTextWriter& writer, uint32_t view) {
  std::vector<std::string> subkeys;
  {
    // The block closes this key before the recursion starts, so open handles do not pile up with
    // the depth of the tree; only the list of names is kept.
    TRegistry reg(os::kKeyRead | view, TRegStrings::Utf8);
    reg.SetRootKey(RootHandle(key.Root));
    if (!reg.OpenKeyReadOnly(Absolute(key.Path))) return false;
    writer.Key(FullKeyName(key));
    for (const std::string& name : reg.ValueNames()) {
      os::TRegValue value;
      if (reg.ReadValue(name, value)) writer.Value(name, value);
    }
    subkeys = reg.KeyNames();
  }
  // The result for a subkey is ignored on purpose: one that has gone writes nothing and must not
  // fail its parent.
  for (const std::string& sub : subkeys) ExportKeyTree(ChildKey(key, sub), writer, view);
  return true;
}

std::string KeyTreeText(const os::TRegFullPath& key, uint32_t view) {
  os::TRegTextWriter writer;
  return ExportKeyTree(key, writer, view) ? writer.Take() : std::string();
}

const TRegTextEntry* ApplyRegEntries(const std::vector<TRegTextEntry>& entries, uint32_t view) {
  TRegistry reg(os::kKeyAllAccess | view, TRegStrings::Utf8);
  reg.SetSaveOnClose(false);  // one save at the end, not one per key
  // Points into the caller's vector, so the result is valid only as long as that vector is.
  const TRegTextEntry* failed = nullptr;
  for (const TRegTextEntry& entry : entries) {
    const std::optional<os::TRegFullPath> key = os::ParseFullKeyPath(entry.KeyPath);
    if (!key) {
      failed = &entry;
      break;
    }
    const std::string path = Absolute(key->Path);
    reg.SetRootKey(RootHandle(key->Root));
    // Deletion comes before OpenKey, which would otherwise create the key just to have it deleted.
    if (entry.Kind == TRegTextEntry::TKind::DeleteKey) {
      reg.DeleteKey(path);  // deleting what is not there is no failure
      continue;
    }
    if (!reg.OpenKey(path, true)) {
      failed = &entry;
      break;
    }
    if (entry.Kind == TRegTextEntry::TKind::Value) {
      reg.WriteValue(entry.Name, entry.Value);
    } else if (entry.Kind == TRegTextEntry::TKind::DeleteValue) {
      reg.DeleteValue(entry.Name);
    }
  }
  reg.CloseKey();
  reg.Flush();
  return failed;
}

}  // namespace mev::tools
