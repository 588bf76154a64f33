// CLSIDFromString also accepts a ProgID registered under HKEY_CLASSES_ROOT.
#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "platform/os/registry.h"
#include "tests/platform/com/com_test_support.h"
#include "tests/platform/os/registry_fixture.h"

namespace {
using ClsidFromStringTest = mev::os::testing::RegistryTest;

// Widens one char at a time, which gives the right text only for ASCII input such as the ProgIDs
// built here.
comtest::Text Wide(const std::string& s) {
  return comtest::Text(s.begin(), s.end());
}

TEST_F(ClsidFromStringTest, ResolvesARegisteredProgId) {
  const std::string progId = ClassName();
  {
    // The inner block destroys the registry object before any lookup runs.
    mev::os::TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.OpenKey("\\" + progId + "\\CLSID", true));
    reg.WriteString("", "{B196B286-BAB4-101A-B69C-00AA00341D07}");
  }
  CLSID clsid = GUID_NULL;
  EXPECT_EQ(CLSIDFromString(Wide(progId).c_str(), &clsid), S_OK);
  // IID_IConnectionPoint has the same value as the GUID text written above, so equality shows that
  // the text came from the registry.
  EXPECT_TRUE(IsEqualGUID(clsid, IID_IConnectionPoint));

  EXPECT_EQ(CLSIDFromString(Wide(progId + ".Missing").c_str(), &clsid), CO_E_CLASSSTRING);
  IID iid;
  EXPECT_EQ(IIDFromString(Wide(progId).c_str(), &iid), E_INVALIDARG) << "IIDs are GUIDs only";
}
}  // namespace
