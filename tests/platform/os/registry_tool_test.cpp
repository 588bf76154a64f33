// mevreg as a person at a terminal uses it: query, export, import and delete, with the exit
// codes that scripts rely on.
#include <fstream>
#include <sstream>

#include "registry_fixture.h"
#include "registry_spawn.h"

namespace mev::os::testing {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class MevregTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    FScratch = std::filesystem::temp_directory_path() / ("mevreg-" + FId);
    std::filesystem::create_directories(FScratch);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base(), true));
    reg.WriteString("S", "text");
    reg.WriteInteger("I", 5);
    reg.WriteString("", "default");
    ASSERT_TRUE(reg.OpenKey(Base() + "\\Sub", true));
    reg.WriteBinaryData("B", std::vector<uint8_t>{0xCA, 0xFE});
  }
  void TearDown() override {
    std::filesystem::remove_all(FScratch);
    RegistryTest::TearDown();
  }

  struct TResult {
    int Code;
    std::string Output;
    std::string Errors;
  };
  TResult Mevreg(const std::vector<std::string>& args) {
    std::vector<std::string> all;
#ifndef _WIN32
    all = {"--machine", FMachine.string()};
#endif
    all.insert(all.end(), args.begin(), args.end());
    const std::filesystem::path output = FScratch / "stdout.txt";
    const std::filesystem::path errors = FScratch / "stderr.txt";
    const int code = RunToEnd(BesideMe("mevreg"), all, output, errors);
    TResult result{code, ReadAll(output), ReadAll(errors)};
    std::erase(result.Output, '\r');  // a Windows console program ends its lines with CR LF
    std::erase(result.Errors, '\r');
    return result;
  }
  std::string Key(const std::string& below = "") const {
    return "HKCU" + Base() + below;
  }
  std::string Shown(const std::string& below = "") const {
    return "HKEY_CURRENT_USER" + Base() + below;
  }

  std::filesystem::path FScratch;
};

struct Invocation {
  const char* what;
  std::vector<std::string> args;  // "$" stands for the test's key
  int code;
  std::vector<std::string> lines;  // lines the output must hold ("$" as above, shown in full)
};

TEST_F(MevregTest, AnswersEveryInvocationWithItsOutputAndExitCode) {
  const std::vector<Invocation> table = {
      {"query a key",
       {"query", "$"},
       0,
       {"$", "    (Default)    REG_SZ    default", "    S    REG_SZ    text",
        "    I    REG_DWORD    0x5", "$\\Sub"}},
      {"query a value", {"query", "$", "i"}, 0, {"$", "    I    REG_DWORD    0x5"}},
      {"query the default value", {"query", "$", "@"}, 0, {"    (Default)    REG_SZ    default"}},
      {"query binary data", {"query", "$\\sub", "B"}, 0, {"$\\Sub", "    B    REG_BINARY    CAFE"}},
      {"query a missing value", {"query", "$", "Nope"}, 1, {}},
      {"query a missing key", {"query", "$\\Nope"}, 1, {}},
      {"export a missing key", {"export", "$\\Nope", "out.reg"}, 1, {}},
      {"delete a missing value", {"delete", "$", "Nope"}, 1, {}},
      {"delete a missing key", {"delete", "$\\Nope"}, 1, {}},
      {"no command", {}, 2, {}},
      {"unknown command", {"frobnicate"}, 2, {}},
      {"query without a key", {"query"}, 2, {}},
      {"unknown root", {"query", "HKEY_NOWHERE\\Software"}, 2, {}},
      {"delete a root", {"delete", "HKCU"}, 2, {}},
      {"import without a file", {"import"}, 2, {}},
      {"import a missing file", {"import", "no-such-file.reg"}, 3, {}},
  };
  for (const Invocation& call : table) {
    std::vector<std::string> args;
    for (std::string arg : call.args) {
      if (arg.front() == '$') arg = Key(arg.substr(1));
      if (arg == "out.reg" || arg == "no-such-file.reg") arg = (FScratch / arg).string();
      args.push_back(arg);
    }
    const TResult result = Mevreg(args);
    EXPECT_EQ(result.Code, call.code) << call.what;
    // Failures say why on standard error, and only there.
    EXPECT_EQ(result.Errors.empty(), call.code == 0) << call.what << ": " << result.Errors;
    if (call.code == 1) {
      EXPECT_EQ(result.Output, "") << call.what;
    }
    for (std::string line : call.lines) {
      if (line.front() == '$') line = Shown(line.substr(1));
      EXPECT_NE(result.Output.find(line + "\n"), std::string::npos)
          << call.what << ": no line \"" << line << "\" in\n"
          << result.Output;
    }
  }
}

TEST_F(MevregTest, ExportDeleteAndImportGiveBackTheSameKeys) {
  const std::filesystem::path file = FScratch / "saved.reg";
  ASSERT_EQ(Mevreg({"export", Key(), file.string()}).Code, 0);
  const std::string text = ReadAll(file);
  EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u);
  const std::string section =
      std::string("[").append(Shown("\\Sub")).append("]\r\n\"B\"=hex:ca,fe\r\n");
  EXPECT_NE(text.find(section), std::string::npos) << text;

  ASSERT_EQ(Mevreg({"delete", Key()}).Code, 0);
  TRegistry reg;
  EXPECT_FALSE(reg.KeyExists(Base()));
  EXPECT_FALSE(reg.KeyExists(Base() + "\\Sub"));

  ASSERT_EQ(Mevreg({"import", file.string()}).Code, 0);
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString("S"), "text");
  EXPECT_EQ(reg.ReadInteger("I"), 5);
  EXPECT_EQ(reg.ReadString(""), "default");
  ASSERT_TRUE(reg.OpenKey("Sub", false));
  EXPECT_EQ(reg.ReadBinaryData("B"), (std::vector<uint8_t>{0xCA, 0xFE}));
}

TEST_F(MevregTest, ImportAppliesDeletionsAndReadsTheUtf16TextOfRegedit) {
  const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[-" + Shown("\\Sub") +
                           "]\r\n\r\n[" + Shown() + "]\r\n\"S\"=-\r\n\"New\"=dword:0000002a\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : text) utf16 += std::string{c, '\0'};
  const std::filesystem::path file = FScratch / "regedit.reg";
  std::ofstream(file, std::ios::binary) << utf16;

  ASSERT_EQ(Mevreg({"import", file.string()}).Code, 0);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_FALSE(reg.ValueExists("S"));
  EXPECT_EQ(reg.ReadInteger("New"), 42);
  EXPECT_EQ(reg.ReadInteger("I"), 5);
  EXPECT_FALSE(reg.KeyExists(Base() + "\\Sub"));
}

TEST_F(MevregTest, ADamagedImportFileIsReportedAndChangesNothing) {
  const std::filesystem::path file = FScratch / "broken.reg";
  std::ofstream(file, std::ios::binary) << "Windows Registry Editor Version 5.00\n\n[" << Shown()
                                        << "]\n\"S\"=\"changed\"\n\"Bad\"=dword:zz\n";
  const TResult result = Mevreg({"import", file.string()});
  EXPECT_EQ(result.Code, 3);
  EXPECT_NE(result.Errors.find("broken.reg:5: bad dword value"), std::string::npos)
      << result.Errors;
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString("S"), "text");
  EXPECT_FALSE(reg.ValueExists("Bad"));
}

TEST_F(MevregTest, DeleteRemovesAValueOrAKeyWithEverythingBelowIt) {
  EXPECT_EQ(Mevreg({"delete", Key(), "S"}).Code, 0);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_FALSE(reg.ValueExists("S"));
  EXPECT_TRUE(reg.ValueExists("I"));
  reg.CloseKey();
  EXPECT_EQ(Mevreg({"delete", Key("\\SUB")}).Code, 0);
  EXPECT_FALSE(reg.KeyExists(Base() + "\\Sub"));
  EXPECT_TRUE(reg.KeyExists(Base()));
}

#ifndef _WIN32
// The hive files exist on POSIX only.
TEST_F(MevregTest, ADamagedHiveIsReportedWithItsFileAndLineAndLeftAlone) {
  SetMachineDirectory({});  // the tool is the only user of the folder now
  const std::filesystem::path hive = HiveFile();
  const std::string damaged =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"v\"=zz\n";
  std::ofstream(hive, std::ios::binary | std::ios::trunc) << damaged;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"query", Key()}, {"delete", Key()}, {"export", Key(), "-"}}) {
    const TResult result = Mevreg(args);
    EXPECT_EQ(result.Code, 3) << args[0];
    EXPECT_NE(result.Errors.find(hive.string() + " is damaged at line 4"), std::string::npos)
        << result.Errors;
  }
  EXPECT_EQ(ReadAll(hive), damaged);
  SetMachineDirectory(FMachine);
}
#endif

}  // namespace
}  // namespace mev::os::testing
