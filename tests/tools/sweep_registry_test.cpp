// What mevhost's sweep keeps of the registry before its runs, and how it puts it back after a
// run that died: what the run made goes, what it changed or removed comes back, twice over:
// add-in keys, classes with their type libraries and interfaces, Excel's list of automation
// add-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/scenario/scenario.h"
#include "platform/os/machine.h"
#include "platform/os/registry.h"
#include "tools/common/reg_tree.h"
#include "tools/mevhost/sweep_registry.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace mev::mevhost {
namespace {

using os::TRegFullPath;
using os::TRegRoot;

#ifdef _WIN32
const std::string kId = std::to_string(_getpid());
#else
const std::string kId = std::to_string(getpid());
#endif

constexpr TRegRoot kCU = TRegRoot::CurrentUser;
constexpr TRegRoot kLM = TRegRoot::LocalMachine;
const std::string kAddIns = "Software\\Microsoft\\Office\\Excel\\Addins";
const std::string kOldClass = "{6D657654-6573-7453-7765-6570" + std::string("00000001}");
const std::string kNewClass = "{6D657654-6573-7453-7765-6570" + std::string("00000002}");
const std::string kOldLibrary = "{6D657654-6573-7453-7765-6570" + std::string("00000003}");
const std::string kNewLibrary = "{6D657654-6573-7453-7765-6570" + std::string("00000004}");
const std::string kOldInterface = "{6D657654-6573-7453-7765-6570" + std::string("00000005}");
const std::string kNewInterface = "{6D657654-6573-7453-7765-6570" + std::string("00000006}");
const std::string kTypeLib = "Software\\Classes\\TypeLib\\";
const std::string kInterface = "Software\\Classes\\Interface\\";
// Excel's list of automation add-ins, for the version of the scenario's host line.
const std::string kOptions = "Software\\Microsoft\\Office\\11.0\\Excel\\Options";
const std::string kExcelCurVer = "Software\\Classes\\Excel.Application\\CurVer";
// Names of this process's own, so that under Windows the test stays clear of real add-ins.
const std::string kOld = "MevSweep.Ältere" + kId;
const std::string kNew = "MevSweep.Neue" + kId;
const std::string kLine = "Software\\MevSweepTest" + kId;

void Write(TRegRoot root, const std::string& key, const std::string& name,
           const std::string& text) {
  os::TRegistry reg(os::kKeyAllAccess, os::TRegStrings::Utf8);
  reg.SetRootKey(tools::RootHandle(root));
  ASSERT_TRUE(reg.OpenKey("\\" + key, true)) << key;
  reg.WriteString(name, text);
  reg.CloseKey();
}

void Delete(TRegRoot root, const std::string& key) {
  os::TRegistry reg(os::kKeyAllAccess, os::TRegStrings::Utf8);
  reg.SetRootKey(tools::RootHandle(root));
  reg.DeleteKey("\\" + key);
}

void DeleteValue(TRegRoot root, const std::string& key, const std::string& name) {
  os::TRegistry reg(os::kKeyAllAccess, os::TRegStrings::Utf8);
  reg.SetRootKey(tools::RootHandle(root));
  if (reg.OpenKey("\\" + key, false)) reg.DeleteValue(name);
}

bool Exists(TRegRoot root, const std::string& key) {
  os::TRegistry reg(os::kKeyRead, os::TRegStrings::Utf8);
  reg.SetRootKey(tools::RootHandle(root));
  return reg.OpenKeyReadOnly("\\" + key);
}

// The first of the key and its ancestors below HKCU that is not there; empty when all are.
std::string FirstMissing(const std::string& key) {
  for (size_t end = key.find('\\');; end = key.find('\\', end + 1)) {
    const std::string at = key.substr(0, end);
    if (!Exists(kCU, at)) return at;
    if (end == std::string::npos) return {};
  }
}

// The Options key of the Excel installed here, whose version a registration takes from CurVer
// ("Excel.Application.15"); the test installs one when there is none.
std::string InstalledOptions() {
  os::TRegistry reg(os::kKeyRead, os::TRegStrings::Utf8);
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKeyReadOnly("\\" + kExcelCurVer)) return {};
  const std::string curVer = reg.ReadString("");
  return "Software\\Microsoft\\Office\\" + curVer.substr(curVer.rfind('.') + 1) +
         ".0\\Excel\\Options";
}

// The .reg text with the values of each key in order of their lines: the registry lists them
// in the order they were written, and a value put back comes last.
std::string ValuesInOrder(const std::string& text) {
  std::string out;
  std::vector<std::string> values;
  auto flush = [&] {
    std::sort(values.begin(), values.end());
    for (const std::string& v : values) out += v + "\n";
    values.clear();
  };
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] == '"') {
      values.push_back(line);
      continue;
    }
    flush();
    out += line + "\n";
  }
  flush();
  return out;
}

// Every key that the test's run touches, as .reg text ("absent" for one that is not there).
std::string Watched() {
  const std::vector<TRegFullPath> keys = {
      {kCU, kAddIns + "\\" + kOld},
      {kCU, kAddIns + "\\" + kNew},
      {kLM, kAddIns + "\\" + kNew},
      {kCU, "Software\\Classes\\" + kOld},
      {kCU, "Software\\Classes\\" + kNew},
      {kCU, "Software\\Classes\\CLSID\\" + kOldClass},
      {kCU, "Software\\Classes\\CLSID\\" + kNewClass},
      {kLM, "Software\\Classes\\CLSID\\" + kNewClass},
      {kCU, "Software\\Microsoft\\Office\\11.0\\Excel\\Resiliency"},
      {kCU, kLine},
      {kCU, kTypeLib + kOldLibrary},
      {kCU, kTypeLib + kNewLibrary},
      {kLM, kTypeLib + kNewLibrary},
      {kCU, kInterface + kOldInterface},
      {kLM, kInterface + kOldInterface},
      {kCU, kInterface + kNewInterface},
      {kLM, kInterface + kNewInterface},
      {kCU, kOptions},
      {kCU, InstalledOptions()},
  };
  std::string all;
  for (const TRegFullPath& key : keys) {
    const std::string text = tools::KeyTreeText(key);
    all += text.empty() ? tools::FullKeyName(key) + " absent\n" : ValuesInOrder(text);
  }
  return all;
}

class SweepRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    machine_ = std::filesystem::temp_directory_path() / ("mev-sweep-registry-" + kId);
    std::filesystem::remove_all(machine_);
    os::SetMachineDirectory(machine_);
#endif
    // An add-in registered before the sweep, with its records and its class.
    Write(kCU, kAddIns + "\\" + kOld, "FriendlyName", "Ältere Ergänzung");
    Write(kCU, kAddIns + "\\" + kOld, "LoadBehavior", "3");
    Write(kCU, kAddIns + "\\" + kOld + "\\CommandBars\\Leiste", "Tag", "t1");
    Write(kCU, "Software\\Classes\\" + kOld + "\\CLSID", "", kOldClass);
    Write(kCU, "Software\\Classes\\CLSID\\" + kOldClass + "\\InprocServer32", "", "old.dll");
    // Its type library, with an interface in either hive, as registering the library leaves
    // them.
    Write(kCU, "Software\\Classes\\CLSID\\" + kOldClass + "\\TypeLib", "", kOldLibrary);
    Write(kCU, kTypeLib + kOldLibrary + "\\1.0", "", "Ältere Bibliothek");
    Write(kCU, kTypeLib + kOldLibrary + "\\1.0\\0\\win64", "", "C:\\Ältere\\old.dll");
    Write(kCU, kTypeLib + kOldLibrary + "\\1.0\\HELPDIR", "", "C:\\Ältere");
    for (TRegRoot root : {kCU, kLM}) {
      Write(root, kInterface + kOldInterface, "", "IÄltere");
      Write(root, kInterface + kOldInterface + "\\TypeLib", "", kOldLibrary);
      Write(root, kInterface + kOldInterface + "\\TypeLib", "Version", "1.0");
    }
    // Excel installed (unless it is already), listing the add-in, its options under both
    // versions.
    if (InstalledOptions().empty()) {
      installedExcel_ = true;
      Write(kCU, kExcelCurVer, "", "Excel.Application.15");
    }
    for (const std::string& options : {kOptions, InstalledOptions()}) {
      created_.push_back(FirstMissing(options));
      Write(kCU, options, "OPEN" + kId, "/A \"" + kOld + "\"");
    }
  }
  void TearDown() override {
    for (const std::string& key :
         {kAddIns + "\\" + kOld, kAddIns + "\\" + kNew, "Software\\Classes\\" + kOld,
          "Software\\Classes\\" + kNew, "Software\\Classes\\CLSID\\" + kOldClass,
          "Software\\Classes\\CLSID\\" + kNewClass, kLine}) {
      Delete(kCU, key);
      Delete(kLM, key);
    }
    for (const std::string& id : {kOldLibrary, kNewLibrary}) {
      Delete(kCU, kTypeLib + id);
      Delete(kLM, kTypeLib + id);
    }
    for (const std::string& id : {kOldInterface, kNewInterface}) {
      Delete(kCU, kInterface + id);
      Delete(kLM, kInterface + id);
    }
    for (const std::string& options : {kOptions, InstalledOptions()}) {
      DeleteValue(kCU, options, "OPEN" + kId);
      DeleteValue(kCU, options, "OPEN" + kId + "1");
    }
    for (const std::string& key : created_) {
      if (!key.empty()) Delete(kCU, key);
    }
    if (installedExcel_) Delete(kCU, "Software\\Classes\\Excel.Application");
#ifndef _WIN32
    std::error_code ec;
    std::filesystem::remove_all(machine_, ec);
#endif
  }

  // What a run that dies after its `register` and `set registry` lines leaves.
  static void RunThatDied() {
    Write(kCU, "Software\\Classes\\" + kNew + "\\CLSID", "", kNewClass);
    Write(kCU, "Software\\Classes\\CLSID\\" + kNewClass + "\\InprocServer32", "", "new.dll");
    Write(kLM, "Software\\Classes\\CLSID\\" + kNewClass + "\\InprocServer32", "", "new.dll");
    Write(kCU, kAddIns + "\\" + kNew, "FriendlyName", "Neue");
    Write(kLM, kAddIns + "\\" + kNew, "FriendlyName", "Neue");
    // Its first value gone (put back, it comes last), the next one changed.
    DeleteValue(kCU, kAddIns + "\\" + kOld, "FriendlyName");
    Write(kCU, kAddIns + "\\" + kOld, "LoadBehavior", "geändert");
    Delete(kCU, kAddIns + "\\" + kOld + "\\CommandBars\\Leiste");
    Delete(kCU, "Software\\Classes\\CLSID\\" + kOldClass);
    Write(kCU, "Software\\Microsoft\\Office\\11.0\\Excel\\Resiliency\\CrashingAddinList", kNew,
          "1");
    Write(kCU, kLine + "\\Tief\\Unten", "v", "1");
    // The new add-in's library and interface in both hives; the old one's changed and gone.
    for (TRegRoot root : {kCU, kLM}) {
      Write(root, kTypeLib + kNewLibrary + "\\1.0\\0\\win64", "", "new.dll");
      Write(root, kInterface + kNewInterface + "\\TypeLib", "", kNewLibrary);
    }
    Write(kCU, kTypeLib + kOldLibrary + "\\1.0\\0\\win64", "", "C:\\Anders\\old.dll");
    Delete(kCU, kTypeLib + kOldLibrary + "\\1.0\\HELPDIR");
    Write(kCU, kInterface + kOldInterface + "\\TypeLib", "Version", "2.0");
    Delete(kLM, kInterface + kOldInterface);
    // Both listed with Excel, the old one's entry changed.
    for (const std::string& options : {kOptions, InstalledOptions()}) {
      Write(kCU, options, "OPEN" + kId + "1", "/A \"" + kNew + "\"");
      Write(kCU, options, "OPEN" + kId, "/A \"" + kNew + "\"");
    }
  }

  std::filesystem::path machine_;
  bool installedExcel_ = false;
  std::vector<std::string> created_;  // the first keys the test made on the way to an Options
};

TEST_F(SweepRegistryTest, PutsBackWhatRunsThatDiedLeft) {
  const std::vector<hostsim::Command> scenario = hostsim::ParseScenario(
      "host excel\nset registry \"HKCU\\" + kLine + "\\Tief\\Unten\" v dword 1\n");
  const std::string before = Watched();
  const RegistrySnapshot snapshot = RegistrySnapshot::Take(scenario);
  EXPECT_EQ(snapshot.Restore(), 0u) << "nothing has changed yet";

  // Runs die again and again; each time the registry comes back as it was.
  for (int run = 0; run < 2; ++run) {
    RunThatDied();
    ASSERT_NE(Watched(), before);
    EXPECT_GT(snapshot.Restore(), 0u);
    EXPECT_EQ(Watched(), before) << "after run " << run;
    EXPECT_EQ(snapshot.Restore(), 0u) << "a second restore has nothing left to do";
  }
}

TEST_F(SweepRegistryTest, LeavesKeysItDoesNotKeepAlone) {
  const RegistrySnapshot snapshot = RegistrySnapshot::Take(hostsim::ParseScenario("host word\n"));
  // Excel's add-in keys are none of a Word scenario's business: another program's change there
  // is not undone.
  Write(kCU, kAddIns + "\\" + kNew, "FriendlyName", "Neue");
  snapshot.Restore();
  EXPECT_NE(tools::KeyTreeText({kCU, kAddIns + "\\" + kNew}), "");
}

}  // namespace
}  // namespace mev::mevhost
