#include "platform/os/posix/registry_store.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/machine.h"
#include "platform/os/posix/registry_change_count.h"
#include "platform/os/posix/registry_hive_file.h"
#include "platform/os/posix/registry_journal.h"
#include "platform/os/posix/registry_tree.h"
#include "platform/os/reg_text.h"
#include "platform/os/registry_error.h"

namespace mev::os::posix {

// Below this size a hive is written in full at every save, without a journal: the file is
// then always whole regedit text, and the save costs no more than a journal append would.
constexpr size_t kSmallHive = 64 * 1024;

struct TRegistryStore::THive {
  TRegRoot Root;
  std::string RootName;
  std::filesystem::path File;
  std::filesystem::path JournalFile;
  std::filesystem::path LockFile;
  std::unique_ptr<TRegNode> Tree;
  uint64_t* Changes = nullptr;  // the store's count of this hive's changes
  TFileStamp Stamp;             // of the hive file that Tree was read from (or written to)
  uint64_t Generation = 0;
  // The journal as far as Tree holds it: its file, and the bytes of its complete batches.
  TFileStamp JournalStamp;
  size_t JournalTaken = 0;
  int JournalLines = 0;         // lines in those bytes, for errors
  bool JournalCurrent = false;  // it follows this generation of the hive
  bool Loaded = false;
  std::vector<TRegOp> Pending;  // this process's changes not yet on disk
  std::string Damage;           // why the files cannot be read, while they stay as they are
  TFileStamp DamageStamp;
  TFileStamp DamageJournalStamp;

  [[noreturn]] void Damaged(const std::filesystem::path& file, const RegTextError& e,
                            const TFileStamp& stamp, const TFileStamp& journalStamp) {
    Damage = "registry hive " + file.string() + " is damaged at line " + std::to_string(e.Line()) +
             ": " + e.Reason() + " (the file is left as it is; repair or remove it)";
    DamageStamp = stamp;
    DamageJournalStamp = journalStamp;
    throw ERegistryException(Damage);
  }

  // Brings Tree up to what is on disk: only the journal's new batches when the hive file is
  // the one Tree came from, else everything again. This process's pending changes are applied
  // again after what others wrote, so that they stay the latest.
  void Refresh(bool force = false) {
    if (Loaded && !force && StampOf(File) == Stamp && ReadJournalTail()) return;
    TFileStamp stamp;
    const std::string text = ReadHiveFile(File, stamp);
    TFileStamp journalStamp;
    const std::string journal = ReadHiveFile(JournalFile, journalStamp);
    if (!Damage.empty() && stamp == DamageStamp && journalStamp == DamageJournalStamp)
      throw ERegistryException(Damage);
    std::unique_ptr<TRegNode> tree;
    uint64_t generation = 0;
    try {
      if (stamp.Exists) {
        generation = CheckHiveMark(text);
        tree = ParseHive(text, RootName);
      } else {
        tree = std::make_unique<TRegNode>();  // no file yet: an empty hive
        tree->Name = RootName;
      }
    } catch (const RegTextError& e) {
      Damaged(File, e, stamp, journalStamp);
    }
    uint64_t journalGeneration = 0;
    size_t header = 0;
    JournalCurrent = journalStamp.Exists && ReadJournalHeader(journal, journalGeneration, header) &&
                     journalGeneration == generation;
    JournalTaken = 0;
    JournalLines = 0;
    if (JournalCurrent) {
      try {
        JournalTaken =
            header + ReadJournalBatches(std::string_view(journal).substr(header), RootName, 3,
                                        [&](const TRegOp& op) { ApplyOp(*tree, op); });
      } catch (const RegTextError& e) {
        Damaged(JournalFile, e, stamp, journalStamp);
      }
      JournalLines = CountLines(std::string_view(journal).substr(0, JournalTaken));
    }
    Damage.clear();
    for (const TRegOp& op : Pending) ApplyOp(*tree, op);
    Tree = std::move(tree);
    Stamp = stamp;
    Generation = generation;
    JournalStamp = journalStamp;
    Loaded = true;
    ++*Changes;
  }

  // Applies the journal's batches that were completed since Tree was read. False when the
  // journal is not the one read before, or shrank: everything must be read again.
  bool ReadJournalTail() {
    const TFileStamp now = StampOf(JournalFile);
    if (now == JournalStamp) return true;
    if (!now.Exists || !JournalStamp.Exists || now.Inode != JournalStamp.Inode ||
        now.Device != JournalStamp.Device || !JournalCurrent ||
        static_cast<size_t>(now.Size) < JournalTaken) {
      return false;
    }
    TFileStamp read;
    const std::string journal = ReadHiveFile(JournalFile, read);
    if (read.Inode != JournalStamp.Inode || journal.size() < JournalTaken) return false;
    const std::string_view tail = std::string_view(journal).substr(JournalTaken);
    size_t taken = 0;
    bool any = false;
    try {
      taken = ReadJournalBatches(tail, RootName, JournalLines + 1, [&](const TRegOp& op) {
        ApplyOp(*Tree, op);
        any = true;
      });
    } catch (const RegTextError&) {
      return false;  // read everything again, which reports the damage
    }
    if (any) {
      for (const TRegOp& op : Pending) ApplyOp(*Tree, op);
      ++*Changes;
    }
    JournalLines += CountLines(tail.substr(0, taken));
    JournalTaken += taken;
    JournalStamp = read;
    return true;
  }

  void Record(TRegOp op) {
    ApplyOp(*Tree, op);
    Pending.push_back(std::move(op));
    ++*Changes;
  }

  void Save(const TSaveHook& hook) {
    if (Pending.empty()) return;
    THiveLock lock(LockFile);
    // Another process may have written since this one last read: take its changes in first,
    // so that both survive.
    Refresh();
    const std::string batch = JournalBatch(Pending, RootName);
    const size_t hiveSize = Stamp.Exists ? static_cast<size_t>(Stamp.Size) : 0;
    const size_t journalSize = JournalCurrent ? JournalTaken : 0;
    if (hiveSize + journalSize + batch.size() <= kSmallHive ||
        journalSize + batch.size() > std::max(hiveSize, kSmallHive)) {
      Fold(hook);
    } else {
      Append(batch, hook);
    }
    RaiseChangeCount(lock.Descriptor());
    Pending.clear();
  }

  // Writes the whole hive as the next generation; the journal it replaces goes.
  void Fold(const TSaveHook& hook) {
    const std::string text = SerializeHive(*Tree, RootName, Generation + 1);
    ReplaceFileAtomically(File, text, [&](const std::filesystem::path& temporary) {
      if (hook) hook(temporary, File);
    });
    Stamp = StampOf(File);
    ++Generation;
    // Should this fail, the journal's generation tells that it is stale.
    std::error_code ignored;
    std::filesystem::remove(JournalFile, ignored);
    JournalStamp = {};
    JournalCurrent = false;
    JournalTaken = 0;
    JournalLines = 0;
  }

  void Append(const std::string& batch, const TSaveHook& hook) {
    std::string text;
    size_t at = JournalTaken;
    if (!JournalCurrent) {  // none yet, or one that follows an older hive
      text = JournalHeader(Generation);
      at = 0;
      JournalLines = 0;
    }
    text += batch;
    // The end line goes last: a batch is in the journal only once it is whole.
    const size_t bodySize = text.size() - kJournalBatchEnd.size();
    WriteFileTail(JournalFile, at, text, bodySize, [&] {
      if (hook) hook(JournalFile, File);
    });
    JournalStamp = StampOf(JournalFile);
    JournalLines += CountLines(text);
    JournalTaken = at + text.size();
    JournalCurrent = true;
  }

  static int CountLines(std::string_view text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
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

namespace {
int HiveIndex(TRegRoot root) {
  return root == TRegRoot::CurrentUser ? 0 : 1;
}
}  // namespace

TRegistryStore::~TRegistryStore() {
  // What a process leaves pending at exit (a key that was never closed) still reaches the disk.
  try {
    Flush();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "registry: changes not saved at exit: %s\n", e.what());
  }
}

TRegistryStore::THive& TRegistryStore::Hive(TRegRoot root) {
  const int index = HiveIndex(root);
  auto& hive = hives_[index];
  if (!hive) {
    hive = std::make_unique<THive>();
    hive->Root = root;
    hive->Changes = &changes_[index];
    hive->RootName = RootName(root);
    const std::filesystem::path folder = RegistryDirectory();
    hive->File = folder / (hive->RootName + ".reg");
    hive->JournalFile = folder / (hive->RootName + ".reg.journal");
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
  const std::string folded = FoldName(SanitizeUtf8(name));
  std::lock_guard lock(mutex_);
  const auto lookup = [&](TRegNode* node) -> const TRegNode::TEntry* {
    if (!node) return nullptr;
    const auto it = node->Values.find(folded);
    return it == node->Values.end() ? nullptr : &it->second;
  };
  const auto [first, second] = FindKeyNodes(root, path);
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

std::pair<TRegNode*, TRegNode*> TRegistryStore::FindKeyNodes(TRegRoot root, std::string_view path) {
  const auto parts = ParsePath(path);
  if (!parts) return {nullptr, nullptr};
  if (root == TRegRoot::ClassesRoot) {
    const auto classes = Prefixed(kClassesPath, *parts);
    return {Hive(TRegRoot::CurrentUser).Tree->Find(classes),
            Hive(TRegRoot::LocalMachine).Tree->Find(classes)};
  }
  return {Hive(root).Tree->Find(*parts), nullptr};
}

TRegistryStore::TResult TRegistryStore::KeyNames(TRegRoot root, std::string_view path,
                                                 std::vector<std::string>& names) {
  names.clear();
  std::lock_guard lock(mutex_);
  const auto [first, second] = FindKeyNodes(root, path);
  if (!first && !second) return TResult::NoKey;
  UnionNames(first, second, &TRegNode::Keys, names);
  return TResult::Ok;
}

TRegistryStore::TResult TRegistryStore::ValueNames(TRegRoot root, std::string_view path,
                                                   std::vector<std::string>& names) {
  names.clear();
  std::lock_guard lock(mutex_);
  const auto [first, second] = FindKeyNodes(root, path);
  if (!first && !second) return TResult::NoKey;
  UnionNames(first, second, &TRegNode::Values, names);
  return TResult::Ok;
}

TRegistryStore::TChangeStamp TRegistryStore::ChangeStamp(TRegRoot root) {
  std::lock_guard lock(mutex_);
  const int index = HiveIndex(root);
  auto& watch = watches_[index];
  if (!watch) {
    watch = std::make_unique<THiveChangeWatch>(RegistryDirectory() /
                                               (std::string(RootName(root)) + ".lock"));
  }
  const std::optional<uint64_t> saved = watch->Count();
  return {changes_[index], saved.value_or(0), saved.has_value()};
}

TRegistryStore::TResult TRegistryStore::Values(
    TRegRoot root, std::string_view path, std::vector<std::pair<std::string, TRegValue>>& values) {
  values.clear();
  std::lock_guard lock(mutex_);
  const auto [first, second] = FindKeyNodes(root, path);
  if (!first && !second) return TResult::NoKey;
  if (!first || !second) {
    // One node: its values are already in the order of their folded names.
    const TRegNode* node = first != nullptr ? first : second;
    values.reserve(node->Values.size());
    for (const auto& [folded, entry] : node->Values) values.emplace_back(entry.Name, entry.Value);
    return TResult::Ok;
  }
  std::map<std::string, const TRegNode::TEntry*> merged;  // the user's value wins
  for (TRegNode* node : {first, second}) {
    for (const auto& [folded, entry] : node->Values) merged.emplace(folded, &entry);
  }
  values.reserve(merged.size());
  for (const auto& [folded, entry] : merged) values.emplace_back(entry->Name, entry->Value);
  return TResult::Ok;
}

void TRegistryStore::Flush() {
  std::lock_guard lock(mutex_);
  for (auto& hive : hives_) {
    if (hive && !hive->Pending.empty()) hive->Save(saveHook_);
  }
}

void TRegistryStore::Reset() {
  std::lock_guard lock(mutex_);
  std::string failures;
  for (auto& hive : hives_) {
    if (!hive) continue;
    try {
      if (!hive->Pending.empty()) hive->Save(saveHook_);
    } catch (const std::exception& e) {
      failures += e.what();
    }
    hive.reset();
  }
  for (int index : {0, 1}) {
    ++changes_[index];
    watches_[index].reset();  // the next stamp watches the new folder's files
  }
  if (!failures.empty()) throw ERegistryException("registry changes were not saved: " + failures);
}

void TRegistryStore::SetSaveHookForTesting(TSaveHook hook) {
  std::lock_guard lock(mutex_);
  saveHook_ = std::move(hook);
}

}  // namespace mev::os::posix
