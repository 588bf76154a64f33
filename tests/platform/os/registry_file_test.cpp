// The hive files of the POSIX registry: their text, when changes reach them, how a damaged
// file is met and what an interrupted save leaves. The real registry under Windows keeps files
// of its own, so none of this applies there.
#ifndef _WIN32
#include <fstream>
#include <sstream>

#include "platform/os/posix/registry_store.h"
#include "registry_fixture.h"

namespace mev::os::testing {
namespace {

using posix::TRegistryStore;
using namespace std::string_view_literals;

// Forgets what the process has cached, as a new process would start.
void ForgetCache() {
  TRegistryStore::Instance().Reset();
}

// Adds access to the save hook to the fixture's private machine folder. The store is one object
// for the whole process, so whatever a test sets on it must be undone before the next test runs.
class RegistryFileTest : public RegistryTest {
 protected:
  void TearDown() override {
    // The hook goes first because the base class switches the machine folder, which saves pending
    // changes and would call it. A hook may also hold references to locals of a test body that has
    // already ended.
    TRegistryStore::Instance().SetSaveHookForTesting(nullptr);
    RegistryTest::TearDown();
  }
};

TEST_F(RegistryFileTest, AHiveIsRegeditTextThatAPersonCanRead) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vendor\\Product", true));
    reg.WriteString("FriendlyName", "Pellorn \"mail\" C:\\x");
    reg.WriteInteger("LoadBehavior", 3);
    reg.WriteBinaryData("Blob", std::vector<uint8_t>{0x00, 0x7f, 0xff});
    reg.WriteString("", "default");
    // Opening a second key on the same object leaves the first. The end of the block destroys the
    // object, and that brings the changes to disk without an explicit CloseKey.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Vendor\\Empty", true));
  }
  // Keys and values appear sorted and not in the order written: Empty comes before Product and
  // Blob before FriendlyName, with the default value first as @. Parent keys get headers of their
  // own although they hold no values, and the number 3 is padded to eight hex digits.
  EXPECT_EQ(ReadAll(HiveFile()),
            "Windows Registry Editor Version 5.00\r\n"
            "; mevAddIn hive, generation 1: its last line is \"; end of hive\"\r\n"
            "\r\n[HKEY_CURRENT_USER\\Software]\r\n"
            "\r\n[HKEY_CURRENT_USER\\Software\\Vendor]\r\n"
            "\r\n[HKEY_CURRENT_USER\\Software\\Vendor\\Empty]\r\n"
            "\r\n[HKEY_CURRENT_USER\\Software\\Vendor\\Product]\r\n"
            "@=\"default\"\r\n"
            "\"Blob\"=hex:00,7f,ff\r\n"
            "\"FriendlyName\"=\"Pellorn \\\"mail\\\" C:\\\\x\"\r\n"
            "\"LoadBehavior\"=dword:00000003\r\n"
            "\r\n; end of hive\r\n");
  // A hive that nothing was written to gets no file.
  EXPECT_FALSE(std::filesystem::exists(HiveFile("HKEY_LOCAL_MACHINE")));
}

TEST_F(RegistryFileTest, ValuesComeBackFromTheFileAsTheyWereWritten) {
  // Covers what a line-based text format could lose: quotes, line breaks, embedded NULs, empty
  // data and type numbers without a name. The multi string is given its length, 5, because a plain
  // C string would end at the first NUL after "a".
  const std::vector<std::pair<std::string, TRegValue>> values = {
      {"plain", TRegValue::String("text")},
      {"empty", TRegValue::String("")},
      {"quotes and backslashes", TRegValue::String("\"\\\\\"\\")},
      {"line breaks", TRegValue::String("one\r\ntwo\n")},
      {"unicode", TRegValue::String("Grüße, Привет, 日本, \xF0\x9F\x98\x80")},
      {"name with \"quotes\" and \\", TRegValue::String("x")},
      {"Ünïcödé name", TRegValue::Dword(7)},
      {"negative", TRegValue::Dword(0xFFFFFFFF)},
      {"long binary", TRegValue::Binary(std::string(300, '\x5a').data(), 300)},
      {"empty binary", TRegValue::Binary(nullptr, 0)},
      {"expand", TRegValue::String("%SystemRoot%\\ü", kRegExpandSz)},
      {"multi", TRegValue::String(std::string("a\0\0c\0", 5), kRegMultiSz)},
      {"qword", TRegValue::Binary("\x01\x00\x00\x00\x00\x00\x00\x80", 8, kRegQword)},
      {"odd type", TRegValue::Binary("\x01\x02", 2, 0x1234)},
      {"", TRegValue::String("the default value")},
  };
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base() + "\\Ключ", true));
    for (const auto& [name, value] : values) reg.WriteValue(name, value);
  }
  // Without this the reads below could be answered from memory and would prove nothing about the
  // file.
  ForgetCache();
  TRegistry reg;
  // The key was created as "Ключ" and is opened here in capitals with creation off, so the call
  // succeeds only if case is ignored for Cyrillic too.
  ASSERT_TRUE(reg.OpenKey(Base() + "\\КЛЮЧ", false));
  for (const auto& [name, value] : values) {
    TRegValue read;
    ASSERT_TRUE(reg.ReadValue(name, read)) << name;
    EXPECT_EQ(read, value) << name;
  }
  // The comparison by name cannot notice surplus entries; the count does. The unnamed default
  // value is counted as well.
  EXPECT_EQ(reg.ValueNames().size(), values.size());
}

TEST_F(RegistryFileTest, NamesOutsideAsciiCompareWithoutRegardToCase) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base() + "\\Ärger", true));
  reg.WriteString("Привет", "1");
  EXPECT_TRUE(reg.KeyExists(Base() + "\\ärger"));
  EXPECT_EQ(reg.ReadString("ПРИВЕТ"), "1");
  // A lookup ignores case, but the listed name keeps the spelling it was written with.
  EXPECT_EQ(reg.ValueNames(), std::vector<std::string>{"Привет"});
}

TEST_F(RegistryFileTest, AChangeIsOnDiskWhenItsKeyIsClosed) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), true));
  reg.WriteString("First", "1");
  // ReadAll returns an empty string for a missing file, so this holds whether or not the hive file
  // exists yet.
  EXPECT_EQ(ReadAll(HiveFile()).find("First"), std::string::npos);
  reg.Flush();
  EXPECT_NE(ReadAll(HiveFile()).find("\"First\"=\"1\""), std::string::npos);
  reg.WriteString("Second", "2");
  EXPECT_EQ(ReadAll(HiveFile()).find("Second"), std::string::npos);
  reg.CloseKey();
  EXPECT_NE(ReadAll(HiveFile()).find("\"Second\"=\"2\""), std::string::npos);
  // A program that batches its changes saves once, when it asks.
  reg.SetSaveOnClose(false);
  ASSERT_TRUE(reg.OpenKey(Base(), true));
  reg.WriteString("Third", "3");
  reg.CloseKey();
  EXPECT_EQ(ReadAll(HiveFile()).find("Third"), std::string::npos);
  reg.Flush();
  EXPECT_NE(ReadAll(HiveFile()).find("\"Third\"=\"3\""), std::string::npos);
}

TEST_F(RegistryFileTest, AFileChangedByAnotherProgramIsReadAgain) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base(), true));
    reg.WriteString("v", "before");
  }
  std::string text = ReadAll(HiveFile());
  // The cache is deliberately not reset in this test: the store has to notice the edit by itself.
  // The new text replaces 6 characters with 22, so the size of the file changes along with its
  // content.
  text.replace(text.find("before"), 6, "edited by hand, longer");
  WriteAll(HiveFile(), text);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString("v"), "edited by hand, longer");
}

TEST_F(RegistryFileTest, AnInterruptedSaveLeavesThePreviousFileAndKeepsTheChange) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base(), true));
    reg.WriteString("Old", "1");
  }
  const std::string before = ReadAll(HiveFile());
  bool interrupted = false;
  // The store calls the hook when the temporary file is fully written but has not yet replaced the
  // hive, which is why the new value can already be found in it. Throwing from here stops the save
  // at that point, and the exception comes out of CloseKey.
  TRegistryStore::Instance().SetSaveHookForTesting([&](const auto& temporary, const auto& target) {
    interrupted = true;
    EXPECT_EQ(temporary.parent_path(), target.parent_path());  // rename stays in one folder
    EXPECT_NE(ReadAll(temporary).find("\"New\"=\"2\""), std::string::npos);
    throw ERegistryException("disk pulled out");
  });
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), true));
  reg.WriteString("New", "2");
  EXPECT_THROW(reg.CloseKey(), ERegistryException);
  EXPECT_TRUE(interrupted);
  EXPECT_EQ(ReadAll(HiveFile()), before);
  // A failed save also has to remove its temporary file.
  for (const auto& entry : std::filesystem::directory_iterator(HiveFile().parent_path())) {
    EXPECT_EQ(entry.path().extension() == ".tmp", false) << entry.path();
  }
  // The change is still pending and reaches the file at the next save that succeeds.
  TRegistryStore::Instance().SetSaveHookForTesting(nullptr);
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  // The file still has its old content at this point, so this value can only come from what the
  // process holds in memory.
  EXPECT_EQ(reg.ReadString("New"), "2");
  reg.Flush();
  // From here on both values must come from the file, which shows that the retried save wrote the
  // old and the new one together.
  ForgetCache();
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString("Old"), "1");
  EXPECT_EQ(reg.ReadString("New"), "2");
}

// One damaged hive file. The description also becomes the name of the test, and the line, counted
// from 1, is the one the error message must mention.
struct Damage {
  const char* what;
  // A string_view carries its length, so a text may contain a NUL; such an entry needs the sv
  // suffix, or it would be cut at the NUL.
  std::string_view text;
  int line;
};

class RegistryDamageTest : public RegistryFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(RegistryDamageTest, IsReportedWithFileAndLineAndTheFileIsLeftAlone) {
  const std::string damaged(GetParam().text);
  WriteAll(HiveFile(), damaged);
  TRegistry reg;
  try {
    reg.OpenKey(Base(), true);
    // Reached only when OpenKey returns without throwing.
    FAIL() << "a damaged hive was accepted";
  } catch (const ERegistryException& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(HiveFile().string()), std::string::npos) << message;
    EXPECT_NE(message.find("line " + std::to_string(GetParam().line)), std::string::npos)
        << message;
  }
  // Nothing may write over it: not another attempt, not a flush, not a switch of folder.
  EXPECT_THROW(reg.KeyExists("\\Software"), ERegistryException);
  EXPECT_THROW(reg.OpenKeyReadOnly("\\Software"), ERegistryException);
  // With the hive refused there is nothing to save, so this must neither throw nor touch the file.
  reg.Flush();
  EXPECT_EQ(ReadAll(HiveFile()), damaged);
  // The other hive is not affected.
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(reg.OpenKey(Base(), true));
  reg.CloseKey();
  // Does not throw here, because no change to the damaged hive was ever accepted. Compare the test
  // with a pending change, where the same call reports the loss.
  ForgetCache();
  EXPECT_EQ(ReadAll(HiveFile()), damaged);
  // Once repaired by hand, the hive is used again.
  WriteAll(HiveFile(),
           "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n");
  reg.SetRootKey(HKEY_CURRENT_USER);
  // Creation is off, so the key has to come from the repaired file. The same object recovers
  // without a reset of the cache.
  EXPECT_TRUE(reg.OpenKey("\\Software", false));
}

const Damage kDamages[] = {
    {"empty file", "", 1},
    {"no signature", "[HKEY_CURRENT_USER\\Software]\n", 1},
    {"garbage line",
     "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\nthis is not a value\n",
     4},
    {"value before any key", "Windows Registry Editor Version 5.00\n\"v\"=\"x\"\n", 2},
    {"unterminated string",
     "Windows Registry Editor Version "
     "5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"ok\"=\"1\"\r\n\"v\"=\"x\r\n",
     5},
    {"bad dword",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=dword:12x4\n", 3},
    {"bad hex byte",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex:01,0g\n", 3},
    {"key of another hive",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n[HKEY_LOCAL_MACHINE\\B]\n", 3},
    {"truncated continuation",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex:01,02,\\\n", 3},
    {"odd string bytes",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\n\"v\"=hex(2):41,00,42\n", 4},
    {"unclosed header", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A\n", 2},
    // A file that says it ends with an end line, cut short at a line end: it would read as
    // whole regedit text, and the next save would write the loss back.
    {"marked file cut at a line end",
     "Windows Registry Editor Version 5.00\r\n"
     "; mevAddIn hive, generation 4: its last line is \"; end of hive\"\r\n"
     "\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"1\"\r\n",
     6},
    {"marked file with the end line elsewhere",
     "Windows Registry Editor Version 5.00\n"
     "; mevAddIn hive, generation 4: its last line is \"; end of hive\"\n"
     "; end of hive\n[HKEY_CURRENT_USER\\A]\n",
     5},
    {"NUL in a key name", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A\0B]\n"sv, 2},
};

INSTANTIATE_TEST_SUITE_P(Files, RegistryDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& testInfo) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "empty file" becomes "empty_file". A new description must
                           // keep to letters, digits and spaces and be unique.
                           std::string name = testInfo.param.what;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

// A byte that is not UTF-8 (a file edited with another code page) reads as U+FFFD, as Windows
// converts it: what this process reads is what the next one reads after a save.
TEST_F(RegistryFileTest, TextThatIsNotUtf8ReadsAsWhatASaveWrites) {
  // Each stray byte is replaced alone by U+FFFD, whose UTF-8 form is EF BF BD. The byte EF would
  // begin a three-byte sequence, but "v" cannot continue it, so "ve" survives as it stands.
  WriteAll(HiveFile(),
           "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A\xE9]\n"
           "\"caf\xE9\"=\"na\xEFve \xFF\"\n");
  const std::string key = "\\A\xEF\xBF\xBD";
  const std::string name = "caf\xEF\xBF\xBD";
  const std::string text = "na\xEF\xBF\xBDve \xEF\xBF\xBD";
  std::string first;
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, false));
    first = reg.ReadString(name);
    EXPECT_EQ(first, text);
    // Forces the hive to be written out again, now with the replacement characters in place of the
    // stray bytes.
    reg.WriteString("other", "1");  // a save of the hive
  }
  ForgetCache();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(key, false));
  EXPECT_EQ(reg.ReadString(name), first);
  // Exactly two names: the save did not leave the damaged spelling beside the converted one.
  EXPECT_EQ(reg.ValueNames(), (std::vector<std::string>{name, "other"}));
}

TEST_F(RegistryFileTest, AHiveDamagedWhileChangesArePendingIsNotWrittenOver) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), true));
  reg.WriteString("Saved", "1");
  // Puts a good hive on disk first, so that the damage below replaces a file the store has already
  // written while a newer change is waiting in memory.
  reg.Flush();
  reg.WriteString("Pending", "2");
  const std::string damaged = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n???\n";
  WriteAll(HiveFile(), damaged);
  // Saving has to look at the file on disk before replacing it. Keeping the unreadable file takes
  // precedence over the pending change, and the caller learns of it through the exception.
  EXPECT_THROW(reg.CloseKey(), ERegistryException);
  EXPECT_EQ(ReadAll(HiveFile()), damaged);
  EXPECT_THROW(ForgetCache(), ERegistryException);  // says that the change could not be saved
  EXPECT_EQ(ReadAll(HiveFile()), damaged);
}

TEST_F(RegistryFileTest, ClassesWrittenThroughTheClassesRootLandInTheMachineHive) {
  TRegistry reg(kKeyAllAccess);
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(reg.OpenKey("\\" + ClassName() + "\\CLSID", true));
  reg.WriteString("", "{00000000-0000-0000-0000-000000000001}");
  reg.CloseKey();
  // HKEY_CLASSES_ROOT has no file of its own here: its keys are stored below Software\Classes of
  // the machine hive.
  EXPECT_NE(ReadAll(HiveFile("HKEY_LOCAL_MACHINE"))
                .find("[HKEY_LOCAL_MACHINE\\Software\\Classes\\" + ClassName() + "\\CLSID]"),
            std::string::npos);
  // The user hive stays untouched, so no file appears for it.
  EXPECT_FALSE(std::filesystem::exists(HiveFile()));
}

TEST_F(RegistryFileTest, TheMachineFolderComesFromTheSettingTheEnvironmentOrTheHomeFolder) {
  const char* saved = std::getenv("MEV_MACHINE");
  // Copied, because the pointer from getenv may no longer be valid once the variable is changed.
  const std::string savedValue = saved ? saved : "";
  // An empty path withdraws the folder chosen in SetUp; until then the environment would not be
  // consulted.
  SetMachineDirectory({});
  ::setenv("MEV_MACHINE", "/somewhere/else", 1);
  EXPECT_EQ(MachineDirectory(), "/somewhere/else");
  ::unsetenv("MEV_MACHINE");
  EXPECT_EQ(MachineDirectory(), std::filesystem::path(std::getenv("HOME")) / ".local" / "share" /
                                    "mevaddin" / "machine");
  // The environment belongs to the whole process, so later tests would see the change. If the
  // variable was not set before, it simply stays unset.
  if (saved) ::setenv("MEV_MACHINE", savedValue.c_str(), 1);
  SetMachineDirectory(FMachine);
  EXPECT_EQ(MachineDirectory(), FMachine);  // the setting wins over the environment
}

TEST_F(RegistryFileTest, SwitchingTheMachineFolderSavesToTheOldOneAndReadsTheNewOne) {
  // Lies inside the test's own folder, so TearDown removes it along with the rest.
  const std::filesystem::path other = FMachine / "other";
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), true));
  reg.WriteString("v", "first machine");
  // The key is still open and its value unsaved; the switch itself must write it out before the
  // folder changes.
  SetMachineDirectory(other);
  // HiveFile builds its path from FMachine and not from the current setting, so this still reads
  // the old folder.
  EXPECT_NE(ReadAll(HiveFile()).find("first machine"), std::string::npos);
  // The same registry object now answers from the new folder, which has no hive yet; a leftover
  // cache would still report the key.
  EXPECT_FALSE(reg.KeyExists(Base()));
  EXPECT_EQ(MachineDirectory(), other);
  EXPECT_EQ(RegistryDirectory(), other / "registry");
}

}  // namespace
}  // namespace mev::os::testing
#endif
