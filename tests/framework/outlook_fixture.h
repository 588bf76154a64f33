// The test add-in loaded into the simulated Outlook, with a module whose Outlook events are
// written into a log, and the user's actions given as scenario lines ("open inspector mail
// \"Welcome\""). Each test designs the module's bars before Outlook starts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/outlook/outlook_model.h"
#include "tests/framework/hosted_addin.h"

namespace mev::test {

class OutlookTracking : public ::testing::Test {
 protected:
  // Outlook of `majorVersion` (11 unless a test asks for another).
  explicit OutlookTracking(int majorVersion = 11);
  ~OutlookTracking() override;

  // Outlook starts ("start window", "start item mail \"Report\"", ...) with the add-in.
  void Start(const std::string& line = "start window");
  // One action of the user, in the scenario language of the simulated Outlook.
  void Do(const std::string& line);

  hostsim::OfficeHost& Host() { return hosted_->Host(); }
  hostsim::outlook::OutlookModel& Outlook();
  TmevAddin& AddIn();
  TTestModule& Module();
  // The add-in's key for Outlook under the current user.
  std::string AddInKey() { return hosted_->AddInKey(); }

  // Bars of the module, made while it is designed.
  TmevOlInspectorCommandBar& InspectorBar(TTestModule& m, const std::string& name);
  TmevOlExplorerCommandbar& ExplorerBar(TTestModule& m, const std::string& name);
  TmevCommandBarButton& Button(TmevCommandBar& bar, const std::string& caption);

  // The bars of Outlook's explorer / inspector n (from 1) and one bar of them by name.
  hostsim::CommandBars& ExplorerBars(int n);
  hostsim::CommandBars& InspectorBars(int n);
  static hostsim::CommandBar* BarIn(hostsim::CommandBars& bars, const std::string& name);
  // The control with the button's tag on the bar, nullptr when the bar does not hold it.
  static hostsim::Control* ControlIn(hostsim::CommandBar* bar, TmevCommandBarButton& button);
  // What the host still counts as held by the add-in ("CommandBar \"Tools\"", ...).
  std::vector<std::string> Held();
  // Whether the host reported a failing or raising sink of its events.
  bool HostSawAFailingSink();

  // Runs for the module of every connection, after the logging handlers are assigned.
  std::function<void(TTestModule&)> design;
  // The module's Outlook events and errors, in order: "NewExplorer(none)",
  // "InspectorClose(Welcome)", "OnError: ...".
  std::vector<std::string>& Log() { return EventLog(); }

 private:
  TestMachine machine_;
  std::filesystem::path profiles_;  // Windows: this test's own machine folder
  std::unique_ptr<HostedAddIn> hosted_;
};

}  // namespace mev::test
