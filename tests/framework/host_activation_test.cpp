// Whether a host is installed, and its running instances, as COM activation answers them.
#include <gtest/gtest.h>

#include "framework/addin/factory.h"
#include "platform/ole/exceptions.h"
#include "tests/framework/test_machine.h"

namespace mev::test {
namespace {

class HostInstalled : public ::testing::Test {
 protected:
  TestMachine machine;
};

TEST_F(HostInstalled, WhenItsProgIDResolvesToAClassID) {
  machine.WriteString(HKEY_CLASSES_ROOT, "\\Visio.Application\\CLSID", "",
                      "{00021A20-0000-0000-C000-000000000046}");
  machine.WriteString(HKEY_CLASSES_ROOT, "\\MapPoint.Application\\CLSID", "",
                      "{00000000-0000-0000-0000-000000000000}");
  machine.Forget(HKEY_CLASSES_ROOT, "\\Visio.Application");
  machine.Forget(HKEY_CLASSES_ROOT, "\\MapPoint.Application");
  EXPECT_TRUE(TmevFactory::IsHostInstalled(ohaVisio));
  EXPECT_FALSE(TmevFactory::IsHostInstalled(ohaMapPoint)) << "a null class ID is no host";
  // Under Windows a simulated Publisher that an earlier test started stays registered, as an
  // installed one does.
  if (!TestMachine::KeyExists(HKEY_CLASSES_ROOT, "\\Publisher.Application")) {
    EXPECT_FALSE(TmevFactory::IsHostInstalled(ohaPublisher)) << "an unregistered ProgID";
  }
}

TEST_F(HostInstalled, AHostThatIsNotRunningHasNoActiveObject) {
  machine.WriteString(HKEY_CLASSES_ROOT, "\\Visio.Application\\CLSID", "",
                      "{00021A20-0000-0000-C000-000000000046}");
  machine.Forget(HKEY_CLASSES_ROOT, "\\Visio.Application");
  EXPECT_FALSE(TmevFactory::GetActiveHostObject("Visio.Application"));
  EXPECT_FALSE(TmevFactory::GetActiveHostObject("Nobody.Application"));
  EXPECT_THROW(TmevFactory::CreateHostObject("Nobody.Application"), EOleSysError);
}

}  // namespace
}  // namespace mev::test
