// What mevhost's sweep keeps of the registry before its runs, and how it puts it back after a
// run that died: what the run made goes, what it changed or removed comes back, twice over.
#include <gtest/gtest.h>

#include <filesystem>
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
  };
  std::string all;
  for (const TRegFullPath& key : keys) {
    const std::string text = tools::KeyTreeText(key);
    all += text.empty() ? tools::FullKeyName(key) + " absent\n" : text;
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
    Write(kCU, kAddIns + "\\" + kOld + "\\CommandBars\\Leiste", "Tag", "t1");
    Write(kCU, "Software\\Classes\\" + kOld + "\\CLSID", "", kOldClass);
    Write(kCU, "Software\\Classes\\CLSID\\" + kOldClass + "\\InprocServer32", "", "old.dll");
  }
  void TearDown() override {
    for (const std::string& key :
         {kAddIns + "\\" + kOld, kAddIns + "\\" + kNew, "Software\\Classes\\" + kOld,
          "Software\\Classes\\" + kNew, "Software\\Classes\\CLSID\\" + kOldClass,
          "Software\\Classes\\CLSID\\" + kNewClass, kLine}) {
      Delete(kCU, key);
      Delete(kLM, key);
    }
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
    Write(kCU, kAddIns + "\\" + kOld, "FriendlyName", "geändert");
    Delete(kCU, kAddIns + "\\" + kOld + "\\CommandBars\\Leiste");
    Delete(kCU, "Software\\Classes\\CLSID\\" + kOldClass);
    Write(kCU, "Software\\Microsoft\\Office\\11.0\\Excel\\Resiliency\\CrashingAddinList", kNew,
          "1");
    Write(kCU, kLine + "\\Tief\\Unten", "v", "1");
  }

  std::filesystem::path machine_;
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
