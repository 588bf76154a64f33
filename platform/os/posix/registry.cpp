// TRegistry over the hive store of the simulated machine.
#include "platform/os/registry.h"

#include <optional>

#include "platform/os/posix/registry_store.h"
#include "platform/os/reg_names.h"

namespace mev::os {
namespace {

using posix::TRegistryStore;
using TResult = TRegistryStore::TResult;

TRegistryStore& Store() {
  return TRegistryStore::Instance();
}

std::optional<TRegRoot> RootOf(HKEY key) {
  if (key == HKEY_CURRENT_USER) return TRegRoot::CurrentUser;
  if (key == HKEY_LOCAL_MACHINE) return TRegRoot::LocalMachine;
  if (key == HKEY_CLASSES_ROOT) return TRegRoot::ClassesRoot;
  return std::nullopt;
}

constexpr uint32_t kSetValueRight = 0x0002;

}  // namespace

// Its 8-bit strings are UTF-8 whatever the object was made with.
TRegistry::TRegistry(uint32_t access, TRegStrings) : rootKey_(HKEY_CURRENT_USER), access_(access) {}

TRegistry::~TRegistry() {
  try {
    CloseKey();
  } catch (...) {
    // The store keeps the changes and writes them at its next flush or at exit.
  }
}

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  rootKey_ = root;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  const auto root = RootOf(rootKey_);
  if (!root) return false;
  const std::string path = ResolvePath(key);
  const bool ok =
      canCreate ? Store().CreateKey(*root, path) == TResult::Ok : Store().KeyExists(*root, path);
  if (!ok) return false;
  CloseKey();
  open_ = true;
  writable_ = (access_ & kSetValueRight) != 0;
  currentPath_ = path;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  const auto root = RootOf(rootKey_);
  if (!root) return false;
  const std::string path = ResolvePath(key);
  if (!Store().KeyExists(*root, path)) return false;
  CloseKey();
  open_ = true;
  writable_ = false;
  currentPath_ = path;
  return true;
}

bool TRegistry::CreateKey(const std::string& key) {
  const auto root = RootOf(rootKey_);
  if (!root || Store().CreateKey(*root, ResolvePath(key)) != TResult::Ok) return false;
  SaveUnlessKeyOpen();
  return true;
}

// Windows shows a change to every process at once. Changes to an open key are saved when it
// closes; a change made with no key open has no close to wait for, so it is saved now.
void TRegistry::SaveUnlessKeyOpen() {
  if (!open_ && saveOnClose_) Store().Flush();
}

void TRegistry::CloseKey() {
  const bool wasOpen = open_;
  open_ = false;
  writable_ = false;
  currentPath_.clear();
  if (wasOpen && saveOnClose_) Store().Flush();
}

void TRegistry::Flush() {
  Store().Flush();
}

bool TRegistry::KeyExists(const std::string& key) {
  const auto root = RootOf(rootKey_);
  return root && Store().KeyExists(*root, ResolvePath(key));
}

bool TRegistry::ValueExists(const std::string& name) {
  return open_ && Store().GetValue(*RootOf(rootKey_), currentPath_, name, nullptr) == TResult::Ok;
}

bool TRegistry::HasSubKeys() {
  std::vector<std::string> names;
  GetKeyNames(names);
  return !names.empty();
}

void TRegistry::GetKeyNames(std::vector<std::string>& names) {
  names.clear();
  if (open_) Store().KeyNames(*RootOf(rootKey_), currentPath_, names);
}

void TRegistry::GetValueNames(std::vector<std::string>& names) {
  names.clear();
  if (open_) Store().ValueNames(*RootOf(rootKey_), currentPath_, names);
}

void TRegistry::GetValues(std::vector<std::pair<std::string, TRegValue>>& values) {
  values.clear();
  if (open_) Store().Values(*RootOf(rootKey_), currentPath_, values);
}

bool TRegistry::GetKeyValues(const std::string& key,
                             std::vector<std::pair<std::string, TRegValue>>& values) {
  values.clear();
  const auto root = RootOf(rootKey_);
  return root && Store().Values(*root, ResolvePath(key), values) == TResult::Ok;
}

bool TRegistry::ReadValue(const std::string& name, TRegValue& value) {
  return open_ && Store().GetValue(*RootOf(rootKey_), currentPath_, name, &value) == TResult::Ok;
}

void TRegistry::WriteValue(const std::string& name, const TRegValue& value) {
  RequireOpen(name);
  if (Store().SetValue(*RootOf(rootKey_), currentPath_, name, value) != TResult::Ok) {
    throw ERegistryException("Failed to set data for '" + name + "'");
  }
}

bool TRegistry::DeleteValue(const std::string& name) {
  return open_ && writable_ &&
         Store().DeleteValue(*RootOf(rootKey_), currentPath_, name) == TResult::Ok;
}

bool TRegistry::DeleteKey(const std::string& key) {
  const auto root = RootOf(rootKey_);
  // An empty path names the open key (or the root): as on Windows it is not deleted that way.
  if (!root || SplitKeyPath(key).empty()) return false;
  if (Store().DeleteKey(*root, ResolvePath(key)) != TResult::Ok) return false;
  SaveUnlessKeyOpen();
  return true;
}

}  // namespace mev::os
