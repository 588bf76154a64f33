// The journal of a large POSIX hive: a save appends its changes instead of rewriting the whole
// file, a batch cut short is not part of it, it is folded into the hive when it outgrows it,
// and one left behind by an interrupted fold is not applied again.
#ifndef _WIN32
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/os/posix/registry_store.h"
#include "registry_fixture.h"

namespace mev::os::testing {
namespace {

ino_t InodeOf(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

class RegistryJournalTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    // A hive this large is journalled rather than rewritten at every save.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base() + "\\Ballast", true));
    reg.WriteBinaryData("b", std::vector<uint8_t>(25000, 0x5a));
  }
  std::filesystem::path JournalFile() const {
    std::filesystem::path file = HiveFile();
    file += ".journal";
    return file;
  }
  void Write(const std::string& name, const std::string& text) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base(), true));
    reg.WriteString(name, text);
  }
  std::string Read(const std::string& name) {
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(Base()) || !reg.ValueExists(name)) return "(none)";
    return reg.ReadString(name);
  }
  static void ForgetCache() { posix::TRegistryStore::Instance().Reset(); }
};

TEST_F(RegistryJournalTest, AChangeIsAppendedAndTheHiveFileIsNotRewritten) {
  const std::string hive = ReadAll(HiveFile());
  const ino_t inode = InodeOf(HiveFile());
  for (int i = 0; i < 3; ++i) Write("v" + std::to_string(i), "ü" + std::to_string(i));
  EXPECT_EQ(ReadAll(HiveFile()), hive);
  EXPECT_EQ(InodeOf(HiveFile()), inode);
  const std::string journal = ReadAll(JournalFile());
  EXPECT_EQ(journal.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u) << journal;
  EXPECT_NE(journal.find("\"v2\"=\"ü2\"\r\n; end of batch\r\n"), std::string::npos) << journal;
  ForgetCache();  // as a new process reads it
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Read("v" + std::to_string(i)), "ü" + std::to_string(i));
}

TEST_F(RegistryJournalTest, EveryKindOfChangeComesBackFromTheJournal) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base() + "\\Gone\\Deep", true));
    reg.WriteInteger("n", 1);
    ASSERT_TRUE(reg.OpenKey(Base(), true));
    reg.WriteString("", "default");
    reg.WriteString("dropped", "x");
    reg.WriteValue("multi", TRegValue::String(std::string("a\0b\0", 4), kRegMultiSz));
    reg.WriteValue("line", TRegValue::String("one\r\ntwo"));
  }
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base(), false));
    ASSERT_TRUE(reg.DeleteValue("dropped"));
    ASSERT_TRUE(reg.DeleteKey(Base() + "\\Gone"));
    ASSERT_TRUE(reg.CreateKey(Base() + "\\Empty"));
  }
  ASSERT_TRUE(std::filesystem::exists(JournalFile()));
  ForgetCache();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString(""), "default");
  EXPECT_FALSE(reg.ValueExists("dropped"));
  TRegValue value;
  ASSERT_TRUE(reg.ReadValue("multi", value));
  EXPECT_EQ(value, TRegValue::String(std::string("a\0b\0", 4), kRegMultiSz));
  EXPECT_EQ(reg.ReadString("line"), "one\r\ntwo");
  EXPECT_FALSE(reg.KeyExists(Base() + "\\Gone"));
  EXPECT_TRUE(reg.KeyExists(Base() + "\\Empty"));
  EXPECT_EQ(reg.KeyNames(), (std::vector<std::string>{"Ballast", "Empty"}));
}

TEST_F(RegistryJournalTest, ABatchCutShortIsIgnoredAndCutOffByTheNextSave) {
  Write("kept", "1");
  std::string journal = ReadAll(JournalFile());
  // What a writer that died while appending leaves: statements without their end line.
  WriteAll(JournalFile(), journal + "\r\n[HKEY_CURRENT_USER" + Base() + "]\r\n\"torn\"=\"x\"\r\n");
  ForgetCache();
  EXPECT_EQ(Read("kept"), "1");
  EXPECT_EQ(Read("torn"), "(none)");
  Write("after", "2");
  EXPECT_EQ(ReadAll(JournalFile()).find("torn"), std::string::npos);
  ForgetCache();
  EXPECT_EQ(Read("kept"), "1");
  EXPECT_EQ(Read("after"), "2");
  EXPECT_EQ(Read("torn"), "(none)");
}

TEST_F(RegistryJournalTest, AJournalThatOutgrowsTheHiveIsFoldedIntoIt) {
  const std::string big(2000, 'x');
  for (int i = 0; i < 60; ++i) Write("v" + std::to_string(i), big + std::to_string(i));
  // 120 KB of changes went to a hive of 75 KB: at least one fold made a new hive file.
  const std::string hive = ReadAll(HiveFile());
  EXPECT_EQ(hive.find("generation 1:"), std::string::npos) << hive.substr(0, 120);
  EXPECT_NE(hive.find("\"v30\"="), std::string::npos);
  const auto journalSize =
      std::filesystem::exists(JournalFile()) ? std::filesystem::file_size(JournalFile()) : 0;
  EXPECT_LT(journalSize, std::filesystem::file_size(HiveFile()));
  ForgetCache();
  for (int i = 0; i < 60; ++i) EXPECT_EQ(Read("v" + std::to_string(i)), big + std::to_string(i));
}

TEST_F(RegistryJournalTest, AJournalOfAnOlderHiveIsNotAppliedAgain) {
  Write("v", "old");
  // A fold renamed its new hive into place and died before removing the journal: the new hive
  // holds everything, under the next generation.
  ForgetCache();
  std::string hive = ReadAll(HiveFile());
  const size_t at = hive.find("generation 1:");
  ASSERT_NE(at, std::string::npos);
  hive.replace(at, 13, "generation 2:");
  const size_t end = hive.rfind("\r\n; end of hive");
  hive.insert(end, "\r\n[HKEY_CURRENT_USER" + Base() + "]\r\n\"v\"=\"new\"\r\n");
  WriteAll(HiveFile(), hive);
  EXPECT_EQ(Read("v"), "new");
  Write("w", "1");
  const std::string journal = ReadAll(JournalFile());
  EXPECT_EQ(journal.find("old"), std::string::npos) << journal;
  EXPECT_NE(journal.find("generation 2"), std::string::npos) << journal;
  ForgetCache();
  EXPECT_EQ(Read("v"), "new");
  EXPECT_EQ(Read("w"), "1");
}

TEST_F(RegistryJournalTest, DamageInTheJournalIsReportedWithItsLineAndLeftAlone) {
  Write("a", "1");
  Write("b", "2");
  std::string journal = ReadAll(JournalFile());
  const size_t at = journal.find("\"b\"=\"2\"");
  ASSERT_NE(at, std::string::npos);
  journal.replace(at, 7, "\"b\"=bogus");
  const int line = 1 + static_cast<int>(std::count(journal.begin(), journal.begin() + at, '\n'));
  WriteAll(JournalFile(), journal);
  ForgetCache();
  TRegistry reg;
  try {
    reg.OpenKeyReadOnly(Base());
    FAIL() << "a damaged journal was accepted";
  } catch (const ERegistryException& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(JournalFile().string()), std::string::npos) << message;
    EXPECT_NE(message.find("line " + std::to_string(line)), std::string::npos) << message;
  }
  reg.Flush();
  EXPECT_EQ(ReadAll(JournalFile()), journal);
}

}  // namespace
}  // namespace mev::os::testing
#endif
