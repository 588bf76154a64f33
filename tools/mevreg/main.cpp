// mevreg: query, export, import and delete registry keys and values. On POSIX it works on the
// hives of the simulated machine (MEV_MACHINE, or --machine), on Windows on the real registry.
// Exit codes: 0 success, 1 a key or value is missing, 2 bad usage, 3 any other failure (a file
// that cannot be read or written, a damaged .reg text or hive).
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

namespace {

using namespace mev::os;

constexpr int kOk = 0;
constexpr int kMissing = 1;
constexpr int kUsage = 2;
constexpr int kFailure = 3;

constexpr const char* kUsageText =
    "usage: mevreg [--machine DIR] COMMAND ...\n"
    "  mevreg query KEY [VALUE]     show a key's values and subkeys, or one value\n"
    "  mevreg export KEY FILE       write KEY and everything below it as .reg text (- for stdout)\n"
    "  mevreg import FILE           apply a .reg text (- for stdin)\n"
    "  mevreg delete KEY [VALUE]    delete a key with everything below it, or one value\n"
    "KEY is ROOT\\path with ROOT one of HKEY_CURRENT_USER (HKCU), HKEY_LOCAL_MACHINE (HKLM),\n"
    "HKEY_CLASSES_ROOT (HKCR). VALUE @ names the key's default value.\n"
#ifndef _WIN32
    "The registry is the one of the machine folder: --machine DIR, else $MEV_MACHINE, else\n"
    "~/.local/share/mevaddin/machine (hives in DIR/registry).\n"
#endif
    ;

// A failure with its exit code; main prints the message.
struct TExit {
  int Code;
  std::string Message;
};

// The registry's 8-bit text is the system code page (UTF-8 on POSIX); .reg files are UTF-8.
std::string ToUtf8(const std::string& native) {
  return mev::WideToUtf8(mev::ToWide(native));
}
std::string ToNative(const std::string& utf8) {
  return mev::ToAnsi(mev::Utf8ToWide(utf8));
}

TRegValue ValueToUtf8(TRegValue value) {
  if (value.IsText()) value = TRegValue::String(ToUtf8(value.Text()), value.Type);
  return value;
}
TRegValue ValueToNative(TRegValue value) {
  if (value.IsText()) value = TRegValue::String(ToNative(value.Text()), value.Type);
  return value;
}

HKEY Handle(TRegRoot root) {
  switch (root) {
    case TRegRoot::CurrentUser:
      return HKEY_CURRENT_USER;
    case TRegRoot::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case TRegRoot::ClassesRoot:
      return HKEY_CLASSES_ROOT;
  }
  return HKEY_CURRENT_USER;
}

TRegFullPath ParseKey(const std::string& text) {
  auto key = ParseFullKeyPath(text);
  if (!key)
    throw TExit{kUsage, "not a registry key (it must start with HKCU, HKLM or HKCR): " + text};
  return *key;
}

std::string FullName(const TRegFullPath& key) {
  return key.Path.empty() ? RootName(key.Root) : std::string(RootName(key.Root)) + "\\" + key.Path;
}

// "\\" + path, spelled so that GCC 12 at -O3 sees no overlap in it (a false -Wrestrict).
std::string Absolute(const std::string& path) {
  std::string out(1, '\\');
  out += path;
  return out;
}

std::string ValueName(const std::string& arg) {
  return arg == "@" ? std::string() : arg;
}

std::string Hex(const std::vector<uint8_t>& data) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string ShowData(const TRegValue& value) {
  switch (value.Type) {
    case kRegSz:
    case kRegExpandSz:
      return value.Text();
    case kRegMultiSz: {
      std::string text = value.Text();
      if (!text.empty() && text.back() == '\0') text.pop_back();
      std::string out;
      for (char c : text) out += c == '\0' ? std::string("\\0") : std::string(1, c);
      return out;
    }
    case kRegDword:
      if (value.Data.size() == 4) {
        char buffer[16];
        const uint32_t n = value.Data[0] | (value.Data[1] << 8) | (value.Data[2] << 16) |
                           (static_cast<uint32_t>(value.Data[3]) << 24);
        std::snprintf(buffer, sizeof buffer, "0x%x", n);
        return buffer;
      }
      break;
    default:
      break;
  }
  return Hex(value.Data);
}

void ShowValue(TRegistry& reg, const std::string& name) {
  TRegValue value;
  if (!reg.ReadValue(name, value)) return;
  value = ValueToUtf8(value);
  std::cout << "    " << (name.empty() ? std::string("(Default)") : ToUtf8(name)) << "    "
            << RegTypeName(value.Type) << "    " << ShowData(value) << "\n";
}

void Open(TRegistry& reg, const TRegFullPath& key) {
  reg.SetRootKey(Handle(key.Root));
  if (!reg.OpenKeyReadOnly(Absolute(key.Path))) {
    throw TExit{kMissing, "key not found: " + FullName(key)};
  }
}

// The key's path in the letter case that the registry keeps, whatever case was typed.
TRegFullPath Canonical(const TRegFullPath& key) {
  TRegistry reg(kKeyRead);
  reg.SetRootKey(Handle(key.Root));
  TRegFullPath out{key.Root, {}};
  for (const std::string& part : SplitKeyPath(key.Path)) {
    if (!reg.OpenKeyReadOnly(Absolute(out.Path))) break;
    std::string found = part;
    for (const std::string& name : reg.KeyNames()) {
      if (SameName(ToUtf8(name), part)) found = ToUtf8(name);
    }
    out.Path += (out.Path.empty() ? "" : "\\") + found;
  }
  return out;
}

int Query(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) throw TExit{kUsage, ""};
  const TRegFullPath key = Canonical(ParseKey(args[0]));
  TRegistry reg(kKeyRead);
  Open(reg, key);
  if (args.size() == 2) {
    const std::string name = ToNative(ValueName(args[1]));
    if (!reg.ValueExists(name))
      throw TExit{kMissing, "value not found: " + args[1] + " in " + FullName(key)};
    std::cout << FullName(key) << "\n";
    std::string stored = name;  // shown in the case the registry keeps
    for (const std::string& existing : reg.ValueNames()) {
      if (SameName(ToUtf8(existing), ToUtf8(name))) stored = existing;
    }
    ShowValue(reg, stored);
    return kOk;
  }
  std::cout << FullName(key) << "\n";
  for (const std::string& name : reg.ValueNames()) ShowValue(reg, name);
  const std::vector<std::string> keys = reg.KeyNames();
  if (!keys.empty()) std::cout << "\n";
  for (const std::string& sub : keys) std::cout << FullName(key) << "\\" << ToUtf8(sub) << "\n";
  return kOk;
}

void ExportKey(TRegistry& reg, const TRegFullPath& key, TRegTextWriter& writer) {
  Open(reg, key);
  writer.Key(FullName(key));
  std::vector<std::string> names = reg.ValueNames();
  for (const std::string& name : names) {
    TRegValue value;
    if (reg.ReadValue(name, value)) writer.Value(ToUtf8(name), ValueToUtf8(value));
  }
  for (const std::string& sub : reg.KeyNames()) {
    TRegFullPath child{key.Root, key.Path.empty() ? ToUtf8(sub) : key.Path + "\\" + ToUtf8(sub)};
    ExportKey(reg, child, writer);
  }
}

int Export(const std::vector<std::string>& args) {
  if (args.size() != 2) throw TExit{kUsage, ""};
  const TRegFullPath key = Canonical(ParseKey(args[0]));
  TRegistry reg(kKeyRead);
  TRegTextWriter writer;
  ExportKey(reg, key, writer);
  if (args[1] == "-") {
#ifdef _WIN32
    std::cout.flush();
    _setmode(_fileno(stdout), _O_BINARY);  // the text has its own line ends
#endif
    std::cout << writer.Text();
    return kOk;
  }
  std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
  out << writer.Text();
  out.close();
  if (!out) throw TExit{kFailure, "cannot write " + args[1]};
  return kOk;
}

int Import(const std::vector<std::string>& args) {
  if (args.size() != 1) throw TExit{kUsage, ""};
  std::ostringstream bytes;
  if (args[0] == "-") {
    bytes << std::cin.rdbuf();
  } else {
    std::ifstream in(args[0], std::ios::binary);
    if (!in) throw TExit{kFailure, "cannot read " + args[0]};
    bytes << in.rdbuf();
  }
  // The whole text is read before anything is applied, so a damaged file changes nothing.
  std::vector<TRegTextEntry> entries;
  try {
    ParseRegText(bytes.str(), [&](const TRegTextEntry& entry) {
      const auto key = ParseFullKeyPath(entry.KeyPath);
      if (!key) throw RegTextError(entry.Line, "not a registry key: " + entry.KeyPath);
      if (key->Path.empty() && entry.Kind == TRegTextEntry::TKind::DeleteKey) {
        throw RegTextError(entry.Line, "a root key cannot be deleted: " + entry.KeyPath);
      }
      entries.push_back(entry);
    });
  } catch (const RegTextError& e) {
    throw TExit{kFailure, args[0] + ":" + std::to_string(e.Line()) + ": " + e.Reason()};
  }
  TRegistry reg;
  reg.SetSaveOnClose(false);  // one save at the end, not one per key
  for (const TRegTextEntry& entry : entries) {
    const TRegFullPath key = *ParseFullKeyPath(entry.KeyPath);
    const std::string path = Absolute(key.Path);
    const std::string where = args[0] + ":" + std::to_string(entry.Line) + ": ";
    reg.SetRootKey(Handle(key.Root));
    switch (entry.Kind) {
      case TRegTextEntry::TKind::Key:
        break;
      case TRegTextEntry::TKind::DeleteKey:
        reg.DeleteKey(path);  // deleting what is not there is no failure
        continue;
      case TRegTextEntry::TKind::Value:
      case TRegTextEntry::TKind::DeleteValue:
        break;
    }
    if (!reg.OpenKey(path, true)) throw TExit{kFailure, where + "cannot create " + FullName(key)};
    if (entry.Kind == TRegTextEntry::TKind::Value) {
      reg.WriteValue(ToNative(entry.Name), ValueToNative(entry.Value));
    } else if (entry.Kind == TRegTextEntry::TKind::DeleteValue) {
      reg.DeleteValue(ToNative(entry.Name));
    }
  }
  reg.CloseKey();
  reg.Flush();
  return kOk;
}

int Delete(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) throw TExit{kUsage, ""};
  const TRegFullPath key = ParseKey(args[0]);
  TRegistry reg;
  reg.SetRootKey(Handle(key.Root));
  if (args.size() == 1) {
    if (key.Path.empty()) throw TExit{kUsage, "a root key cannot be deleted"};
    if (!reg.DeleteKey(Absolute(key.Path)))
      throw TExit{kMissing, "key not found: " + FullName(key)};
    return kOk;
  }
  if (!reg.OpenKey(Absolute(key.Path), false))
    throw TExit{kMissing, "key not found: " + FullName(key)};
  if (!reg.DeleteValue(ToNative(ValueName(args[1])))) {
    throw TExit{kMissing, "value not found: " + args[1] + " in " + FullName(key)};
  }
  return kOk;
}

int Run(std::vector<std::string> args) {
  if (args.size() >= 2 && args[0] == "--machine") {
    SetMachineDirectory(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsageText;
    return kOk;
  }
  if (args.empty()) throw TExit{kUsage, ""};
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "query") return Query(args);
  if (command == "export") return Export(args);
  if (command == "import") return Import(args);
  if (command == "delete") return Delete(args);
  throw TExit{kUsage, "unknown command: " + command};
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int code = Run(std::vector<std::string>(argv + 1, argv + argc));
    std::cout.flush();
    return code;
  } catch (const TExit& e) {
    if (!e.Message.empty()) std::cerr << "mevreg: " << e.Message << "\n";
    if (e.Code == kUsage) std::cerr << kUsageText;
    return e.Code;
  } catch (const std::exception& e) {
    std::cerr << "mevreg: " << e.what() << "\n";
    return kFailure;
  }
}
