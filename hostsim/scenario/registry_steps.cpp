// The steps on the registry: a value written as an installer or the user would, and the
// expectations on keys and values.
#include "hostsim/object/text.h"
#include "hostsim/scenario/run_state.h"
#include "hostsim/scenario/scenario.h"
#include "hostsim/scenario/steps.h"
#include "platform/os/registry.h"

namespace mev::hostsim::steps {
namespace {

// Splits "HKCU\Software\..." into its root and the key below it.
HKEY SplitRoot(std::string& key) {
  struct Root {
    const char* name;
    HKEY key;
  };
  const Root roots[] = {{"HKCU", HKEY_CURRENT_USER},  {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                        {"HKLM", HKEY_LOCAL_MACHINE}, {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                        {"HKCR", HKEY_CLASSES_ROOT},  {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}};
  const size_t slash = key.find('\\');
  const std::string head = key.substr(0, slash);
  for (const Root& r : roots) {
    if (EqualsNoCase(std::string_view(head), r.name)) {
      key = slash == std::string::npos ? "\\" : key.substr(slash);
      return r.key;
    }
  }
  Failed("a registry key starts with HKCU, HKLM or HKCR");
}

// Opens the line's key for reading; false when there is none.
bool OpenForReading(os::TRegistry& reg, const Command& c) {
  std::string key = c.key;
  reg.SetRootKey(SplitRoot(key));
  return reg.OpenKeyReadOnly(key);
}

}  // namespace

void SetRegistry(RunState&, const Command& c) {
  std::string key = c.key;
  const HKEY root = SplitRoot(key);
  os::TRegistry reg;
  reg.SetRootKey(root);
  if (!reg.OpenKey(key, true)) Failed("the key " + c.key + " cannot be opened");
  if (c.dword) {
    reg.WriteInteger(c.valueName.value_or(""), c.number);
  } else {
    reg.WriteString(c.valueName.value_or(""), c.text);
  }
  reg.CloseKey();
}

void DeleteRegistry(RunState&, const Command& c) {
  std::string key = c.key;
  os::TRegistry reg;
  reg.SetRootKey(SplitRoot(key));
  // What is not there is gone already, as reg.exe's delete of a missing value is no change.
  if (!c.valueName) {
    reg.DeleteKey(key);
  } else if (reg.OpenKey(key, false)) {
    reg.DeleteValue(*c.valueName);
    reg.CloseKey();
  }
}

void ExpectRegistry(RunState&, const Command& c) {
  os::TRegistry reg(os::kKeyRead);
  if (!OpenForReading(reg, c)) Failed("there is no key " + c.key);
  const std::string value = c.valueName.value_or("");
  if (!reg.ValueExists(value)) Failed("there is no value " + Quote(value));
  if (c.dword) {
    if (reg.GetDataType(value) != os::TRegDataType::rdInteger) Failed("the value is no DWORD");
    const int v = reg.ReadInteger(value);
    if (v != c.number) Failed("the value is " + std::to_string(v));
    return;
  }
  if (reg.GetDataType(value) != os::TRegDataType::rdString &&
      reg.GetDataType(value) != os::TRegDataType::rdExpandString) {
    Failed("the value is no string");
  }
  const std::string v = reg.ReadString(value);
  if (v != c.text) Failed("the value is " + Quote(v));
}

void ExpectNoRegistry(RunState&, const Command& c) {
  os::TRegistry reg(os::kKeyRead);
  const bool open = OpenForReading(reg, c);
  const bool present = open && (!c.valueName || reg.ValueExists(c.valueName.value_or("")));
  if (present) Failed(c.valueName ? "the value is there" : "the key is there");
}

}  // namespace mev::hostsim::steps
