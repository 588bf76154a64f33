// The registry as a program sees it: a table of operations and the results they must give,
// run against the simulated registry on POSIX and against the real one under Windows/Wine.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/ole/strings.h"
#include "platform/os/reg_names.h"
#include "registry_fixture.h"

namespace mev::os::testing {
namespace {

// Runs scripted sequences of registry operations and compares what they give, as text, with what a
// table says. A case is a list of steps that share one TRegistry, so the root, the open key and
// the values written by one step are what the next one meets, and the order of steps matters.
// Placeholders in a step are filled in first, then the step runs, its result is turned into text,
// and an ERegistryException becomes the text "error". The tests after the table cover what one
// object and plain text cannot show: several objects or threads at once, raw value types, caller's
// buffers, names in other scripts and the wording of errors.
enum class Op {
  Root,          // a: HKCU, HKLM or HKCR
  Open,          // a: path, b: "create" or ""
  OpenReadOnly,  // a: path
  Create,        // a: path (created, not opened)
  Close,
  Path,          // the open key's path
  KeyExists,     // a: path
  ValueExists,   // a: name
  WriteString,   // a: name, b: text
  WriteInteger,  // a: name, b: decimal
  WriteBinary,   // a: name, b: hex bytes
  ReadString,    // a: name
  ReadInteger,   // a: name
  ReadBinary,    // a: name
  Type,          // a: name
  ValueNames,    // names joined by commas, sorted without regard to case
  Values,        // GetValues: name=type:hex data, joined and sorted as ValueNames
  KeyValues,     // GetKeyValues of path a: as Values, or "none" when the key does not exist
  KeyNames,      // names joined by commas, in the order the registry gives them
  HasSubKeys,
  DeleteValue,  // a: name
  DeleteKey,    // a: path
};

// One row of a case, filled by position, so a field the operation does not use still has to be
// given as "". An operation that yields nothing also expects "", which means that such a step
// checks only that no registry error was raised.
struct Step {
  Op op;
  std::string a;
  std::string b;
  std::string expect;  // "error" when the step must raise ERegistryException
};

// The name doubles as the test's name once its punctuation and spaces are replaced, so two cases
// must still differ after that. A case that leaves out the last field runs everywhere.
struct Case {
  const char* name;
  std::vector<Step> steps;
  // Wine (8.0) shows HKLM\Software\Classes alone as HKEY_CLASSES_ROOT; Windows and our own
  // registry merge the user's classes over it. Such cases are skipped under Wine.
  bool needsMergedClasses = false;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Case. Without it the parameter would be shown as a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

bool RunningUnderWine() {
#ifdef _WIN32
  // Wine's own ntdll exports wine_get_version and the one of Windows does not, so the presence of
  // the export is the answer. GetModuleHandleW takes no reference to the module, so there is
  // nothing to release.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

// "$" stands for the test's key (absolute where a path is given, without its leading
// backslash in CurrentPath results), "%" for its class name.
std::string Expand(std::string text, const std::string& base, const std::string& cls) {
  // The search starts again from the beginning after each replacement, so a base that itself held
  // "$", or a class name that held "%", would keep the loop going for ever. With the base \K,
  // "$\A" becomes "\K\A". Since both signs are replaced wherever they stand, a table step cannot
  // carry text such as %TEMP%; the test of value types further down writes that one directly.
  for (size_t at; (at = text.find('$')) != std::string::npos;) text.replace(at, 1, base);
  for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, cls);
  return text;
}

// Gives two lower-case digits for a byte, so the expected results in the table must be in lower
// case too. The buffer has room for the two digits and the terminator.
std::string Hex(const std::vector<uint8_t>& data) {
  std::string out;
  char buffer[4];
  for (uint8_t b : data) {
    std::snprintf(buffer, sizeof buffer, "%02x", b);
    out += buffer;
  }
  return out;
}

std::vector<uint8_t> FromHex(const std::string& text) {
  std::vector<uint8_t> out;
  // Takes the digits in pairs: "01ff0080" gives the four bytes 01, ff, 00 and 80. Empty text gives
  // no bytes, and a last digit without a partner is dropped. Text that is not hex makes std::stoi
  // throw a standard exception, which the test does not turn into "error".
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// The list is taken by value so that sorting leaves the caller's alone. Values are compared sorted
// because their order is not what the table checks; key names are passed with sort off because
// there the order is part of the result. An empty list and a list of one empty name both come out
// as "".
std::string Join(std::vector<std::string> names, bool sort) {
  if (sort) {
    std::sort(names.begin(), names.end(),
              [](const std::string& x, const std::string& y) { return FoldName(x) < FoldName(y); });
  }
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

const char* Bool(bool b) {
  return b ? "true" : "false";
}

// Carries out one step on the shared object and puts the result into the form of the table's
// expect column. The placeholders must have been expanded before, and registry errors are left to
// the caller, which knows how to show them.
std::string RunStep(TRegistry& reg, const Step& step) {
  switch (step.op) {
    case Op::Root:
      // Text other than HKLM or HKCR selects the current user's root.
      reg.SetRootKey(step.a == "HKLM"   ? HKEY_LOCAL_MACHINE
                     : step.a == "HKCR" ? HKEY_CLASSES_ROOT
                                        : HKEY_CURRENT_USER);
      return "";
    case Op::Open:
      // Only the exact word "create" makes the missing keys of the path; with anything else a
      // missing key gives "false".
      return Bool(reg.OpenKey(step.a, step.b == "create"));
    case Op::OpenReadOnly:
      return Bool(reg.OpenKeyReadOnly(step.a));
    case Op::Create:
      return Bool(reg.CreateKey(step.a));
    case Op::Close:
      reg.CloseKey();
      return "";
    case Op::Path:
      return reg.CurrentPath();
    case Op::KeyExists:
      return Bool(reg.KeyExists(step.a));
    case Op::ValueExists:
      return Bool(reg.ValueExists(step.a));
    case Op::WriteString:
      reg.WriteString(step.a, step.b);
      return "";
    case Op::WriteInteger:
      // The number has to fit an int: 2147483647 is the largest that passes. A larger one throws
      // std::out_of_range here, before the registry is called, and would not count as the step's
      // "error".
      reg.WriteInteger(step.a, std::stoi(step.b));
      return "";
    case Op::WriteBinary:
      reg.WriteBinaryData(step.a, FromHex(step.b));
      return "";
    case Op::ReadString:
      return reg.ReadString(step.a);
    case Op::ReadInteger:
      return std::to_string(reg.ReadInteger(step.a));
    case Op::ReadBinary:
      return Hex(reg.ReadBinaryData(step.a));
    case Op::Type:
      // "unknown" covers a value that does not exist as well as one whose type has no name here,
      // such as a multi-string.
      switch (reg.GetDataType(step.a)) {
        case TRegDataType::rdString:
          return "string";
        case TRegDataType::rdExpandString:
          return "expand";
        case TRegDataType::rdInteger:
          return "integer";
        case TRegDataType::rdBinary:
          return "binary";
        case TRegDataType::rdUnknown:
          return "unknown";
      }
      return "?";
    case Op::ValueNames:
      return Join(reg.ValueNames(), true);
    case Op::Values:
    case Op::KeyValues: {
      std::vector<std::pair<std::string, TRegValue>> values;
      // Both operations share the formatting below and differ in where the values come from: the
      // open key, or a key named by path that need not be open. A missing key gives "none", so
      // that it can be told from a key without values, which gives "".
      if (step.op == Op::Values) {
        reg.GetValues(values);
      } else if (!reg.GetKeyValues(step.a, values)) {
        return "none";
      }
      std::vector<std::string> shown;
      for (const auto& [name, value] : values) {
        // The type is shown as its number and the data as stored. The integer -7 is 0xfffffff9,
        // kept with its lowest byte first, so "i" appears as i=4:f9ffffff; the string "x" under
        // "v" would appear as v=1:78, with no terminator in the data.
        shown.push_back(name + "=" + std::to_string(value.Type) + ":" + Hex(value.Data));
      }
      return Join(shown, true);
    }
    case Op::KeyNames:
      // Not sorted, so a case fails if the registry stops handing out subkeys in its own order, as
      // in xray,Yankee,zulu.
      return Join(reg.KeyNames(), false);
    case Op::HasSubKeys:
      return Bool(reg.HasSubKeys());
    case Op::DeleteValue:
      return Bool(reg.DeleteValue(step.a));
    case Op::DeleteKey:
      return Bool(reg.DeleteKey(step.a));
  }
  // Reached only by an operation the switch does not handle. There is no default case, which lets
  // a compiler warn when a new operation is added to Op but not here.
  return "?";
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. To add a case, create within it whatever keys it needs: cases start with a new object and
// no key open, and several of them first check that a key under "$" is missing, so they rely on
// finding no leftovers there.
const std::vector<Case>& Cases() {
  // Paths follow one rule throughout: with a leading backslash, as "$" has, they start at the
  // root, otherwise at the open key. In "relative paths", opening "$", "Child" and "Grand" in turn
  // leads to $\Child\Grand. After a return to $\Child, "Grand" is found; after Close the same word
  // is looked up under the root and is not. Create makes a key without moving the open one, which
  // is why Path is asked again after it in the first two cases.
  static const std::vector<Case> cases = {
      {"create and open",
       {{Op::Open, "$\\A\\B", "", "false"},
        {Op::KeyExists, "$\\A", "", "false"},
        {Op::Open, "$\\A\\B", "create", "true"},
        {Op::Path, "", "", "$\\A\\B"},
        {Op::KeyExists, "$\\A", "", "true"},
        {Op::Close, "", "", ""},
        {Op::Path, "", "", ""},
        {Op::Open, "$\\A\\B", "", "true"},
        {Op::Create, "$\\C", "", "true"},
        {Op::Path, "", "", "$\\A\\B"},
        {Op::KeyExists, "$\\C", "", "true"}}},
      {"write and read",
       {{Op::Open, "$", "create", "true"},
        {Op::WriteString, "s", "some text", ""},
        {Op::ReadString, "s", "", "some text"},
        {Op::WriteString, "empty", "", ""},
        {Op::ReadString, "empty", "", ""},
        {Op::ValueExists, "empty", "", "true"},
        {Op::WriteInteger, "i", "-7", ""},
        {Op::ReadInteger, "i", "", "-7"},
        {Op::WriteInteger, "max", "2147483647", ""},
        {Op::ReadInteger, "max", "", "2147483647"},
        {Op::WriteBinary, "b", "01ff0080", ""},
        {Op::ReadBinary, "b", "", "01ff0080"},
        {Op::WriteBinary, "nothing", "", ""},
        {Op::ReadBinary, "nothing", "", ""},
        {Op::Type, "s", "", "string"},
        {Op::Type, "i", "", "integer"},
        {Op::Type, "b", "", "binary"},
        {Op::Type, "missing", "", "unknown"},
        {Op::ValueExists, "s", "", "true"},
        {Op::ValueExists, "missing", "", "false"},
        {Op::Values, "", "",
         "b=3:01ff0080,empty=1:,i=4:f9ffffff,max=4:ffffff7f,nothing=3:,s=1:736f6d652074657874"},
        {Op::Create, "Inner", "", "true"},
        {Op::KeyValues, "$", "",
         "b=3:01ff0080,empty=1:,i=4:f9ffffff,max=4:ffffff7f,nothing=3:,s=1:736f6d652074657874"},
        {Op::KeyValues, "Inner", "", ""},  // relative to the open key
        {Op::KeyValues, "Missing", "", "none"},
        {Op::Path, "", "", "$"},  // the open key stays the one it was
        {Op::ReadString, "missing", "", ""},
        {Op::ReadInteger, "missing", "", "error"},
        {Op::ReadBinary, "missing", "", "error"},
        {Op::WriteInteger, "s", "5", ""},  // a value can change its type
        {Op::ReadInteger, "s", "", "5"},
        {Op::WriteString, "", "default", ""},  // the key's default value
        {Op::ReadString, "", "", "default"}}},
      {"wrong type",
       {{Op::Open, "$", "create", "true"},
        {Op::WriteString, "s", "12", ""},
        {Op::WriteInteger, "i", "3", ""},
        {Op::WriteBinary, "b", "0c000000", ""},
        {Op::ReadInteger, "s", "", "error"},
        {Op::ReadInteger, "b", "", "error"},
        {Op::ReadString, "i", "", "error"},
        {Op::ReadString, "b", "", "error"},
        {Op::ReadBinary, "i", "", "error"},
        {Op::ReadBinary, "s", "", "error"},
        {Op::ReadInteger, "i", "", "3"}}},
      {"no key open",
       {{Op::WriteString, "s", "x", "error"},
        {Op::ReadInteger, "s", "", "error"},
        {Op::ReadString, "s", "", ""},
        {Op::ValueExists, "s", "", "false"},
        {Op::DeleteValue, "s", "", "false"},
        {Op::ValueNames, "", "", ""},
        {Op::Values, "", "", ""},
        {Op::KeyValues, "$\\Missing", "", "none"}}},
      {"letter case",
       {{Op::Open, "$\\MixedCase", "create", "true"},
        {Op::WriteString, "ValueName", "x", ""},
        {Op::ReadString, "VALUENAME", "", "x"},
        {Op::WriteString, "valuename", "y", ""},
        {Op::ValueNames, "", "", "ValueName"},
        {Op::Values, "", "", "ValueName=1:79"},  // one value, named as first written
        {Op::Open, "$", "", "true"},
        {Op::KeyNames, "", "", "MixedCase"},
        {Op::KeyExists, "$\\mixedcase", "", "true"},
        {Op::Open, "$\\MIXEDCASE", "create", "true"},
        {Op::ReadString, "ValueName", "", "y"},
        {Op::Open, "$", "", "true"},
        {Op::KeyNames, "", "", "MixedCase"},
        {Op::DeleteKey, "$\\mIxEdCaSe", "", "true"},
        {Op::KeyNames, "", "", ""}}},
      {"relative paths",
       {{Op::Open, "$", "create", "true"},
        {Op::Open, "Child", "create", "true"},
        {Op::Path, "", "", "$\\Child"},
        {Op::Open, "Grand", "create", "true"},
        {Op::Path, "", "", "$\\Child\\Grand"},
        {Op::KeyExists, "Nothing", "", "false"},
        {Op::KeyExists, "$", "", "true"},
        {Op::Open, "$\\Child", "", "true"},
        {Op::KeyExists, "Grand", "", "true"},
        {Op::Create, "Other\\Deeper", "", "true"},
        {Op::KeyExists, "$\\Child\\Other\\Deeper", "", "true"},
        {Op::Close, "", "", ""},
        {Op::KeyExists, "Grand", "", "false"},  // relative to the root once closed
        {Op::Open, "Software", "", "true"},
        {Op::Path, "", "", "Software"}}},
      {"enumerate",
       {{Op::Open, "$\\E", "create", "true"},
        {Op::ValueNames, "", "", ""},
        {Op::Values, "", "", ""},
        {Op::KeyNames, "", "", ""},
        {Op::HasSubKeys, "", "", "false"},
        {Op::WriteString, "beta", "1", ""},
        {Op::WriteInteger, "Alpha", "2", ""},
        {Op::WriteBinary, "GAMMA", "00", ""},
        {Op::ValueNames, "", "", "Alpha,beta,GAMMA"},
        {Op::Create, "zulu", "", "true"},
        {Op::Create, "Yankee", "", "true"},
        {Op::Create, "xray\\inner", "", "true"},
        {Op::KeyNames, "", "", "xray,Yankee,zulu"},  // subkeys come sorted
        {Op::HasSubKeys, "", "", "true"},
        {Op::Open, "zulu", "", "true"},
        {Op::HasSubKeys, "", "", "false"}}},
      {"delete",
       {{Op::Open, "$\\D\\E\\F", "create", "true"},
        {Op::WriteString, "v", "x", ""},
        {Op::Open, "$\\D", "", "true"},
        {Op::WriteString, "w", "x", ""},
        {Op::Close, "", "", ""},
        {Op::DeleteKey, "$\\D", "", "true"},
        {Op::KeyExists, "$\\D", "", "false"},
        {Op::KeyExists, "$\\D\\E\\F", "", "false"},
        {Op::KeyExists, "$", "", "true"},
        {Op::DeleteKey, "$\\D", "", "false"},
        {Op::Open, "$", "", "true"},
        {Op::Create, "R\\S\\T", "", "true"},
        {Op::DeleteKey, "R", "", "true"},  // relative to the open key
        {Op::KeyExists, "$\\R", "", "false"},
        {Op::WriteString, "v", "x", ""},
        {Op::DeleteValue, "missing", "", "false"},
        {Op::DeleteValue, "V", "", "true"},
        {Op::ValueExists, "v", "", "false"}}},
      {"an empty path deletes nothing",
       {{Op::Open, "$\\Kept\\Inner", "create", "true"},
        {Op::WriteString, "v", "x", ""},
        {Op::DeleteKey, "", "", "false"},
        {Op::DeleteKey, "\\", "", "false"},
        {Op::DeleteKey, "\\\\", "", "false"},
        {Op::KeyExists, "$\\Kept\\Inner", "", "true"},
        {Op::ValueExists, "v", "", "true"},
        {Op::Close, "", "", ""},
        {Op::DeleteKey, "", "", "false"},
        {Op::KeyExists, "$\\Kept\\Inner", "", "true"},
        {Op::DeleteKey, "$\\Kept", "", "true"},
        {Op::KeyExists, "$\\Kept", "", "false"}}},
      {"read-only key",
       {{Op::Open, "$", "create", "true"},
        {Op::WriteString, "v", "x", ""},
        {Op::OpenReadOnly, "$\\missing", "", "false"},
        {Op::OpenReadOnly, "$", "", "true"},
        {Op::ReadString, "v", "", "x"},
        {Op::WriteString, "v", "y", "error"},
        {Op::DeleteValue, "v", "", "false"},
        {Op::ReadString, "v", "", "x"}}},
      {"roots are separate",
       {{Op::Root, "HKLM", "", ""},
        {Op::Open, "$", "create", "true"},
        {Op::WriteString, "where", "machine", ""},
        {Op::Root, "HKCU", "", ""},
        {Op::Open, "$", "", "false"},
        {Op::Open, "$", "create", "true"},
        {Op::ReadString, "where", "", ""},
        {Op::Root, "HKLM", "", ""},
        {Op::Open, "$", "", "true"},
        {Op::ReadString, "where", "", "machine"}}},
      {"classes root over the machine's classes",
       {{Op::Root, "HKLM", "", ""},
        {Op::Open, "\\Software\\Classes\\%\\Shared", "create", "true"},
        {Op::WriteString, "who", "machine", ""},
        {Op::Root, "HKCR", "", ""},
        {Op::KeyExists, "\\%\\Missing", "", "false"},
        {Op::Open, "\\%\\Shared", "", "true"},
        {Op::ReadString, "who", "", "machine"},
        {Op::WriteString, "written", "v", ""},     // only the machine has the key
        {Op::Open, "\\%\\New", "create", "true"},  // new keys go to the machine
        {Op::Root, "HKLM", "", ""},
        {Op::Open, "\\Software\\Classes\\%\\Shared", "", "true"},
        {Op::ReadString, "written", "", "v"},
        {Op::KeyExists, "\\Software\\Classes\\%\\New", "", "true"},
        {Op::Root, "HKCR", "", ""},
        {Op::DeleteKey, "\\%\\New", "", "true"},
        {Op::Root, "HKLM", "", ""},
        {Op::KeyExists, "\\Software\\Classes\\%\\New", "", "false"}}},
      {"merged classes root",
       {{Op::Root, "HKLM", "", ""},
        {Op::Open, "\\Software\\Classes\\%\\Shared", "create", "true"},
        {Op::WriteString, "who", "machine", ""},
        {Op::WriteString, "m", "1", ""},
        {Op::Create, "\\Software\\Classes\\%\\MachineOnly", "", "true"},
        {Op::Root, "HKCU", "", ""},
        {Op::Open, "\\Software\\Classes\\%\\Shared", "create", "true"},
        {Op::WriteString, "who", "user", ""},
        {Op::Create, "\\Software\\Classes\\%\\UserOnly", "", "true"},
        {Op::Root, "HKCR", "", ""},
        {Op::Open, "\\%\\Shared", "", "true"},
        {Op::ReadString, "who", "", "user"},  // the user's value hides the machine's
        {Op::ReadString, "m", "", "1"},
        {Op::ValueNames, "", "", "m,who"},
        {Op::Values, "", "", "m=1:31,who=1:75736572"},
        {Op::WriteString, "written", "v", ""},  // goes to the user's key, which exists
        {Op::Open, "\\%", "", "true"},
        {Op::KeyNames, "", "", "MachineOnly,Shared,UserOnly"},
        {Op::KeyExists, "UserOnly", "", "true"},
        {Op::Root, "HKCU", "", ""},
        {Op::Open, "\\Software\\Classes\\%\\Shared", "", "true"},
        {Op::ReadString, "written", "", "v"},
        {Op::Root, "HKLM", "", ""},
        {Op::Open, "\\Software\\Classes\\%\\Shared", "", "true"},
        {Op::ValueExists, "written", "", "false"}},
       true},
  };
  return cases;
}

// GoogleTest makes a new fixture object for each case, so the set-up and clean-up of RegistryTest
// surround every one of them.
class RegistryTableTest : public RegistryTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RegistryTableTest, GivesTheListedResults) {
  // Decided before a key is touched, so a skipped case leaves nothing in the registry.
  if (GetParam().needsMergedClasses && RunningUnderWine()) {
    GTEST_SKIP() << "Wine does not merge the user's classes into HKEY_CLASSES_ROOT";
  }
  TRegistry reg;
  const std::string base = Base();
  const std::string shown = base.substr(1);  // CurrentPath has no leading backslash
  int index = 0;
  for (const Step& step : GetParam().steps) {
    // Raised before it is used, so the step number in a failure message counts from 1.
    ++index;
    // The same "$" is filled in differently on the two sides: paths handed to the registry get the
    // base with its leading backslash, the expected text gets it without. With the base \K,
    // "$\A\B" is opened as "\K\A\B" and expected back as "K\A\B".
    Step expanded{step.op, Expand(step.a, base, ClassName()), Expand(step.b, base, ClassName()),
                  Expand(step.expect, shown, ClassName())};
    std::string result;
    // Only registry errors become a result, so an unexpected one shows up as "error" against the
    // expected text, and a missing one as the text against "error". Other exceptions end the test.
    try {
      result = RunStep(reg, expanded);
    } catch (const ERegistryException&) {
      result = "error";
    }
    // A mismatch does not stop the case, so later steps may fail merely because an earlier one
    // did; the first step reported is the one to look at. The message shows the path as it is
    // written in the table.
    EXPECT_EQ(result, expanded.expect) << "step " << index << " (" << step.a << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, RegistryTableTest, ::testing::ValuesIn(Cases()),
                         [](const auto& testInfo) {
                           std::string name = testInfo.param.name;
                           // GoogleTest allows only letters, digits and underscores in a test
                           // name, so "read-only key" becomes read_only_key. The cast to unsigned
                           // char is needed because std::isalnum is undefined for negative values.
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });

// Neither object closes its key between the steps, so a write has to be visible to the other
// before any close could have saved it. The changes are tried in both directions, and a deletion
// as well as writes.
TEST_F(RegistryTest, TwoObjectsOnOneKeySeeEachOthersWritesAtOnce) {
  TRegistry writer;
  TRegistry reader;
  ASSERT_TRUE(writer.OpenKey(Base(), true));
  ASSERT_TRUE(reader.OpenKey(Base(), false));
  writer.WriteInteger("Count", 1);
  EXPECT_EQ(reader.ReadInteger("Count"), 1);
  reader.WriteString("Back", "from the reader");
  EXPECT_EQ(writer.ReadString("Back"), "from the reader");
  writer.DeleteValue("Count");
  EXPECT_FALSE(reader.ValueExists("Count"));
}

TEST_F(RegistryTest, ThreadsWritingAtOnceLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  std::vector<std::thread> threads;
  // Every thread has its own object and its own key, so what they contend for is the registry
  // beneath and not a single value. The thread number is captured by value because the loop
  // changes it while the threads run.
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      TRegistry reg;
      const std::string key = Base() + "\\T" + std::to_string(t);
      // A thread that cannot open its key just stops; its values are then missing from the count
      // at the end, which fails the test.
      if (!reg.OpenKey(key, true)) return;
      for (int i = 0; i < kEach; ++i) {
        reg.WriteInteger("v" + std::to_string(i), i);
        // True for i = 49, 99, 149 and 199, so each thread opens its key again four times, the
        // last time after its final write.
        if (i % 50 == 49 && !reg.OpenKey(key, false)) return;  // saves while the others write
      }
    });
  }
  // All threads must be finished before the counting starts, and a std::thread destroyed without
  // being joined would end the program.
  for (auto& thread : threads) thread.join();
  TRegistry reg;
  int found = 0;
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_TRUE(reg.OpenKey(Base() + "\\T" + std::to_string(t), false));
    for (int i = 0; i < kEach; ++i) {
      // The existence check comes first because reading a missing integer throws, which would end
      // the test instead of lowering the count. The condition adds 1 or 0, and 4 threads with 200
      // values each must make 800.
      found +=
          reg.ValueExists("v" + std::to_string(i)) && reg.ReadInteger("v" + std::to_string(i)) == i;
    }
  }
  EXPECT_EQ(found, kThreads * kEach);
}

TEST_F(RegistryTest, ValuesOfEveryTypeKeepTheirTypeAndData) {
  // The strings hold quotes, backslashes and a line break, which a registry kept as quoted text
  // must be able to store and give back. The multi-string is built with its length, 5 + 1 + 6 + 1
  // = 13, because it would otherwise end at its first zero. The dword has its top bit set, beyond
  // the range of a positive int.
  const std::vector<std::pair<std::string, TRegValue>> values = {
      {"sz", TRegValue::String("plain")},
      {"sz with quotes", TRegValue::String("say \"hi\" \\ back\\")},
      {"sz with lines", TRegValue::String("one\r\ntwo")},
      {"expand", TRegValue::String("%TEMP%\\x", kRegExpandSz)},
      {"multi", TRegValue::String(std::string("first\0second\0", 13), kRegMultiSz)},
      {"dword", TRegValue::Dword(0xDEADBEEF)},
      {"qword", TRegValue::Binary("\x01\x02\x03\x04\x05\x06\x07\x08", 8, kRegQword)},
      {"none", TRegValue::Binary("\x09", 1, kRegNone)},
  };
  {
    // The writing object is gone before the values are read through a new one, so nothing it held
    // itself can stand in for what the registry kept.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base(), true));
    for (const auto& [name, value] : values) reg.WriteValue(name, value);
  }
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), false));
  for (const auto& [name, value] : values) {
    TRegValue read;
    // Read raw, without conversion, so that both the type number and the exact bytes can be
    // compared, even for types that have no reader of their own.
    ASSERT_TRUE(reg.ReadValue(name, read)) << name;
    EXPECT_EQ(read.Type, value.Type) << name;
    EXPECT_EQ(read.Data, value.Data) << name;
  }
  EXPECT_EQ(reg.GetDataType("expand"), TRegDataType::rdExpandString);
  // The text comes back with %TEMP% still in it: reading does not expand the variable. A
  // multi-string, by contrast, is refused as a string, although ReadValue above delivers it.
  EXPECT_EQ(reg.ReadString("expand"), "%TEMP%\\x");
  EXPECT_EQ(reg.GetDataType("multi"), TRegDataType::rdUnknown);
  EXPECT_THROW(reg.ReadString("multi"), ERegistryException);
}

TEST_F(RegistryTest, BinaryReadIntoABufferRefusesOneThatIsTooSmall) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), true));
  const uint8_t data[5] = {1, 2, 3, 4, 5};
  reg.WriteBinaryData("b", data, 5);
  uint8_t buffer[8] = {};
  // The result is the number of bytes stored, 5, and not the size of the buffer, 8.
  EXPECT_EQ(reg.ReadBinaryData("b", buffer, 8), 5);
  EXPECT_EQ(buffer[4], 5);
  EXPECT_EQ(reg.GetDataSize("b"), 5);
  // A missing value is reported as -1 here, not by an exception as when its data is read.
  EXPECT_EQ(reg.GetDataSize("missing"), -1);
  uint8_t small[4] = {};
  // Four bytes of room for five of data raises an error; the data is not cut short to fit.
  EXPECT_THROW(reg.ReadBinaryData("b", small, 4), ERegistryException);
}

// An object made for UTF-8 names keys and values in any script, whatever the system's code
// page (on POSIX every object does); names keep their case and match in any case.
TEST_F(RegistryTest, AUtf8ObjectNamesKeysAndValuesInAnyScript) {
  TRegistry reg(kKeyAllAccess, TRegStrings::Utf8);
  ASSERT_TRUE(reg.OpenKey(Base() + "\\Документы\\日本", true));
  reg.WriteString("Имя", "Ünïcödé");
  reg.WriteWideString("Wide", Utf8ToWide("Ελληνικά"));
  std::vector<std::string> names = reg.ValueNames();
  // The sort is by bytes, and the UTF-8 form of a Cyrillic letter starts above the ASCII range, so
  // "Wide" comes first.
  std::sort(names.begin(), names.end());  // Windows lists them in the order they came
  EXPECT_EQ(names, (std::vector<std::string>{"Wide", "Имя"}));
  EXPECT_EQ(reg.ReadString("имя"), "Ünïcödé");
  EXPECT_EQ(reg.ReadString("Wide"), "Ελληνικά");
  TRegValue value;
  ASSERT_TRUE(reg.ReadValue("Имя", value));
  EXPECT_EQ(value.Text(), "Ünïcödé");
  ASSERT_TRUE(reg.OpenKeyReadOnly(Base() + "\\документы"));
  // The key was opened in lower case. The names listed are those given at creation, while the path
  // on the next line repeats the spelling used to open it.
  EXPECT_EQ(reg.KeyNames(), std::vector<std::string>{"日本"});
  EXPECT_EQ(reg.CurrentPath(), Base().substr(1) + "\\документы");
  reg.CloseKey();
  // Matches in upper case too, and takes the subkey along with the key.
  EXPECT_TRUE(reg.DeleteKey(Base() + "\\ДОКУМЕНТЫ"));
  EXPECT_FALSE(reg.KeyExists(Base() + "\\Документы"));
}

TEST_F(RegistryTest, ErrorsNameTheValue) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Base(), true));
  reg.WriteString("Text", "x");
  // FAIL stands after the call because a read that raised nothing would otherwise let the test
  // pass unnoticed. The two blocks tell the cases apart: a value of the wrong type and a value
  // that is not there have different messages, and both carry the name in quotes.
  try {
    reg.ReadInteger("Text");
    FAIL() << "no error";
  } catch (const mev::Exception& e) {  // a registry error is one of the platform's errors
    EXPECT_STREQ(e.what(), "Invalid data type for 'Text'");
  }
  try {
    reg.ReadInteger("Gone");
    FAIL() << "no error";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Failed to get data for 'Gone'");
  }
}

TEST_F(RegistryTest, AKeyDeletedUnderAnOpenObjectNoLongerTakesValues) {
  TRegistry holder;
  ASSERT_TRUE(holder.OpenKey(Base() + "\\Doomed", true));
  TRegistry other;
  ASSERT_TRUE(other.DeleteKey(Base() + "\\Doomed"));
  // The write must fail and not bring the key back, which the last check confirms through the
  // other object. Asking for a value through the stale object is no error; it simply finds none.
  EXPECT_THROW(holder.WriteString("v", "x"), ERegistryException);
  EXPECT_FALSE(holder.ValueExists("v"));
  EXPECT_FALSE(other.KeyExists(Base() + "\\Doomed"));
}

}  // namespace
}  // namespace mev::os::testing
