// Excel's automation add-in list in the current user's Excel options: the numbering of a new
// entry, the versions without a list, and which entry unregistration removes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/framework/registration_fixture.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const HKEY HKCU = HKEY_CURRENT_USER;

// The whole text of an entry, with the ProgID in quotes. Tests compare it in full, so a different
// switch or missing quotes would show.
const std::string kOurEntry = "/A \"" + std::string(kTestProgID) + "\"";

class ExcelAddInList : public RegistrationTest {
 protected:
  // An add-in for Excel that asks to be listed, Excel installed at a version.
  void InstallExcel(int version, bool listed = true) {
    // Design comes before Install and Register, which then work on a module that supports Excel
    // alone and has the listing switched on or off.
    Design([listed](TTestModule& m) {
      m.SetSupportedApps({ohaExcel});
      m.SetXLAutomationAddIn(listed);
    });
    Install(ohaExcel, version);
  }
  std::string Entry(int version, const std::string& name) {
    return ValueText(Value(HKCU, ExcelOptionsKey(version), name));
  }
};

struct NumberingCase {
  const char* name;
  std::vector<std::string> listed;  // OPEN values there before, each listing another add-in
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const NumberingCase& c, std::ostream* os) {
  *os << c.name;
}

class ExcelAddInNumbering : public ExcelAddInList,
                            public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(ExcelAddInNumbering, ListsTheAddInAfterTheGreatestNumber) {
  const NumberingCase& c = GetParam();
  InstallExcel(11);
  // A value that has nothing to do with add-ins. It must neither influence the number nor be lost.
  WriteString(HKCU, ExcelOptionsKey(11), "Font", "Arial,10");
  std::vector<std::string> names{"Font"};
  for (const std::string& name : c.listed) {
    WriteString(HKCU, ExcelOptionsKey(11), name, "/A \"Other." + name + "\"");
    names.push_back(name);
  }
  ASSERT_EQ(Register(), S_OK) << ErrorText();

  EXPECT_EQ(Entry(11, c.expected), kOurEntry);
  names.push_back(c.expected);
  // Compared without order, since only the set of names matters here: what was there before plus
  // the one new entry.
  EXPECT_THAT(ValueNames(HKCU, ExcelOptionsKey(11)), testing::UnorderedElementsAreArray(names))
      << "nothing else is added or removed";
  for (const std::string& name : c.listed) EXPECT_EQ(Entry(11, name), "/A \"Other." + name + "\"");
}

// Eleven names, OPEN and OPEN1 to OPEN10. Sorted as text, OPEN9 would come last and lead to
// OPEN10, which is taken; only a comparison by number gives OPEN11.
std::vector<std::string> OpenThroughOpen10() {
  std::vector<std::string> names{"OPEN"};
  for (int i = 1; i <= 10; ++i) names.push_back("OPEN" + std::to_string(i));
  return names;
}

// The new number is the greatest one present plus 1, with a plain OPEN counting as 0. OPEN and
// OPEN4 give OPEN5, so gaps stay open, and Open7 gives OPEN8 because case is ignored. The plain
// name is used only when no entry exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExcelAddInNumbering,
    ::testing::Values(NumberingCase{"None", {}, "OPEN"},
                      NumberingCase{"OnlyOpen", {"OPEN"}, "OPEN1"},
                      NumberingCase{"OpenAndOpen1", {"OPEN", "OPEN1"}, "OPEN2"},
                      NumberingCase{"OpenToOpen10", OpenThroughOpen10(), "OPEN11"},
                      NumberingCase{"AGapIsNotFilled", {"OPEN", "OPEN4"}, "OPEN5"},
                      NumberingCase{"WithoutThePlainName", {"OPEN2"}, "OPEN3"},
                      NumberingCase{"NamesInLowerCaseCount", {"open", "Open7"}, "OPEN8"}),
    [](const auto& test) { return std::string(test.param.name); });

// Registration does not look for an entry of its own: the second run counts the first one's OPEN
// like any other and adds OPEN1.
TEST_F(ExcelAddInList, EveryRegistrationAddsAnEntry) {
  InstallExcel(11);
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  EXPECT_THAT(ValueNames(HKCU, ExcelOptionsKey(11)), ElementsAre("OPEN", "OPEN1"));
  EXPECT_EQ(Entry(11, "OPEN1"), kOurEntry);
}

TEST_F(ExcelAddInList, IsLeftAloneWhenTheAddInDoesNotAskForIt) {
  InstallExcel(11, false);
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  // The add-in's own key shows that registration did run for Excel, so the missing options key is
  // due to the setting alone.
  EXPECT_TRUE(KeyExists(HKCU, AddInKey(ohaExcel)));
  EXPECT_FALSE(KeyExists(HKCU, ExcelOptionsKey(11)));
}

TEST_F(ExcelAddInList, IsLeftAloneWhenExcelIsNotSupported) {
  Design([](TTestModule& m) {
    m.SetSupportedApps({ohaOutlook});
    m.SetXLAutomationAddIn(true);
  });
  Install(ohaExcel, 11);
  Install(ohaOutlook);
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  // Outlook's key is there, so the registration took place; asking for the list has no effect
  // while Excel is not among the supported applications.
  EXPECT_TRUE(KeyExists(HKCU, AddInKey(ohaOutlook)));
  EXPECT_FALSE(KeyExists(HKCU, ExcelOptionsKey(11)));
}

TEST_F(ExcelAddInList, Excel2000AndAnUnknownVersionHaveNone) {
  InstallExcel(9);
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  EXPECT_TRUE(KeyExists(HKCU, AddInKey(ohaExcel)));
  EXPECT_FALSE(KeyExists(HKCU, ExcelOptionsKey(9)));
  // Unregistering also has to succeed when there is no list to search.
  ASSERT_EQ(Unregister(), S_OK) << ErrorText();
}

TEST_F(ExcelAddInList, AnExcelWithoutItsCurrentVersionCountsAsVersion9) {
  InstallExcel(11);
  {
    // The inner block ends the registry object's life, and with it any key it holds open, before
    // Register reads the same branch.
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.DeleteKey("\\Excel.Application\\CurVer"));
  }
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  EXPECT_TRUE(KeyExists(HKCU, AddInKey(ohaExcel)));
  EXPECT_FALSE(KeyExists(HKCU, ExcelOptionsKey(11)));
  // Neither key appears: without CurVer the version falls back to 9, which has no list, so the
  // options of version 11 are not touched either.
  EXPECT_FALSE(KeyExists(HKCU, ExcelOptionsKey(9)));
}

TEST_F(ExcelAddInList, AnEntryWhoseNumberIsNoNumberStopsTheRegistration) {
  InstallExcel(11);
  WriteString(HKCU, ExcelOptionsKey(11), "OPEN", "/A \"Other.AddIn\"");
  WriteString(HKCU, ExcelOptionsKey(11), "OPENX", "/A \"Broken.AddIn\"");
  EXPECT_EQ(Register(), E_FAIL);
  const std::string reason = ErrorText();
  EXPECT_THAT(reason, HasSubstr("'OPENX'"));
  EXPECT_THAT(reason, HasSubstr("not a valid integer value"));
  // The bad name is met while the numbers are being read, before a new entry is written, so the
  // list stays as it was.
  EXPECT_THAT(ValueNames(HKCU, ExcelOptionsKey(11)), ElementsAre("OPEN", "OPENX"));
}

struct RemovalCase {
  const char* name;
  // Values there before unregistration: name and content ("#n" for an integer n).
  std::vector<std::pair<std::string, std::string>> values;
  // The names left over, in the order in which ValueNames has to return them, since the comparison
  // is an ordered one.
  std::vector<std::string> remaining;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
  *os << c.name;
}

class ExcelAddInRemoval : public ExcelAddInList,
                          public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(ExcelAddInRemoval, TakesTheFirstEntryInAlphabeticalOrderThatListsTheAddIn) {
  InstallExcel(12);
  for (const auto& [name, content] : GetParam().values) {
    // Content such as "#1" is written as the integer 1, which gives the search a value that is not
    // a string.
    if (content.starts_with("#")) {
      WriteInteger(HKCU, ExcelOptionsKey(12), name, std::stoi(content.substr(1)));
    } else {
      WriteString(HKCU, ExcelOptionsKey(12), name, content);
    }
  }
  ASSERT_EQ(Unregister(), S_OK) << ErrorText();
  EXPECT_THAT(ValueNames(HKCU, ExcelOptionsKey(12)), ElementsAreArray(GetParam().remaining));
}

// The ProgID has to match as a whole and in its case: one with a 2 after it or an x before it
// belongs to another add-in, though a plain substring search would find ours in it. Value names
// are ordered without case, so open1 goes before OPEN2, whereas a byte comparison would put the
// lower-case name last. Only names of the OPEN kind are considered, so Font stays even with our
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExcelAddInRemoval,
    ::testing::Values(
        RemovalCase{"TheOnlyEntry", {{"OPEN", kOurEntry}}, {}},
        RemovalCase{
            "AnotherAddInStays", {{"OPEN", "/A \"Other.AddIn\""}, {"OPEN1", kOurEntry}}, {"OPEN"}},
        // OPEN10 sorts before OPEN2; of two entries of the add-in only the first goes.
        RemovalCase{"AlphabeticalNotNumerical",
                    {{"OPEN2", kOurEntry}, {"OPEN10", kOurEntry}, {"OPEN", "/A \"Other.AddIn\""}},
                    {"OPEN", "OPEN2"}},
        RemovalCase{
            "NamesCompareWithoutCase", {{"OPEN2", kOurEntry}, {"open1", kOurEntry}}, {"OPEN2"}},
        RemovalCase{"TheProgIDIsComparedWithItsCase",
                    {{"OPEN", "/A \"MEVFRAMEWORKTEST.TESTADDIN\""}},
                    {"OPEN"}},
        // An add-in whose ProgID begins with this one's keeps its entry.
        RemovalCase{"ALongerProgIDIsAnotherAddIn",
                    {{"OPEN", kOurEntry.substr(0, kOurEntry.size() - 1) + "2\""},
                     {"OPEN1", "/A \"x" + std::string(kTestProgID) + "\""},
                     {"OPEN2", kOurEntry}},
                    {"OPEN", "OPEN1"}},
        RemovalCase{"AnIntegerValueIsNoEntry", {{"OPEN", "#1"}, {"OPEN1", kOurEntry}}, {"OPEN"}},
        RemovalCase{"OtherValuesAreNoEntries",
                    {{"Font", kOurEntry}, {"OPEN", "/A \"Other.AddIn\""}},
                    {"Font", "OPEN"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Looking for an entry to remove must not create the key as a side effect of opening it.
TEST_F(ExcelAddInList, UnregistrationWithoutTheOptionsKeyCreatesNone) {
  InstallExcel(11);
  ASSERT_EQ(Unregister(), S_OK) << ErrorText();
  EXPECT_FALSE(KeyExists(HKCU, ExcelOptionsKey(11)));
}

}  // namespace
}  // namespace mev::test
