#pragma once
// A simulated host on a fresh simulated machine, for tests that act as the add-in (through
// IDispatch) or as the user (through the host's own actions).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "hostsim/host/office_host.h"
#include "tests/hostsim/dispatch_call.h"

namespace mev::hostsim::testing {

// A folder of its own for the simulated machine (hives and profiles), removed afterwards.
class MachineFolder {
 public:
  MachineFolder();
  ~MachineFolder();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class HostTest : public ::testing::Test {
 protected:
  HostTest();
  ~HostTest() override;

  // Makes (and by default starts) the host; a second call replaces the first.
  OfficeHost& MakeHost(const std::string& key = "excel", int version = 11, bool start = true);
  OfficeHost& Host() { return *host_; }
  // The active window's CommandBars as an add-in sees it.
  IDispatch* Bars();
  IDispatch* App();
  bool TranscriptHas(const std::string& text) const;
  std::string TranscriptText() const;

  // The test add-in: registered for Excel, with its steering values.
  void RegisterTestAddIn();
  void UnregisterTestAddIn();
  void SetKnob(const char* name, int value);
  int LoadBehavior(const char* root = "HKCU");
  void SetLoadBehavior(int value, const char* root = "HKCU");

  std::unique_ptr<MachineFolder> machine_;
  std::unique_ptr<OfficeHost> host_;
  bool addInRegistered_ = false;
};

inline constexpr char kTestProgId[] = "MevTest.Connect";
inline constexpr char kTestAddInKey[] =
    "\\Software\\Microsoft\\Office\\Excel\\Addins\\MevTest.Connect";

}  // namespace mev::hostsim::testing
