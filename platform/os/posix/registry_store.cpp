#include "platform/os/posix/registry_store.h"

#include <cstdio>

#include "platform/os/machine.h"
#include "platform/os/posix/registry_hive_file.h"
#include "platform/os/posix/registry_tree.h"
#include "platform/os/reg_text.h"
#include "platform/os/registry_error.h"

namespace mev::os::posix {

struct TRegistryStore::THive {
  TRegRoot Root;
  std::string RootName;
  std::filesystem::path File;
  std::filesystem::path LockFile;
  std::unique_ptr<TRegNode> Tree;
  TFileStamp Stamp;  // of the file that Tree was read from (or written to)
  bool Loaded = false;
  std::vector<TRegOp> Journal;  // this process's changes not yet on disk
  std::string Damage;           // why the file cannot be read, while it stays as it is
  TFileStamp DamageStamp;

  // Reads the file again when it is not the one that Tree came from, and applies the pending
  // changes to what was read.
  void Refresh(bool force = false) {
    if (Loaded && !force && StampOf(File) == Stamp) return;
    TFileStamp stamp;
    const std::string text = ReadHiveFile(File, stamp);
    if (!Damage.empty() && stamp == DamageStamp) throw ERegistryException(Damage);
    std::unique_ptr<TRegNode> tree;
    try {
      if (stamp.Exists) {
        tree = ParseHive(text, RootName);
      } else {
        tree = std::make_unique<TRegNode>();  // no file yet: an empty hive
        tree->Name = RootName;
      }
    } catch (const RegTextError& e) {
      Damage = "registry hive " + File.string() + " is damaged at line " +
               std::to_string(e.Line()) + ": " + e.Reason() +
               " (the file is left as it is; repair or remove it)";
      DamageStamp = stamp;
      throw ERegistryException(Damage);
    }
    Damage.clear();
    for (const TRegOp& op : Journal) ApplyOp(*tree, op);
    Tree = std::move(tree);
    Stamp = stamp;
    Loaded = true;
  }

  void Record(TRegOp op) {
    ApplyOp(*Tree, op);
    Journal.push_back(std::move(op));
  }

  void Save(const TSaveHook& hook) {
    if (Journal.empty()) return;
    THiveLock lock(LockFile);
    // Another process may have written since this one last read: read its version and apply
    // this process's changes to it, so that both survive.
    if (StampOf(File) != Stamp) Refresh(true);
    const std::string text = SerializeHive(*Tree, RootName);
    ReplaceFileAtomically(File, text, [&](const std::filesystem::path& temporary) {
      if (hook) hook(temporary, File);
    });
    Stamp = StampOf(File);
    Journal.clear();
  }
};

namespace {

const std::vector<std::string> kClassesPath = {"Software", "Classes"};

bool UsableKeyName(const std::string& part) {
  for (char c : part) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

bool UsableValueName(std::string_view name) {
  for (char c : name) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

// Splits a path and makes its names valid UTF-8; nullopt when a name cannot be stored.
std::optional<std::vector<std::string>> ParsePath(std::string_view path) {
  std::vector<std::string> parts = SplitKeyPath(SanitizeUtf8(path));
  for (const std::string& part : parts) {
    if (!UsableKeyName(part)) return std::nullopt;
  }
  return parts;
}

std::vector<std::string> Prefixed(const std::vector<std::string>& prefix,
                                  const std::vector<std::string>& path) {
  std::vector<std::string> out = prefix;
  out.insert(out.end(), path.begin(), path.end());
  return out;
}

}  // namespace

TRegistryStore& TRegistryStore::Instance() {
  static TRegistryStore store;
  return store;
}

TRegistryStore::TRegistryStore() = default;

TRegistryStore::~TRegistryStore() {
  // What a process leaves pending at exit (a key that was never closed) still reaches the disk.
  try {
    Flush();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "registry: changes not saved at exit: %s\n", e.what());
  }
}

TRegistryStore::THive& TRegistryStore::Hive(TRegRoot root) {
  const int index = root == TRegRoot::CurrentUser ? 0 : 1;
  auto& hive = hives_[index];
  if (!hive) {
    hive = std::make_unique<THive>();
    hive->Root = root;
    hive->RootName = RootName(root);
    const std::filesystem::path folder = RegistryDirectory();
    hive->File = folder / (hive->RootName + ".reg");
    hive->LockFile = folder / (hive->RootName + ".lock");
  }
  hive->Refresh();
  return *hive;
}

bool TRegistryStore::KeyExists(TRegRoot root, std::string_view path) {
  const auto parts = ParsePath(path);
  if (!parts) return false;
  std::lock_guard lock(mutex_);
  if (root != TRegRoot::ClassesRoot) return Hive(root).Tree->Find(*parts) != nullptr;
  const auto classes = Prefixed(kClassesPath, *parts);
  return Hive(TRegRoot::CurrentUser).Tree->Find(classes) ||
         Hive(TRegRoot::LocalMachine).Tree->Find(classes);
}

TRegistryStore::TResult TRegistryStore::CreateKey(TRegRoot root, std::string_view path) {
  const auto parts = ParsePath(path);
  if (!parts) return TResult::BadName;
  std::lock_guard lock(mutex_);
  if (root == TRegRoot::ClassesRoot) {
    const auto classes = Prefixed(kClassesPath, *parts);
    if (Hive(TRegRoot::CurrentUser).Tree->Find(classes)) return TResult::Ok;
    THive& machine = Hive(TRegRoot::LocalMachine);
    if (!machine.Tree->Find(classes)) machine.Record({TRegOp::TKind::CreateKey, classes, {}, {}});
    return TResult::Ok;
  }
  THive& hive = Hive(root);
  if (!hive.Tree->Find(*parts)) hive.Record({TRegOp::TKind::CreateKey, *parts, {}, {}});
  return TResult::Ok;
}

TRegistryStore::TResult TRegistryStore::GetValue(TRegRoot root, std::string_view path,
                                                 std::string_view name, TRegValue* value) {
  const auto parts = ParsePath(path);
  if (!parts) return TResult::NoKey;
  const std::string folded = FoldName(SanitizeUtf8(name));
  std::lock_guard lock(mutex_);
  const auto lookup = [&](TRegNode* node) -> const TRegNode::TEntry* {
    if (!node) return nullptr;
    const auto it = node->Values.find(folded);
    return it == node->Values.end() ? nullptr : &it->second;
  };
  TRegNode* first = nullptr;
  TRegNode* second = nullptr;
  if (root == TRegRoot::ClassesRoot) {
    const auto classes = Prefixed(kClassesPath, *parts);
    first = Hive(TRegRoot::CurrentUser).Tree->Find(classes);
    second = Hive(TRegRoot::LocalMachine).Tree->Find(classes);
  } else {
    first = Hive(root).Tree->Find(*parts);
  }
  if (!first && !second) return TResult::NoKey;
  const TRegNode::TEntry* entry = lookup(first);
  if (!entry) entry = lookup(second);
  if (!entry) return TResult::NoValue;
  if (value) *value = entry->Value;
  return TResult::Ok;
}

TRegistryStore::TResult TRegistryStore::SetValue(TRegRoot root, std::string_view path,
                                                 std::string_view name, TRegValue value) {
  const auto parts = ParsePath(path);
  if (!parts) return TResult::NoKey;
  if (!UsableValueName(name)) return TResult::BadName;
  if (value.IsText()) {
    const std::string text = SanitizeUtf8(value.Text());
    value.Data.assign(text.begin(), text.end());
  }
  std::string cleanName = SanitizeUtf8(name);
  std::lock_guard lock(mutex_);
  THive* target = nullptr;
  std::vector<std::string> targetPath = *parts;
  if (root == TRegRoot::ClassesRoot) {
    targetPath = Prefixed(kClassesPath, *parts);
    if (Hive(TRegRoot::CurrentUser).Tree->Find(targetPath)) {
      target = &Hive(TRegRoot::CurrentUser);
    } else if (Hive(TRegRoot::LocalMachine).Tree->Find(targetPath)) {
      target = &Hive(TRegRoot::LocalMachine);
    }
  } else if (Hive(root).Tree->Find(targetPath)) {
    target = &Hive(root);
  }
  if (!target) return TResult::NoKey;
  target->Record(
      {TRegOp::TKind::SetValue, std::move(targetPath), std::move(cleanName), std::move(value)});
  return TResult::Ok;
}

TRegistryStore::TResult TRegistryStore::DeleteValue(TRegRoot root, std::string_view path,
                                                    std::string_view name) {
  const auto parts = ParsePath(path);
  if (!parts) return TResult::NoKey;
  const std::string cleanName = SanitizeUtf8(name);
  const std::string folded = FoldName(cleanName);
  std::lock_guard lock(mutex_);
  std::vector<std::pair<THive*, std::vector<std::string>>> places;
  if (root == TRegRoot::ClassesRoot) {
    const auto classes = Prefixed(kClassesPath, *parts);
    places = {{&Hive(TRegRoot::CurrentUser), classes}, {&Hive(TRegRoot::LocalMachine), classes}};
  } else {
    places = {{&Hive(root), *parts}};
  }
  bool anyKey = false;
  for (auto& [hive, where] : places) {
    TRegNode* node = hive->Tree->Find(where);
    if (!node) continue;
    anyKey = true;
    if (node->Values.count(folded)) {
      hive->Record({TRegOp::TKind::DeleteValue, where, cleanName, {}});
      return TResult::Ok;
    }
  }
  return anyKey ? TResult::NoValue : TResult::NoKey;
}

TRegistryStore::TResult TRegistryStore::DeleteKey(TRegRoot root, std::string_view path) {
  const auto parts = ParsePath(path);
  if (!parts || parts->empty()) return TResult::NoKey;  // a root cannot be deleted
  std::lock_guard lock(mutex_);
  std::vector<std::pair<THive*, std::vector<std::string>>> places;
  if (root == TRegRoot::ClassesRoot) {
    const auto classes = Prefixed(kClassesPath, *parts);
    places = {{&Hive(TRegRoot::CurrentUser), classes}, {&Hive(TRegRoot::LocalMachine), classes}};
  } else {
    places = {{&Hive(root), *parts}};
  }
  bool deleted = false;
  for (auto& [hive, where] : places) {
    if (!hive->Tree->Find(where)) continue;
    hive->Record({TRegOp::TKind::DeleteKey, where, {}, {}});
    deleted = true;
  }
  return deleted ? TResult::Ok : TResult::NoKey;
}

namespace {

// Names of the union of two nodes' children (keys or values), sorted by folded name, in the
// case of the first node that has them.
template <typename Member>
void UnionNames(TRegNode* first, TRegNode* second, Member member, std::vector<std::string>& names) {
  std::map<std::string, std::string> merged;
  for (TRegNode* node : {first, second}) {
    if (!node) continue;
    for (const auto& [folded, item] : node->*member) {
      if constexpr (std::is_same_v<std::decay_t<decltype(item)>, TRegNode::TEntry>) {
        merged.emplace(folded, item.Name);
      } else {
        merged.emplace(folded, item->Name);
      }
    }
  }
  names.clear();
  names.reserve(merged.size());
  for (auto& [folded, name] : merged) names.push_back(std::move(name));
}

}  // namespace

TRegistryStore::TResult TRegistryStore::KeyNames(TRegRoot root, std::string_view path,
                                                 std::vector<std::string>& names) {
  names.clear();
  const auto parts = ParsePath(path);
  if (!parts) return TResult::NoKey;
  std::lock_guard lock(mutex_);
  TRegNode* first = nullptr;
  TRegNode* second = nullptr;
  if (root == TRegRoot::ClassesRoot) {
    const auto classes = Prefixed(kClassesPath, *parts);
    first = Hive(TRegRoot::CurrentUser).Tree->Find(classes);
    second = Hive(TRegRoot::LocalMachine).Tree->Find(classes);
  } else {
    first = Hive(root).Tree->Find(*parts);
  }
  if (!first && !second) return TResult::NoKey;
  UnionNames(first, second, &TRegNode::Keys, names);
  return TResult::Ok;
}

TRegistryStore::TResult TRegistryStore::ValueNames(TRegRoot root, std::string_view path,
                                                   std::vector<std::string>& names) {
  names.clear();
  const auto parts = ParsePath(path);
  if (!parts) return TResult::NoKey;
  std::lock_guard lock(mutex_);
  TRegNode* first = nullptr;
  TRegNode* second = nullptr;
  if (root == TRegRoot::ClassesRoot) {
    const auto classes = Prefixed(kClassesPath, *parts);
    first = Hive(TRegRoot::CurrentUser).Tree->Find(classes);
    second = Hive(TRegRoot::LocalMachine).Tree->Find(classes);
  } else {
    first = Hive(root).Tree->Find(*parts);
  }
  if (!first && !second) return TResult::NoKey;
  UnionNames(first, second, &TRegNode::Values, names);
  return TResult::Ok;
}

void TRegistryStore::Flush() {
  std::lock_guard lock(mutex_);
  for (auto& hive : hives_) {
    if (hive && !hive->Journal.empty()) hive->Save(saveHook_);
  }
}

void TRegistryStore::Reset() {
  std::lock_guard lock(mutex_);
  std::string failures;
  for (auto& hive : hives_) {
    if (!hive) continue;
    try {
      if (!hive->Journal.empty()) hive->Save(saveHook_);
    } catch (const std::exception& e) {
      failures += e.what();
    }
    hive.reset();
  }
  if (!failures.empty()) throw ERegistryException("registry changes were not saved: " + failures);
}

void TRegistryStore::SetSaveHookForTesting(TSaveHook hook) {
  std::lock_guard lock(mutex_);
  saveHook_ = std::move(hook);
}

}  // namespace mev::os::posix
