#include "tests/framework/test_machine.h"

#include <atomic>
#include <stdexcept>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "platform/os/machine.h"
#if defined(_WIN32)
#include "hostsim/host/host_config.h"
#include "platform/comserver/com_class_registration.h"
#endif

namespace mev::test {

namespace {

#if defined(_WIN32)
// A simulated host stays registered in the classes root after its test, while its class object
// went with it: registration and unregistration would take it for an installed host that cannot
// be started. Each test begins and ends without them, as on a fresh simulated machine. A real
// application's registration (one with a local server) is left alone.
void RemoveSimulatedOffice() {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  for (const hostsim::HostConfig& c : hostsim::AllHosts()) {
    const std::string progId(c.info.progId);
    const std::string clsid = GuidToString(c.clsid);
    std::string registered;
    if (!TestMachine::ReadString(HKEY_CLASSES_ROOT, "\\" + progId + "\\CLSID", "", registered) ||
        registered != clsid || reg.KeyExists("\\CLSID\\" + clsid + "\\LocalServer32")) {
      continue;
    }
    std::string curVer;
    if (TestMachine::ReadString(HKEY_CLASSES_ROOT, "\\" + progId + "\\CurVer", "", curVer) &&
        !curVer.empty()) {
      reg.DeleteKey("\\" + curVer);
    }
    reg.DeleteKey("\\" + progId);
    reg.DeleteKey("\\CLSID\\" + clsid);
  }
}
#endif

long ProcessId() {
#if defined(_WIN32)
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(::getpid());
#endif
}

}  // namespace

std::filesystem::path ProgramDirectory() {
#if defined(_WIN32)
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path();
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

TestMachine::TestMachine() {
  // A machine folder of the test's own: on Windows it holds the hosts' profiles (their
  // persistent bars), which would otherwise carry one test's bars into the next program's.
  static std::atomic<int> counter{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("mev-framework-" + std::to_string(ProcessId()) + "-" + std::to_string(++counter));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  os::SetMachineDirectory(dir_);
#if defined(_WIN32)
  RemoveSimulatedOffice();
#endif
}

TestMachine::~TestMachine() {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    os::TRegistry reg;
    reg.SetRootKey(it->root);
    if (!reg.OpenKey(it->key, true)) continue;
    for (const std::string& name : reg.ValueNames()) reg.DeleteValue(name);
    for (const auto& [name, value] : it->values) reg.WriteValue(name, value);
    reg.CloseKey();
  }
  for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
    os::TRegistry reg;
    reg.SetRootKey(it->first);
    reg.DeleteKey(it->second);
  }
#if defined(_WIN32)
  RemoveSimulatedOffice();
#endif
  os::SetMachineDirectory({});
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

bool TestMachine::Marked(HKEY root, const std::string& key) const {
  for (const auto& [r, k] : keys_) {
    if (r == root && k == key) return true;
  }
  for (const KeptKey& kept : kept_) {
    if (kept.root == root && kept.key == key) return true;
  }
  return false;
}

void TestMachine::Keep(HKEY root, const std::string& key) {
  // Only the first call sees the key as it was before the test.
  if (Marked(root, key)) return;
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly(key)) {
    Forget(root, key);
    return;
  }
  KeptKey kept{root, key, {}};
  for (const std::string& name : reg.ValueNames()) {
    os::TRegValue value;
    if (reg.ReadValue(name, value)) kept.values.emplace_back(name, std::move(value));
  }
  kept_.push_back(std::move(kept));
}

void TestMachine::WriteString(HKEY root, const std::string& key, const std::string& name,
                              const std::string& value) {
  keys_.emplace_back(root, key);
  os::TRegistry reg;
  reg.SetRootKey(root);
  if (!reg.OpenKey(key, true)) throw std::runtime_error("cannot create " + key);
  reg.WriteString(name, value);
  reg.CloseKey();
}

bool TestMachine::ReadString(HKEY root, const std::string& key, const std::string& name,
                             std::string& value) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name)) return false;
  value = reg.ReadString(name);
  return true;
}

bool TestMachine::KeyExists(HKEY root, const std::string& key) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(root);
  return reg.KeyExists(key);
}

}  // namespace mev::test
