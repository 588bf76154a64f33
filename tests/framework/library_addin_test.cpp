// A real add-in library, registered by the registration tool and loaded by a simulated host
// through the registry, as Office loads an add-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "hostsim/host/host_config.h"
#include "hostsim/host/office_host.h"
#include "platform/comserver/com_class_registration.h"
#include "platform/os/machine.h"
#include "platform/os/registry.h"
#include "tests/framework/test_machine.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace mev::test {
namespace {

using ::testing::ElementsAre;

constexpr char kLibraryProgID[] = "mevFrameworkLibrary.LibraryAddIn";

// Runs the registration tool on the library as a person would; its exit code.
int RunRegistrationTool(bool unregister) {
  const std::filesystem::path dir = ProgramDirectory();
  std::string command = "\"" + (dir / MEV_REGSVR_TOOL).string() + "\" ";
  if (unregister) command += "/u ";
  command += "\"" + (dir / MEV_TEST_ADDIN_LIBRARY).string() + "\"";
#if !defined(_WIN32)
  // The tool works on the same simulated machine as this test.
  setenv("MEV_MACHINE", os::MachineDirectory().string().c_str(), 1);
  // The registry of this process reads what the tool wrote once it looks at the folder again.
  const int rc = std::system(command.c_str());
  const auto machine = os::MachineDirectory();
  os::SetMachineDirectory(machine);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
#else
  return std::system(("\"" + command + "\"").c_str());
#endif
}

const hostsim::HostConfig& Excel() {
  return *hostsim::FindHost("excel");
}

TEST(LibraryAddIn, IsRegisteredByTheToolAndLoadedByTheHost) {
  ScopedApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.Result()));
  TestMachine machine;
  ASSERT_EQ(RunRegistrationTool(false), 0);
  std::string progIdClass;
  ASSERT_TRUE(TestMachine::ReadString(
      HKEY_CLASSES_ROOT, std::string("\\") + kLibraryProgID + "\\CLSID", "", progIdClass));
  std::string server;
  ASSERT_TRUE(TestMachine::ReadString(HKEY_CLASSES_ROOT,
                                      "\\CLSID\\" + progIdClass + "\\InprocServer32", "", server));
  EXPECT_EQ(std::filesystem::path(server).filename(), MEV_TEST_ADDIN_LIBRARY);

  // The host's add-in key, as the registration with the hosts will write it.
  const std::string addInKey =
      std::string("\\Software\\Microsoft\\Office\\Excel\\AddIns\\") + kLibraryProgID;
  {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(addInKey, true));
    reg.WriteString("FriendlyName", "Library Add-In");
    reg.WriteInteger("LoadBehavior", 3);
    reg.CloseKey();
  }
  machine.Forget(HKEY_CURRENT_USER, addInKey);
  {
    hostsim::OfficeHost host(Excel(), 11);
    host.Start(false);
    EXPECT_TRUE(host.IsLoaded(ToWide(kLibraryProgID)))
        << ::testing::PrintToString(host.GetTranscript().Lines());
    host.Quit();
    std::vector<std::string> shown;
    std::string text;
    while (host.Ui().TakeShown(text)) shown.push_back(text);
    EXPECT_THAT(shown, ElementsAre("library add-in started", "library add-in finished"));
  }
  std::string mode;
  EXPECT_TRUE(TestMachine::ReadString(HKEY_CURRENT_USER, addInKey, "MEVStartMode", mode));
  EXPECT_EQ(mode, "NORMAL");

  // The simulated Excel serves its class in this process only: the tool's process could not
  // start it to clean up, so for the tool this is a machine without Excel again.
  {
    const std::string clsid = GuidToString(Excel().clsid);
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    if (!reg.KeyExists("\\CLSID\\" + clsid + "\\LocalServer32")) {
      reg.DeleteKey("\\Excel.Application");
      reg.DeleteKey("\\Excel.Application.11");
      reg.DeleteKey("\\CLSID\\" + clsid);
    }
    reg.Flush();
  }
  ASSERT_EQ(RunRegistrationTool(true), 0);
  EXPECT_FALSE(TestMachine::KeyExists(HKEY_CLASSES_ROOT, std::string("\\") + kLibraryProgID));
  EXPECT_FALSE(TestMachine::KeyExists(HKEY_CLASSES_ROOT, "\\CLSID\\" + progIdClass));
}

}  // namespace
}  // namespace mev::test
