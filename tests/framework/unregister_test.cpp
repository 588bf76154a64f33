// The clean-up of unregistration against simulated hosts: what the add-in put into a host (its
// bars, its recorded controls) is taken out again through automation, each host's add-in key
// is marked, and the hosts are left running or not as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/addin/factory.h"
#include "framework/addin/framework_errors.h"
#include "framework/bars/builtin_control.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/host/host_calls.h"
#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/host/host_config.h"
#include "hostsim/host/office_host.h"
#include "hostsim/host/profile.h"
#include "hostsim/word/word_model.h"
#include "platform/ole/exceptions.h"
#include "platform/os/registry.h"
#include "tests/framework/bar_fixture.h"
#include "tests/framework/hosted_addin.h"
#include "tests/framework/test_addin.h"
#include "tests/framework/test_machine.h"

namespace mev::test {
namespace {

const char kToolsBar[] = "Unreg Tools";
const char kExplorerBar[] = "Unreg Explorer";
// Tags tie a control in a host to the design: ControlsTagged counts by them, and the value names
// under the add-in key's "\Controls" are tags too. A test that lets two things share a tag has to
// add both into its expected count.
const char kTagOne[] = "{5A0D1C11-7E22-4B1A-9F01-0000000000A1}";
const char kTagTwo[] = "{5A0D1C11-7E22-4B1A-9F01-0000000000A2}";
const char kHookTag[] = "{5A0D1C11-7E22-4B1A-9F01-0000000000B1}";
constexpr int kCopyId = 19;  // on a menu and on two bars of Excel and Word

// The add-in as these tests design it: the hosts it supports and one persistent bar with two
// buttons whose tags stay the same in every module (as a form keeps them).
struct Design {
  // The default design gives Excel one bar with two buttons. Tests change single fields before
  // they create a module, so a new default here changes each test that does not set the field
  // itself.
  TmevHostAppSet apps{ohaExcel};
  bool forAllUsers = false;
  bool withBar = true;
  bool withExplorerBar = false;
  std::optional<TmevHostAppSet> barApps;      // the bar's own hosts, else the module's
  bool withHook = false;                      // a hook of the host's own Copy control
  std::optional<TmevHostAppSet> hookBarApps;  // set: the hook is on a "Standard" bar of these
};

// Runs through TTestModule::Design for every module the factory creates, so the module a push uses
// and one made later for the clean-up get the same names, tags and hosts as long as the test
// leaves its design alone.
void Apply(const Design& design, TTestModule& module) {
  module.SetAddInName("Unreg");
  module.SetSupportedApps(design.apps);
  module.SetRegisterForAllUsers(design.forAllUsers);
  if (design.withHook) {
    auto* hook = new TmevBuiltInControl(&module);
    // Without a bar of its own the hook reaches Copy wherever the host shows it, which is three
    // controls in Excel. Tied to "Standard" it reaches one, as the hook test with two hosts
    // expects.
    if (design.hookBarApps) {
      auto* standard = new TmevCommandBar(&module);
      standard->SetCommandBarName(ToWide("Standard"));
      standard->SetSupportedApps(*design.hookBarApps);
      hook->SetCommandBar(standard);
    }
    hook->SetBuiltInID(kCopyId);
    hook->SetOfficeTag(ToWide(kHookTag));
    hook->SetDisableStandardAction(true);
  }
  // The button carries kTagTwo, as does the second button of the tools bar. The test that asks for
  // the explorer bar turns withBar off, so that its count of that tag means this button alone.
  if (design.withExplorerBar) {
    auto* bar = new TmevOlExplorerCommandbar(&module);
    bar->SetCommandBarName(ToWide(kExplorerBar));
    auto* button = static_cast<TmevCommandBarButton*>(bar->Controls()->AddControl(kKindButton));
    button->SetOfficeTag(ToWide(kTagTwo));
  }
  // The hook and the explorer bar are built above this return because a design without the tools
  // bar may still want them.
  if (!design.withBar) return;
  auto* bar = new TmevCommandBar(&module);
  bar->SetCommandBarName(ToWide(kToolsBar));
  // With apps {Excel, Word} and barApps {Excel} the module supports both hosts while the bar
  // belongs to Excel alone. With barApps unset the bar follows the module.
  bar->SetSupportedApps(design.barApps.value_or(design.apps));
  bar->FRevision = 1;
  for (const char* tag : {kTagOne, kTagTwo}) {
    auto* button = static_cast<TmevCommandBarButton*>(bar->Controls()->AddControl(kKindButton));
    button->SetCaption(ToWide("Button"));
    button->SetOfficeTag(ToWide(tag));
    button->FRevision = 1;
  }
}

// Returns the bars of the first main window that has them. The reference is into the running host,
// so tests call this again after a restart. The exception makes a host without a window fail the
// test with a reason, where a null result would be dereferenced.
hostsim::CommandBars& MainBars(hostsim::OfficeHost& host) {
  for (const auto& w : host.Windows()) {
    if (w.kind == hostsim::WindowKind::kMain && w.bars) return *w.bars;
  }
  throw std::logic_error("the host has no main window with bars");
}

// Null when the main window has no bar of that name, which is how the tests tell a removed bar
// from a kept one.
hostsim::CommandBar* BarNamed(hostsim::OfficeHost& host, const std::string& name) {
  return MainBars(host).Find(ToWide(name));
}

// Counts controls, not distinct tags, over all the command bars the host has: one hooked Copy in
// three places gives 3. The inner callback returns true for matches as well, so the walk does not
// end at the first one.
size_t ControlsTagged(hostsim::OfficeHost& host, const std::string& tag) {
  const WideString wanted = ToWide(tag);
  size_t count = 0;
  host.ForEachCommandBars([&](hostsim::CommandBars& bars) {
    bars.ForEachControl([&](hostsim::Control& c) {
      if (c.State().tag == wanted) ++count;
      return true;
    });
  });
  return count;
}

// An empty result means that the key or the value is missing, which differs from a stored 0: a
// marked host has LoadBehavior 0, and an expectation of 0 must not pass because the value is gone.
std::optional<std::int32_t> ReadInteger(HKEY root, const std::string& key,
                                        const std::string& name) {
  os::TRegistry reg;
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name)) return std::nullopt;
  return reg.ReadInteger(name);
}

std::optional<std::string> ReadText(HKEY root, const std::string& key, const std::string& name) {
  std::string value;
  if (!TestMachine::ReadString(root, key, name, value)) return std::nullopt;
  return value;
}

// A simulated host that is installed (its class registered) and not running, with the add-in's
// key written for it as registration leaves it. The load behaviour keeps the host from loading
// the add-in on its own, so that each test says what the host holds.
class InstalledHost {
 public:
  // The configuration is looked up before the registry is touched, so an app without a simulated
  // host throws and leaves no key behind. The two enumerations are matched by their numeric
  // values, which therefore have to agree.
  InstalledHost(TestMachine& machine, TmevOfficeHostApp app) : app_(app) {
    const hostsim::HostConfig* config = nullptr;
    for (const hostsim::HostConfig& c : hostsim::AllHosts()) {
      if (static_cast<int>(c.host) == static_cast<int>(app)) config = &c;
    }
    if (config == nullptr) throw std::logic_error("no simulated host");
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKey(AddInKey(), true)) throw std::runtime_error("add-in key");
    // Marks the key with everything below it, so the "\Controls" and "\CommandBars" records that a
    // push or Record adds later need no clean-up of their own.
    machine.Forget(HKEY_CURRENT_USER, AddInKey());
    reg.WriteString("FriendlyName", "Framework Test Add-In");
    // The value 2 is also the reference for an untouched host: tests expect it to be still there
    // where the clean-up must not mark the key, and 0 where it must.
    reg.WriteInteger("LoadBehavior", 2);
    reg.WriteInteger("CommandLineSafe", 0);
    // Each test's host starts from its catalogue (under Windows the profiles outlive a test).
    profile_ = hostsim::ProfilePath(config->key);
    std::error_code ec;
    // Done before the host object exists, so no earlier profile can bring bars or tags into the
    // counts. The error code overload keeps a failed removal from throwing.
    std::filesystem::remove(profile_, ec);
    host_ = std::make_unique<hostsim::OfficeHost>(*config, 11);
  }
  // The order matters: a host saves its profile when it quits, so the file is removed only after
  // the host has quit and been destroyed. Removed earlier, it would be written again and stay
  // behind.
  ~InstalledHost() {
    if (host_->Running()) host_->Quit();
    host_.reset();
    std::error_code ec;
    std::filesystem::remove(profile_, ec);
  }
  InstalledHost(const InstalledHost&) = delete;
  InstalledHost& operator=(const InstalledHost&) = delete;

  hostsim::OfficeHost& Host() { return *host_; }
  TmevOfficeHostApp HostApp() const { return app_; }
  // Asks the factory for the path, so the tests read and write the same key as the code under
  // test. The path has no root, and the test for all users opens it under both the user's and the
  // machine's root.
  std::string AddInKey() const { return TestFactory().GetHostAddInKey(app_); }

 private:
  TmevOfficeHostApp app_;
  std::filesystem::path profile_;
  std::unique_ptr<hostsim::OfficeHost> host_;
};

// A test sets the design, installs its hosts, fills them through Push, Record or AddHostControl,
// and then calls RemoveAddInControls once per set-up. Results are read from three places: the bars
// in the simulated host, the add-in's key in the registry, and the trace of automation calls.
class Unregistration : public ::testing::Test {
 protected:
  Unregistration() : uiScope_(ui) {
    CoInitialize(nullptr);
    // The lambda reads the design when a module is created, not here, so a test may change it at
    // any time before the call that creates one.
    TTestModule::Design() = [this](TTestModule& module) { Apply(design, module); };
  }
  // The hosts quit while COM is still initialised and before machine_, destroyed after this body,
  // removes their keys. Design is static and its lambda holds this fixture, so it has to be reset
  // or a later module would call into a destroyed object.
  ~Unregistration() override {
    hosts_.clear();
    TTestModule::Design() = nullptr;
    CoUninitialize();
  }

  // The vector holds pointers, so a reference returned here stays valid when a second host is
  // installed. It ends with hosts_.clear().
  InstalledHost& Install(TmevOfficeHostApp app) {
    hosts_.push_back(std::make_unique<InstalledHost>(machine_, app));
    return *hosts_.back();
  }

  // Puts the module's bars into the running host as the add-in's start-up does, which records
  // them under the add-in's key.
  void Push(InstalledHost& hosted) {
    // The module lives only for this call. What the clean-up meets afterwards is what a finished
    // session leaves: the controls in the host and the records in the registry.
    std::unique_ptr<TmevCOMAddInModule> module = TestFactory().CreateModule();
    // Errors are collected and reported as handled, so they do not stop the push by themselves. A
    // test that depends on a complete push checks that pushErrors is empty.
    module->SetOnError(TmevOnError([this](const std::exception& e, bool& handled) {
      pushErrors.push_back(e.what());
      handled = true;
    }));
    module->Factory = &TestFactory();
    module->HostType = hosted.HostApp();
    module->HostApp = OleVariant(hosted.Host().ApplicationDispatch());
    module->CommandBars = module->GetCommandBars();
    for (int i = 0; i < module->ComponentCount(); ++i) {
      auto* bar = dynamic_cast<TmevCommandBar*>(module->Components(i));
      if (bar == nullptr) continue;
      // An existing bar is used before a new one is added. This covers a built-in bar such as
      // "Standard", which the hook's design names and the host already has.
      ComPtr<hostmodel::CommandBar> found = module->FindCommandBar(bar->StoredCommandBarName());
      if (!found) {
        // The arguments are those of Office's CommandBars.Add: name, position, menu bar,
        // temporary. The middle two are left to the host's defaults, and the last decides whether
        // the bar outlives the session, which the tests with a restart rely on.
        found = host_calls::Query<hostmodel::CommandBar>(
            host_calls::DispatchOf(
                host_calls::Call(module->CommandBars.get(), "Add",
                                 {OleVariant(bar->StoredCommandBarName()), OleVariant::Missing(),
                                  OleVariant::Missing(), OleVariant(bar->Temporary())}))
                .get());
      }
      // Set before the properties and controls are applied, as they go onto this host bar. A
      // built-in bar gets no properties from the design, since its look belongs to the host.
      bar->FHostBar = found;
      if (!bar->IsBuiltIn()) bar->ApplyBarProperties();
      for (int c = 0; c < bar->Controls()->Count(); ++c) {
        PlaceControl(*bar->Controls()->Control(c), *bar, nullptr);
      }
    }
    // Hooks need a second pass. Apply creates a hook before the bar it is tied to, so in component
    // order the hook would come up while its bar has no host bar yet.
    for (int i = 0; i < module->ComponentCount(); ++i) {
      if (auto* hook = dynamic_cast<TmevBuiltInControl*>(module->Components(i))) {
        HookBuiltInControl(*module, *hook);
      }
    }
  }

  // Writes a record under the add-in's key of the host, as a push would have.
  void Record(InstalledHost& hosted, const char* folder, const std::string& name, int value) {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // The folder starts with a backslash and is appended to the key, as in "\Controls", and is
    // created if missing. A failed assertion here leaves only this function; the test itself goes
    // on and has the failure recorded.
    ASSERT_TRUE(reg.OpenKey(hosted.AddInKey() + folder, true));
    reg.WriteInteger(name, value);
  }

  // A custom control of the user's (or of a former design) on a host bar.
  static hostsim::Control& AddHostControl(hostsim::CommandBar& bar, const std::string& tag,
                                          int type = 1) {
    // Type 1 is a button and 10 a popup, as in Office's control types. No record is written, so a
    // test decides separately whether the add-in knows the control.
    hostsim::Control& c = bar.AddControl(type, 1, {}, 0, false);
    c.State().tag = ToWide(tag);
    return c;
  }

  // With no object given, calls of the member on whatever object are counted, so "Delete" covers
  // controls and bars together. The trace keeps growing until it is cleared, and tests that push
  // first clear it where earlier calls would blur the count.
  static size_t Calls(hostsim::OfficeHost& host, const std::string& member,
                      const std::string& object = {}) {
    return host.GetSession().Trace().CountOf(member, object);
  }

  // Both values are read under the user's root, so this fits designs that are not for all users.
  // With forAllUsers set, LoadBehavior is marked under the machine's root and the test checks it
  // there.
  static void ExpectMarked(InstalledHost& hosted) {
    EXPECT_EQ(ReadText(HKEY_CURRENT_USER, hosted.AddInKey(), "MEVStartMode"), "UNINSTALL");
    EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, hosted.AddInKey(), "LoadBehavior"), 0);
  }

  Design design;
  std::vector<std::string> pushErrors;
  RecordingUi ui;
  TestMachine machine_;
  // Declared after ui, which it refers to, so it is destroyed first and the responder is never
  // left pointing at a destroyed object.
  os::ScopedUiResponder uiScope_;
  std::vector<std::unique_ptr<InstalledHost>> hosts_;
};

TEST_F(Unregistration, ExcelNotRunningIsStartedCleanedAndQuitAgain) {
  design.withHook = true;
  InstalledHost& excel = Install(ohaExcel);
  excel.Host().Start(false);
  Push(excel);
  ASSERT_TRUE(pushErrors.empty()) << pushErrors.front();
  ASSERT_NE(BarNamed(excel.Host(), kToolsBar), nullptr);
  ASSERT_EQ(ControlsTagged(excel.Host(), kTagOne), 1u);
  ASSERT_EQ(ControlsTagged(excel.Host(), kHookTag), 3u);
  excel.Host().Quit();  // the profile keeps the persistent bar, its buttons and the hook's marks
  // This extra start shows that the profile really brings the three hook marks back. Without it
  // the zero counts after the clean-up could come from a profile that had lost them.
  excel.Host().Start(false);
  ASSERT_EQ(ControlsTagged(excel.Host(), kHookTag), 3u);
  excel.Host().Quit();

  TestFactory().RemoveAddInControls();

  // The automation Quit is only pending at this point. Excel runs on until RunPendingQuit, which
  // is why its bars can still be inspected in between.
  EXPECT_TRUE(excel.Host().StartedByAutomation());
  EXPECT_EQ(BarNamed(excel.Host(), kToolsBar), nullptr);
  EXPECT_EQ(ControlsTagged(excel.Host(), kTagOne) + ControlsTagged(excel.Host(), kTagTwo), 0u);
  // The hooked Copy controls are the host's own again.
  EXPECT_EQ(ControlsTagged(excel.Host(), kHookTag), 0u);
  MainBars(excel.Host()).ForEachControl([](hostsim::Control& c) {
    if (c.State().id == kCopyId) {
      EXPECT_TRUE(c.State().onAction.empty()) << c.TraceName();
    }
    return true;
  });
  // The test's own two Quit calls on the simulated host are not part of this count; the one
  // expected is the clean-up's automation call.
  EXPECT_EQ(Calls(excel.Host(), "Quit"), 1u);
  excel.Host().RunPendingQuit();
  EXPECT_FALSE(excel.Host().Running());
  EXPECT_EQ(excel.Host().LastLedger(), 0u) << "the clean-up let go of every host object";
  ExpectMarked(excel);
  EXPECT_TRUE(ui.boxes.empty());

  // What the clean-up removed stays removed: the host saved its profile when it quit.
  excel.Host().Start(false);
  EXPECT_EQ(BarNamed(excel.Host(), kToolsBar), nullptr);
  EXPECT_EQ(ControlsTagged(excel.Host(), kTagOne), 0u);
  EXPECT_EQ(ControlsTagged(excel.Host(), kHookTag), 0u);
}

TEST_F(Unregistration, WhatTheAddInBuiltAtItsStartIsGoneAfterUnregistration) {
  design.withHook = true;
  std::error_code ec;
  // InstalledHost, which clears the profile, is not used here, so the test removes the file itself
  // before the start and again at the end.
  std::filesystem::remove(hostsim::ProfilePath("excel"), ec);
  HostedAddIn excel(ohaExcel);
  // The user starts Excel: it loads the add-in, which builds its bar and hooks Copy.
  excel.Host().Start(false);
  ASSERT_TRUE(excel.Slot().connected);
  ASSERT_NE(BarNamed(excel.Host(), kToolsBar), nullptr);
  ASSERT_EQ(ControlsTagged(excel.Host(), kTagOne), 1u);
  ASSERT_EQ(ControlsTagged(excel.Host(), kHookTag), 3u);
  excel.Host().Quit();

  TestFactory().RemoveAddInControls();

  EXPECT_TRUE(excel.Host().StartedByAutomation());
  EXPECT_FALSE(excel.Slot().connected) << "LoadBehavior 0 keeps the add-in out";
  EXPECT_EQ(BarNamed(excel.Host(), kToolsBar), nullptr);
  EXPECT_EQ(ControlsTagged(excel.Host(), kTagOne) + ControlsTagged(excel.Host(), kHookTag), 0u);
  excel.Host().RunPendingQuit();
  EXPECT_FALSE(excel.Host().Running());
  excel.Host().Start(false);
  EXPECT_EQ(BarNamed(excel.Host(), kToolsBar), nullptr);
  EXPECT_EQ(ControlsTagged(excel.Host(), kHookTag), 0u);
  excel.Host().Quit();
  std::filesystem::remove(hostsim::ProfilePath("excel"), ec);
}

TEST_F(Unregistration, ExcelRunningAlreadyIsCleanedByItsDesignAndLeftRunning) {
  InstalledHost& excel = Install(ohaExcel);
  excel.Host().Start(false);
  Push(excel);
  ASSERT_NE(BarNamed(excel.Host(), kToolsBar), nullptr);
  // Without records the module's own design still names what to take out.
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  // The assertions also prove that the push had written both kinds of record, since deleting a key
  // that is not there would fail them.
  ASSERT_TRUE(reg.DeleteKey(excel.AddInKey() + "\\Controls"));
  ASSERT_TRUE(reg.DeleteKey(excel.AddInKey() + "\\CommandBars"));
  excel.Host().GetSession().Trace().Clear();

  TestFactory().RemoveAddInControls();

  EXPECT_EQ(BarNamed(excel.Host(), kToolsBar), nullptr);
  EXPECT_EQ(ControlsTagged(excel.Host(), kTagOne) + ControlsTagged(excel.Host(), kTagTwo), 0u);
  EXPECT_EQ(Calls(excel.Host(), "Quit"), 0u);
  // Gives a quit that might be waiting the chance to happen, so that the next line proves more
  // than a delay.
  excel.Host().RunPendingQuit();
  EXPECT_TRUE(excel.Host().Running());
  EXPECT_FALSE(excel.Host().StartedByAutomation());
  ExpectMarked(excel);
}

TEST_F(Unregistration, OutlookNotRunningIsNotStartedButItsKeyIsMarked) {
  design.apps = TmevHostAppSet{ohaOutlook, ohaExcel};
  design.withBar = false;
  InstalledHost& outlook = Install(ohaOutlook);
  InstalledHost& excel = Install(ohaExcel);
  Record(outlook, "\\Controls", kTagOne, 1);
  Record(outlook, "\\CommandBars", kToolsBar, 1);

  TestFactory().RemoveAddInControls();

  EXPECT_FALSE(outlook.Host().Running());
  EXPECT_EQ(Calls(outlook.Host(), "FindControl"), 0u);
  ExpectMarked(outlook);
  // The records stay for the key's deletion; the hosts after Outlook are still processed.
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, outlook.AddInKey() + "\\Controls", kTagOne), 1);
  ExpectMarked(excel);
  // Excel was not running, so it is started and quit once even though it holds nothing to remove.
  // That shows the loop over the hosts went on after Outlook.
  EXPECT_EQ(Calls(excel.Host(), "Quit"), 1u);
}

TEST_F(Unregistration, OutlookRunningLosesItsRecordedControlsButNotItsWindowBars) {
  design.apps = TmevHostAppSet{ohaOutlook};
  design.withBar = false;
  design.withExplorerBar = true;
  InstalledHost& outlook = Install(ohaOutlook);
  outlook.Host().Start(false);
  hostsim::CommandBars* bars = outlook.Host().ActiveCommandBars();
  ASSERT_NE(bars, nullptr);
  hostsim::CommandBar& standard = *bars->Find(ToWide("Standard"));
  // Only this control gets a record. The explorer bar's button is tagged but not recorded, which
  // is why its count stays at 1 below while this one drops to 0.
  AddHostControl(standard, kTagOne);
  Record(outlook, "\\Controls", kTagOne, 1);
  // The explorer bar as the window tracking left it: temporary, so Outlook drops it itself.
  AddHostControl(bars->AddBar(ToWide(kExplorerBar), 1, false, true), kTagTwo);

  TestFactory().RemoveAddInControls();

  EXPECT_EQ(ControlsTagged(outlook.Host(), kTagOne), 0u);
  EXPECT_NE(bars->Find(ToWide(kExplorerBar)), nullptr);
  EXPECT_EQ(ControlsTagged(outlook.Host(), kTagTwo), 1u);
  EXPECT_NE(bars->Find(ToWide("Standard")), nullptr) << "a built-in bar is never deleted";
  EXPECT_TRUE(outlook.Host().Running());
  EXPECT_EQ(Calls(outlook.Host(), "Quit"), 0u);
  ExpectMarked(outlook);
}

TEST_F(Unregistration, OutlookRunningWithoutAWindowHasNoBarsAndIsLeftRunning) {
  design.apps = TmevHostAppSet{ohaOutlook};
  design.withBar = false;
  InstalledHost& outlook = Install(ohaOutlook);
  outlook.Host().Start(true);  // started by another program: no window, so no command bars
  ASSERT_EQ(outlook.Host().ActiveCommandBars(), nullptr);
  Record(outlook, "\\Controls", kTagOne, 1);
  outlook.Host().GetSession().Trace().Clear();

  EXPECT_NO_THROW(TestFactory().RemoveAddInControls());

  EXPECT_EQ(Calls(outlook.Host(), "FindControl"), 0u);
  EXPECT_EQ(Calls(outlook.Host(), "Quit"), 0u);
  outlook.Host().RunPendingQuit();
  EXPECT_TRUE(outlook.Host().Running());
  ExpectMarked(outlook);
}

TEST_F(Unregistration, WordSavesItsNormalTemplateAndAFailingSaveIsIgnored) {
  const struct {
    const char* name;
    bool saveFails;
    bool running;
  } cases[] = {{"save, Word running", false, true},
               {"failing save, Word running", true, true},
               {"failing save, Word started by the clean-up", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    design.apps = TmevHostAppSet{ohaWord};
    InstalledHost& word = Install(ohaWord);
    word.Host().Start(false);
    Push(word);
    ASSERT_NE(BarNamed(word.Host(), kToolsBar), nullptr);
    // The push needs a running Word in every case. Quitting it now leaves the bar in the saved
    // state, so the clean-up has to start Word itself to reach it.
    if (!c.running) word.Host().Quit();
    if (c.saveFails) {
      hostsim::FaultRule rule;
      rule.member = "Save";
      rule.object = "Template";
      word.Host().GetSession().Faults().Add(rule);
    }
    word.Host().GetSession().Trace().Clear();

    EXPECT_NO_THROW(TestFactory().RemoveAddInControls());

    EXPECT_EQ(BarNamed(word.Host(), kToolsBar), nullptr);
    // The trace counts the attempt and SaveCount the success: a failing save gives 1 and 0, a
    // working one 1 and 1. A single attempt also shows that the failure is not retried.
    EXPECT_EQ(Calls(word.Host(), "Save", "Template"), 1u);
    auto* model = static_cast<hostsim::word::WordModel*>(word.Host().Model());
    EXPECT_EQ(model->NormalTemplate()->SaveCount(), c.saveFails ? 0 : 1);
    // The template is saved after the deletions, which it is to keep, and before Word quits.
    const auto& entries = word.Host().GetSession().Trace().Entries();
    // Each index keeps the last match, and 0 stands for none. With deletions at 5 and 9, a save at
    // 12 and a quit at 14 the checks read 9 < 12 < 14; for a Word that was running already, quit
    // has to stay 0.
    size_t lastDelete = 0, save = 0, quit = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].member == "Delete") lastDelete = i;
      if (entries[i].member == "Save") save = i;
      if (entries[i].member == "Quit") quit = i;
    }
    EXPECT_GT(lastDelete, 0u);
    EXPECT_LT(lastDelete, save);
    if (c.running) {
      EXPECT_EQ(quit, 0u);
    } else {
      EXPECT_LT(save, quit);
    }
    word.Host().RunPendingQuit();
    EXPECT_EQ(word.Host().Running(), c.running);
    ExpectMarked(word);
    // Quits this pass's Word and deletes its profile, so the next case installs a fresh one and
    // does not find the former bars or the fault rule.
    hosts_.clear();
  }
}

// The record would give the clean-up a reason to act, yet neither a call nor a registry mark is
// expected: no MEVStartMode, and LoadBehavior still at 2.
TEST_F(Unregistration, MapPointIsNeverContacted) {
  design.apps = TmevHostAppSet{ohaMapPoint};
  design.withBar = false;
  InstalledHost& mapPoint = Install(ohaMapPoint);
  Record(mapPoint, "\\Controls", kTagOne, 1);

  TestFactory().RemoveAddInControls();

  EXPECT_FALSE(mapPoint.Host().Running());
  EXPECT_EQ(mapPoint.Host().GetSession().Trace().Count(), 0u);
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, mapPoint.AddInKey(), "MEVStartMode"), std::nullopt);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, mapPoint.AddInKey(), "LoadBehavior"), 2);
}

TEST_F(Unregistration, RecordedBarsGoOnlyWhenTheyAreCustomAndEmpty) {
  design.withBar = false;
  InstalledHost& excel = Install(ohaExcel);
  excel.Host().Start(false);
  hostsim::CommandBars& bars = MainBars(excel.Host());
  bars.AddBar(ToWide("Left Empty"), 4, false, false);
  hostsim::CommandBar& userBar = bars.AddBar(ToWide("Holds User Controls"), 4, false, false);
  AddHostControl(userBar, "user's own");
  hostsim::CommandBar& mixed = bars.AddBar(ToWide("Recorded And User"), 4, false, false);
  // This bar holds a recorded and an unrecorded control. The first is deleted and the second
  // stays, so the bar is not empty when its turn comes and is kept although it is recorded.
  AddHostControl(mixed, kTagOne);
  AddHostControl(mixed, "user's own");
  const hostsim::CommandBar* builtIn = bars.Find(ToWide("Standard"));
  ASSERT_NE(builtIn, nullptr);
  ASSERT_TRUE(builtIn->State().builtIn);
  for (const char* name :
       {"Left Empty", "Holds User Controls", "Recorded And User", "Standard", "Gone Already"}) {
    Record(excel, "\\CommandBars", name, 1);
  }
  Record(excel, "\\Controls", kTagOne, 1);
  Record(excel, "\\Controls", kTagTwo, 1);  // no longer in the host

  EXPECT_NO_THROW(TestFactory().RemoveAddInControls());

  const struct {
    const char* bar;
    bool kept;
  } cases[] = {{"Left Empty", false},
               {"Holds User Controls", true},
               {"Recorded And User", true},
               {"Standard", true}};
  // "Gone Already" is not in this table because it exists only as a record; the check that nothing
  // is thrown covers it.
  for (const auto& c : cases) {
    EXPECT_EQ(bars.Find(ToWide(c.bar)) != nullptr, c.kept) << c.bar;
  }
  EXPECT_EQ(ControlsTagged(excel.Host(), kTagOne), 0u);
  EXPECT_EQ(ControlsTagged(excel.Host(), "user's own"), 2u);
  // The set-up works on the simulated bars directly and deletes nothing, so the trace needs no
  // clearing. The two calls are for the kTagOne control and for "Left Empty".
  EXPECT_EQ(Calls(excel.Host(), "Delete"), 2u) << "one control and one bar";
}

TEST_F(Unregistration, ContainersRecordedAs255AreDeletedAfterEveryOtherControl) {
  design.withBar = false;
  InstalledHost& excel = Install(ohaExcel);
  excel.Host().Start(false);
  hostsim::CommandBar& bar = MainBars(excel.Host()).AddBar(ToWide("Menus"), 4, false, false);
  AddHostControl(bar, "popup", 10);
  AddHostControl(bar, "first");
  AddHostControl(bar, "last");
  // The popup is listed first, yet goes after the others.
  Record(excel, "\\Controls", "popup", 255);
  Record(excel, "\\Controls", "first", 3);
  Record(excel, "\\Controls", "last", 7);
  Record(excel, "\\CommandBars", "Menus", 1);
  excel.Host().GetSession().Trace().Clear();

  TestFactory().RemoveAddInControls();

  std::vector<std::string> deleted;
  for (const auto& entry : excel.Host().GetSession().Trace().Entries()) {
    if (entry.member == "Delete") deleted.push_back(entry.object);
  }
  // The order of the first two deletions is left open. Fixed are the popup in third place and the
  // bar in fourth, since the bar becomes empty only when its last control is gone.
  ASSERT_EQ(deleted.size(), 4u);  // three controls, then the bar left empty
  EXPECT_NE(deleted[2].find("Popup"), std::string::npos) << deleted[2];
  EXPECT_NE(deleted[3].find("Menus"), std::string::npos) << deleted[3];
  EXPECT_EQ(ControlsTagged(excel.Host(), "popup") + ControlsTagged(excel.Host(), "first") +
                ControlsTagged(excel.Host(), "last"),
            0u);
}

TEST_F(Unregistration, EachHostDeletesOnlyWhatItsOwnRecordsName) {
  design.apps = TmevHostAppSet{ohaExcel, ohaWord};
  design.withBar = false;
  InstalledHost& excel = Install(ohaExcel);
  InstalledHost& word = Install(ohaWord);
  excel.Host().Start(false);
  word.Host().Start(false);
  // Both hosts get the same tag on a bar of the same name, so only the separate records can
  // explain a different outcome.
  AddHostControl(*MainBars(excel.Host()).Find(ToWide("Standard")), kTagOne);
  AddHostControl(*MainBars(word.Host()).Find(ToWide("Standard")), kTagOne);
  Record(excel, "\\Controls", kTagOne, 1);  // Word has no "\Controls" at all

  TestFactory().RemoveAddInControls();

  EXPECT_EQ(ControlsTagged(excel.Host(), kTagOne), 0u);
  EXPECT_EQ(ControlsTagged(word.Host(), kTagOne), 1u);
  ExpectMarked(excel);
  ExpectMarked(word);
}

TEST_F(Unregistration, ABarIsRemovedOnlyFromTheHostsItIsDesignedFor) {
  design.apps = TmevHostAppSet{ohaExcel, ohaWord};
  design.barApps = TmevHostAppSet{ohaExcel};
  InstalledHost& excel = Install(ohaExcel);
  InstalledHost& word = Install(ohaWord);
  excel.Host().Start(false);
  word.Host().Start(false);
  // Only Excel is pushed to, so Word has no records, and the look-alike bar below could be removed
  // only through the design.
  Push(excel);
  // A bar of that name in Word is not the add-in's: its design does not put it there.
  hostsim::CommandBar& wordBar = MainBars(word.Host()).AddBar(ToWide(kToolsBar), 4, false, false);
  AddHostControl(wordBar, kTagOne);

  TestFactory().RemoveAddInControls();

  EXPECT_EQ(BarNamed(excel.Host(), kToolsBar), nullptr);
  EXPECT_NE(BarNamed(word.Host(), kToolsBar), nullptr);
  EXPECT_EQ(ControlsTagged(word.Host(), kTagOne), 1u);
}

TEST_F(Unregistration, AHookOnABarIsReleasedInEveryHostOnThatHostsBar) {
  // The hook's bar is designed for Word only, so the clean-up of Excel finds it without
  // removing it; Word's clean-up must still look for Word's own bar.
  design.apps = TmevHostAppSet{ohaExcel, ohaWord};
  design.withBar = false;
  design.withHook = true;
  design.hookBarApps = TmevHostAppSet{ohaWord};
  InstalledHost& excel = Install(ohaExcel);
  InstalledHost& word = Install(ohaWord);
  for (InstalledHost* h : {&excel, &word}) {
    h->Host().Start(false);
    Push(*h);
    // One control for each host, not three, because the hook is bound to the "Standard" bar.
    ASSERT_EQ(ControlsTagged(h->Host(), kHookTag), 1u);
  }

  TestFactory().RemoveAddInControls();

  EXPECT_EQ(ControlsTagged(excel.Host(), kHookTag), 0u);
  EXPECT_EQ(ControlsTagged(word.Host(), kHookTag), 0u);
  EXPECT_NE(BarNamed(word.Host(), "Standard"), nullptr);
}

TEST_F(Unregistration, ForAllUsersTheLoadBehaviorIsWrittenInTheMachineKey) {
  design.forAllUsers = true;
  design.withBar = false;
  InstalledHost& excel = Install(ohaExcel);
  // InstalledHost marks only the key under the user's root. This marks the machine's one before it
  // is created, so it is removed even if an assertion ends the test early.
  machine_.Forget(HKEY_LOCAL_MACHINE, excel.AddInKey());
  os::TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKey(excel.AddInKey(), true));
  machine.WriteInteger("LoadBehavior", 3);
  machine.CloseKey();

  TestFactory().RemoveAddInControls();

  // Only the machine's value goes from 3 to 0. The user's LoadBehavior keeps its 2, while the
  // start mode is still written under the user's root.
  EXPECT_EQ(ReadInteger(HKEY_LOCAL_MACHINE, excel.AddInKey(), "LoadBehavior"), 0);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, excel.AddInKey(), "LoadBehavior"), 2);
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, excel.AddInKey(), "MEVStartMode"), "UNINSTALL");
}

TEST_F(Unregistration, AFailingHostCallRefusesWith31103AndStopsAtThatHost) {
  design.apps = TmevHostAppSet{ohaExcel, ohaWord};
  InstalledHost& excel = Install(ohaExcel);
  InstalledHost& word = Install(ohaWord);
  excel.Host().Start(false);
  Push(excel);
  // The bar pushed above stays in Excel's profile, so the clean-up has to start Excel and then has
  // something whose deletion can fail.
  excel.Host().Quit();
  hostsim::FaultRule rule;
  rule.member = "Delete";
  excel.Host().GetSession().Faults().Add(rule);

  // Caught by hand because both the code and the text of the exception are checked. ADD_FAILURE is
  // reached only when nothing was thrown.
  try {
    TestFactory().RemoveAddInControls();
    ADD_FAILURE() << "the clean-up went on";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), kErrCantUnregisterControls);
    EXPECT_STREQ(e.what(), "Can't unregister add-in controls.");
  }

  // Excel, started for the clean-up, is closed again all the same.
  EXPECT_EQ(Calls(excel.Host(), "Quit"), 1u);
  excel.Host().RunPendingQuit();
  EXPECT_FALSE(excel.Host().Running());
  // The host objects are let go on the error path too, just as after a successful clean-up.
  EXPECT_EQ(excel.Host().LastLedger(), 0u);
  // The keys stay; Word, after Excel, was not touched.
  EXPECT_TRUE(TestMachine::KeyExists(HKEY_CURRENT_USER, excel.AddInKey()));
  EXPECT_TRUE(TestMachine::KeyExists(HKEY_CURRENT_USER, excel.AddInKey() + "\\Controls"));
  // Word's key still has its installed state, which shows that the exception ended the loop before
  // Word and that no host is marked ahead of its own turn.
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, word.AddInKey(), "MEVStartMode"), std::nullopt);
  EXPECT_EQ(ReadInteger(HKEY_CURRENT_USER, word.AddInKey(), "LoadBehavior"), 2);
  EXPECT_FALSE(word.Host().Running());
}

}  // namespace
}  // namespace mev::test
