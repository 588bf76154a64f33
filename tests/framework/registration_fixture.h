// A machine on which the test add-in is registered and unregistered as DllRegisterServer and
// DllUnregisterServer do it: simulated hosts installed at chosen versions (and started when a
// test says so), the module designed by the test, and a user who answers the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/host/host_apps.h"
#include "hostsim/host/office_host.h"
#include "platform/os/registry.h"
#include "platform/os/ui_responder.h"
#include "tests/framework/test_addin.h"
#include "tests/framework/test_machine.h"

namespace mev::test {

// Records every box and dialog; dialogs are answered from a queue (then with Ignore, so that a
// dialog the test did not expect cannot loop), after the test's own reaction to it.
class DialogUser : public os::UiResponder {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    os::MsgDlgType kind = os::MsgDlgType::Information;
    std::vector<int> answers;
  };

  int OnMessageBox(const os::MessageBoxRequest& request) override;
  int OnMessageDialog(const os::MessageDialogRequest& request) override;

  std::vector<Shown> dialogs;
  std::vector<std::string> boxes;
  std::vector<int> answers;
  std::function<void()> onDialog;  // runs before the dialog is answered (the user closes hosts)
};

class RegistrationTest : public ::testing::Test {
 protected:
  RegistrationTest();
  ~RegistrationTest() override;

  // Every temporary module of the registration is designed so; the name is set already.
  void Design(std::function<void(TTestModule&)> design);

  // Installs a simulated host at a major version: its class in the classes root (CurVer
  // included) and its class object in this process.
  hostsim::OfficeHost& Install(TmevOfficeHostApp host, int version = 11);
  // The user starts an installed host.
  hostsim::OfficeHost& Start(TmevOfficeHostApp host);
  hostsim::OfficeHost* Installed(TmevOfficeHostApp host);
  // The host stays installed (its class in the classes root) while nothing serves its class
  // any more: an application that cannot be started.
  void StopServing(TmevOfficeHostApp host);

 public:
  // The entry points as a registration tool calls them. A host that unregistration started
  // and asked to quit has quit when the call is over, as its message loop would see to it.
  HRESULT Register();
  HRESULT Unregister();
  // The thread's error information left by the last entry point.
  const std::string& ErrorText() const { return lastError_; }

  static std::string AddInKey(TmevOfficeHostApp host);
  static std::string ExcelOptionsKey(int version);

  // A value as it is stored; nullopt when the key or the value is missing.
  static std::optional<os::TRegValue> Value(HKEY root, const std::string& key,
                                            const std::string& name);
  static std::vector<std::string> ValueNames(HKEY root, const std::string& key);
  static bool KeyExists(HKEY root, const std::string& key) {
    return TestMachine::KeyExists(root, key);
  }
  // Every key and value that registration may touch, as text, to compare before and after.
  static std::string Snapshot();

 protected:
  void WriteString(HKEY root, const std::string& key, const std::string& name,
                   const std::string& value);
  void WriteInteger(HKEY root, const std::string& key, const std::string& name, int value);

  TestMachine machine;
  DialogUser user;

 private:
  void KeepKey(HKEY root, const std::string& key);

  std::vector<std::pair<TmevOfficeHostApp, std::unique_ptr<hostsim::OfficeHost>>> hosts_;
  os::UiResponder* previousUi_ = nullptr;
  std::string lastError_;
};

// The text of a registry value: strings as they are, integers in decimal.
std::string ValueText(const std::optional<os::TRegValue>& value);

}  // namespace mev::test
