#pragma once
// The registry of the simulated machine: the hives HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE,
// each kept in memory and persisted as one .reg text file in <machine>/registry, with, for a
// large hive, the journal of its latest changes beside it (registry_journal.h). One store
// serves the whole process (it lives in the shared platform library), so every registry
// object of the process sees every change at once.
//
// A hive file is read when it is first needed and read again whenever another process has
// replaced it. Changes are written back by Flush (TRegistry flushes when it closes a key):
// under an exclusive lock on <hive>.lock the file is read again if it changed, this process's
// pending changes are applied to it once more (so that nothing another process wrote is lost),
// and either the result replaces the file atomically (temporary file, fsync, rename), or, for a
// large hive, the changes are appended to its journal, so that a save costs what it changes and
// not what the hive holds. A hive file or journal that cannot be read raises an error naming
// the file and the line, and is never written.
//
// Every save also raises a count in the hive's lock file (registry_change_count.h), which
// ChangeStamp reads without a system call: a cache of something read from the registry asks it
// at every use and reads again only when the stamp changed.
//
// HKEY_CLASSES_ROOT is the merged view of HKEY_CURRENT_USER\Software\Classes over
// HKEY_LOCAL_MACHINE\Software\Classes: a key exists when it exists in either, and values and
// subkeys are the union with the user's winning. Values are written to the user's key when it
// exists, else to the machine's; new keys are created under the machine's classes; deleting a
// key deletes it from both.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/reg_names.h"
#include "platform/os/registry_value.h"

namespace mev::os::posix {

class THiveChangeWatch;
struct TRegNode;

class TRegistryStore {
 public:
  enum class TResult { Ok, NoKey, NoValue, BadName };

  static TRegistryStore& Instance();
  ~TRegistryStore();

  bool KeyExists(TRegRoot root, std::string_view path);
  TResult CreateKey(TRegRoot root, std::string_view path);
  TResult GetValue(TRegRoot root, std::string_view path, std::string_view name, TRegValue* value);
  TResult SetValue(TRegRoot root, std::string_view path, std::string_view name, TRegValue value);
  TResult DeleteValue(TRegRoot root, std::string_view path, std::string_view name);
  TResult DeleteKey(TRegRoot root, std::string_view path);  // with everything below it
  TResult KeyNames(TRegRoot root, std::string_view path, std::vector<std::string>& names);
  TResult ValueNames(TRegRoot root, std::string_view path, std::vector<std::string>& names);
  // Every value of a key with its data, in the order of ValueNames, from one look at the files.
  TResult Values(TRegRoot root, std::string_view path,
                 std::vector<std::pair<std::string, TRegValue>>& values);

  // Equal stamps of a hive mean that it holds what it held: no change in this process, no hive
  // read again, no save by any process of the machine, no switch of machine folder.
  struct TChangeStamp {
    uint64_t Local = 0;
    uint64_t Saved = 0;
    bool Known = false;  // false while the saves cannot be watched: then nothing is the same
    bool Same(const TChangeStamp& other) const {
      return Known && other.Known && Local == other.Local && Saved == other.Saved;
    }
  };
  // root: HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE.
  TChangeStamp ChangeStamp(TRegRoot root);

  // Writes every hive that has pending changes.
  void Flush();
  // Writes what is pending, then forgets the hives so that the next access reads them from the
  // current machine folder.
  void Reset();

  // Called after the temporary file is written and synced, before it replaces the hive file.
  // Tests use it to interrupt a save at its most delicate moment.
  using TSaveHook = std::function<void(const std::filesystem::path& temporary,
                                       const std::filesystem::path& target)>;
  void SetSaveHookForTesting(TSaveHook hook);

  struct THive;

 private:
  TRegistryStore();
  THive& Hive(TRegRoot root);  // loaded and current
  // The key's node in each hive that holds it: the classes root's in the user's hive and the
  // machine's, any other root's in the first alone; both null for a malformed path. Under the
  // lock.
  std::pair<TRegNode*, TRegNode*> FindKeyNodes(TRegRoot root, std::string_view path);

  std::mutex mutex_;
  std::unique_ptr<THive> hives_[2];
  uint64_t changes_[2] = {};  // outlive the hives, so that a stamp never comes back
  std::unique_ptr<THiveChangeWatch> watches_[2];
  TSaveHook saveHook_;
};

}  // namespace mev::os::posix
