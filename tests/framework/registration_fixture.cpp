/*
 * Brings the registry, the simulated hosts and the dialog user into a known state, runs the COM
 * server's register and unregister entry points on them, and reads back what they left. Keys that
 * a host or a test writes are first put in keeping with the machine, so order matters wherever a
 * key is written. The installed hosts are shared by starting, stopping and unregistering. As a
 * host brings its own answers to message boxes, the test's user is set as responder again after a
 * host is installed, started or dropped. Snapshots turn registry trees into sorted text for
 * comparison.
 */
#include "tests/framework/registration_fixture.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "hostsim/host/host_config.h"
#include "platform/comserver/com_class_registration.h"
#include "platform/comserver/com_server.h"
#include "platform/ole/com_boundary.h"

namespace mev::test {

namespace {

// Hosts are matched by number, as the add-in's enumeration and the simulation's are separate
// types; a host without a simulation throws.
const hostsim::HostConfig& ConfigOf(TmevOfficeHostApp host) {
  for (const hostsim::HostConfig& c : hostsim::AllHosts()) {
    if (static_cast<int>(c.host) == static_cast<int>(host)) return c;
  }
  throw std::logic_error("no simulated host");
}

// Orders names without regard to case, as the registry compares them: "alpha" comes before "Zeta",
// where plain byte order would put "Zeta" first. The cast keeps a negative char from reaching
// toupper, for which that is undefined.
bool NameBefore(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) <
           std::toupper(static_cast<unsigned char>(y));
  });
}

// Writes a key, its values and then its subkeys, depth first; a missing key writes nothing.
// Sorting makes the text independent of the order in which the registry lists names.
void DumpKey(os::TRegistry& reg, const std::string& root, const std::string& path,
             std::string& out) {
  if (!reg.OpenKeyReadOnly(path)) return;
  out += "[" + root + path + "]\n";
  std::vector<std::string> names = reg.ValueNames();
  std::sort(names.begin(), names.end(), NameBefore);
  for (const std::string& name : names) {
    os::TRegValue value;
    if (reg.ReadValue(name, value)) {
      out += "\"" + name + "\"=" + os::RegTypeName(value.Type) + ":" + ValueText(value) + "\n";
    }
  }
  std::vector<std::string> keys = reg.KeyNames();
  std::sort(keys.begin(), keys.end(), NameBefore);
  // One registry object serves the whole recursion, so this key is closed, its names already
  // collected, before a subkey is opened by its full path.
  reg.CloseKey();
  for (const std::string& key : keys) DumpKey(reg, root, path + "\\" + key, out);
}

}  // namespace

std::string ValueText(const std::optional<os::TRegValue>& value) {
  if (!value) return "(none)";
  if (value->IsText()) return value->Text();
  if (value->Type == os::kRegDword && value->Data.size() == 4) {
    // The bytes are little-endian: 2c 01 00 00 is 300, and ff ff ff ff reads as -1 through the
    // signed cast. The top byte is widened before the shift because 80 hex or more would not fit a
    // signed int.
    const uint32_t n = value->Data[0] | (value->Data[1] << 8) | (value->Data[2] << 16) |
                       (static_cast<uint32_t>(value->Data[3]) << 24);
    return std::to_string(static_cast<int32_t>(n));
  }
  std::string hex;
  for (uint8_t b : value->Data) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", b);
    hex += text;
  }
  return hex;
}

int DialogUser::OnMessageBox(const os::MessageBoxRequest& request) {
  boxes.push_back(ToAnsi(request.text));
  return request.defaultAnswer;
}

int DialogUser::OnMessageDialog(const os::MessageDialogRequest& request) {
  dialogs.push_back({ToAnsi(request.text), ToAnsi(request.caption), request.kind, request.answers});
  // Runs after the dialog is recorded and before the queue is looked at, so the reaction can see
  // the dialog and still supply its answer.
  if (onDialog) onDialog();
  if (answers.empty()) return os::mrIgnore;
  const int answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

RegistrationTest::RegistrationTest() {
  CoInitialize(nullptr);
  TestFactory();
  EventLog().clear();
  for (const HostAppInfo& info : kHostApps) {
    machine.Forget(HKEY_CURRENT_USER, AddInKey(info.host));
    machine.Forget(HKEY_LOCAL_MACHINE, AddInKey(info.host));
  }
  machine.Forget(HKEY_CLASSES_ROOT, "\\" + std::string(kTestProgID));
  machine.Forget(HKEY_CLASSES_ROOT, "\\CLSID\\" + GuidToString(TestFactory().ClassID()));
  // Gives the modules their name even if the test designs nothing.
  Design([](TTestModule&) {});
  previousUi_ = os::SetUiResponder(&user);
}

// The hosts go first, last installed first, while COM is still initialised. The responder is put
// back after them, and the design is cleared because it is static and may refer to locals of the
// finished test.
RegistrationTest::~RegistrationTest() {
  while (!hosts_.empty()) hosts_.pop_back();
  os::SetUiResponder(previousUi_);
  TTestModule::Design() = nullptr;
  CoUninitialize();
}

void RegistrationTest::Design(std::function<void(TTestModule&)> design) {
  TTestModule::Design() = [design = std::move(design)](TTestModule& module) {
    // Set before the test's design runs, so that the design may replace it.
    module.SetAddInName("Registration Test");
    design(module);
  };
}

void RegistrationTest::KeepKey(HKEY root, const std::string& key) {
  // What was there before the test is not the test's to remove, nor to leave changed.
  machine.Keep(root, key);
}

hostsim::OfficeHost& RegistrationTest::Install(TmevOfficeHostApp host, int version) {
  const hostsim::HostConfig& config = ConfigOf(host);
  const std::string progId(config.info.progId);
  // The keys are put in keeping before the host is constructed, because its installation writes
  // them. For version 11 the second key is the ProgID with ".11" added.
  KeepKey(HKEY_CLASSES_ROOT, "\\" + progId);
  KeepKey(HKEY_CLASSES_ROOT, "\\" + progId + "." + std::to_string(version));
  KeepKey(HKEY_CLASSES_ROOT, "\\CLSID\\" + GuidToString(config.clsid));
  if (host == ohaExcel) KeepKey(HKEY_CURRENT_USER, ExcelOptionsKey(version));
  hosts_.emplace_back(host, std::make_unique<hostsim::OfficeHost>(config, version));
  // The host answers its own boxes; this test's user goes in front of it.
  os::SetUiResponder(&user);
  return *hosts_.back().second;
}

hostsim::OfficeHost& RegistrationTest::Start(TmevOfficeHostApp host) {
  hostsim::OfficeHost* installed = Installed(host);
  if (installed == nullptr) installed = &Install(host);
  installed->Start(false);
  os::SetUiResponder(&user);
  return *installed;
}

void RegistrationTest::StopServing(TmevOfficeHostApp host) {
  // Destroying the host ends its service. Installed then gives null for it, so Start would install
  // it anew.
  std::erase_if(hosts_, [host](const auto& entry) { return entry.first == host; });
  os::SetUiResponder(&user);
}

hostsim::OfficeHost* RegistrationTest::Installed(TmevOfficeHostApp host) {
  for (auto& [app, office] : hosts_) {
    if (app == host) return office.get();
  }
  return nullptr;
}

namespace {

std::string TakeErrorText() {
  const std::optional<ErrorInformation> info = TakeErrorInformation();
  return info ? ToAnsi(info->description) : std::string();
}

}  // namespace

HRESULT RegistrationTest::Register() {
  // Clears the thread's error information, so that text left by an earlier call is not taken for
  // this one's.
  SetErrorInfo(0, nullptr);
  const HRESULT hr = TComServer::Instance().RegisterServer();
  lastError_ = TakeErrorText();
  return hr;
}

HRESULT RegistrationTest::Unregister() {
  SetErrorInfo(0, nullptr);
  const HRESULT hr = TComServer::Instance().UnregisterServer();
  lastError_ = TakeErrorText();
  for (auto& [app, office] : hosts_) office->RunPendingQuit();
  return hr;
}

std::string RegistrationTest::AddInKey(TmevOfficeHostApp host) {
  return TestFactory().GetHostAddInKey(host);
}

std::string RegistrationTest::ExcelOptionsKey(int version) {
  return "\\Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\Excel\\Options";
}

std::optional<os::TRegValue> RegistrationTest::Value(HKEY root, const std::string& key,
                                                     const std::string& name) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(root);
  os::TRegValue value;
  if (!reg.OpenKeyReadOnly(key) || !reg.ReadValue(name, value)) return std::nullopt;
  return value;
}

std::vector<std::string> RegistrationTest::ValueNames(HKEY root, const std::string& key) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly(key)) return {};
  std::vector<std::string> names = reg.ValueNames();
  std::sort(names.begin(), names.end(), NameBefore);
  return names;
}

void RegistrationTest::WriteString(HKEY root, const std::string& key, const std::string& name,
                                   const std::string& value) {
  KeepKey(root, key);
  os::TRegistry reg;
  reg.SetRootKey(root);
  if (!reg.OpenKey(key, true)) throw std::runtime_error("cannot create " + key);
  reg.WriteString(name, value);
  reg.CloseKey();
}

void RegistrationTest::WriteInteger(HKEY root, const std::string& key, const std::string& name,
                                    int value) {
  KeepKey(root, key);
  os::TRegistry reg;
  reg.SetRootKey(root);
  if (!reg.OpenKey(key, true)) throw std::runtime_error("cannot create " + key);
  reg.WriteInteger(name, value);
  reg.CloseKey();
}

// Equal contents give equal text, and a missing tree adds nothing, so a key that appears or
// vanishes shows as a difference.
std::string RegistrationTest::Snapshot() {
  struct Tree {
    HKEY root;
    const char* rootName;
    std::string path;
  };
  std::vector<Tree> trees;
#if defined(_WIN32)
  // Wine's own hives are large; the keys that registration writes lie below these.
  for (const auto& [root, name] :
       {std::pair{HKEY_CURRENT_USER, "HKCU"}, std::pair{HKEY_LOCAL_MACHINE, "HKLM"}}) {
    trees.push_back({root, name, "\\Software\\Microsoft\\Office"});
    trees.push_back({root, name, "\\Software\\Microsoft\\MapPoint"});
    trees.push_back({root, name, "\\Software\\Microsoft\\Visio"});
  }
  trees.push_back({HKEY_CLASSES_ROOT, "HKCR", "\\CLSID\\" + GuidToString(TestFactory().ClassID())});
#else
  trees.push_back({HKEY_CURRENT_USER, "HKCU", "\\Software"});
  trees.push_back({HKEY_LOCAL_MACHINE, "HKLM", "\\Software"});
  trees.push_back({HKEY_CLASSES_ROOT, "HKCR", "\\CLSID"});
#endif
  trees.push_back({HKEY_CLASSES_ROOT, "HKCR", "\\" + std::string(kTestProgID)});
  std::string out;
  for (const Tree& tree : trees) {
    os::TRegistry reg(os::kKeyRead);
    reg.SetRootKey(tree.root);
    DumpKey(reg, tree.rootName, tree.path, out);
  }
  return out;
}

}  // namespace mev::test
