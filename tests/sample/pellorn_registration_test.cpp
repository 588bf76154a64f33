// Registering the sample writes Outlook's add-in key, and no other host's, even on a machine
// where every host is installed; unregistering removes it again.
#include <gtest/gtest.h>

#include "hostsim/host/host_config.h"
#include "hostsim/host/office_host.h"
#include "platform/comserver/com_class_registration.h"
#include "platform/comserver/com_server.h"
#include "platform/os/registry.h"
#include "sample/mevPellorn_IMPL.h"
#include "tests/framework/test_machine.h"

namespace mev::test {
namespace {

constexpr TmevOfficeHostApp kHosts[] = {ohaExcel,  ohaWord,     ohaOutlook,   ohaPowerPoint,
                                        ohaAccess, ohaProject,  ohaFrontPage, ohaMapPoint,
                                        ohaVisio,  ohaPublisher};

bool AddInKeyExists(HKEY root, const std::string& key) {
  os::TRegistry reg;
  reg.SetRootKey(root);
  return reg.KeyExists(key);
}

TEST(PellornRegistration, WritesOnlyOutlooksAddInKeyAndRemovesItAgain) {
  CoInitialize(nullptr);
  {
    TestMachine machine;
    // Every host is installed, so only the module's hosts decide what is written. What this
    // installs goes again at the end (Windows keeps its registry between tests).
    for (const hostsim::HostConfig& config : hostsim::AllHosts()) {
      const auto host = static_cast<TmevOfficeHostApp>(static_cast<int>(config.host));
      if (!TmevFactory::IsHostInstalled(host)) {
        const std::string progId(config.info.progId);
        for (const std::string& key :
             {"\\" + progId, "\\" + progId + ".11", "\\CLSID\\" + GuidToString(config.clsid)}) {
          machine.Forget(HKEY_CLASSES_ROOT, key);
        }
      }
      hostsim::OfficeHost installed(config, 11);
    }
    const TmevFactory& factory = mevPellorn_IMPL::MEV_PellornFactory();
    const std::string outlookKey = factory.GetHostAddInKey(ohaOutlook);
    EXPECT_EQ(outlookKey, "\\Software\\Microsoft\\Office\\Outlook\\AddIns\\mevPellorn.MEV_Pellorn");
    machine.Forget(HKEY_CURRENT_USER, outlookKey);

    ASSERT_EQ(TComServer::Instance().RegisterServer(), S_OK);
    {
      os::TRegistry reg;
      reg.SetRootKey(HKEY_CURRENT_USER);
      ASSERT_TRUE(reg.OpenKeyReadOnly(outlookKey));
      EXPECT_EQ(reg.ReadString("FriendlyName"), "MEV_Pellorn");
      EXPECT_EQ(reg.ReadString("Description"), "");
      EXPECT_EQ(reg.ReadInteger("LoadBehavior"), 3);
      EXPECT_EQ(reg.ReadInteger("CommandLineSafe"), 0);
      reg.CloseKey();
    }
    for (TmevOfficeHostApp host : kHosts) {
      const std::string key = factory.GetHostAddInKey(host);
      SCOPED_TRACE(key);
      EXPECT_FALSE(AddInKeyExists(HKEY_LOCAL_MACHINE, key));
      if (host != ohaOutlook) {
        EXPECT_FALSE(AddInKeyExists(HKEY_CURRENT_USER, key));
      }
    }

    ASSERT_EQ(TComServer::Instance().UnregisterServer(), S_OK);
    EXPECT_FALSE(AddInKeyExists(HKEY_CURRENT_USER, outlookKey));
    EXPECT_FALSE(TestMachine::KeyExists(HKEY_CLASSES_ROOT, "\\mevPellorn.MEV_Pellorn"));
  }
  CoUninitialize();
}

}  // namespace
}  // namespace mev::test
