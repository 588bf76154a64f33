// An add-in library registered by a registration tool in a process of its own, as a person
// registers one: what the tool leaves in the registry, and what it tells when registration fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

std::filesystem::path RegistrationLibrary() {
  return ProgramDirectory() / MEV_REGISTRATION_ADDIN_LIBRARY;
}

// Runs "tool [options] library" (by default the registration library); the tool works on the
// same registry as this test. The command line is wide on Windows, so that a library in a
// folder of any script reaches the tool as it is.
ToolRun RunTool(const std::string& tool, const std::string& options,
                const std::filesystem::path& library = RegistrationLibrary()) {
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
  ToolRun run;
#if defined(_WIN32)
  const std::wstring command = L"\"" + std::filesystem::path(tool + " " + options).wstring() +
                               L"\"" + library.wstring() + L"\" > \"" + log.wstring() +
                               L"\" 2>&1\"";
  run.exitCode = _wsystem(command.c_str());
#else
  const std::string command =
      tool + " " + options + "\"" + library.string() + "\" > \"" + log.string() + "\" 2>&1";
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

// Excel is installed but cannot be started (no running host, and nothing serves its class):
// its clean-up has nothing to reach, and the library's keys go.
TEST_F(RegistrationTool, UnregistersWhenAHostCannotBeStarted) {
  StopServing(ohaExcel);
  struct Tool {
    std::string command;
    std::string quiet;
  };
  std::vector<Tool> tools = {{MevRegSvr(), ""}};
#if defined(_WIN32)
  tools.push_back({"regsvr32", "/s "});  // the system's own tool, as scripts/demo-windows.sh
#endif
  for (const Tool& tool : tools) {
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(tool.command + ", round " + std::to_string(round));
      const ToolRun reg = RunTool(tool.command, tool.quiet);
      ASSERT_EQ(reg.exitCode, 0) << reg.output;
      const ToolRun unreg = RunTool(tool.command, tool.quiet + "/u ");
      EXPECT_EQ(unreg.exitCode, 0) << unreg.output;
      for (TmevOfficeHostApp host : {ohaExcel, ohaOutlook}) {
        EXPECT_FALSE(Value(HKCU, LibraryKey(host), "LoadBehavior").has_value()) << LibraryKey(host);
      }
      std::string classId;
      EXPECT_FALSE(TestMachine::ReadString(
          HKEY_CLASSES_ROOT, std::string("\\") + kLibraryProgID + "\\CLSID", "", classId));
      EXPECT_FALSE(TestMachine::ReadString(
          HKEY_CLASSES_ROOT, std::string("\\CLSID\\") + kLibraryClassID + "\\InprocServer32", "",
          classId));
    }
  }
}

// A library in a folder whose name the system code page cannot spell: its class is registered
// with the path as it is, COM loads it from there, and unregistration removes it again.
TEST_F(RegistrationTool, RegistersALibraryInAFolderOfAnyScript) {
  // The tool's unregistration would start Excel, whose class this program serves while it
  // waits for the tool.
  StopServing(ohaExcel);
  const std::string pid = std::to_string(static_cast<long>(
#if defined(_WIN32)
      GetCurrentProcessId()
#else
      getpid()
#endif
          ));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       (std::filesystem::path(u8"mev Документы 日本 ").native() +
                                        std::filesystem::path(pid).native());
  std::filesystem::create_directories(folder);
  const std::filesystem::path library = folder / RegistrationLibrary().filename();
  std::filesystem::copy_file(RegistrationLibrary(), library,
                             std::filesystem::copy_options::overwrite_existing);
#if defined(_WIN32)
  const std::string tool = "regsvr32";  // its command line is wide
  const std::string quiet = "/s ";
#else
  const std::string tool = MevRegSvr();
  const std::string quiet;
#endif
  const ToolRun reg = RunTool(tool, quiet, library);
  EXPECT_EQ(reg.exitCode, 0) << reg.output;
  {
    const CLSID classId = ParseGuid(kLibraryClassID);
    ComPtr<IDispatch> object;
    EXPECT_EQ(
        CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.put_void()),
        S_OK);
  }
  CoFreeUnusedLibraries();
  const ToolRun unreg = RunTool(tool, quiet + "/u ", library);
  EXPECT_EQ(unreg.exitCode, 0) << unreg.output;
  EXPECT_FALSE(
      TestMachine::KeyExists(HKEY_CLASSES_ROOT, std::string("\\CLSID\\") + kLibraryClassID));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);  // a library still loaded stays behind on Windows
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
