// The registration doctor over a table of broken registrations of the test add-in: each case
// breaks one thing as an installer, a crash or a user would, and the doctor names it with its
// fix; the safe fixes are applied and the host then loads the add-in again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "hostsim/resiliency/disabled_items.h"
#include "hostsim/resiliency/resiliency_keys.h"
#include "platform/os/registry.h"
#include "tests/hostsim/host_fixture.h"
#include "tools/mevdoctor/doctor.h"

namespace mev::hostsim::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kClsid[] = "{6D657654-6573-7441-6464-496E00000001}";
constexpr char kOutlookKey[] = "\\Software\\Microsoft\\Office\\Outlook\\Addins\\MevTest.Connect";

// The true passed to OpenKey creates a missing key, so a case can write below keys that
// registration never made. A failed ASSERT leaves only this helper; the caller runs on with the
// failure recorded.
void Write(HKEY root, const std::string& key, const std::string& name, int value) {
  os::TRegistry reg;
  reg.SetRootKey(root);
  ASSERT_TRUE(reg.OpenKey(key, true)) << key;
  reg.WriteInteger(name, value);
}

void WriteText(HKEY root, const std::string& key, const std::string& name,
               const std::string& value) {
  os::TRegistry reg;
  reg.SetRootKey(root);
  ASSERT_TRUE(reg.OpenKey(key, true)) << key;
  reg.WriteString(name, value);
}

// An empty value name means the whole key goes, so this helper cannot delete a key's default value
// alone. For a named value the key is opened without creating it, and a missing key is simply
// skipped.
void Delete(HKEY root, const std::string& key, const std::string& value = {}) {
  os::TRegistry reg;
  reg.SetRootKey(root);
  if (value.empty()) {
    reg.DeleteKey(key);
  } else if (reg.OpenKey(key, false)) {
    reg.DeleteValue(value);
  }
}

// A file with a PE header for the other bitness than the hosts of this build.
std::filesystem::path OtherBitnessDll(const std::filesystem::path& folder) {
  std::vector<unsigned char> image(0x100, 0);
  image[0] = 'M';
  image[1] = 'Z';
  // The four bytes at 0x3C hold the offset of the PE signature, low byte first, so 0x80 here must
  // match where 'P' and 'E' are put below.
  image[0x3C] = 0x80;
  image[0x80] = 'P';
  image[0x81] = 'E';
  // The machine field follows the four signature bytes. A 64-bit build picks 0x014C (x86), stored
  // low byte first as 4C 01; a 32-bit build picks 0x8664 (x64), stored as 64 86.
  const unsigned machine = sizeof(void*) == 8 ? 0x014C : 0x8664;
  image[0x84] = static_cast<unsigned char>(machine & 0xFF);
  image[0x85] = static_cast<unsigned char>(machine >> 8);
  const auto path = folder / "other bitness.dll";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  return path;
}

class DoctorTest : public HostTest {
 protected:
  // What an earlier case or test program left of the test add-in in a shared (Windows)
  // registry goes first: only its own entries, under every Office version there is.
  void Clean() {
    os::TRegistry office(os::kKeyRead);
    office.SetRootKey(HKEY_CURRENT_USER);
    // The version names are copied out and the parent key is closed before anything is deleted, so
    // the loop doesn't walk a key while it changes.
    std::vector<std::string> versions;
    if (office.OpenKeyReadOnly("\\Software\\Microsoft\\Office")) versions = office.KeyNames();
    office.CloseKey();
    for (const std::string& v : versions) {
      // Only names whose first dot starts exactly ".0" at the end count as versions: "12.0" passes
      // and atoi gives 12, while "Common" has no dot and "12.0.1" leaves ".0.1", so both are
      // skipped.
      const size_t dot = v.find('.');
      if (dot == std::string::npos || v.substr(dot) != ".0") continue;
      const int version = std::atoi(v.c_str());
      for (const char* app : {"Excel", "Outlook"}) {
        RemoveDisabledItems(DisabledItemsKey(app, version), kTestProgId);
        Delete(HKEY_CURRENT_USER, "\\" + CrashingAddinListKey(app, version), kTestProgId);
      }
      Delete(HKEY_CURRENT_USER, "\\" + DoNotDisableKey(version), kTestProgId);
      for (TimedEvent event : kTimedEvents) {
        Delete(HKEY_CURRENT_USER, "\\" + TimesKey(version, event), kTestProgId);
      }
    }
    // These entries have fixed places outside the version loop. Of the Excel options only the two
    // values go, since the key may hold settings that aren't the add-in's.
    const std::string options = "\\Software\\Microsoft\\Office\\12.0\\Excel\\Options";
    Delete(HKEY_CURRENT_USER, options, "OPEN");
    Delete(HKEY_CURRENT_USER, options, "OPEN1");
    Delete(HKEY_CURRENT_USER, kOutlookKey);
    Delete(HKEY_LOCAL_MACHINE, kTestAddInKey);
    Delete(HKEY_CLASSES_ROOT, std::string("\\TypeLib\\{6D657654-0000-0000-0000-000000000009}"));
  }

  // Diagnoses afresh on each call, so the text shows the registry as it is now and not as an
  // earlier report saw it.
  std::string Report() { return doctor::Format(doctor::Diagnose(std::string(kTestProgId))); }
};

TEST_F(DoctorTest, EachBrokenRegistrationIsNamedWithItsFixAndTheSafeOnesAreApplied) {
  const std::string serverKey = std::string("\\CLSID\\") + kClsid + "\\InprocServer32";
  // One way to break a registration and what the doctor must say about it. The text in says is
  // checked twice: it must appear before the fixes, and afterwards it must be gone if safe is true
  // and still be there if it is false.
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    const char* says;  // nullptr: no problem
    bool safe;
    int hostVersion;  // > 0: a host of this version loads the add-in after --fix
  };
  const Case cases[] = {
      {"healthy", [] {}, nullptr, false, 0},
      {"LoadBehavior 2", [] { Write(HKEY_CURRENT_USER, kTestAddInKey, "LoadBehavior", 2); },
       "It drifted from 3", true, 11},
      {"the user's 2 over all users' 3",
       [] {
         Write(HKEY_CURRENT_USER, kTestAddInKey, "LoadBehavior", 2);
         Write(HKEY_LOCAL_MACHINE, kTestAddInKey, "LoadBehavior", 3);
       },
       "the current user's 2 overrides all users' 3", true, 11},
      {"no LoadBehavior", [] { Delete(HKEY_CURRENT_USER, kTestAddInKey, "LoadBehavior"); },
       "no LoadBehavior in HKCU", false, 0},
      {"an unknown LoadBehavior",
       [] { Write(HKEY_CURRENT_USER, kTestAddInKey, "LoadBehavior", 5); },
       "not a LoadBehavior Office knows", false, 0},
      {"hard-disabled", [] { AddDisabledItem(DisabledItemsKey("Excel", 12), kTestProgId, "Test"); },
       "hard-disabled in Excel 12", true, 12},
      {"crashed while loading",
       [] { Write(HKEY_CURRENT_USER, "\\" + CrashingAddinListKey("Excel", 12), kTestProgId, 1); },
       "went down", false, 0},
      {"no ProgID in the classes root",
       [] { Delete(HKEY_CLASSES_ROOT, std::string("\\") + kTestProgId); },
       "not in the classes root", false, 0},
      {"no class", [] { Delete(HKEY_CLASSES_ROOT, std::string("\\CLSID\\") + kClsid); },
       "which is not registered", false, 0},
      {"no server path", [serverKey] { WriteText(HKEY_CLASSES_ROOT, serverKey, "", ""); },
       "has no InprocServer32 path", false, 0},
      {"the server file is gone",
       [serverKey] { WriteText(HKEY_CLASSES_ROOT, serverKey, "", "/nowhere/gone für immer.dll"); },
       "is not there", false, 0},
      {"the other bitness",
       [this, serverKey] {
         // The file is made only when the case runs, inside the test machine's folder, which is
         // why the lambda captures this.
         WriteText(HKEY_CLASSES_ROOT, serverKey, "", OtherBitnessDll(machine_->Path()).string());
       },
       "it cannot load it", false, 0},
      {"no library at all",
       [this, serverKey] {
         const auto text = machine_->Path() / "readme.dll";
         // The temporary stream closes at the end of the statement, so the text is in the file
         // before the doctor looks at it.
         std::ofstream(text) << "not a library\n";
         WriteText(HKEY_CLASSES_ROOT, serverKey, "", text.string());
       },
       "is not a library that can be loaded", false, 0},
      {"no ThreadingModel", [serverKey] { Delete(HKEY_CLASSES_ROOT, serverKey, "ThreadingModel"); },
       "no ThreadingModel", false, 0},
      {"ThreadingModel Free",
       [serverKey] { WriteText(HKEY_CLASSES_ROOT, serverKey, "ThreadingModel", "Free"); },
       "ThreadingModel Free", false, 0},
      {"a type library that is not registered",
       [] {
         // The class now names a type library, but Clean has removed this same GUID from the
         // TypeLib key, so looking it up finds nothing.
         WriteText(HKEY_CLASSES_ROOT, std::string("\\CLSID\\") + kClsid + "\\TypeLib", "",
                   "{6D657654-0000-0000-0000-000000000009}");
       },
       "is not registered (HKCR\\TypeLib", false, 0},
      {"listed twice in Excel's automation add-ins",
       [] {
         const std::string options = "\\Software\\Microsoft\\Office\\12.0\\Excel\\Options";
         WriteText(HKEY_CURRENT_USER, options, "OPEN", "/A \"MevTest.Connect\"");
         WriteText(HKEY_CURRENT_USER, options, "OPEN1", "/A \"MevTest.Connect\"");
       },
       "listed 2 times in Excel 12", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    // Each case starts from a full registration and then breaks it, so the damage of one case
    // can't hide or cause the finding of the next.
    RegisterTestAddIn();
    c.breakIt();
    std::vector<doctor::AddInReport> reports = doctor::Diagnose(std::string(kTestProgId));
    // The fatal check also guards reports[0] below.
    ASSERT_EQ(reports.size(), 1u);
    // Formatted before the fixes run, so that the failure messages show the state the doctor first
    // found.
    const std::string before = doctor::Format(reports);
    if (c.says == nullptr) {
      EXPECT_EQ(reports[0].Problems(), 0u) << before;
      EXPECT_THAT(before, HasSubstr("no problems found"));
      continue;
    }
    EXPECT_THAT(before, HasSubstr("PROBLEM: "));
    EXPECT_THAT(before, HasSubstr(c.says)) << before;
    EXPECT_THAT(before, HasSubstr("    fix: "));
    const std::vector<std::string> done = doctor::ApplySafeFixes(reports);
    // The list of applied fixes must be empty exactly when the case isn't safe; a fix applied to
    // an unsafe case fails here just as a missing one does.
    EXPECT_EQ(done.empty(), !c.safe) << before;
    const std::string after = Report();
    if (c.safe) {
      EXPECT_THAT(after, Not(HasSubstr(c.says))) << after;
    } else {
      EXPECT_THAT(after, HasSubstr(c.says)) << after;
    }
    if (c.hostVersion > 0) {
      // The version matters for the hard-disabled case: its entry is in the list of Excel 12, so a
      // host of version 12 has to load the add-in to show that the entry is gone.
      MakeHost("excel", c.hostVersion);
      EXPECT_TRUE(Host().IsLoaded(Widen(kTestProgId))) << TranscriptText();
      // The host goes before the add-in is unregistered, and the next case starts without one.
      host_.reset();
    }
    UnregisterTestAddIn();
  }
  Clean();
}

TEST_F(DoctorTest, OutlooksKeptTimesPastTheLimitAreAProblemUnlessTheAddInIsNeverDisabled) {
  Clean();
  RegisterTestAddIn();
  Write(HKEY_CURRENT_USER, kOutlookKey, "LoadBehavior", 3);
  WriteText(HKEY_CURRENT_USER, kOutlookKey, "FriendlyName", "Zusatz für Müller, 试验");
  // Sorted, the times are 40, 900, 1100, 1200 and 1300, so the median is 1100 and over the limit
  // of 1000. Their mean is 908, so a doctor that averaged would find no problem here.
  WriteText(HKEY_CURRENT_USER, "\\" + TimesKey(15, TimedEvent::kStartup), kTestProgId,
            "900 1300 1200 40 1100");
  // With an even count the median lies between the two middle values: 20 and 30 give 25.
  WriteText(HKEY_CURRENT_USER, "\\" + TimesKey(15, TimedEvent::kItemOpen), kTestProgId, "20 30");
  const std::string slow = Report();
  EXPECT_THAT(slow, HasSubstr("Outlook: MevTest.Connect \"Zusatz für Müller, 试验\""));
  EXPECT_THAT(slow, HasSubstr("PROBLEM: Outlook 15 kept 5 start-up times, median 1100 ms (limit "
                              "1000 ms): Outlook disables it"));
  EXPECT_THAT(slow, HasSubstr("ok: Outlook 15 kept 2 item open times, median 25 ms"));
  EXPECT_THAT(slow, HasSubstr("Outlook 2010 and later shut down fast"));

  // The kept times stay as they were; only this value turns the start-up finding from a problem
  // into an ok line.
  Write(HKEY_CURRENT_USER, "\\" + DoNotDisableKey(15), kTestProgId, 1);
  // This one changes the shutdown advice instead, from the note on fast shutdown to the one saying
  // that OnBeginShutdown is still called.
  Write(HKEY_CURRENT_USER, kOutlookKey, kRequireShutdownNotification, 1);
  const std::string kept = Report();
  EXPECT_THAT(kept, HasSubstr("Outlook 15 never disables it for slowness"));
  EXPECT_THAT(kept, HasSubstr("ok: Outlook 15 kept 5 start-up times"));
  EXPECT_THAT(kept, HasSubstr("still call OnBeginShutdown"));
  // The Excel registration of the same ProgID is reported on its own.
  EXPECT_THAT(kept, HasSubstr("Excel: MevTest.Connect"));
  Clean();
}

TEST_F(DoctorTest, AnAddInThatNoHostKnowsGivesNoReport) {
  // An unknown ProgID gives an empty list, not a report without problems, so callers must check
  // the size before they read the first entry.
  EXPECT_TRUE(doctor::Diagnose(std::string("Nobody.Here")).empty());
}

}  // namespace
}  // namespace mev::hostsim::testing
