/*
 * Builds one report per host and registered ProgID by following the registry entries that decide
 * whether the add-in loads. Diagnose gathers the ProgIDs from the current user's and the machine's
 * keys and runs an Examiner on each, which appends findings to the report in the order of its
 * checks. A problem may carry a function that repairs it. ApplySafeFixes calls those functions
 * later and turns the repaired findings into kOk, so Format and Problems have to run after it to
 * show what is left.
 */
#include "tools/mevdoctor/doctor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "hostsim/host/host_config.h"
#include "hostsim/object/text.h"
#include "hostsim/resiliency/disabled_items.h"
#include "hostsim/resiliency/resiliency_keys.h"
#include "hostsim/resiliency/timing_history.h"
#include "platform/os/registry.h"
#include "tools/mevdoctor/module_file.h"

namespace mev::doctor {
namespace {

using Kind = Finding::Kind;
using hostsim::HostConfig;

constexpr char kLoadBehavior[] = "LoadBehavior";

// The short name for messages; a root that is neither of the first two is shown as HKCR.
std::string Root(HKEY root) {
  return root == HKEY_CURRENT_USER ? "HKCU" : root == HKEY_LOCAL_MACHINE ? "HKLM" : "HKCR";
}

// Reads one value of a key; nullopt when the key or value is missing or of another type.
std::optional<int> ReadDword(HKEY root, const std::string& key, const std::string& name) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(root);
  // The type is checked before the read, so a LoadBehavior stored as text counts as missing here
  // and does not reach ReadInteger.
  if (!reg.OpenKeyReadOnly("\\" + key) || !reg.ValueExists(name) ||
      reg.GetDataType(name) != os::TRegDataType::rdInteger) {
    return std::nullopt;
  }
  return reg.ReadInteger(name);
}

// A value that exists but holds no text comes back as an empty string, not as nullopt, which is
// why callers test both.
std::optional<std::string> ReadText(HKEY root, const std::string& key, const std::string& name) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly("\\" + key) || !reg.ValueExists(name)) return std::nullopt;
  const os::TRegDataType type = reg.GetDataType(name);
  if (type != os::TRegDataType::rdString && type != os::TRegDataType::rdExpandString) {
    return std::nullopt;
  }
  return reg.ReadString(name);
}

bool KeyExists(HKEY root, const std::string& key) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(root);
  return reg.KeyExists("\\" + key);
}

// A missing key and a key without subkeys both give an empty list, so callers can loop over the
// result without a check of their own.
std::vector<std::string> SubKeys(HKEY root, const std::string& key) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly("\\" + key)) return {};
  return reg.KeyNames();
}

std::vector<std::string> ValueNames(HKEY root, const std::string& key) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly("\\" + key)) return {};
  return reg.ValueNames();
}

bool Same(const std::string& a, const std::string& b) {
  return hostsim::EqualsNoCase(std::string_view(a), std::string_view(b));
}

// The Office versions the current user's hive knows ("12", "16"), lowest first.
std::vector<int> OfficeVersions() {
  std::vector<int> versions;
  for (const std::string& name : SubKeys(HKEY_CURRENT_USER, "Software\\Microsoft\\Office")) {
    const size_t dot = name.find('.');
    // Only digits followed by exactly ".0" count: "16.0" gives 16, while "Common", ".0" and
    // "16.0.1" are skipped. The digit test below also keeps other text away from stoi.
    if (dot == std::string::npos || dot == 0 || name.substr(dot) != ".0") continue;
    if (!std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot),
                     [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    versions.push_back(std::stoi(name.substr(0, dot)));
  }
  std::sort(versions.begin(), versions.end());
  return versions;
}

// Registration sorts the same numbers into findings: 2 is a problem, 0 and 1 are notes, 3, 8, 9
// and 16 are fine. A value added here needs its branch there too, or it is still reported as a
// problem.
std::string LoadBehaviorWords(int lb) {
  switch (lb) {
    case 0:
      return "not loaded, and not loaded automatically";
    case 1:
      return "loaded now, not loaded automatically";
    case 2:
      return "meant to load at start-up, but not loaded";
    case 3:
      return "loads at every start";
    case 8:
      return "loads on demand, not loaded yet";
    case 9:
      return "loads on demand, loaded";
    case 16:
      return "loads at the next start, then on demand";
  }
  return "not a LoadBehavior Office knows";
}

// The bitness of the host's process: Office says it under its own key on Windows; the
// simulated hosts run as this program is built.
int HostBits(const HostConfig& host, std::string& why) {
#ifdef _WIN32
  for (int version : OfficeVersions()) {
    const std::string key = "Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\" +
                            std::string(host.info.name);
    // Versions come lowest first, and the first one with a Bitness text for this host decides; any
    // text other than x64 counts as 32. `why` carries the source of the answer into the mismatch
    // message of ComClass.
    if (auto bitness = ReadText(HKEY_LOCAL_MACHINE, key, "Bitness")) {
      why = "its Bitness value says " + *bitness;
      return Same(*bitness, "x64") ? 64 : 32;
    }
  }
#else
  (void)host;
#endif
  why = "the simulated hosts of this build";
  // Pointers of 8 bytes give 64, pointers of 4 bytes give 32.
  return static_cast<int>(sizeof(void*) * 8);
}

// Runs all checks for one add-in in one host. It holds references to both the host and the report,
// so it must not outlive them; Diagnose uses it as a temporary. A check that ends early returns
// only from itself, so a missing LoadBehavior, for example, does not keep the COM class from being
// examined.
class Examiner {
 public:
  Examiner(const HostConfig& host, AddInReport& report) : host_(host), report_(report) {}

  void Run() {
    Registration();
    Resiliency();
    if (host_.host == hostmodel::Host::Outlook) Outlook();
    ComClass();
    if (host_.host == hostmodel::Host::Excel) ExcelList();
  }

 private:
  void Ok(std::string text) { report_.findings.push_back({Kind::kOk, std::move(text), {}, {}}); }
  void Note(std::string text) {
    report_.findings.push_back({Kind::kNote, std::move(text), {}, {}});
  }
  void Problem(std::string text, std::string fix, std::function<std::string()> safe = {}) {
    report_.findings.push_back({Kind::kProblem, std::move(text), std::move(fix), std::move(safe)});
  }

  // Has no root in front, because the same path is looked up under HKCU and under HKLM.
  std::string AddInKey() const { return host_.addInsKey + "\\" + report_.progId; }
  std::string App() const { return std::string(host_.info.name); }

  void Registration() {
    const std::string key = AddInKey();
    // Whether the key exists is asked apart from its LoadBehavior, since ReadDword answers nullopt
    // both for a missing key and for a missing value, and the choice below needs to tell them
    // apart.
    const bool user = KeyExists(HKEY_CURRENT_USER, key);
    const bool machine = KeyExists(HKEY_LOCAL_MACHINE, key);
    const std::optional<int> userLb = ReadDword(HKEY_CURRENT_USER, key, kLoadBehavior);
    const std::optional<int> machineLb = ReadDword(HKEY_LOCAL_MACHINE, key, kLoadBehavior);
    const std::string userPath = "HKCU\\" + key;
    const std::string machinePath = "HKLM\\" + key;
    // The host's rule: the current user's key decides where it holds a LoadBehavior.
    std::optional<int> lb;
    // `deciding` has to change together with `lb`: the messages name this root and the repair
    // writes to it. With a user key that lacks a LoadBehavior and a machine key holding 3, lb is 3
    // and deciding is HKLM.
    HKEY deciding = HKEY_CURRENT_USER;
    if (user && machine) {
      if (userLb) {
        Note("registered for the current user (" + userPath + ") and for all users (" +
             machinePath + "); the current user's key decides (it holds a LoadBehavior)");
        lb = userLb;
      } else {
        Note("registered for the current user (" + userPath + ", without a LoadBehavior) and " +
             "for all users (" + machinePath + "), whose key decides");
        lb = machineLb;
        deciding = HKEY_LOCAL_MACHINE;
      }
    } else if (user) {
      Note("registered for the current user (" + userPath + ")");
      lb = userLb;
    } else {
      // Neither branch above applied, so the key is the machine's: Diagnose only passes names it
      // found under one of the two roots.
      Note("registered for all users (" + machinePath + ")");
      lb = machineLb;
      deciding = HKEY_LOCAL_MACHINE;
    }
    const std::string decidingPath = Root(deciding) + "\\" + key;
    if (!lb) {
      Problem("no LoadBehavior in " + decidingPath + ": " + App() + " never loads it",
              "write LoadBehavior = 3 (a DWORD) there, or register the add-in again");
      return;
    }
    const std::string words = "LoadBehavior " + std::to_string(*lb) + " (" + decidingPath +
                              "): " + LoadBehaviorWords(*lb);
    if (*lb == 2) {
      // True when the user's key holds 2 and the machine's holds 3. It only adds to the
      // explanation; the repair still goes to the user's key, because that is the one that
      // decides.
      const bool overridden = deciding == HKEY_CURRENT_USER && machineLb && *machineLb == 3;
      std::string why = words + ". It drifted from 3: the add-in failed to load, the user " +
                        "cleared it in the COM add-ins list, or Outlook disabled it for slowness";
      if (overridden) why += "; the current user's 2 overrides all users' 3";
      Problem(why,
              "set LoadBehavior back to 3 (and find out why it failed, see the " + App() +
                  " transcript or the resiliency entries below)",
              [deciding, key, decidingPath] {
                // This runs from ApplySafeFixes, long after the Examiner is gone, so everything it
                // needs is captured by copy. The registry object is not limited to kKeyRead as in
                // the readers above, because it writes. Passing false to OpenKey keeps the repair
                // from creating a key that has been removed in the meantime.
                os::TRegistry reg;
                reg.SetRootKey(deciding);
                if (!reg.OpenKey("\\" + key, false)) return "could not open " + decidingPath;
                reg.WriteInteger(kLoadBehavior, 3);
                reg.CloseKey();
                return "LoadBehavior in " + decidingPath + " set back to 3";
              });
    } else if (*lb == 3 || *lb == 8 || *lb == 9 || *lb == 16) {
      Ok(words);
    } else if (*lb == 0 || *lb == 1) {
      Note(words + "; the COM add-ins list loads it by hand");
    } else {
      // Reached by values such as 5. There is no safe repair, because choosing between loading at
      // start-up and on demand is up to the user.
      Problem(words, "write LoadBehavior = 3 (at start-up) or 9 (on demand)");
    }
  }

  // Disabled items are stored per application and version, so each Office version found is checked
  // and can add findings of its own. These are independent of LoadBehavior: an add-in with a good
  // value of 3 can still be blocked here.
  void Resiliency() {
    for (int version : OfficeVersions()) {
      const std::string disabled = hostsim::DisabledItemsKey(App(), version);
      for (const hostsim::DisabledItem& item : hostsim::ReadDisabledItems(disabled)) {
        if (!Same(item.name, report_.progId)) continue;
        const std::string path = "HKCU\\" + disabled;
        const std::string progId = report_.progId;
        Problem("hard-disabled in " + App() + " " + std::to_string(version) + ": the value " +
                    item.valueName + " under " + path +
                    "; it is not loaded, whatever its LoadBehavior",
                "remove that value (File > Options > Add-ins > Disabled Items > Enable), once "
                "the crash that put it there is fixed",
                [disabled, path, progId] {
                  // The removal goes by key and ProgID, not by the one value named in the finding,
                  // and the message reports the count that comes back: "1 entry", but "2 entries".
                  const size_t n = hostsim::RemoveDisabledItems(disabled, progId);
                  return std::to_string(n) + " entr" + (n == 1 ? "y" : "ies") + " for " + progId +
                         " removed from " + path;
                });
      }
      const std::string crashing = hostsim::CrashingAddinListKey(App(), version);
      for (const std::string& name : ValueNames(HKEY_CURRENT_USER, crashing)) {
        // The value's name is compared with the ProgID; its data is not read. The finding has no
        // safe action, since the cause has to be found first.
        if (!Same(name, report_.progId)) continue;
        Problem("it was loading when " + App() + " " + std::to_string(version) +
                    " went down (HKCU\\" + crashing + "): the next start hard-disables it",
                "find what escaped its OnConnection or OnStartupComplete; then remove the value");
      }
    }
  }

  void Outlook() {
    const std::optional<int> notify =
        ReadDword(HKEY_CURRENT_USER, AddInKey(), hostsim::kRequireShutdownNotification);
    // A missing value compares unequal to 1, so it takes the same branch as any other number.
    if (notify == 1) {
      Note(
          "RequireShutdownNotification = 1: Outlook 2010 and later still call OnBeginShutdown "
          "and OnDisconnection at quit");
    } else {
      Note(
          "Outlook 2010 and later shut down fast: no OnBeginShutdown, no OnDisconnection at "
          "quit (RequireShutdownNotification = 1 in HKCU\\" +
          AddInKey() + " asks for them)");
    }
    for (int version : OfficeVersions()) {
      const std::string list = hostsim::DoNotDisableKey(version);
      // Kept for the timing check below: only the value 1 exempts the add-in there. Nullopt means
      // it is not listed, and any other number is noted but does not exempt it.
      const std::optional<int> keep = ReadDword(HKEY_CURRENT_USER, list, report_.progId);
      if (keep == 1) {
        Note("listed in HKCU\\" + list + ": Outlook " + std::to_string(version) +
             " never disables it for slowness");
      } else if (keep) {
        Note("listed in HKCU\\" + list + " with " + std::to_string(*keep) +
             ", which Outlook ignores (only 1 keeps it)");
      }
      // Placed after the notes on the list, so that a listing is still reported for versions
      // without kept times.
      if (version < hostsim::kTimingVersion) continue;
      for (hostsim::TimedEvent event : hostsim::kTimedEvents) {
        const std::vector<int> times = hostsim::ReadTimes(version, event, report_.progId);
        // An event without kept times has no median to judge and gets no finding.
        if (times.empty()) continue;
        const double median = hostsim::Median(std::vector<double>(times.begin(), times.end()));
        const int limit = hostsim::TimedEventLimitMs(event);
        std::string text =
            "Outlook " + std::to_string(version) + " kept " + std::to_string(times.size()) + " " +
            std::string(hostsim::TimedEventName(event)) + " times, median " +
            std::to_string(std::lround(median)) + " ms (limit " + std::to_string(limit) + " ms)";
        // The unrounded median is compared, and only a value above the limit counts: with a limit
        // of 1000, 1000 passes and 1000.5 does not. When the add-in is not listed, keep is empty
        // and `keep != 1` is true, so it is judged like one listed with another number.
        if (median > limit && keep != 1) {
          Problem(text + ": Outlook disables it",
                  "make that handler faster (mevhost budget shows which), or list the ProgID "
                  "as DWORD 1 in HKCU\\" +
                      list);
        } else {
          Ok(text);
        }
      }
    }
  }

  // Follows the chain from ProgID to CLSID, class key, InprocServer32 and file. A missing registry
  // link ends the check, because the next step needs its value. A bad server file does not: the
  // threading model and the type library are found through the class key alone and are still
  // examined.
  void ComClass() {
    const std::string progId = report_.progId;
    const std::optional<std::string> clsid = ReadText(HKEY_CLASSES_ROOT, progId + "\\CLSID", "");
    if (!clsid || clsid->empty()) {
      Problem("the ProgID is not in the classes root (HKCR\\" + progId + "\\CLSID): " + App() +
                  " cannot create the add-in",
              "register its DLL again (regsvr32, or mevregsvr on the simulated machine)");
      return;
    }
    const std::string classKey = "CLSID\\" + *clsid;
    if (!KeyExists(HKEY_CLASSES_ROOT, classKey)) {
      Problem("the ProgID names the class " + *clsid + ", which is not registered (HKCR\\" +
                  classKey + ")",
              "register its DLL again");
      return;
    }
    const std::optional<std::string> named = ReadText(HKEY_CLASSES_ROOT, classKey + "\\ProgID", "");
    // The class may name a versioned form of the ProgID. For "Foo.Addin" the first 10 characters
    // of "Foo.Addin.1" are "Foo.Addin.", which matches; "Foo.Addin2" does not, because the dot is
    // part of the comparison. A class that names no ProgID at all is let pass.
    if (named && !named->empty() && !Same(*named, progId) &&
        !Same(named->substr(0, progId.size() + 1), progId + ".")) {
      Problem("the class " + *clsid + " says its ProgID is " + *named,
              "register the DLL that serves " + progId + " again");
    }
    const std::string server = classKey + "\\InprocServer32";
    const std::optional<std::string> path = ReadText(HKEY_CLASSES_ROOT, server, "");
    if (!path || path->empty()) {
      Problem("the class " + *clsid + " has no InprocServer32 path (HKCR\\" + server + ")",
              "register its DLL again");
      return;
    }
    const ModuleFile file = ReadModuleFile(std::filesystem::u8path(*path));
    if (file.format == ModuleFile::Format::kMissing) {
      Problem("the server file " + *path + " is not there",
              "install the add-in again, or register the DLL from where it is now");
    } else {
      std::string why;
      const int hostBits = HostBits(host_, why);
      // Has to come before the comparison with the host, or a file whose bitness could not be told
      // would be reported as a 0-bit library. The machine text is empty when no header was
      // recognised, hence the replacement words.
      if (file.bits == 0) {
        Problem("the server file " + *path + " is not a library that can be loaded (" +
                    (file.machine.empty() ? std::string("no PE or ELF header") : file.machine) +
                    ")",
                "install the add-in again");
      } else if (file.bits != hostBits) {
        Problem("the server file " + *path + " is " + std::to_string(file.bits) + "-bit (" +
                    file.machine + "), but " + App() + " is " + std::to_string(hostBits) +
                    "-bit (" + why + "): it cannot load it",
                "install the " + std::to_string(hostBits) + "-bit build of the add-in");
      } else {
        Ok("COM class " + *clsid + " served by " + *path + " (" + file.machine + ", as " + App() +
           ")");
      }
    }
    const std::optional<std::string> threading =
        ReadText(HKEY_CLASSES_ROOT, server, "ThreadingModel");
    if (!threading || threading->empty()) {
      Problem(
          "no ThreadingModel: COM makes the add-in a single-threaded object of the "
          "process's first apartment",
          "register it with ThreadingModel Apartment");
    } else if (Same(*threading, "Apartment") || Same(*threading, "Both")) {
      Ok("ThreadingModel " + *threading);
    } else {
      Problem("ThreadingModel " + *threading + ": " + App() +
                  " calls add-ins on its user-interface thread, through a proxy for this one",
              "register it with ThreadingModel Apartment");
    }
    TypeLibrary(classKey);
  }

  // Goes from the class to its library id, then to a version and to the file registered for it.
  // Only a class that names no library is a mere note; once one is named, each missing step is a
  // problem.
  void TypeLibrary(const std::string& classKey) {
    const std::optional<std::string> libId =
        ReadText(HKEY_CLASSES_ROOT, classKey + "\\TypeLib", "");
    if (!libId || libId->empty()) {
      Note("no type library named by the class (Office needs none)");
      return;
    }
    const std::string libKey = "TypeLib\\" + *libId;
    std::optional<std::string> version = ReadText(HKEY_CLASSES_ROOT, classKey + "\\Version", "");
    std::vector<std::string> versions = SubKeys(HKEY_CLASSES_ROOT, libKey);
    if (versions.empty()) {
      Problem("the type library " + *libId + " is not registered (HKCR\\" + libKey + ")",
              "register the DLL again: its type library comes with it");
      return;
    }
    // The class's own Version wins; without one, the first version listed under the library is
    // taken. The class's version is not looked up in that list, so one that is not registered
    // shows up below as having no file.
    const std::string ver = version && !version->empty() ? *version : versions.front();
    std::optional<std::string> file;
    // Looks at paths such as TypeLib\{id}\1.0\0\win64. The first value present is kept, so win32
    // is read only when win64 has none, and just one file is checked.
    for (const char* platform : {"win64", "win32"}) {
      if (!file) file = ReadText(HKEY_CLASSES_ROOT, libKey + "\\" + ver + "\\0\\" + platform, "");
    }
    if (!file || file->empty()) {
      Problem("the type library " + *libId + " has no file for version " + ver,
              "register the DLL again");
    } else if (ReadModuleFile(std::filesystem::u8path(*file)).format ==
               ModuleFile::Format::kMissing) {
      Problem("the type library's file " + *file + " is not there", "register the DLL again");
    } else {
      Ok("type library " + *libId + " " + ver + " in " + *file);
    }
  }

  // Looks for the add-in in Excel's numbered list of files and add-ins to open, once per Office
  // version. Being listed once is worth a note; being listed again is a problem, left to the user
  // because the code does not choose which value to keep.
  void ExcelList() {
    for (int version : OfficeVersions()) {
      const std::string key =
          "Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\Excel\\Options";
      std::vector<std::string> listed;
      for (const std::string& name : ValueNames(HKEY_CURRENT_USER, key)) {
        // Takes OPEN, OPEN1, OPEN2 and so on in any letter case. A name shorter than four
        // characters is compared whole and does not match.
        if (!Same(name.substr(0, 4), "OPEN")) continue;
        const std::optional<std::string> text = ReadText(HKEY_CURRENT_USER, key, name);
        // The quotes are part of the search, so that "Foo.Addin" is not found inside an entry for
        // "Foo.Addin2".
        if (text && text->find("\"" + report_.progId + "\"") != std::string::npos) {
          listed.push_back(name);
        }
      }
      if (listed.size() == 1) {
        Note("in Excel " + std::to_string(version) + "'s automation add-ins (HKCU\\" + key + ", " +
             listed.front() + ")");
      } else if (listed.size() > 1) {
        std::string names;
        // Joins the names with commas: OPEN and OPEN3 become "OPEN, OPEN3".
        for (const std::string& n : listed) names += (names.empty() ? "" : ", ") + n;
        Problem("listed " + std::to_string(listed.size()) + " times in Excel " +
                    std::to_string(version) + "'s automation add-ins (" + names + ")",
                "delete all but one of those values under HKCU\\" + key);
      }
    }
  }

  const HostConfig& host_;
  AddInReport& report_;
};

}  // namespace

// Counts afresh on each call, so the number drops once ApplySafeFixes has changed the kind of a
// finding. The exit code of main rests on this.
size_t AddInReport::Problems() const {
  return static_cast<size_t>(std::count_if(
      findings.begin(), findings.end(), [](const Finding& f) { return f.kind == Kind::kProblem; }));
}

// An add-in registered in two hosts gets two reports, since each host has its own key and its own
// rules. Without a ProgID all names are taken; with one that no host knows, the result is empty,
// which main turns into an error.
std::vector<AddInReport> Diagnose(const std::optional<std::string>& progId) {
  std::vector<AddInReport> reports;
  for (const HostConfig& host : hostsim::AllHosts()) {
    std::vector<std::string> names;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      for (const std::string& name : SubKeys(root, host.addInsKey)) {
        if (progId && !Same(name, *progId)) continue;
        // Registry names ignore letter case, so "Foo.Addin" for the user and "FOO.ADDIN" for the
        // machine are one add-in. The user's root is read first, and its spelling is the one
        // reported.
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& n) { return Same(n, name); })) {
          names.push_back(name);
        }
      }
    }
    for (const std::string& name : names) {
      AddInReport report;
      report.host = std::string(host.info.name);
      report.progId = name;
      for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        // The user's name is preferred; the machine's is read only while the name is still empty.
        if (report.friendlyName.empty()) {
          report.friendlyName =
              ReadText(root, host.addInsKey + "\\" + name, "FriendlyName").value_or("");
        }
      }
      // The checks must be finished before the report is moved, because the Examiner writes
      // through a reference to this local object.
      Examiner(host, report).Run();
      reports.push_back(std::move(report));
    }
  }
  return reports;
}

// Changes the reports in place, so that a later Format shows the outcome. Findings without a safe
// action are passed over and stay problems.
std::vector<std::string> ApplySafeFixes(std::vector<AddInReport>& reports) {
  std::vector<std::string> done;
  for (AddInReport& report : reports) {
    for (Finding& f : report.findings) {
      if (f.kind != Kind::kProblem || !f.safe) continue;
      try {
        done.push_back(report.host + " " + report.progId + ": " + f.safe());
        f.kind = Kind::kOk;
        f.text = "fixed: " + done.back();
        // Dropping the action keeps a second call from running it again.
        f.safe = nullptr;
      } catch (const std::exception& e) {
        // An exception leaves the finding a problem with its action still attached, and the loop
        // goes on with the next one.
        done.push_back(report.host + " " + report.progId + ": could not fix (" + e.what() + ")");
      }
    }
  }
  return done;
}

// Counts while it writes, from the findings as they are now. `safe` is a subset of `problems`,
// which gives a last line such as "3 problems found; 1 of them --fix can fix".
std::string Format(const std::vector<AddInReport>& reports) {
  std::string out;
  size_t problems = 0;
  size_t safe = 0;
  for (const AddInReport& report : reports) {
    out += report.host + ": " + report.progId;
    if (!report.friendlyName.empty()) out += " \"" + report.friendlyName + "\"";
    out += "\n";
    for (const Finding& f : report.findings) {
      switch (f.kind) {
        case Kind::kOk:
          out += "  ok: " + f.text + "\n";
          break;
        case Kind::kNote:
          out += "  " + f.text + "\n";
          break;
        case Kind::kProblem:
          ++problems;
          out += "  PROBLEM: " + f.text + "\n    fix: " + f.fix +
                 (f.safe ? " (safe: --fix does it)" : "") + "\n";
          if (f.safe) ++safe;
          break;
      }
    }
  }
  // Tested first, because without any report the problem count is also 0 and the text would claim
  // that no problems were found.
  if (reports.empty()) {
    out += "no add-in is registered for any host\n";
  } else if (problems == 0) {
    out += "no problems found\n";
  } else {
    out += std::to_string(problems) + " problem" + (problems == 1 ? "" : "s") + " found; " +
           std::to_string(safe) + " of them --fix can fix\n";
  }
  return out;
}

}  // namespace mev::doctor
