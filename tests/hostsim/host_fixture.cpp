/*
 * Gives each test its own machine folder, COM on its thread and at most one host, and reaches the
 * test add-in through its library and registry key. The folder must be set before a host is made,
 * and a host made before App, Bars or the transcript are used, since those dereference it
 * unchecked.
 */
#include "tests/hostsim/host_fixture.h"

#include <random>

#include "hostsim/bars/command_bars.h"
#include "hostsim/host/application.h"
#include "hostsim/scenario/library.h"
#include "platform/os/machine.h"
#include "platform/os/registry.h"

namespace mev::hostsim::testing {

MachineFolder::MachineFolder() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("mev-hostsim-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
  os::SetMachineDirectory(path_);
}

MachineFolder::~MachineFolder() {
  os::SetMachineDirectory({});
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

HostTest::HostTest() : machine_(std::make_unique<MachineFolder>()) {
  CoInitialize(nullptr);
}

HostTest::~HostTest() {
  // The host goes first, while the machine folder and COM are still there for its shutdown;
  // unregistering comes before the folder goes, as it still needs the registry.
  host_.reset();
  if (addInRegistered_) UnregisterTestAddIn();
  machine_.reset();
  CoUninitialize();
}

OfficeHost& HostTest::MakeHost(const std::string& key, int version, bool start) {
  // Emptied first, or the new host would be constructed while the old one still lived.
  host_.reset();
  host_ = std::make_unique<OfficeHost>(*FindHost(key), version);
  if (start) host_->Start(false);
  return *host_;
}

IDispatch* HostTest::Bars() {
  return host_->ActiveCommandBars();
}
IDispatch* HostTest::App() {
  return host_->App();
}

bool HostTest::TranscriptHas(const std::string& text) const {
  return host_->GetTranscript().Contains(text);
}

std::string HostTest::TranscriptText() const {
  std::string all;
  for (const auto& l : host_->GetTranscript().Lines()) all += l + "\n";
  return all;
}

void HostTest::RegisterTestAddIn() {
  const auto path = FindLibrary("mev_hostsim_testaddin", {ProgramFolder()});
  // A failed ASSERT leaves only this helper, not the calling test, and addInRegistered_ stays as
  // it was.
  ASSERT_FALSE(path.empty()) << "the test add-in library is missing";
  Library library(path);
  // From a clean slate: steering values an earlier test left in a shared registry go first.
  library.CallRegistration(false);
  ASSERT_EQ(library.CallRegistration(true), S_OK);
  addInRegistered_ = true;
}

void HostTest::UnregisterTestAddIn() {
  const auto path = FindLibrary("mev_hostsim_testaddin", {ProgramFolder()});
  if (path.empty()) return;
  Library library(path);
  library.CallRegistration(false);
  addInRegistered_ = false;
}

void HostTest::SetKnob(const char* name, int value) {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(kTestAddInKey, true));
  reg.WriteInteger(name, value);
}

int HostTest::LoadBehavior(const char* root) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(std::string(root) == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
  // Returns -1 when the key or the value is missing.
  if (!reg.OpenKeyReadOnly(kTestAddInKey) || !reg.ValueExists("LoadBehavior")) return -1;
  return reg.ReadInteger("LoadBehavior");
}

void HostTest::SetLoadBehavior(int value, const char* root) {
  os::TRegistry reg;
  reg.SetRootKey(std::string(root) == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(kTestAddInKey, true));
  reg.WriteInteger("LoadBehavior", value);
}

}  // namespace mev::hostsim::testing
