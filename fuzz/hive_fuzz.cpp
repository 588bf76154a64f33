// The registry's hive file as another program or a damaged disk may leave it: read through the
// registry, it is refused with a clear error or read whole; once read, a save and a fresh read
// must give back every key and value as they were.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/os/machine.h"
#include "platform/os/posix/registry_store.h"
#include "platform/os/reg_text.h"
#include "platform/os/registry_error.h"

namespace {

using mev::os::TRegRoot;
using mev::os::TRegValue;
using mev::os::posix::TRegistryStore;

constexpr char kMark[] = "MevFuzzSaved";  // the key written to make the registry save

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every key below the root (but the mark) with its values, read through the store.
using Tree = std::map<std::string, std::map<std::string, TRegValue>>;

Tree ReadTree(TRegistryStore& store) {
  Tree tree;
  std::vector<std::string> pending{""};
  while (!pending.empty()) {
    const std::string path = std::move(pending.back());
    pending.pop_back();
    if (Lower(path) == Lower(kMark)) continue;
    auto& values = tree[path];
    std::vector<std::string> names;
    store.ValueNames(TRegRoot::CurrentUser, path, names);
    for (const std::string& name : names) {
      TRegValue value;
      store.GetValue(TRegRoot::CurrentUser, path, name, &value);
      values[name] = value;
    }
    names.clear();
    store.KeyNames(TRegRoot::CurrentUser, path, names);
    for (const std::string& key : names) pending.push_back(path.empty() ? key : path + "\\" + key);
  }
  return tree;
}

// A machine folder of its own, in memory where the system has such a folder; removed when the
// process ends normally (a finding's abort leaves it for the post-mortem).
class MachineFolder {
 public:
  MachineFolder() {
    const std::filesystem::path shm("/dev/shm");
    const auto base = std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
    path_ = base / ("mev-hive-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_ / "registry");
    mev::os::SetMachineDirectory(path_);
  }
  ~MachineFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& Machine() {
  static const MachineFolder folder;
  return folder.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto hive = Machine() / "registry" / "HKEY_CURRENT_USER.reg";
  TRegistryStore& store = TRegistryStore::Instance();
  store.Reset();
  std::ofstream(hive, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Tree before;
  try {
    before = ReadTree(store);
  } catch (const mev::os::ERegistryException&) {
    return 0;  // damaged: refused, and never written (nothing is pending)
  }
  store.CreateKey(TRegRoot::CurrentUser, kMark);
  store.SetValue(TRegRoot::CurrentUser, kMark, "", TRegValue::Dword(1));
  store.Flush();
  store.Reset();
  const Tree after = ReadTree(store);
  if (after != before) {
    std::fprintf(stderr, "a save and a fresh read changed the hive\n");
    std::abort();
  }
  return 0;
}

#include "fuzz/fuzz_main.h"
