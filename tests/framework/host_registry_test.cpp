// The factory's questions about the hosts, answered from the registry as Office leaves it.
#include <gtest/gtest.h>

#include "framework/addin/factory.h"
#include "tests/framework/test_addin.h"
#include "tests/framework/test_machine.h"

namespace mev::test {
namespace {

// The test add-in's factory, as the add-in library creates one.
const TmevFactory& Factory() {
  return TestFactory();
}

struct KeyCase {
  TmevOfficeHostApp host;
  const char* key;
};

class HostAddInKey : public ::testing::TestWithParam<KeyCase> {};

// The expected path ends in the add-in's own ProgID, so it changes if the test factory's server or
// class name does.
TEST_P(HostAddInKey, LiesWhereTheHostLooksForItsAddIns) {
  EXPECT_EQ(Factory().GetHostAddInKey(GetParam().host), GetParam().key);
}

// Visio and MapPoint keep their add-ins directly under Microsoft, without the Office level, and
// Project's key is spelled "MS Project" with a blank. A path built from one pattern for all hosts
// would miss these.
INSTANTIATE_TEST_SUITE_P(
    EveryHost, HostAddInKey,
    ::testing::Values(
        KeyCase{ohaExcel,
                "\\Software\\Microsoft\\Office\\Excel\\AddIns\\mevFrameworkTest.TestAddIn"},
        KeyCase{ohaWord, "\\Software\\Microsoft\\Office\\Word\\AddIns\\mevFrameworkTest.TestAddIn"},
        KeyCase{ohaOutlook,
                "\\Software\\Microsoft\\Office\\Outlook\\AddIns\\mevFrameworkTest.TestAddIn"},
        KeyCase{ohaPowerPoint,
                "\\Software\\Microsoft\\Office\\PowerPoint\\AddIns\\mevFrameworkTest.TestAddIn"},
        KeyCase{ohaAccess,
                "\\Software\\Microsoft\\Office\\Access\\AddIns\\mevFrameworkTest.TestAddIn"},
        KeyCase{ohaProject,
                "\\Software\\Microsoft\\Office\\MS Project\\AddIns\\mevFrameworkTest.TestAddIn"},
        KeyCase{ohaFrontPage,
                "\\Software\\Microsoft\\Office\\FrontPage\\AddIns\\mevFrameworkTest.TestAddIn"},
        KeyCase{ohaMapPoint, "\\Software\\Microsoft\\MapPoint\\AddIns\\mevFrameworkTest.TestAddIn"},
        KeyCase{ohaVisio, "\\Software\\Microsoft\\Visio\\AddIns\\mevFrameworkTest.TestAddIn"},
        KeyCase{ohaPublisher,
                "\\Software\\Microsoft\\Office\\Publisher\\AddIns\\mevFrameworkTest.TestAddIn"}));

struct VersionCase {
  const char* name;
  TmevOfficeHostApp host;
  const char* curVer;  // null: no "CurVer" key at all; "-": the key without a default value
  int expected;
};

class HostVersion : public ::testing::TestWithParam<VersionCase> {
 protected:
  TestMachine machine;
};

// Writes CurVer below the host's ProgID, for Excel "\Excel.Application\CurVer", and lets the
// factory read it back. With a null curVer nothing is written, so that case relies on the key
// being absent.
TEST_P(HostVersion, IsReadFromTheCurrentVersionProgID) {
  const VersionCase& c = GetParam();
  const std::string key = "\\" + std::string(HostAppInfoOf(c.host).ProgID()) + "\\CurVer";
  if (c.curVer != nullptr) {
    if (std::string(c.curVer) == "-") {
      // Writing a value under another name creates the key while its default value stays missing.
      machine.WriteString(HKEY_CLASSES_ROOT, key, "Other", "x");
    } else {
      machine.WriteString(HKEY_CLASSES_ROOT, key, "", c.curVer);
    }
    // Covers the ProgID key with all below it. The key is not removed at once: the version is
    // still read from it in the next step.
    machine.Forget(HKEY_CLASSES_ROOT, "\\" + std::string(HostAppInfoOf(c.host).ProgID()));
  }
  EXPECT_EQ(TmevFactory::GetHostVersion(c.host), c.expected);
}

// The version is the number after the ProgID and its point: "Excel.Application.11" gives 11.
// FrontPage counts five lower, so its 5 becomes 10. Whatever cannot be read as a whole number
// gives 9: "11b" is not cut to 11, and neither an empty tail nor a text shorter than the ProgID is
// an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostVersion,
    ::testing::Values(
        VersionCase{"Excel11", ohaExcel, "Excel.Application.11", 11},
        VersionCase{"Word9", ohaWord, "Word.Application.9", 9},
        VersionCase{"Outlook12", ohaOutlook, "Outlook.Application.12", 12},
        VersionCase{"FrontPageCountsFromFive", ohaFrontPage, "FrontPage.Application.5", 10},
        VersionCase{"ProjectWithBlankInName", ohaProject, "MSProject.Application.11", 11},
        VersionCase{"NoCurVerKey", ohaExcel, nullptr, 9},
        VersionCase{"NoDefaultValue", ohaExcel, "-", 9},
        VersionCase{"NotANumber", ohaExcel, "Excel.Application.XP", 9},
        VersionCase{"NumberWithTail", ohaPowerPoint, "PowerPoint.Application.11b", 9},
        VersionCase{"NothingAfterThePoint", ohaExcel, "Excel.Application.", 9},
        VersionCase{"ShorterThanTheProgID", ohaVisio, "Visio", 9}),
    [](const ::testing::TestParamInfo<VersionCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mev::test
