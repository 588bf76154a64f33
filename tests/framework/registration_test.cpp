// Registration with the hosts, as the simulated machine's registry shows it afterwards: the
// add-in keys that make the hosts load the add-in, the register events, and unregistration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/comserver/com_class_registration.h"
#include "tests/framework/registration_fixture.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks registration by comparing registry contents, handler calls and message boxes before and
// after Register and Unregister. A test first gives Design a function that sets up the module,
// then names the present hosts with Install, and only then registers, since the outcome depends on
// both. Handlers report through the shared EventLog, so the order of its entries is part of what
// is checked. RoundTripCase feeds two parameterised suites, which run the same steps for the
// current user and for all users. The last suite goes on to start a simulated Excel on the keys
// that were written.
const HKEY HKCU = HKEY_CURRENT_USER;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

// The four values a host reads from an add-in key, as "name=type:content".
std::vector<std::string> HostValues(HKEY root, TmevOfficeHostApp host) {
  // The strings follow the order of the names in the loop, which callers rely on when they compare
  // with ElementsAre. A missing value gets an empty type, so it shows up as a mismatch such as
  // "LoadBehavior=:" instead of being dereferenced.
  std::vector<std::string> out;
  for (const char* name : {"FriendlyName", "Description", "LoadBehavior", "CommandLineSafe"}) {
    const auto value = RegistrationTest::Value(root, RegistrationTest::AddInKey(host), name);
    out.push_back(std::string(name) + "=" + (value ? os::RegTypeName(value->Type) : "") + ":" +
                  ValueText(value));
  }
  return out;
}

class HostRegistration : public RegistrationTest {};

TEST_F(HostRegistration, WritesTheAddInKeyOfEverySupportedHostThatIsInstalled) {
  Design([](TTestModule& m) {
    // Both hosts are installed below but only Outlook is supported, so the absent Excel key can
    // only come from the supported set.
    m.SetSupportedApps({ohaOutlook});
    m.SetDescription("Puts buttons into mails");
  });
  Install(ohaExcel);
  Install(ohaOutlook);
  ASSERT_EQ(Register(), S_OK) << ErrorText();

  EXPECT_THAT(HostValues(HKCU, ohaOutlook),
              ElementsAre("FriendlyName=REG_SZ:Registration Test",
                          "Description=REG_SZ:Puts buttons into mails", "LoadBehavior=REG_DWORD:3",
                          "CommandLineSafe=REG_DWORD:0"));
  EXPECT_FALSE(KeyExists(HKCU, AddInKey(ohaExcel))) << "Excel is installed but not supported";
  EXPECT_FALSE(KeyExists(HKLM, AddInKey(ohaOutlook)));
  // The COM class registration of the base comes with it: the host finds the class.
  std::string classId;
  EXPECT_TRUE(TestMachine::ReadString(HKEY_CLASSES_ROOT,
                                      "\\" + std::string(kTestProgID) + "\\CLSID", "", classId));
  EXPECT_EQ(classId, GuidToString(TestFactory().ClassID()));
}

TEST_F(HostRegistration, SkipsASupportedHostThatIsNotInstalled) {
  Design([](TTestModule& m) {
    m.SetSupportedApps({ohaExcel, ohaWord, ohaPublisher});
    // 16 differs from the 3 that appears when no load behavior is set, so the checks below prove
    // that the module's own setting is written.
    m.SetLoadBehavior(16);
    // HostType is read when the event fires, not when the handler is set, so the log shows which
    // host the module was working on at that moment.
    m.SetOnAfterAddinRegister(TNotifyEvent([&m](vcl::TObject*) {
      EventLog().push_back("registered for " + std::string(HostAppInfoOf(m.HostType).Name()));
    }));
  });
  Install(ohaExcel);
  Install(ohaPublisher);
  ASSERT_EQ(Register(), S_OK) << ErrorText();

  EXPECT_EQ(ValueText(Value(HKCU, AddInKey(ohaExcel), "LoadBehavior")), "16");
  EXPECT_EQ(ValueText(Value(HKCU, AddInKey(ohaPublisher), "LoadBehavior")), "16");
  EXPECT_FALSE(KeyExists(HKCU, AddInKey(ohaWord)));
  // Two entries for three supported hosts: Word is not installed, so it gets neither a key nor an
  // event.
  EXPECT_THAT(EventLog(), ElementsAre("registered for Excel", "registered for Publisher"));

  ASSERT_EQ(Unregister(), S_OK) << ErrorText();
  EXPECT_FALSE(KeyExists(HKCU, AddInKey(ohaExcel)));
  EXPECT_FALSE(KeyExists(HKCU, AddInKey(ohaPublisher)));
}

TEST_F(HostRegistration, ForAllUsersPutsTheHostValuesUnderTheMachine) {
  Design([](TTestModule& m) {
    m.SetSupportedApps({ohaExcel, ohaOutlook});
    m.SetRegisterForAllUsers(true);
    m.SetXLAutomationAddIn(true);
    // The handler keeps a value of its own at the add-in key.
    m.SetOnAfterAddinRegister(
        TNotifyEvent([&m](vcl::TObject*) { m.Registry->WriteString("RegisteredBy", "handler"); }));
  });
  // The version decides which options key Excel uses, so it has to match the 11 passed to
  // ExcelOptionsKey below.
  Install(ohaExcel, 11);
  Install(ohaOutlook);
  ASSERT_EQ(Register(), S_OK) << ErrorText();

  for (TmevOfficeHostApp host : {ohaExcel, ohaOutlook}) {
    // No description is set in this test, yet the value is still expected, as a REG_SZ without
    // content.
    EXPECT_THAT(HostValues(HKLM, host),
                ElementsAre("FriendlyName=REG_SZ:Registration Test", "Description=REG_SZ:",
                            "LoadBehavior=REG_DWORD:3", "CommandLineSafe=REG_DWORD:0"));
    // The register event and the framework's own state stay with the current user.
    EXPECT_THAT(ValueNames(HKCU, AddInKey(host)), ElementsAre("RegisteredBy"));
  }
  // The automation entry goes to the user's Excel options even when registering for all users. No
  // other entry is there, so it takes the plain name OPEN.
  EXPECT_EQ(ValueText(Value(HKCU, ExcelOptionsKey(11), "OPEN")),
            "/A \"" + std::string(kTestProgID) + "\"");
  EXPECT_FALSE(KeyExists(HKLM, ExcelOptionsKey(11)));

  ASSERT_EQ(Unregister(), S_OK) << ErrorText();
  for (TmevOfficeHostApp host : {ohaExcel, ohaOutlook}) {
    EXPECT_FALSE(KeyExists(HKLM, AddInKey(host)));
    EXPECT_FALSE(KeyExists(HKCU, AddInKey(host)));
  }
  // This looks at the value names and not at the key, so an options key that remains without
  // values passes.
  EXPECT_THAT(ValueNames(HKCU, ExcelOptionsKey(11)), IsEmpty());
}

TEST_F(HostRegistration, ForAllUsersWithoutRegisterEventsWritesNothingForTheUser) {
  Design([](TTestModule& m) {
    m.SetSupportedApps({ohaWord});
    m.SetRegisterForAllUsers(true);
  });
  Install(ohaWord);
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  EXPECT_EQ(ValueText(Value(HKLM, AddInKey(ohaWord), "LoadBehavior")), "3");
  // Unlike in the previous test, no handler is set, so nothing has a reason to create the user's
  // key.
  EXPECT_FALSE(KeyExists(HKCU, AddInKey(ohaWord)));
  // The user's key that a first start creates goes with the machine's.
  WriteString(HKCU, AddInKey(ohaWord), "MEVStartMode", "NORMAL");
  ASSERT_EQ(Unregister(), S_OK) << ErrorText();
  EXPECT_FALSE(KeyExists(HKLM, AddInKey(ohaWord)));
  EXPECT_FALSE(KeyExists(HKCU, AddInKey(ohaWord)));
}

TEST_F(HostRegistration, RaisesTheRegisterEventsWithTheRegistryOpenAtEachHostsKey) {
  Design([](TTestModule& m) {
    m.SetSupportedApps({ohaExcel, ohaWord, ohaOutlook});
    // Setting handled to true is what keeps the message box away; the check on user.boxes depends
    // on it.
    m.SetOnError(TmevOnError([](const std::exception& e, bool& handled) {
      EventLog().push_back(std::string("OnError: ") + e.what());
      handled = true;
    }));
    // Builds one handler for both events. The returned handler outlives this call, so it copies
    // the event pointer, which refers to a string literal, and refers to the module itself.
    auto report = [&m](const char* event) {
      return TNotifyEvent([&m, event](vcl::TObject* sender) {
        const std::string host(HostAppInfoOf(m.HostType).Name());
        // The path is asked for only while the Registry is open; a closed one is logged as "-". A
        // sender other than the module adds "(sender?)", which breaks the exact comparison below.
        EventLog().push_back(std::string(event) + " " + host + (sender == &m ? "" : " (sender?)") +
                             " at " + (m.Registry->IsOpen() ? m.Registry->CurrentPath() : "-"));
        // One failing handler does not keep the other hosts from their events.
        if (m.HostType == ohaWord) throw std::runtime_error("Word refused");
      });
    };
    m.SetOnAfterAddinRegister(report("register"));
    m.SetOnBeforeAddinUnregister(report("unregister"));
  });
  Install(ohaExcel);
  Install(ohaWord);
  Install(ohaOutlook);
  // AddInKey begins with a backslash that CurrentPath does not report, so the first character is
  // dropped for the comparison.
  const std::string excel = AddInKey(ohaExcel).substr(1);
  const std::string word = AddInKey(ohaWord).substr(1);
  const std::string outlook = AddInKey(ohaOutlook).substr(1);

  ASSERT_EQ(Register(), S_OK) << ErrorText();
  // Word's own entry comes before its error because the handler logs first and throws afterwards.
  // Outlook's entry after the error shows that the loop over the hosts went on.
  EXPECT_THAT(EventLog(), ElementsAre("register Excel at " + excel, "register Word at " + word,
                                      "OnError: Word refused", "register Outlook at " + outlook));
  EXPECT_THAT(user.boxes, IsEmpty()) << "the error was handled";

  // Before unregistration Word's key is gone: its handler finds the Registry closed, as the
  // key is opened without being created.
  {
    os::TRegistry reg;
    reg.SetRootKey(HKCU);
    reg.DeleteKey(AddInKey(ohaWord));
  }
  // Drops the four entries of the registration so that the next comparison sees only those of the
  // unregistration.
  EventLog().clear();
  ASSERT_EQ(Unregister(), S_OK) << ErrorText();
  EXPECT_THAT(EventLog(), ElementsAre("unregister Excel at " + excel, "unregister Word at -",
                                      "OnError: Word refused", "unregister Outlook at " + outlook));
  EXPECT_FALSE(KeyExists(HKCU, AddInKey(ohaWord))) << "not created by its event";
}

TEST_F(HostRegistration, AnUnhandledErrorOfARegisterEventIsShownAndRegistrationGoesOn) {
  Design([](TTestModule& m) {
    m.SetSupportedApps({ohaExcel, ohaOutlook});
    m.SetOnAfterAddinRegister(
        TNotifyEvent([](vcl::TObject*) { throw std::runtime_error("no disk space"); }));
  });
  Install(ohaExcel);
  Install(ohaOutlook);
  ASSERT_EQ(Register(), S_OK) << ErrorText();
  // No OnError handler is set here, so each exception ends in a box: one for Excel and one for
  // Outlook, while Register still returns S_OK.
  EXPECT_THAT(user.boxes,
              ElementsAre("Registration Test error: the add-in has fired an exception.\r\n"
                          "no disk space",
                          "Registration Test error: the add-in has fired an exception.\r\n"
                          "no disk space"));
  EXPECT_TRUE(KeyExists(HKCU, AddInKey(ohaOutlook)));
}

// Registration and unregistration leave the machine as it was: every key and value.
struct RoundTripCase {
  // Becomes the last part of the test's name, so it must be unique within a suite and hold only
  // characters GoogleTest accepts there.
  const char* name;
  bool forAllUsers;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoundTripCase; otherwise failures print the raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.name;
}

class RegistrationRoundTrip : public RegistrationTest,
                              public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RegistrationRoundTrip, LeavesTheRegistryAsItWas) {
  const bool forAllUsers = GetParam().forAllUsers;
  Design([forAllUsers](TTestModule& m) {
    m.SetSupportedApps({ohaExcel, ohaOutlook, ohaVisio});
    m.SetRegisterForAllUsers(forAllUsers);
    m.SetXLAutomationAddIn(true);
    m.SetOnAfterAddinRegister(
        TNotifyEvent([&m](vcl::TObject*) { m.Registry->WriteInteger("Installed", 1); }));
    m.SetOnBeforeAddinUnregister(TNotifyEvent([&m](vcl::TObject*) {
      // The Registry is closed when a host's key is missing at unregistration, so the read is
      // guarded.
      if (m.Registry->IsOpen()) m.Registry->ReadInteger("Installed");
    }));
  });
  Install(ohaExcel, 12);
  Install(ohaOutlook);
  Install(ohaVisio);
  // An Office as it is installed: the hosts' add-in folders, another add-in in them (loaded on
  // demand, so that the hosts the clean-up starts leave it as it is), and Excel's options with
  // an automation add-in listed already.
  for (HKEY root : {HKCU, HKLM}) {
    WriteInteger(root, "\\Software\\Microsoft\\Office\\Excel\\AddIns\\Other.AddIn", "LoadBehavior",
                 2);
    WriteInteger(root, "\\Software\\Microsoft\\Office\\Outlook\\AddIns\\Other.AddIn",
                 "LoadBehavior", 2);
    // Visio's add-in folder lies directly below Microsoft, without the Office level of the other
    // two.
    WriteInteger(root, "\\Software\\Microsoft\\Visio\\AddIns\\Other.AddIn", "LoadBehavior", 2);
  }
  // Occupies the name OPEN, so the add-in's entry has to move on to OPEN1, and unregistration must
  // remove that one without touching this one.
  WriteString(HKCU, ExcelOptionsKey(12), "OPEN", "/A \"Other.AddIn\"");
  WriteString(HKCU, ExcelOptionsKey(12), "Font", "Arial,10");
  // Taken after the hosts and the foreign add-in are in place, so these count as the state to be
  // restored.
  const std::string before = Snapshot();

  ASSERT_EQ(Register(), S_OK) << ErrorText();
  const std::string registered = Snapshot();
  // Without this check the test would also pass if Register wrote nothing at all.
  EXPECT_NE(registered, before);
  EXPECT_EQ(ValueText(Value(HKCU, ExcelOptionsKey(12), "OPEN1")),
            "/A \"" + std::string(kTestProgID) + "\"");

  ASSERT_EQ(Unregister(), S_OK) << ErrorText();
  EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Roots, RegistrationRoundTrip,
                         ::testing::Values(RoundTripCase{"CurrentUser", false},
                                           RoundTripCase{"AllUsers", true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mev::test

namespace mev::test {
namespace {

// The host finds the add-in through what registration wrote, loads it at every start, and
// forgets it after unregistration.
class RegisteredAddInInHost : public RegistrationTest,
                              public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  // REGCLS_MULTIPLEUSE lets one registration serve several activations, which the repeated starts
  // of the host need.
  RegisteredAddInInHost() {
    // The add-in's class object is this program's, as a library's would be loaded from it.
    CoRegisterClassObject(TestFactory().ClassID(), static_cast<IClassFactory*>(&TestFactory()),
                          CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
  }
  // Ends the registration made in the constructor, so that the class object does not stay
  // registered with COM for later tests.
  ~RegisteredAddInInHost() override { CoRevokeClassObject(cookie_); }
  DWORD cookie_ = 0;
};

TEST_P(RegisteredAddInInHost, IsLoadedFromItsKeysAtEveryStartUntilItIsUnregistered) {
  const bool forAllUsers = GetParam().forAllUsers;
  Design([forAllUsers](TTestModule& m) {
    m.SetSupportedApps({ohaExcel});
    m.SetRegisterForAllUsers(forAllUsers);
    m.SetDescription("Counts its starts");
    m.SetOnAddInStartupComplete(
        TNotifyEvent([](vcl::TObject*) { EventLog().push_back("started"); }));
  });
  hostsim::OfficeHost& excel = Install(ohaExcel);
  ASSERT_EQ(Register(), S_OK) << ErrorText();

  // The second start shows that quitting the host leaves the registration usable.
  for (int start = 1; start <= 2; ++start) {
    excel.Start(false);
    // The slot is looked up again after each start, and the null check must stop the test because
    // the lines below dereference the pointer.
    const hostsim::AddInSlot* slot = excel.FindAddIn(ToWide(kTestProgID));
    ASSERT_NE(slot, nullptr) << "start " << start;
    EXPECT_TRUE(slot->connected) << "start " << start;
    EXPECT_EQ(slot->friendlyName, "Registration Test");
    EXPECT_EQ(slot->description, "Counts its starts");
    excel.Quit();
  }
  EXPECT_THAT(EventLog(), ElementsAre("started", "started"));
  // The start mode is kept under the current user in both cases, even when the host values are
  // under the machine.
  EXPECT_EQ(ValueText(Value(HKCU, AddInKey(ohaExcel), "MEVStartMode")), "NORMAL");

  ASSERT_EQ(Unregister(), S_OK) << ErrorText();
  excel.Start(false);
  // The host itself still starts; it just no longer lists the add-in.
  EXPECT_EQ(excel.FindAddIn(ToWide(kTestProgID)), nullptr);
  excel.Quit();
}

// The prefix Roots can be used again because the suite differs, giving names such as
// Roots/RegisteredAddInInHost with the case name at the end.
INSTANTIATE_TEST_SUITE_P(Roots, RegisteredAddInInHost,
                         ::testing::Values(RoundTripCase{"CurrentUser", false},
                                           RoundTripCase{"AllUsers", true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mev::test
