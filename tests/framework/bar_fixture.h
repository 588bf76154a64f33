// A simulated host (started, without add-ins) and a module of the test add-in that is
// connected to the host's command bars the way the start-up leaves it, for tests of the
// command bar components, their controls, their event sinks and their faces.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_controls.h"
#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/host/office_host.h"
#include "platform/os/ui_responder.h"
#include "tests/framework/test_machine.h"

namespace mev::test {

// Records every box and answers from a queue (then with the default button).
class RecordingUi : public os::UiResponder {
 public:
  int OnMessageBox(const os::MessageBoxRequest& request) override;
  int OnMessageDialog(const os::MessageDialogRequest& request) override;
  std::vector<std::string> boxes;
  std::vector<int> answers;
};

class BarHostTest : public ::testing::Test {
 private:
  bool booted_ = false;  // the add-in's key of an earlier test is gone

 protected:
  BarHostTest();
  ~BarHostTest() override;

  // Starts a host ("excel", "outlook", ...) of a major version and a module for it.
  void Boot(const std::string& key = "excel", int version = 11, TmevOfficeHostApp app = ohaExcel,
            TmevStartMode mode = kStartModeNormal);
  // A module again, as at the next start of the add-in (the host keeps its bars).
  void Restart(TmevStartMode mode = kStartModeNormal);

  TmevCOMAddInModule& Module() { return *module_; }
  hostsim::OfficeHost& Host() { return *host_; }
  hostsim::CallTrace& Trace() { return host_->GetSession().Trace(); }
  hostsim::CommandBars& HostBars() { return *host_->ActiveCommandBars(); }

  // A bar of the module with the given name, not connected.
  template <class Bar = TmevCommandBar>
  Bar& NewBar(const std::string& name, bool temporary = false) {
    auto* bar = new Bar(module_.get());
    bar->SetCommandBarName(ToWide(name));
    bar->SetTemporary(temporary);
    return *bar;
  }
  // Connects the bar to the host bar of its name, adding one when the host has none.
  void Connect(TmevCommandBar& bar);
  // Connects the bar and places each of its controls, as the build-up does.
  void Build(TmevCommandBar& bar);
  TmevCommandBarButton& AddButton(TmevCommandBar& bar, const std::string& caption);

  // The host's control that carries the tag, on any bar; null when there is none.
  hostsim::Control* HostControl(WideStringView tag);
  hostsim::CommandBar* HostBar(const std::string& name);
  // Calls of a member recorded since the last ClearTrace.
  size_t Calls(const std::string& member, const std::string& object = {});
  void ClearTrace() { Trace().Clear(); }
  // Makes every later call of the member (on objects of the class or name) fail.
  void Fail(const std::string& member, const std::string& object = {}, int times = -1);
  void Heal() { host_->GetSession().Faults().Clear(); }
  std::optional<std::int32_t> Record(bool controls, const std::string& name);

  // What OnError saw (the module reports through it and the test handles every error).
  std::vector<std::string> errors;
  RecordingUi ui;

 private:
  void NewModule(TmevStartMode mode);

  TestMachine machine_;
  std::unique_ptr<os::ScopedUiResponder> uiScope_;
  std::unique_ptr<hostsim::OfficeHost> host_;
  std::unique_ptr<TmevCOMAddInModule> module_;
  TmevOfficeHostApp app_ = ohaExcel;
};

}  // namespace mev::test
