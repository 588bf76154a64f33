// The records of a build written while writes are deferred: each folder's key is opened once
// and kept, and a key that goes away or cannot be opened meanwhile costs no record that could
// be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "framework/bars/bar_records.h"
#include "platform/os/machine.h"
#include "platform/os/registry.h"
#include "tests/framework/test_machine.h"

namespace mev::test {
namespace {

using bar_records::TRecordFolder;

const std::string kAddInKey = "\\Software\\mevAddIn Tests\\Records";

class BarRecords : public ::testing::Test {
 protected:
  void SetUp() override { machine.Forget(HKEY_CURRENT_USER, kAddInKey); }

  // The record as another registry object of the process reads it.
  static std::optional<std::int32_t> Stored(const std::string& name) {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKeyReadOnly(kAddInKey + "\\Controls") || !reg.ValueExists(name)) {
      return std::nullopt;
    }
    return reg.ReadInteger(name);
  }
  static void Write(const std::string& name, std::int32_t revision) {
    bar_records::Write(kAddInKey, TRecordFolder::kControls, std::string_view(name), revision);
  }

  TestMachine machine;
};

// Someone deletes the folder between two records of one build (on Windows, the key kept open
// is a deleted key then): the later records make the folder again, as each write outside a build
// does, and every one of them is there after the build.
TEST_F(BarRecords, AFolderDeletedDuringABuildIsMadeAgainForTheRecordsAfter) {
  {
    bar_records::TDeferredWrites deferred;
    Write("Before", 1);
    EXPECT_EQ(Stored("Before"), 1) << "seen at once in the process";
    {
      os::TRegistry other;
      other.SetRootKey(HKEY_CURRENT_USER);
      ASSERT_TRUE(other.DeleteKey(kAddInKey + "\\Controls"));
    }
    for (int i = 0; i < 3; ++i) Write("After " + std::to_string(i), 10 + i);
    // Twice in one build: the second write of the same folder goes through the kept key.
    Write("After 0", 20);
  }
  EXPECT_EQ(Stored("Before"), std::nullopt) << "deleted with its folder";
  EXPECT_EQ(Stored("After 0"), 20);
  EXPECT_EQ(Stored("After 1"), 11);
  EXPECT_EQ(Stored("After 2"), 12);
  // Outside a build each write opens the folder itself, as before.
  Write("Outside", 5);
  EXPECT_EQ(Stored("Outside"), 5);
}

#if !defined(_WIN32)
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// The user's hive cannot be read for a while during a build (another program left a damaged
// file, then put it right): the record written meanwhile is lost, as a write outside a build
// would lose it, without an error; the ones before and after it are all saved at the end.
TEST_F(BarRecords, AHiveThatCannotBeReadForAWhileCostsOnlyTheRecordsWrittenMeanwhile) {
  Write("Seed", 1);  // outside a build: on disk at once
  const std::filesystem::path hive = os::RegistryDirectory() / "HKEY_CURRENT_USER.reg";
  const std::string good = ReadFile(hive);
  ASSERT_FALSE(good.empty());
  {
    bar_records::TDeferredWrites deferred;
    Write("First", 1);
    WriteFile(hive, good + "this line is no registry text\n");
    EXPECT_NO_THROW(Write("Meanwhile", 2));
    EXPECT_NO_THROW(Write("Meanwhile", 2)) << "tried again, and refused again";
    WriteFile(hive, good);
    Write("Then", 3);
    Write("Last", 4);
  }
  EXPECT_EQ(Stored("Seed"), 1);
  EXPECT_EQ(Stored("First"), 1);
  EXPECT_EQ(Stored("Meanwhile"), std::nullopt);
  EXPECT_EQ(Stored("Then"), 3);
  EXPECT_EQ(Stored("Last"), 4);
  const std::string saved = ReadFile(hive);
  for (const char* name : {"First", "Then", "Last"}) {
    EXPECT_NE(saved.find(name), std::string::npos) << name << " on disk";
  }
}
#endif

}  // namespace
}  // namespace mev::test
