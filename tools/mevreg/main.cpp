// mevreg: reg.exe's query, add, delete, export and import on the machine's registry. On POSIX it
// works on the hives of the simulated machine (MEV_MACHINE, or --machine), on Windows on the
// real registry. Its registry objects speak UTF-8, as its command line and .reg text do, so
// that on Windows too a name outside the system code page arrives whole.
// Exit codes: 0 success, 1 a key or value is missing, 2 bad usage, 3 any other failure (a file
// that cannot be read or written, a damaged .reg text or hive, a value that exists without /f).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/ole/strings.h"
#include "platform/os/machine.h"
#include "platform/os/reg_names.h"
#include "platform/os/reg_text.h"
#include "platform/os/registry.h"
#include "tools/common/command_line.h"
#include "tools/common/escaped_text.h"
#include "tools/common/reg_tree.h"
#include "tools/mevreg/reg_file.h"
#include "tools/mevreg/switches.h"
#include "tools/mevreg/value_forms.h"

namespace {

using namespace mev::os;
using mev::tools::ApplyRegEntries;
using mev::tools::ChildKey;
using mev::tools::Escaped;
using mev::tools::ExportKeyTree;
using mev::tools::FullKeyName;
using mev::tools::RootHandle;
using mev::tools::Switches;
using mev::tools::SwitchSpec;

constexpr int kOk = 0;
constexpr int kMissing = 1;
constexpr int kUsage = 2;
constexpr int kFailure = 3;

// Printed by the verbs that change something and by an export to a file. An export to standard
// output leaves it out, so that the output is the .reg text alone.
constexpr const char* kDone = "The operation completed successfully.\n";

// Goes to standard output with exit code 0 when help is asked for, and to standard error after the
// message of a usage error.
constexpr const char* kUsageText =
    "usage: mevreg [--machine DIR] VERB ...\n"
    "  mevreg query KEY [/v NAME | /ve] [/s] [/f DATA] [/t TYPE] [/reg:32|/reg:64]\n"
    "      show a key's values and subkeys (/s: and everything below), or one value;\n"
    "      /f shows what contains DATA (names and data, any case), /t values of one type\n"
    "  mevreg add KEY [/v NAME | /ve] [/t TYPE] [/s SEPARATOR] [/d DATA] [/f]\n"
    "      create a key, or write a value (/f: over one that exists); TYPE is REG_SZ (the\n"
    "      default), REG_EXPAND_SZ, REG_MULTI_SZ (items split at \\0 or SEPARATOR),\n"
    "      REG_DWORD, REG_QWORD (decimal or 0x hex), REG_BINARY, REG_NONE (hex digits)\n"
    "  mevreg delete KEY [/v NAME | /ve | /va] [/f]\n"
    "      delete a key with everything below it, one value, or (/va) all of its values\n"
    "  mevreg export KEY FILE [/y]\n"
    "      write KEY and everything below it as a .reg file (UTF-16LE, as regedit writes it;\n"
    "      /y: over a file that exists); FILE - writes the text to standard output as UTF-8\n"
    "  mevreg import FILE\n"
    "      apply a .reg file (UTF-16LE or UTF-8; - reads standard input)\n"
    "KEY is ROOT\\path with ROOT one of HKEY_CURRENT_USER (HKCU), HKEY_LOCAL_MACHINE (HKLM),\n"
    "HKEY_CLASSES_ROOT (HKCR). /reg:32 and /reg:64 pick the registry view on Windows.\n"
#ifndef _WIN32
    "The registry is the one of the machine folder: --machine DIR, else $MEV_MACHINE, else\n"
    "~/.local/share/mevaddin/machine (hives in DIR/registry).\n"
#endif
    "Exit codes: 0 success, 1 a key or value is missing, 2 bad usage, 3 any other failure.\n";

// A failure with its exit code; main prints the message.
struct TExit {
  int Code;
  // May be empty with kUsage, where the usage text says enough; main then leaves out the `mevreg:`
  // line.
  std::string Message;
};

// Access bits of the registry view that /reg:32 or /reg:64 picked (Windows only).
uint32_t g_view = 0;

// A bad root is a mistake in the command, so it ends with kUsage, while a well-formed key that
// does not exist ends with kMissing in Open.
TRegFullPath ParseKey(const std::string& text) {
  auto key = ParseFullKeyPath(text);
  if (!key) {
    throw TExit{kUsage,
                "not a registry key (it must start with HKCU, HKLM or HKCR): " + Escaped(text)};
  }
  return *key;
}

std::string Shown(const TRegFullPath& key) {
  return Escaped(FullKeyName(key));
}

// "\\" + path, spelled so that GCC 12 at -O3 sees no overlap in it (a false -Wrestrict).
std::string Absolute(const std::string& path) {
  std::string out(1, '\\');
  out += path;
  return out;
}

void Open(TRegistry& reg, const TRegFullPath& key) {
  reg.SetRootKey(RootHandle(key.Root));
  if (!reg.OpenKeyReadOnly(Absolute(key.Path))) {
    throw TExit{kMissing, "key not found: " + Shown(key)};
  }
}

// The key's path in the letter case that the registry keeps, whatever case was typed.
TRegFullPath Canonical(const TRegFullPath& key) {
  // Goes down from the root one part at a time: opens the path found so far, looks for the next
  // part among its subkeys and appends the stored spelling. With only `Software` stored,
  // `software\NEW\sub` becomes `Software\NEW\sub`. Add relies on the missing parts being kept,
  // since it creates them.
  TRegistry reg(kKeyRead | g_view, TRegStrings::Utf8);
  reg.SetRootKey(RootHandle(key.Root));
  TRegFullPath out{key.Root, {}};
  bool exists = true;  // the parts after a missing one stay as typed
  for (const std::string& part : SplitKeyPath(key.Path)) {
    // A part that was not found is appended as typed, so the next open fails and `exists` turns
    // false for the rest of the walk; the && then spares further opens.
    exists = exists && reg.OpenKeyReadOnly(Absolute(out.Path));
    std::string found = part;
    if (exists) {
      for (const std::string& name : reg.KeyNames()) {
        if (SameName(name, part)) found = name;
      }
    }
    out.Path += (out.Path.empty() ? "" : "\\") + found;
  }
  return out;
}

// Read adds these to the switches of whichever verb calls it, so a verb does not list them itself.
// Off Windows they are accepted and leave g_view at 0.
const std::vector<SwitchSpec> kViewSwitches = {{"reg:32", false}, {"reg:64", false}};

std::vector<SwitchSpec> WithViews(std::vector<SwitchSpec> specs) {
  specs.insert(specs.end(), kViewSwitches.begin(), kViewSwitches.end());
  return specs;
}

// The verbs call this first, because it also sets g_view, which Canonical and the registry objects
// opened later combine with their access bits. Called after them, it would let one command look at
// two different views.
Switches Read(const std::vector<std::string>& args, const std::vector<SwitchSpec>& specs) {
  try {
    Switches s(args, WithViews(specs));
    // This TExit passes the handler below, which catches BadSwitches alone.
    if (s.Has("reg:32") && s.Has("reg:64")) throw TExit{kUsage, "/reg:32 or /reg:64, not both"};
#ifdef _WIN32
    if (s.Has("reg:32")) g_view = KEY_WOW64_32KEY;
    if (s.Has("reg:64")) g_view = KEY_WOW64_64KEY;
#endif
    return s;
  } catch (const mev::tools::BadSwitches& e) {
    throw TExit{kUsage, e.what()};
  }
}

// The value that /v NAME, /ve or a legacy second word (@ for the default) names; nullopt for
// none. Raises for more than one.
std::optional<std::string> ValueNamed(const Switches& s, size_t keyWords) {
  // `keyWords` is how many plain words the verb takes for itself; one more is the legacy value
  // name. The result tells three cases apart: nullopt for no value named, an empty string for the
  // default value, and other text for a named one. `@` means the default only as the legacy word:
  // `/v @` names a value called `@`.
  std::optional<std::string> name;
  int given = 0;
  if (auto v = s.Value("v")) name = *v, ++given;
  if (s.Has("ve")) name = std::string(), ++given;
  if (s.Positional().size() == keyWords + 1) {
    const std::string& word = s.Positional()[keyWords];
    name = word == "@" ? std::string() : word;
    ++given;
  }
  // Counting is needed because a later form overwrites `name`: `/v A /ve` would otherwise quietly
  // act on the default value.
  if (given > 1) throw TExit{kUsage, "name one value: /v NAME or /ve"};
  return name;
}

std::string ValueLabel(const std::string& utf8Name) {
  return utf8Name.empty() ? std::string("(Default)") : Escaped(utf8Name);
}

std::string ValueLine(const std::string& utf8Name, const TRegValue& utf8Value) {
  return "    " + ValueLabel(utf8Name) + "    " + RegTypeName(utf8Value.Type) + "    " +
         mev::tools::ShowData(utf8Value);
}

// `query`: what to show, and how much was shown.
class QueryRun {
 public:
  QueryRun(const Switches& s, std::optional<std::string> value) : value_(std::move(value)) {
    recurse_ = s.Has("s");
    find_ = s.Value("f");
    // The empty text matches everything in Contains, but find_ stays set, so the query still
    // counts as a search: it prints the closing count, and a key without values gets no heading.
    if (find_ && *find_ == "*") find_ = std::string();
    if (auto t = s.Value("t")) {
      type_ = mev::tools::TypeByName(*t);
      if (!type_) throw TExit{kUsage, "unknown value type: " + Escaped(*t)};
    }
  }

  // Shows the key (and with /s everything below); the number of matching values and keys.
  int Show(const TRegFullPath& key) {
    // Works in three steps: collect the value lines that pass the filters, print the key with
    // them, then list the subkeys or go down into them. Raises kMissing through Open when the key
    // is not there.
    TRegistry reg(kKeyRead | g_view, TRegStrings::Utf8);
    Open(reg, key);
    std::vector<std::string> lines;
    for (const std::string& name : reg.ValueNames()) {
      // The filters add up: a value must pass the name, the type and the text that were given. The
      // type is compared before the text, so data is turned into its shown form only for values
      // still in question.
      if (value_ && !SameName(name, *value_)) continue;
      TRegValue value;
      if (!reg.ReadValue(name, value)) continue;
      if (type_ && value.Type != *type_) continue;
      // The data is searched in the form in which it is printed, so what matches is what the user
      // sees in the output.
      if (find_ && !Contains(name) && !Contains(mev::tools::ShowData(value))) continue;
      lines.push_back(ValueLine(name, value));
    }
    // The default value that is not set shows so, as Windows shows it.
    if (value_ && value_->empty() && lines.empty() && !recurse_ && !type_ && !find_) {
      lines.push_back("    (Default)    REG_SZ    (value not set)");
      ++matches_;
    }
    // An unfiltered query prints the heading even for a key without values. With a filter, a key
    // without a matching value prints none, so `/s /v Path` shows just the keys that hold `Path`.
    const bool filtered = value_ || type_ || find_;
    if (!lines.empty() || !filtered) {
      std::cout << "\n" << Shown(key) << "\n";
      for (const std::string& line : lines) std::cout << line << "\n";
    }
    matches_ += static_cast<int>(lines.size());
    // The names are copied and the key closed before going down, so that a deep tree does not keep
    // a key open for each level.
    const std::vector<std::string> subkeys = reg.KeyNames();
    reg.CloseKey();
    bool listed = false;  // a blank line before the list of subkeys
    for (const std::string& sub : subkeys) {
      const TRegFullPath child = ChildKey(key, sub);
      if (recurse_) {
        // The nested call adds to the same matches_ and returns the running total, so adding its
        // result here would count matches twice.
        Show(child);
      } else if (!value_ && !type_ && (!find_ || Contains(sub))) {
        if (!listed) std::cout << "\n";
        listed = true;
        std::cout << Shown(child) << "\n";
        if (find_) ++matches_;
      }
    }
    return matches_;
  }

  bool Searching() const { return recurse_ || find_.has_value(); }
  bool LooksForValue() const { return value_.has_value(); }

 private:
  // Needs find_ to be set; the callers test it first. Both sides are folded, so letter case does
  // not matter.
  bool Contains(const std::string& text) const {
    return find_->empty() || FoldName(text).find(FoldName(*find_)) != std::string::npos;
  }

  // In these three an unset optional means no filter. An empty value_ is not the same: it asks for
  // the default value.
  std::optional<std::string> value_;
  std::optional<uint32_t> type_;
  std::optional<std::string> find_;
  bool recurse_ = false;
  int matches_ = 0;
};

int Query(const std::vector<std::string>& args) {
  // `true` marks a switch that takes a value. The same letter differs between verbs: /f and /s
  // take text here and a flag respectively, while in Add /f is the flag and /s takes the
  // separator.
  const Switches s =
      Read(args, {{"v", true}, {"ve", false}, {"s", false}, {"f", true}, {"t", true}});
  // The second plain word, if there is one, is the legacy value name that ValueNamed reads.
  if (s.Positional().empty() || s.Positional().size() > 2) throw TExit{kUsage, ""};
  const std::optional<std::string> value = ValueNamed(s, 1);
  const TRegFullPath key = Canonical(ParseKey(s.Positional()[0]));
  QueryRun run(s, value);
  const int matches = run.Show(key);
  if (run.Searching()) std::cout << "\nEnd of search: " << matches << " match(es) found.\n";
  // Finding nothing is an error only when a value was named: `/f` or `/t` alone without a match
  // still ends with 0. A missing key has already been raised by Show.
  if (run.LooksForValue() && matches == 0) {
    throw TExit{kMissing, "value not found: " + ValueLabel(*value) + " in " + Shown(key)};
  }
  return kOk;
}

int Add(const std::vector<std::string>& args) {
  const Switches s =
      Read(args, {{"v", true}, {"ve", false}, {"t", true}, {"s", true}, {"d", true}, {"f", false}});
  if (s.Positional().size() != 1) throw TExit{kUsage, ""};
  const std::optional<std::string> name = ValueNamed(s, 1);
  const TRegFullPath key = Canonical(ParseKey(s.Positional()[0]));
  // These switches describe a value, so without a name they would have no effect and are refused.
  // With none of them, `add KEY` just creates the key.
  if (!name && (s.Has("t") || s.Has("d") || s.Has("s"))) {
    throw TExit{kUsage, "name the value with /v NAME or /ve"};
  }
  uint32_t type = kRegSz;
  if (auto t = s.Value("t")) {
    const auto known = mev::tools::TypeByName(*t);
    if (!known) throw TExit{kUsage, "unknown value type: " + Escaped(*t)};
    type = *known;
  }
  if (s.Has("s") && type != kRegMultiSz) throw TExit{kUsage, "/s is for REG_MULTI_SZ only"};
  TRegValue value;
  try {
    // Parsed before the registry is opened for writing, so bad data does not leave a new, empty
    // key behind. Without /d the data is the empty text.
    value = mev::tools::ParseData(type, s.Value("d").value_or(""), s.Value("s").value_or(""));
  } catch (const mev::tools::BadData& e) {
    throw TExit{kUsage, e.what()};
  }
  TRegistry reg(kKeyAllAccess | g_view, TRegStrings::Utf8);
  reg.SetRootKey(RootHandle(key.Root));
  if (!reg.OpenKey(Absolute(key.Path), true)) throw TExit{kFailure, "cannot create " + Shown(key)};
  if (name) {
    // A value can exist only in a key that was there before, so this refusal leaves no newly
    // created key.
    if (reg.ValueExists(*name) && !s.Has("f")) {
      throw TExit{kFailure, "the value " + ValueLabel(*name) + " exists in " + Shown(key) +
                                "; /f writes over it"};
    }
    reg.WriteValue(*name, value);
  }
  reg.CloseKey();
  reg.Flush();
  std::cout << kDone;
  return kOk;
}

int Delete(const std::vector<std::string>& args) {
  const Switches s = Read(args, {{"v", true}, {"ve", false}, {"va", false}, {"f", false}});
  if (s.Positional().empty() || s.Positional().size() > 2) throw TExit{kUsage, ""};
  const std::optional<std::string> name = ValueNamed(s, 1);
  if (name && s.Has("va")) throw TExit{kUsage, "/va deletes every value: name none with it"};
  const TRegFullPath key = Canonical(ParseKey(s.Positional()[0]));
  TRegistry reg(kKeyAllAccess | g_view, TRegStrings::Utf8);
  reg.SetRootKey(RootHandle(key.Root));
  // With no value named and no /va the whole key goes, with everything below it. The root check
  // belongs to this branch alone: /v, /ve and /va do work on a root key, whose path is empty.
  if (!name && !s.Has("va")) {
    if (key.Path.empty()) throw TExit{kUsage, "a root key cannot be deleted"};
    if (!reg.DeleteKey(Absolute(key.Path))) throw TExit{kMissing, "key not found: " + Shown(key)};
    std::cout << kDone;
    return kOk;
  }
  if (!reg.OpenKey(Absolute(key.Path), false)) {
    throw TExit{kMissing, "key not found: " + Shown(key)};
  }
  if (s.Has("va")) {
    // A key that has no values is no error here; the command then succeeds without deleting
    // anything.
    for (const std::string& each : reg.ValueNames()) reg.DeleteValue(each);
  } else if (!reg.DeleteValue(*name)) {
    throw TExit{kMissing, "value not found: " + ValueLabel(*name) + " in " + Shown(key)};
  }
  reg.CloseKey();
  reg.Flush();
  std::cout << kDone;
  return kOk;
}

int Export(const std::vector<std::string>& args) {
  const Switches s = Read(args, {{"y", false}});
  if (s.Positional().size() != 2) throw TExit{kUsage, ""};
  const TRegFullPath key = Canonical(ParseKey(s.Positional()[0]));
  const std::string& file = s.Positional()[1];
  TRegTextWriter writer;
  // The tree is gathered in memory before the target is looked at, so a missing key neither
  // creates nor empties a file.
  if (!ExportKeyTree(key, writer, g_view)) throw TExit{kMissing, "key not found: " + Shown(key)};
  if (file == "-") {
#ifdef _WIN32
    std::cout.flush();
    _setmode(_fileno(stdout), _O_BINARY);  // the text has its own line ends
#endif
    std::cout << writer.Text();
    return kOk;
  }
  const std::filesystem::path path = mev::tools::PathFromUtf8(file);
  std::error_code ec;
  // When the check itself fails, exists() gives false and the write below is tried, which then
  // reports the trouble as kFailure.
  if (std::filesystem::exists(path, ec) && !s.Has("y")) {
    throw TExit{kFailure, Escaped(file) + " exists; /y writes over it"};
  }
  if (!mev::tools::WriteRegFile(path, writer.Text())) {
    throw TExit{kFailure, "cannot write " + Escaped(file)};
  }
  std::cout << kDone;
  return kOk;
}

int Import(const std::vector<std::string>& args) {
  const Switches s = Read(args, {});
  if (s.Positional().size() != 1) throw TExit{kUsage, ""};
  const std::string& file = s.Positional()[0];
  std::ostringstream bytes;
  if (file == "-") {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);  // UTF-16 text must reach the parser as it is
#endif
    bytes << std::cin.rdbuf();
  } else {
    std::ifstream in(mev::tools::PathFromUtf8(file), std::ios::binary);
    if (!in) throw TExit{kFailure, "cannot read " + Escaped(file)};
    // For an empty file this sets the stream's fail state, but bytes.str() is still valid and
    // hands the parser an empty text.
    bytes << in.rdbuf();
  }
  // The whole text is read before anything is applied, so a damaged file changes nothing.
  std::vector<TRegTextEntry> entries;
  try {
    // The callback checks the keys while the line number is at hand and raises the parser's own
    // error type, so a bad key is reported like bad syntax, as `file:line: reason`.
    ParseRegText(bytes.str(), [&](const TRegTextEntry& entry) {
      const auto key = ParseFullKeyPath(entry.KeyPath);
      if (!key) throw RegTextError(entry.Line, "not a registry key: " + entry.KeyPath);
      if (key->Path.empty() && entry.Kind == TRegTextEntry::TKind::DeleteKey) {
        throw RegTextError(entry.Line, "a root key cannot be deleted: " + entry.KeyPath);
      }
      entries.push_back(entry);
    });
  } catch (const RegTextError& e) {
    throw TExit{kFailure,
                Escaped(file) + ":" + std::to_string(e.Line()) + ": " + Escaped(e.Reason())};
  }
  // Gives the entry whose key could not be created, or null when there was none.
  if (const TRegTextEntry* failed = ApplyRegEntries(entries, g_view)) {
    throw TExit{kFailure, Escaped(file) + ":" + std::to_string(failed->Line) + ": cannot create " +
                              Shown(*ParseFullKeyPath(failed->KeyPath))};
  }
  std::cout << kDone;
  return kOk;
}

// One row of the dispatch table. A new verb needs a function, a row in kVerbs and its lines in
// kUsageText.
struct Verb {
  const char* name;
  // Returns the exit code on success and throws TExit on failure.
  int (*run)(const std::vector<std::string>& args);
};

constexpr Verb kVerbs[] = {
    {"query", Query}, {"add", Add}, {"delete", Delete}, {"export", Export}, {"import", Import},
};

int Run(std::vector<std::string> args) {
  // Recognized only as the first argument and with a folder after it; it is applied before the
  // verb runs, since the verbs open the registry. A lone `--machine` falls through and ends as an
  // unknown command.
  if (args.size() >= 2 && args[0] == "--machine") {
    SetMachineDirectory(mev::tools::PathFromUtf8(args[1]));
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() == 1 && mev::tools::IsHelpSwitch(args[0])) {
    std::cout << kUsageText;
    return kOk;
  }
  if (args.size() == 1 && mev::tools::IsVersionSwitch(args[0])) {
    std::cout << mev::tools::VersionLine("mevreg") << "\n";
    return kOk;
  }
  // Also reached by `--machine DIR` with nothing after it, as both words were erased above.
  if (args.empty()) throw TExit{kUsage, ""};
  std::string verb = args[0];
  for (char& c : verb) {
    // Lowers ASCII letters alone, whatever the locale: `QUERY` becomes `query`, and the bytes of
    // other UTF-8 characters stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  // The verbs count plain words from 0 for the key, so their own name must be gone.
  args.erase(args.begin());
  for (const Verb& v : kVerbs) {
    if (verb == v.name) return v.run(args);
  }
  throw TExit{kUsage, "unknown command: " + Escaped(verb)};
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before anything is printed, as both the results and the error messages are UTF-8.
  mev::tools::UseUtf8Console();
  try {
    const int code = Run(mev::tools::Utf8Arguments(argc, argv));
    std::cout.flush();
    return code;
  } catch (const TExit& e) {
    // What a query printed before it failed goes out first, so that the message follows it when
    // both streams end in one place.
    std::cout.flush();
    if (!e.Message.empty()) std::cerr << "mevreg: " << e.Message << "\n";
    if (e.Code == kUsage) std::cerr << kUsageText;
    return e.Code;
  } catch (const std::exception& e) {
    // Takes the failures that no verb turned into a TExit. The two handlers do not compete, since
    // TExit does not derive from std::exception.
    std::cout.flush();
    std::cerr << "mevreg: " << Escaped(e.what()) << "\n";
    return kFailure;
  }
}
