#include "tools/mevhost/sweep_registry.h"

#include <charconv>
#include <map>
#include <set>
#include <utility>

#include "hostsim/host/host_config.h"
#include "hostsim/resiliency/resiliency_keys.h"
#include "hostsim/scenario/verbs.h"
#include "platform/os/reg_text.h"
#include "platform/os/registry.h"
#include "tools/common/reg_tree.h"

namespace mev::mevhost {
namespace {

using os::TRegFullPath;
using os::TRegistry;
using os::TRegRoot;
using os::TRegStrings;

constexpr TRegRoot kRoots[] = {TRegRoot::CurrentUser, TRegRoot::LocalMachine};

std::string Absolute(const std::string& path) {
  std::string out(1, '\\');
  out += path;
  return out;
}

// A registry object at the key's root, speaking UTF-8 as the .reg text does.
class KeyAccess : public TRegistry {
 public:
  KeyAccess(const TRegFullPath& key, uint32_t access) : TRegistry(access, TRegStrings::Utf8) {
    SetRootKey(tools::RootHandle(key.Root));
  }
};

bool Exists(const TRegFullPath& key) {
  KeyAccess reg(key, os::kKeyRead);
  return reg.OpenKeyReadOnly(Absolute(key.Path));
}

// The key itself when it is there, else the first of its ancestors that is not: what writing
// the key creates, and so what goes when it is put back.
TRegFullPath FirstMissing(const TRegFullPath& key) {
  TRegFullPath at{key.Root, {}};
  for (const std::string& part : os::SplitKeyPath(key.Path)) {
    at = tools::ChildKey(at, part);
    if (!Exists(at)) return at;
  }
  return key;
}

void DeleteTree(const TRegFullPath& key) {
  KeyAccess reg(key, os::kKeyAllAccess);
  reg.DeleteKey(Absolute(key.Path));
  reg.Flush();
}

// A key tree as .reg text says it, whatever the order of its values: the keys by their folded
// full path, each with its values by their folded name.
struct KeyContent {
  std::string path;
  std::map<std::string, std::pair<std::string, os::TRegValue>> values;
  friend bool operator==(const KeyContent&, const KeyContent&) = default;
};
using TreeContent = std::map<std::string, KeyContent>;

TreeContent ReadContent(const std::string& text) {
  TreeContent content;
  if (text.empty()) return content;
  os::ParseRegText(text, [&](const os::TRegTextEntry& e) {
    if (e.Kind != os::TRegTextEntry::TKind::Key && e.Kind != os::TRegTextEntry::TKind::Value) {
      return;
    }
    KeyContent& key = content[os::FoldName(e.KeyPath)];
    key.path = e.KeyPath;
    if (e.Kind == os::TRegTextEntry::TKind::Value) {
      key.values[os::FoldName(e.Name)] = {e.Name, e.Value};
    }
  });
  return content;
}

os::TRegTextEntry Statement(os::TRegTextEntry::TKind kind, const std::string& key,
                            const std::string& name = {}, const os::TRegValue& value = {}) {
  os::TRegTextEntry e;
  e.Kind = kind;
  e.KeyPath = key;
  e.Name = name;
  e.Value = value;
  return e;
}

// Makes the key what `text` says (gone when it is empty); true when it had to. Only what
// differs changes: a kept value is written over, never deleted first, so that a put-back cut
// short loses nothing that was kept.
bool PutBack(const TRegFullPath& key, const std::string& text) {
  const std::string nowText = tools::KeyTreeText(key);
  if (nowText == text) return false;
  if (text.empty()) {
    DeleteTree(key);
    return true;
  }
  using Kind = os::TRegTextEntry::TKind;
  const TreeContent kept = ReadContent(text);
  const TreeContent now = ReadContent(nowText);
  if (now == kept) return false;  // the same, its values listed in another order
  std::vector<os::TRegTextEntry> entries;
  for (const auto& [folded, at] : now) {
    const auto was = kept.find(folded);
    if (was == kept.end()) {
      entries.push_back(Statement(Kind::DeleteKey, at.path));
      continue;
    }
    for (const auto& [name, value] : at.values) {
      if (was->second.values.count(name) == 0) {
        entries.push_back(Statement(Kind::DeleteValue, at.path, value.first));
      }
    }
  }
  const KeyContent none;
  for (const auto& [folded, at] : kept) {
    const auto is = now.find(folded);
    const KeyContent& there = is == now.end() ? none : is->second;
    entries.push_back(Statement(Kind::Key, at.path));
    for (const auto& [name, value] : at.values) {
      const auto it = there.values.find(name);
      if (it == there.values.end() || it->second.second != value.second) {
        entries.push_back(Statement(Kind::Value, at.path, value.first, value.second));
      }
    }
  }
  if (const os::TRegTextEntry* failed = tools::ApplyRegEntries(entries)) {
    throw os::RegTextError(failed->Line, "cannot put back " + failed->KeyPath);
  }
  return true;
}

// The default value of a key below the root's classes, as text; empty when it is missing.
std::string ClassesDefault(TRegRoot root, const std::string& path) {
  KeyAccess reg({root, {}}, os::kKeyRead);
  if (!reg.OpenKeyReadOnly("\\Software\\Classes\\" + path)) return {};
  os::TRegValue value;
  if (!reg.ReadValue("", value)) return {};
  return value.Type == os::kRegSz || value.Type == os::kRegExpandSz ? value.Text() : std::string();
}

std::string ClassOf(TRegRoot root, const std::string& progId) {
  return ClassesDefault(root, progId + "\\CLSID");
}

// Excel's lists of automation add-ins: the options of the version a scenario line starts, and
// of the one installed now, whose number a registration takes from Excel's CurVer.
std::vector<int> ExcelVersions(const std::vector<int>& lines) {
  std::vector<int> versions = lines;
  for (TRegRoot root : kRoots) {
    const std::string curVer = ClassesDefault(root, "Excel.Application\\CurVer");
    const size_t dot = curVer.rfind('.');
    if (dot == std::string::npos) continue;
    int number = 0;
    const char* first = curVer.data() + dot + 1;
    const char* last = curVer.data() + curVer.size();
    const auto [end, ec] = std::from_chars(first, last, number);
    if (ec == std::errc() && end == last && first != last) versions.push_back(number);
  }
  return versions;
}

std::string ExcelOptionsKey(int version) {
  return "Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\Excel\\Options";
}

}  // namespace

void RegistrySnapshot::KeepTree(const TRegFullPath& key) {
  const TRegFullPath kept = FirstMissing(key);
  for (const Tree& t : trees_) {
    if (t.key.Root == kept.Root && os::SameName(t.key.Path, kept.Path)) return;
  }
  trees_.push_back({kept, tools::KeyTreeText(kept)});
}

RegistrySnapshot::Parent* RegistrySnapshot::KeepParent(const TRegFullPath& key, bool whole) {
  for (Parent& p : parents_) {
    if (p.key.Root == key.Root && os::SameName(p.key.Path, key.Path)) return &p;
  }
  std::vector<std::string> names;
  {
    KeyAccess reg(key, os::kKeyRead);
    if (!reg.OpenKeyReadOnly(Absolute(key.Path))) {
      // All of it is new when a run makes it.
      KeepTree(key);
      return nullptr;
    }
    names = reg.KeyNames();
  }
  Parent& p = parents_.emplace_back(Parent{key, {}});
  for (const std::string& name : names) {
    Child& c = p.children[os::FoldName(name)];
    c.name = name;
    if (whole) c.text = tools::KeyTreeText(tools::ChildKey(key, name));
  }
  return &p;
}

void RegistrySnapshot::KeepChild(Parent* parent, const std::string& name) {
  if (parent == nullptr) return;
  const auto it = parent->children.find(os::FoldName(name));
  if (it == parent->children.end() || it->second.text) return;
  it->second.text = tools::KeyTreeText(tools::ChildKey(parent->key, it->second.name));
}

RegistrySnapshot RegistrySnapshot::Take(const std::vector<hostsim::Command>& scenario) {
  RegistrySnapshot s;
  std::vector<std::string> progIds;  // the add-ins registered for the scenario's hosts
  std::vector<int> excel;            // the versions of Excel that lines start
  bool registers = false;            // whether a line registers a library
  for (const hostsim::Command& c : scenario) {
    if (hostsim::IsHostLine(c)) {
      const hostsim::HostConfig* host = hostsim::FindHost(c.name);
      if (host == nullptr) continue;
      for (TRegRoot root : kRoots) {
        if (const Parent* addIns = s.KeepParent({root, host->addInsKey}, true)) {
          for (const auto& [folded, child] : addIns->children) progIds.push_back(child.name);
        }
      }
      const int version = c.hasNumber ? c.number : hostsim::kDefaultMajorVersion;
      s.KeepTree(
          {TRegRoot::CurrentUser, hostsim::ResiliencyKey(std::string(host->info.name), version)});
      if (host->host == hostmodel::Host::Excel) excel.push_back(version);
    } else if (c.verb != nullptr && c.verb->name == "register") {
      registers = true;
    } else if (c.verb != nullptr &&
               (c.verb->name == "set registry" || c.verb->name == "delete registry")) {
      if (const auto key = os::ParseFullKeyPath(c.key)) s.KeepTree(*key);
    }
  }
  // A class that a run registers is new under one of these; one that was there is kept whole
  // when an add-in of the hosts names it.
  std::set<std::string> libraries;  // the type libraries of those classes, by the folded ID
  for (TRegRoot root : kRoots) {
    Parent* classes = s.KeepParent({root, "Software\\Classes"}, false);
    Parent* ids = s.KeepParent({root, "Software\\Classes\\CLSID"}, false);
    for (const std::string& progId : progIds) {
      s.KeepChild(classes, progId);
      const std::string clsid = ClassOf(root, progId);
      if (clsid.empty()) continue;
      s.KeepChild(ids, clsid);
      const std::string library = ClassesDefault(root, "CLSID\\" + clsid + "\\TypeLib");
      if (!library.empty()) libraries.insert(os::FoldName(library));
    }
  }
  // The same for type libraries and the interfaces that they register, which name their
  // library in their own TypeLib key: that is how unregistering a library finds them.
  for (TRegRoot root : kRoots) {
    Parent* typeLibs = s.KeepParent({root, "Software\\Classes\\TypeLib"}, false);
    Parent* interfaces = s.KeepParent({root, "Software\\Classes\\Interface"}, false);
    for (const std::string& library : libraries) KeepChild(typeLibs, library);
    if (interfaces == nullptr || libraries.empty()) continue;
    std::vector<std::string> ours;
    for (const auto& [folded, child] : interfaces->children) {
      const std::string library = ClassesDefault(root, "Interface\\" + child.name + "\\TypeLib");
      if (!library.empty() && libraries.count(os::FoldName(library)) != 0) {
        ours.push_back(child.name);
      }
    }
    for (const std::string& name : ours) KeepChild(interfaces, name);
  }
  // A registration lists an automation add-in in the options of the Excel installed then.
  if (!excel.empty() || registers) {
    for (int version : ExcelVersions(excel)) {
      s.KeepTree({TRegRoot::CurrentUser, ExcelOptionsKey(version)});
    }
  }
  return s;
}

size_t RegistrySnapshot::Restore() const {
  size_t putBack = 0;
  for (const Parent& p : parents_) {
    std::vector<std::string> names;
    {
      KeyAccess reg(p.key, os::kKeyRead);
      if (reg.OpenKeyReadOnly(Absolute(p.key.Path))) names = reg.KeyNames();
    }
    for (const std::string& name : names) {
      if (p.children.count(os::FoldName(name)) == 0) {
        DeleteTree(tools::ChildKey(p.key, name));
        ++putBack;
      }
    }
    for (const auto& [folded, child] : p.children) {
      if (child.text && PutBack(tools::ChildKey(p.key, child.name), *child.text)) ++putBack;
    }
  }
  for (const Tree& t : trees_) {
    if (PutBack(t.key, t.text)) ++putBack;
  }
  return putBack;
}

}  // namespace mev::mevhost
