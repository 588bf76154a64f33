// An add-in library registered by a registration tool in a process of its own, as a person
// registers one: what the tool leaves in the registry, and what it tells when registration fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "platform/comserver/com_class_registration.h"
#include "platform/os/machine.h"
#include "tests/framework/registration_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace mev::test {
namespace {

using ::testing::HasSubstr;

const HKEY HKCU = HKEY_CURRENT_USER;
constexpr char kLibraryProgID[] = "mevFrameworkRegistration.RegistrationAddIn";
constexpr char kLibraryClassID[] = "{3F9A6C21-7B48-4D05-8E13-A2C5D7E9B046}";

struct ToolRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// Runs "tool [options] library" on the registration library; the tool works on the same
// registry as this test.
ToolRun RunTool(const std::string& tool, const std::string& options) {
  const std::filesystem::path dir = ProgramDirectory();
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("mev-registration-tool-" +
                                                std::to_string(static_cast<long>(
#if defined(_WIN32)
                                                    GetCurrentProcessId()
#else
                                                    getpid()
#endif
                                                        )) +
                                                ".log");
  std::string command = tool + " " + options + "\"" +
                        (dir / MEV_REGISTRATION_ADDIN_LIBRARY).string() + "\" > \"" + log.string() +
                        "\" 2>&1";
  ToolRun run;
#if defined(_WIN32)
  run.exitCode = std::system(("\"" + command + "\"").c_str());
#else
  setenv("MEV_MACHINE", os::MachineDirectory().string().c_str(), 1);
  const int rc = std::system(command.c_str());
  // The registry of this process reads what the tool wrote once it looks at the folder again.
  os::SetMachineDirectory(os::MachineDirectory());
  run.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
#endif
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  in.close();
  std::error_code ec;
  std::filesystem::remove(log, ec);
  return run;
}

std::string MevRegSvr() {
  return "\"" + (ProgramDirectory() / MEV_REGSVR_TOOL).string() + "\"";
}

class RegistrationTool : public RegistrationTest {
 protected:
  RegistrationTool() {
    for (TmevOfficeHostApp host : {ohaExcel, ohaOutlook}) {
      machine.Forget(HKCU, LibraryKey(host));
    }
    machine.Forget(HKEY_CLASSES_ROOT, std::string("\\") + kLibraryProgID);
    machine.Forget(HKEY_CLASSES_ROOT, std::string("\\CLSID\\") + kLibraryClassID);
    Install(ohaExcel, 11);
    Install(ohaOutlook);
  }
  static std::string LibraryKey(TmevOfficeHostApp host) {
    return "\\Software\\Microsoft\\Office\\" + std::string(HostAppInfoOf(host).Name()) +
           "\\AddIns\\" + kLibraryProgID;
  }
  void ExpectRegistered() {
    for (TmevOfficeHostApp host : {ohaExcel, ohaOutlook}) {
      EXPECT_EQ(ValueText(Value(HKCU, LibraryKey(host), "FriendlyName")), "Registration Library");
      EXPECT_EQ(ValueText(Value(HKCU, LibraryKey(host), "LoadBehavior")), "3");
    }
    EXPECT_EQ(ValueText(Value(HKCU, ExcelOptionsKey(11), "OPEN")),
              std::string("/A \"") + kLibraryProgID + "\"");
  }
  void BreakExcelOptions() {
    WriteString(HKCU, ExcelOptionsKey(11), "OPEN", "/A \"Other.AddIn\"");
    WriteString(HKCU, ExcelOptionsKey(11), "OPENX", "/A \"Broken.AddIn\"");
  }
};

TEST_F(RegistrationTool, WritesTheLibrarysKeysForTheInstalledHosts) {
  const ToolRun run = RunTool(MevRegSvr(), "");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectRegistered();
  std::string classId;
  EXPECT_TRUE(TestMachine::ReadString(HKEY_CLASSES_ROOT,
                                      std::string("\\") + kLibraryProgID + "\\CLSID", "", classId));
  EXPECT_EQ(classId, kLibraryClassID);
}

TEST_F(RegistrationTool, PrintsWhyTheRegistrationFailed) {
  BreakExcelOptions();
  const ToolRun run = RunTool(MevRegSvr(), "");
  EXPECT_EQ(run.exitCode, 5);
  EXPECT_THAT(run.output,
              HasSubstr("the call to DllRegisterServer failed with error code 0x80004005"));
  EXPECT_THAT(run.output,
              HasSubstr("'X' in the Excel options value 'OPENX' is not a valid integer value"));
}

// mevhost's `register` runs the entry point in the host's process and tells why it failed.
TEST(ScenarioRegistration, ARefusedRegistrationTellsWhy) {
  ScopedApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.Result()));
  TestMachine machine;
  machine.Forget(HKCU,
                 "\\Software\\Microsoft\\Office\\Excel\\AddIns\\" + std::string(kLibraryProgID));
  machine.Forget(HKCU, RegistrationTest::ExcelOptionsKey(11));
  machine.Forget(HKEY_CLASSES_ROOT, std::string("\\") + kLibraryProgID);
  machine.Forget(HKEY_CLASSES_ROOT, std::string("\\CLSID\\") + kLibraryClassID);
  hostsim::RunOptions options;
  options.libraryFolders = {ProgramDirectory()};
  hostsim::ScenarioRunner runner(options);
  const int code = runner.Run(hostsim::ParseScenario(
      "host excel version 11\n"
      "set registry \"HKCU\\Software\\Microsoft\\Office\\11.0\\Excel\\Options\" OPENX \"/A x\"\n"
      "register mev_framework_registration_addin\n"));
  EXPECT_EQ(code, 1);
  EXPECT_THAT(runner.Failure(),
              HasSubstr("registering failed with 0x80004005: 'X' in the Excel options value "
                        "'OPENX' is not a valid integer value"));
}

#if defined(_WIN32)
// The system's own tool reads the same answers from the library's entry points.
TEST_F(RegistrationTool, SystemToolRegistersTheLibrary) {
  const ToolRun run = RunTool("regsvr32", "/s ");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectRegistered();
}

TEST_F(RegistrationTool, SystemToolReportsAFailedRegistration) {
  BreakExcelOptions();
  const ToolRun run = RunTool("regsvr32", "/s ");
  EXPECT_NE(run.exitCode, 0) << run.output;
}
#endif

}  // namespace
}  // namespace mev::test
