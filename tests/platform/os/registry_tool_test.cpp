// mevreg as a person at a terminal uses it: query, export, import and delete, with the exit
// codes that scripts rely on.
#include <fstream>
#include <sstream>

#include "platform/ole/strings.h"
#include "registry_fixture.h"
#include "registry_spawn.h"

namespace mev::os::testing {
namespace {

// The caller must cut off the byte order mark first. An odd last byte is ignored, because the loop
// needs two bytes for each unit.
std::string FromUtf16Le(const std::string& bytes) {
  WideString wide;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The casts to unsigned char stop sign extension: with a signed char, the byte E4 would turn
    // into FFE4 and spoil the high half of the unit.
    wide += static_cast<OLECHAR>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return WideToUtf8(wide);
}

// Runs the real mevreg program against a key prepared in this process, then checks the outcome
// through TRegistry. Each test starts with three values in the base key (a string, an integer and
// the default) and one binary value in its subkey Sub; the counts and lines the tests expect rest
// on exactly this content.
class MevregTest : public RegistryTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because FId and Base() are used right after it.
    RegistryTest::SetUp();
    FScratch = std::filesystem::temp_directory_path() / ("mevreg-" + FId);
    std::filesystem::create_directories(FScratch);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base(), true));
    reg.WriteString("S", "text");
    reg.WriteInteger("I", 5);
    // The empty name addresses the default value of the key, which the tool shows as "(Default)".
    reg.WriteString("", "default");
    // Base() starts with a backslash, so this path counts from the root and not from the key
    // opened above.
    ASSERT_TRUE(reg.OpenKey(Base() + "\\Sub", true));
    reg.WriteBinaryData("B", std::vector<uint8_t>{0xCA, 0xFE});
  }
  void TearDown() override {
    std::filesystem::remove_all(FScratch);
    RegistryTest::TearDown();
  }

  // Both texts have had their carriage returns removed, so the tests compare against plain "\n" on
  // every platform.
  struct TResult {
    int Code;
    std::string Output;
    std::string Errors;
  };
  // Runs the tool to its end and returns its exit code and what it printed. Every call uses the
  // same two files in the scratch folder, so their contents are read into the result before
  // returning and an earlier TResult stays valid after a later call.
  TResult Mevreg(const std::vector<std::string>& args) {
    std::vector<std::string> all;
#ifndef _WIN32
    // Points the child process at the registry folder of this test. It has to come before the
    // command word, and without it the tool would not look at the keys that SetUp wrote.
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
  // The key as typed on the command line, with the short root name. The part below must bring its
  // own leading backslash.
  std::string Key(const std::string& below = "") const {
    return "HKCU" + Base() + below;
  }
  // The same key as the tool prints it: HKCU on input comes back as HKEY_CURRENT_USER, so expected
  // output needs this form.
  std::string Shown(const std::string& below = "") const {
    return "HKEY_CURRENT_USER" + Base() + below;
  }

  std::filesystem::path FScratch;
};

// One row of a table of command lines. Rows that expect a failure leave the lines empty and rely
// on the code and the error text.
struct Invocation {
  const char* what;
  std::vector<std::string> args;  // "$" stands for the test's key
  int code;
  std::vector<std::string> lines;  // lines the output must hold ("$" as above, shown in full)
};

TEST_F(MevregTest, AnswersEveryInvocationWithItsOutputAndExitCode) {
  // Exit code 0 means done, 1 that the key or value does not exist, 2 that the command line makes
  // no sense, and 3 that a file could not be used. Names are found whatever their case but shown
  // as stored: asking for "i" prints I, and "$\\sub" prints $\\Sub.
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
      // Only the leading "$" is replaced, so "$\\Nope" becomes the test's key followed by \\Nope.
      // Calling front() requires that no argument in the table is empty.
      if (arg.front() == '$') arg = Key(arg.substr(1));
      // Both file names are moved into the scratch folder, which keeps the working directory out
      // of the test and makes sure that the file to import really is absent.
      if (arg == "out.reg" || arg == "no-such-file.reg") arg = (FScratch / arg).string();
      args.push_back(arg);
    }
    const TResult result = Mevreg(args);
    EXPECT_EQ(result.Code, call.code) << call.what;
    // Failures say why on standard error, and only there.
    EXPECT_EQ(result.Errors.empty(), call.code == 0) << call.what << ": " << result.Errors;
    // A script that captures the output of a failed lookup must get nothing at all, not a heading
    // without values.
    if (call.code == 1) {
      EXPECT_EQ(result.Output, "") << call.what;
    }
    for (std::string line : call.lines) {
      if (line.front() == '$') line = Shown(line.substr(1));
      // The search fixes only the end of the line, and the rows are looked up independently, so
      // the order of the output is not checked here.
      EXPECT_NE(result.Output.find(line + "\n"), std::string::npos)
          << call.what << ": no line \"" << line << "\" in\n"
          << result.Output;
    }
  }
}

// What `add` writes, as `query /v` shows it back: the switches and data forms of reg.exe.
TEST_F(MevregTest, AddsEveryTypeOfValueAndQueryShowsItAsRegExeDoes) {
  struct Case {
    std::vector<std::string> add;  // after "add $"
    std::string name;              // the value to query, "" for the default
    std::string shown;             // the query's line for it
  };
  // In "a\\0b" the separator is a backslash and the digit 0 as typed, not a zero byte. With /s ","
  // the empty item of "x,,y" is dropped, leaving x\\0y. Numbers are shown in hex, so 42 becomes
  // 0x2a. The default value needs /f because SetUp has already written one.
  const std::vector<Case> table = {
      {{"/v", "Greeting", "/d", "hello world"}, "Greeting", "Greeting    REG_SZ    hello world"},
      {{"/v", "Path", "/t", "reg_expand_sz", "/d", "%HOME%;x"},
       "Path",
       "Path    REG_EXPAND_SZ    %HOME%;x"},
      {{"/v", "List", "/t", "REG_MULTI_SZ", "/d", "a\\0b\\0c"},
       "List",
       "List    REG_MULTI_SZ    a\\0b\\0c"},
      {{"/v", "Csv", "/t", "REG_MULTI_SZ", "/s", ",", "/d", "x,,y"},
       "Csv",
       "Csv    REG_MULTI_SZ    x\\0y"},
      {{"/v", "Count", "/t", "REG_DWORD", "/d", "42"}, "Count", "Count    REG_DWORD    0x2a"},
      {{"/v", "Max", "/t", "REG_DWORD", "/d", "0xFFFFFFFF"},
       "Max",
       "Max    REG_DWORD    0xffffffff"},
      {{"/v", "Big", "/t", "REG_QWORD", "/d", "0x100000000"},
       "Big",
       "Big    REG_QWORD    0x100000000"},
      {{"/v", "Bytes", "/t", "REG_BINARY", "/d", "CAFE01"},
       "Bytes",
       "Bytes    REG_BINARY    CAFE01"},
      {{"/v", "Empty"}, "Empty", "Empty    REG_SZ    "},
      {{"/ve", "/d", "new default", "/f"}, "", "(Default)    REG_SZ    new default"},
      {{"/v", "Имя", "/d", "日本語"}, "Имя", "Имя    REG_SZ    日本語"},
      // A value cannot clear the screen or fake a line of the output.
      {{"/v", "Esc", "/d", "a\x1b[2J\nb"}, "Esc", "Esc    REG_SZ    a\\x1B[2J\\nb"},
  };
  for (const Case& c : table) {
    std::vector<std::string> add = {"add", Key()};
    add.insert(add.end(), c.add.begin(), c.add.end());
    const TResult added = Mevreg(add);
    // Stops at the first failed add, since the query after it would only report a second error
    // with the same cause.
    ASSERT_EQ(added.Code, 0) << c.name << ": " << added.Errors;
    // The named form uses /V in capitals where add used /v, so it also shows that switches ignore
    // case.
    const TResult shown =
        Mevreg(c.name.empty() ? std::vector<std::string>{"query", Key(), "/ve"}
                              : std::vector<std::string>{"query", Key(), "/V", c.name});
    EXPECT_EQ(shown.Code, 0) << c.name << ": " << shown.Errors;
    // The whole output is compared: a blank line, the key, the one value and nothing else. Asking
    // for a single value therefore prints neither other values nor a line with a count of matches.
    EXPECT_EQ(shown.Output, "\n" + Shown() + "\n    " + c.shown + "\n") << c.name;
  }
}

TEST_F(MevregTest, AddCreatesTheMissingKeysOnTheWayAndWritesOnlyThere) {
  ASSERT_EQ(Mevreg({"add", Key("\\New\\Deeper"), "/v", "X", "/d", "y"}).Code, 0);
  // Without a value switch, add only creates the key, including the missing parent Empty.
  ASSERT_EQ(Mevreg({"add", Key("\\Empty\\Key")}).Code, 0);
  TRegistry reg;
  // Opened with false, so that the test cannot create the very key it wants to find.
  ASSERT_TRUE(reg.OpenKey(Base() + "\\New\\Deeper", false));
  EXPECT_EQ(reg.ReadString("X"), "y");
  reg.CloseKey();
  EXPECT_TRUE(reg.KeyExists(Base() + "\\Empty\\Key"));
  // Looks for X in each key passed on the way down: the test's key, New, and the root, for which
  // the empty string stands.
  for (const std::string& above : {Base(), Base() + "\\New", std::string()}) {
    ASSERT_TRUE(reg.OpenKey(above.empty() ? "\\" : above, false)) << above;
    EXPECT_FALSE(reg.ValueExists("X")) << above;
    reg.CloseKey();
  }
}

TEST_F(MevregTest, RefusesWhatWouldLoseOrMangleData) {
  // Refusing to overwrite is code 3, because the command itself is well formed; the other rows are
  // mistakes in the command line and give 2. 4294967296 is 2^32, one more than a DWORD can hold,
  // and ABC leaves half a byte over.
  const std::vector<Invocation> table = {
      {"overwrite without /f", {"add", "$", "/v", "S", "/d", "lost"}, 3, {}},
      {"a DWORD too large", {"add", "$", "/v", "N", "/t", "REG_DWORD", "/d", "4294967296"}, 2, {}},
      {"a negative DWORD", {"add", "$", "/v", "N", "/t", "REG_DWORD", "/d", "-1"}, 2, {}},
      {"odd hex digits", {"add", "$", "/v", "N", "/t", "REG_BINARY", "/d", "ABC"}, 2, {}},
      {"unknown type", {"add", "$", "/v", "N", "/t", "REG_FOO"}, 2, {}},
      {"data without a name", {"add", "$", "/d", "x"}, 2, {}},
      {"two names", {"add", "$", "/v", "N", "/ve"}, 2, {}},
      {"a switch without its word", {"query", "$", "/v"}, 2, {}},
      {"both views", {"query", "$", "/reg:32", "/reg:64"}, 2, {}},
      {"/va with a name", {"delete", "$", "/va", "/v", "S"}, 2, {}},
  };
  for (const Invocation& call : table) {
    std::vector<std::string> args;
    // Here "$" is replaced only when it is the whole argument; these rows name no subkeys.
    for (std::string arg : call.args) args.push_back(arg == "$" ? Key() : arg);
    const TResult result = Mevreg(args);
    EXPECT_EQ(result.Code, call.code) << call.what << ": " << result.Errors;
    EXPECT_FALSE(result.Errors.empty()) << call.what;
  }
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  // One check after the loop covers every row: the refused writes aim at S or N, so S must still
  // hold its first text and N must not exist. The rejected /va would have removed S as well.
  EXPECT_EQ(reg.ReadString("S"), "text");
  EXPECT_FALSE(reg.ValueExists("N"));
  reg.CloseKey();
  // The refused command succeeds once /f is added, which shows that only the missing switch held
  // it back.
  EXPECT_EQ(Mevreg({"add", Key(), "/v", "S", "/d", "kept", "/f"}).Code, 0);
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString("S"), "kept");
}

TEST_F(MevregTest, QueryWalksFiltersAndSearchesAsRegExeDoes) {
  struct Case {
    const char* what;
    std::vector<std::string> args;   // after "query $"
    std::vector<std::string> lines;  // lines the output holds, in this order ("$" the key)
    std::vector<std::string> absent;
  };
  const std::vector<Case> table = {
      {"below too",
       {"/s", "/reg:64"},
       {"$", "    S    REG_SZ    text", "$\\Sub", "    B    REG_BINARY    CAFE",
        "End of search: 4 match(es) found."},
       {}},
      {"one type", {"/t", "REG_DWORD"}, {"$", "    I    REG_DWORD    0x5"}, {"    S ", "$\\Sub"}},
      {"a text",
       {"/f", "TEX"},
       {"$", "    S    REG_SZ    text", "End of search: 1 match(es) found."},
       {"    I ", "$\\Sub"}},
      {"a value everywhere",
       {"/v", "b", "/s"},
       {"$\\Sub", "    B    REG_BINARY    CAFE", "End of search: 1 match(es) found."},
       {"    S "}},
  };
  for (const Case& c : table) {
    std::vector<std::string> args = {"query", Key()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TResult result = Mevreg(args);
    EXPECT_EQ(result.Code, 0) << c.what << ": " << result.Errors;
    // The position carries over from one line to the next, which is what enforces the order.
    size_t at = 0;
    for (std::string line : c.lines) {
      if (line.front() == '$') line = Shown(line.substr(1));
      // The newline in front ties the match to the start of a line. Because the position stays at
      // the start of a match, the newline between two adjacent lines can serve as the end of one
      // and the beginning of the next.
      at = result.Output.find("\n" + line + "\n", at);
      EXPECT_NE(at, std::string::npos) << c.what << ": no line \"" << line << "\" in order in\n"
                                       << result.Output;
      // Searching on from npos would make each later line fail too and bury the first one that is
      // missing.
      if (at == std::string::npos) break;
    }
    for (std::string line : c.absent) {
      if (line.front() == '$') line = Shown(line.substr(1));
      // No newline follows the text here, so it works as a prefix: "$\\Sub" rules out any line
      // that begins with that key, and "    S " any line for the value S.
      EXPECT_EQ(result.Output.find("\n" + line), std::string::npos) << c.what << "\n"
                                                                    << result.Output;
    }
  }
  // A default value that is not set shows as Windows shows it.
  const TResult unset = Mevreg({"query", Key("\\Sub"), "/ve"});
  EXPECT_EQ(unset.Code, 0);
  EXPECT_NE(unset.Output.find("    (Default)    REG_SZ    (value not set)\n"), std::string::npos)
      << unset.Output;
}

TEST_F(MevregTest, DeletesAllValuesOrTheDefaultOneAndKeepsTheSubkeys) {
  EXPECT_EQ(Mevreg({"delete", Key(), "/ve", "/f"}).Code, 0);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  // The empty name asks for the default value; S next to it must survive, as /ve removes that one
  // value only.
  EXPECT_FALSE(reg.ValueExists(""));
  EXPECT_TRUE(reg.ValueExists("S"));
  reg.CloseKey();
  // Unlike a delete with no switch, which removes the key, /va empties it and leaves both the key
  // and Sub in place.
  EXPECT_EQ(Mevreg({"delete", Key(), "/va"}).Code, 0);
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_TRUE(reg.ValueNames().empty());
  EXPECT_TRUE(reg.KeyExists(Base() + "\\Sub"));
}

TEST_F(MevregTest, ExportKeepsAnExistingFileUnlessTold) {
  const std::filesystem::path file = FScratch / "saved.reg";
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the tool starts.
  std::ofstream(file, std::ios::binary) << "precious";
  // Code 3 must also mean that the file was not touched: opening it for writing before the check
  // would already have emptied it.
  EXPECT_EQ(Mevreg({"export", Key(), file.string()}).Code, 3);
  EXPECT_EQ(ReadAll(file), "precious");
  ASSERT_EQ(Mevreg({"export", Key(), file.string(), "/y"}).Code, 0);
  // The first two bytes are the byte order mark, which is not part of the text.
  EXPECT_NE(FromUtf16Le(ReadAll(file).substr(2)).find("\"S\"=\"text\""), std::string::npos);
}

TEST_F(MevregTest, ExportAndImportCarryNonLatinNames) {
  ASSERT_EQ(Mevreg({"add", Key("\\Документы"), "/v", "日本", "/d", "Ünïcödé"}).Code, 0);
  const std::filesystem::path file = FScratch / "saved.reg";
  ASSERT_EQ(Mevreg({"export", Key(), file.string()}).Code, 0);
  EXPECT_NE(FromUtf16Le(ReadAll(file).substr(2)).find("\"日本\"=\"Ünïcödé\""), std::string::npos);

  // Removes the whole key with the Cyrillic subkey in it, so the query further down can succeed
  // only if the import brought the key back.
  ASSERT_EQ(Mevreg({"delete", Key(), "/f"}).Code, 0);
  ASSERT_EQ(Mevreg({"import", file.string()}).Code, 0);
  // The key is asked for with a small first letter and was created with a capital one, so ignoring
  // case has to work beyond ASCII. The output must show the stored spelling.
  const TResult shown = Mevreg({"query", Key("\\документы"), "/v", "日本"});
  EXPECT_EQ(shown.Code, 0) << shown.Errors;
  EXPECT_NE(shown.Output.find(Shown("\\Документы") + "\n    日本    REG_SZ    Ünïcödé\n"),
            std::string::npos)
      << shown.Output;
}

TEST_F(MevregTest, HelpAndVersionAnswerOnStandardOutput) {
  // Asking for help is a success: the text goes to standard output with code 0, while a missing or
  // unknown command ends with code 2 and a message on standard error.
  for (const char* word : {"--help", "-h", "/?"}) {
    const TResult help = Mevreg({word});
    EXPECT_EQ(help.Code, 0) << word;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(help.Output.rfind("usage: mevreg", 0), 0u) << word << ": " << help.Output;
    EXPECT_EQ(help.Errors, "") << word;
  }
  const TResult version = Mevreg({"--version"});
  EXPECT_EQ(version.Code, 0);
  EXPECT_EQ(version.Output.rfind("mevreg ", 0), 0u) << version.Output;
}

TEST_F(MevregTest, ExportDeleteAndImportGiveBackTheSameKeys) {
  const std::filesystem::path file = FScratch / "saved.reg";
  ASSERT_EQ(Mevreg({"export", Key(), file.string()}).Code, 0);
  // As regedit writes it: UTF-16LE after its byte order mark.
  const std::string bytes = ReadAll(file);
  // A fatal check, because the next step cuts off two bytes on the assumption that they are the
  // mark.
  ASSERT_EQ(bytes.rfind("\xFF\xFE", 0), 0u);
  const std::string text = FromUtf16Le(bytes.substr(2));
  EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u);
  // The value has to follow its key header directly. Exported bytes are lower-case hex with
  // commas, ca,fe, where query prints the same data as CAFE.
  const std::string section =
      std::string("[").append(Shown("\\Sub")).append("]\r\n\"B\"=hex:ca,fe\r\n");
  EXPECT_NE(text.find(section), std::string::npos) << text;

  ASSERT_EQ(Mevreg({"delete", Key()}).Code, 0);
  TRegistry reg;
  // Both keys must be gone before the import; otherwise the values read at the end might simply
  // never have been deleted.
  EXPECT_FALSE(reg.KeyExists(Base()));
  EXPECT_FALSE(reg.KeyExists(Base() + "\\Sub"));

  ASSERT_EQ(Mevreg({"import", file.string()}).Code, 0);
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString("S"), "text");
  EXPECT_EQ(reg.ReadInteger("I"), 5);
  EXPECT_EQ(reg.ReadString(""), "default");
  // Without a leading backslash the name is taken relative to the key that is open, so this is the
  // Sub below Base().
  ASSERT_TRUE(reg.OpenKey("Sub", false));
  EXPECT_EQ(reg.ReadBinaryData("B"), (std::vector<uint8_t>{0xCA, 0xFE}));
}

TEST_F(MevregTest, ImportAppliesDeletionsAndReadsTheUtf16TextOfRegedit) {
  // The minus sign does two jobs: in front of a key path it deletes the key, and after "S"= it
  // deletes that value. The dword 0000002a is 42.
  const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[-" + Shown("\\Sub") +
                           "]\r\n\r\n[" + Shown() + "]\r\n\"S\"=-\r\n\"New\"=dword:0000002a\r\n";
  std::string utf16 = "\xFF\xFE";
  // A zero high byte is correct for ASCII characters only, so the text must contain no others.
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
  // The message gives the file, the line and the reason in the form file:line: reason.
  EXPECT_NE(result.Errors.find("broken.reg:5: bad dword value"), std::string::npos)
      << result.Errors;
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_EQ(reg.ReadString("S"), "text");
  EXPECT_FALSE(reg.ValueExists("Bad"));
}

TEST_F(MevregTest, DeleteRemovesAValueOrAKeyWithEverythingBelowIt) {
  // A bare third word names the value to delete; without it the key itself goes, as in the second
  // call below.
  EXPECT_EQ(Mevreg({"delete", Key(), "S"}).Code, 0);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  EXPECT_FALSE(reg.ValueExists("S"));
  EXPECT_TRUE(reg.ValueExists("I"));
  reg.CloseKey();
  // SUB removes the key stored as Sub, again without regard to case, and its parent must stay.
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
  // One command that reads, one that would change the hive and one that exports; the damage must
  // stop each of them with the same code and message.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"query", Key()}, {"delete", Key()}, {"export", Key(), "-"}}) {
    const TResult result = Mevreg(args);
    EXPECT_EQ(result.Code, 3) << args[0];
    EXPECT_NE(result.Errors.find(hive.string() + " is damaged at line 4"), std::string::npos)
        << result.Errors;
  }
  // Compared after the delete has run as well, so a tool that saved an empty or partly read hive
  // over the damaged one would be caught.
  EXPECT_EQ(ReadAll(hive), damaged);
  // Gives the folder back to this process, which had let go of it at the start of the test.
  SetMachineDirectory(FMachine);
}
#endif

}  // namespace
}  // namespace mev::os::testing
