// A simulated host that loads the test add-in, whose module each test designs in code with
// command bars and buttons of fixed tags, so that a later start of the host (a restart) meets
// the same design, or a changed one, as an add-in's next version would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_controls.h"
#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "tests/framework/hosted_addin.h"

namespace mev::test {

// A fixed tag per number within a test, as a form keeps a control's tag between runs.
WideString TagOf(int n);

// Design helpers: a bar of the module, a button of a bar with a fixed tag.
template <class Bar = TmevCommandBar>
Bar& NewBar(TTestModule& m, const std::string& name, bool temporary) {
  auto* bar = new Bar(&m);
  bar->SetCommandBarName(ToWide(name));
  bar->SetTemporary(temporary);
  return *bar;
}
TmevCommandBarButton& NewButton(TmevCommandBar& bar, const std::string& caption, int tag);

class BuildUpTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A host of the given kind and version with the add-in registered; not started.
  HostedAddIn& Host(TmevOfficeHostApp app, int version = 11, int loadBehavior = 3);
  HostedAddIn& H() { return *hosted_; }
  // Starts the host as the user does (it loads the add-in and runs the start-up).
  void Start();
  void Quit() { hosted_->Host().Quit(); }
  TTestModule& Module() { return ModuleOf(hosted_->Slot().object); }

  // The host's bars of its active window, a bar by name, a control by tag on any bar.
  hostsim::CommandBars& HostBars();
  hostsim::CommandBar* HostBar(const std::string& name);
  hostsim::Control* HostControl(int tag);
  // The number of bars of that name (letter case ignored) in the active window.
  int BarsNamed(const std::string& name);
  // The captions of a host bar's controls, in order.
  std::vector<std::string> Captions(const std::string& bar);

  hostsim::CallTrace& Trace() { return hosted_->Host().GetSession().Trace(); }
  size_t Calls(const std::string& member, const std::string& object = {}) {
    return Trace().CountOf(member, object);
  }
  void Fail(const std::string& member, const std::string& object = {}, int times = -1);

  // The add-in's records and values below its key.
  std::optional<std::int32_t> Integer(const std::string& subKey, const std::string& name);
  void WriteInteger(const std::string& subKey, const std::string& name, std::int32_t value);
  bool KeyExists(const std::string& subKey);

  // Runs for every new module of the test add-in.
  std::function<void(TTestModule&)> design;
  // What the module's OnError saw ("OnError <message>") and other logged lines.
  std::vector<std::string>& Log() { return EventLog(); }
  std::vector<std::string> Errors();

  TestMachine machine;

 private:
  std::unique_ptr<HostedAddIn> hosted_;
};

}  // namespace mev::test
