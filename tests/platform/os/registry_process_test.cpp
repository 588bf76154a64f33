// The registry shared between processes: what one process saved, another sees, and two that
// write at the same time lose nothing of each other's.
#include <fstream>
#include <sstream>

#include "platform/com/com.h"
#include "registry_fixture.h"
#include "registry_spawn.h"

#ifndef _WIN32
#include "platform/os/posix/registry_store.h"
#endif

namespace mev::os::testing {
namespace {

class RegistryProcessTest : public RegistryTest {
 protected:
  // The child's registry: our machine folder on POSIX, the real registry on Windows.
  std::string Machine() const {
#ifdef _WIN32
    return "-";
#else
    return FMachine.string();
#endif
  }
  int Child(const std::vector<std::string>& args) {
    std::vector<std::string> all = {Machine()};
    all.insert(all.end(), args.begin(), args.end());
    return RunToEnd(BesideMe("registry_child"), all);
  }
};

TEST_F(RegistryProcessTest, AChildSeesWhatWasSavedAndTheParentSeesWhatTheChildSaved) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base(), true));
    reg.WriteString("FromParent", "first");
  }  // closing the key saves it
  EXPECT_EQ(Child({"expect", Base(), "FromParent", "first"}), 0);
  EXPECT_EQ(Child({"expect", Base(), "FromParent", "other"}), 1);

  EXPECT_EQ(Child({"set", Base(), "FromChild", "second"}), 0);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString("FromChild"), "second");
  EXPECT_EQ(reg.ReadString("FromParent"), "first");
}

TEST_F(RegistryProcessTest, KeysCreatedOrDeletedWithNoKeyOpenAreSeenByOthersAtOnce) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base() + "\\Gone", true));
    reg.WriteString("v", "x");
  }
  TRegistry reg;
  ASSERT_TRUE(reg.DeleteKey(Base() + "\\Gone"));
  ASSERT_TRUE(reg.CreateKey(Base() + "\\New"));
  EXPECT_EQ(Child({"expect", Base() + "\\Gone", "v", "x"}), 1) << "the deletion was not saved";
  EXPECT_EQ(Child({"set", Base() + "\\New", "child", "1"}), 0);
  TRegistry after;
  EXPECT_FALSE(after.KeyExists(Base() + "\\Gone"));
  EXPECT_TRUE(after.KeyExists(Base() + "\\New"));
}

#ifndef _WIN32
// The tests below are about the hive files of the POSIX registry: the real registry under
// Windows keeps its own files.

TEST_F(RegistryProcessTest, AProcessFindsTheMachineFolderInTheEnvironment) {
  ::setenv("MEV_MACHINE", FMachine.c_str(), 1);
  const int code = RunToEnd(BesideMe("registry_child"), {"-", "set", Base(), "Via", "environment"});
  ::unsetenv("MEV_MACHINE");
  EXPECT_EQ(code, 0);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString("Via"), "environment");
}

// Each runs on a small hive, which a save writes in full, and on a large one, to which a save
// appends its changes (the journal beside it).
class RegistrySaveKindTest : public RegistryProcessTest,
                             public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    RegistryProcessTest::SetUp();
    if (!GetParam()) return;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base() + "\\Ballast", true));
    reg.WriteBinaryData("b", std::vector<uint8_t>(25000, 0x5a));
  }
  // What is on disk: the hive file, and its journal.
  std::string OnDisk() const {
    std::filesystem::path journal = HiveFile();
    journal += ".journal";
    return ReadAll(HiveFile()) + ReadAll(journal);
  }
};

TEST_P(RegistrySaveKindTest, AProcessThatDiesInTheMiddleOfASaveLeavesWhatWasThere) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base(), true));
    reg.WriteString("Kept", "old");
  }
  const std::string before = OnDisk();
  const std::string hive = ReadAll(HiveFile());
  ASSERT_NE(before.find("\"Kept\"=\"old\""), std::string::npos);

  EXPECT_EQ(Child({"crash", Base(), "Lost", "new"}), 3);

  // The hive file is as it was; a journal may hold the dead writer's unfinished batch.
  EXPECT_EQ(ReadAll(HiveFile()), hive);
  EXPECT_EQ(OnDisk().substr(0, before.size()), before);
  EXPECT_EQ(Child({"expect", Base(), "Kept", "old"}), 0);
  EXPECT_EQ(Child({"expect", Base(), "Lost", "new"}), 1);
  // The next save works despite the dead writer's leftovers.
  EXPECT_EQ(Child({"set", Base(), "After", "yes"}), 0);
  EXPECT_EQ(Child({"expect", Base(), "Kept", "old"}), 0);
  EXPECT_EQ(Child({"expect", Base(), "After", "yes"}), 0);
  EXPECT_EQ(Child({"expect", Base(), "Lost", "new"}), 1);
  EXPECT_EQ(OnDisk().find("Lost"), std::string::npos);
}

TEST_P(RegistrySaveKindTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kEach = 60;
  // This process holds a change of its own that is saved only after the others finished.
  TRegistry mine;
  ASSERT_TRUE(mine.OpenKey(Base(), true));
  mine.WriteString("Parent", "pending");
  {
    TChild first(BesideMe("registry_child"),
                 {Machine(), "fill", Base(), "a", std::to_string(kEach)});
    TChild second(BesideMe("registry_child"),
                  {Machine(), "fill", Base(), "b", std::to_string(kEach)});
    ASSERT_TRUE(first.Started() && second.Started());
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
  }
  mine.CloseKey();

  posix::TRegistryStore::Instance().Reset();  // read everything back from the file
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString("Parent"), "pending");
  int found = 0;
  for (const char* prefix : {"a", "b"}) {
    for (int i = 0; i < kEach; ++i) {
      const std::string name = prefix + std::to_string(i);
      if (reg.ValueExists(name) && reg.ReadInteger(name) == i) ++found;
    }
  }
  EXPECT_EQ(found, 2 * kEach);
}

// The user's locale is kept between conversions; another process's save of the setting reaches
// this process's next conversion all the same.
TEST_P(RegistrySaveKindTest, TheNextConversionSpeaksTheLocaleAnotherProcessSaved) {
  const auto userText = [](double value) {
    VARIANT in, out;
    VariantInit(&in);
    VariantInit(&out);
    in.vt = VT_R8;
    in.dblVal = value;
    std::u16string text = u"failed";
    if (VariantChangeType(&out, &in, 0, VT_BSTR) == S_OK) {
      text.assign(out.bstrVal, SysStringLen(out.bstrVal));
    }
    VariantClear(&out);
    return text;
  };
  const std::string international = "\\Control Panel\\International";
  EXPECT_EQ(userText(1.5), u"1.5");
  ASSERT_EQ(Child({"set", international, "Locale", "00000407"}), 0);
  EXPECT_EQ(userText(1.5), u"1,5");
  EXPECT_EQ(userText(2.25), u"2,25");
  ASSERT_EQ(Child({"set", international, "Locale", "00000409"}), 0);
  EXPECT_EQ(userText(1.5), u"1.5");
  ASSERT_EQ(Child({"set", international, "Locale", "0000040C"}), 0);
  EXPECT_EQ(userText(0.5), u"0,5");
}

INSTANTIATE_TEST_SUITE_P(Hives, RegistrySaveKindTest, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "Large" : "Small"; });

TEST_F(RegistryProcessTest, ADeletionInOneProcessAndWritesInAnotherBothSurvive) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base() + "\\Old", true));
    reg.WriteString("v", "x");
    ASSERT_TRUE(reg.OpenKey(Base() + "\\Stays", true));
  }
  TRegistry mine;
  ASSERT_TRUE(mine.OpenKey(Base(), false));
  ASSERT_TRUE(mine.DeleteKey(Base() + "\\Old"));  // pending while a key is open
  EXPECT_EQ(Child({"set", Base() + "\\Stays", "child", "1"}), 0);
  mine.Flush();
  EXPECT_EQ(Child({"expect", Base() + "\\Stays", "child", "1"}), 0);
  TRegistry reg;
  EXPECT_FALSE(reg.KeyExists(Base() + "\\Old"));
  EXPECT_TRUE(reg.KeyExists(Base() + "\\Stays"));
}
#endif

}  // namespace
}  // namespace mev::os::testing
