// The hosts as Office installs and runs them: their class registration with the version of
// the run, activation through automation, the running object table, the main window, the
// identifying interface, a deferred Application.Quit, and the profile that keeps persistent
// bar customisations between runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/host/application.h"
#include "hostsim/host/profile.h"
#include "platform/os/registry.h"
#include "platform/os/win_api.h"
#include "tests/hostsim/host_fixture.h"

namespace mev::hostsim::testing {
namespace {

std::string ClassesRootValue(const std::string& key) {
  os::TRegistry reg(os::kKeyRead);
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  if (!reg.OpenKeyReadOnly("\\" + key)) return "<none>";
  return reg.ReadString("");
}

BOOL CALLBACK CollectClass(HWND window, LPARAM param) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  reinterpret_cast<std::vector<std::string>*>(param)->push_back(name);
  return TRUE;
}

std::vector<std::string> ThreadWindowClasses() {
  std::vector<std::string> classes;
  EnumThreadWindows(GetCurrentThreadId(), CollectClass, reinterpret_cast<LPARAM>(&classes));
  return classes;
}

using HostsTest = HostTest;

TEST_F(HostsTest, EachHostRegistersItsProgIdWithTheVersionOfTheRun) {
  for (const HostConfig& config : AllHosts()) {
    for (int version : {9, 12}) {
      MakeHost(config.key, version, false);
      const std::string progId(config.info.progId);
      EXPECT_EQ(ClassesRootValue(progId + "\\CurVer"), progId + "." + std::to_string(version));
      CLSID clsid{};
      ASSERT_EQ(CLSIDFromProgID(Widen(progId).c_str(), &clsid), S_OK) << progId;
      EXPECT_TRUE(SameIid(clsid, config.clsid)) << progId;
    }
  }
}

TEST_F(HostsTest, TheApplicationAnswersItsIdentifyingInterface) {
  for (const HostConfig& config : AllHosts()) {
    MakeHost(config.key);
    void* p = nullptr;
    EXPECT_EQ(App()->QueryInterface(config.info.identifyingIid, &p), S_OK) << config.key;
    if (p) static_cast<IUnknown*>(p)->Release();
    // ...and no other host's.
    const HostConfig& other = AllHosts()[(&config - AllHosts().data() + 1) % AllHosts().size()];
    EXPECT_EQ(App()->QueryInterface(other.info.identifyingIid, &p), E_NOINTERFACE) << config.key;
    EXPECT_EQ(Get(App(), "Version").String(), "11.0");
  }
}

TEST_F(HostsTest, CreatingTheApplicationByProgIdStartsTheHostThroughAutomation) {
  struct Case {
    const char* host;
    bool window;
  };
  for (const Case c : {Case{"excel", true}, Case{"outlook", false}}) {
    MakeHost(c.host, 11, false);
    const WString progId = Widen(Host().Config().info.progId);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId.c_str(), &clsid), S_OK);
    IDispatch* app = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IidOf<IDispatch>(),
                               reinterpret_cast<void**>(&app)),
              S_OK)
        << c.host;
    EXPECT_TRUE(Host().Running());
    EXPECT_TRUE(Host().StartedByAutomation());
    EXPECT_EQ(app, App());
    EXPECT_EQ(Host().Windows().empty(), !c.window) << c.host;
    if (!c.window) {
      // Outlook without a window has no active window.
      auto active = Get(app, "ActiveWindow");
      ASSERT_TRUE(active.ok());
      EXPECT_EQ(active.Object(), nullptr);
    }
    // It is in the running object table while it runs, and a second request gets it again.
    IUnknown* running = nullptr;
    ASSERT_EQ(GetActiveObject(clsid, nullptr, &running), S_OK);
    running->Release();
    IDispatch* again = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IidOf<IDispatch>(),
                               reinterpret_cast<void**>(&again)),
              S_OK);
    EXPECT_EQ(again, app);
    again->Release();
    // Quit as the unregistration does it: through the object, carried out after the call.
    ASSERT_TRUE(Call(app, "Quit").ok());
    EXPECT_TRUE(Host().Running());
    Host().RunPendingQuit();
    EXPECT_FALSE(Host().Running());
    EXPECT_NE(GetActiveObject(clsid, nullptr, &running), S_OK);
    app->Release();
  }
}

TEST_F(HostsTest, TheMainWindowIsInTheThreadsWindowListWhileTheHostRuns) {
  struct Case {
    const char* host;
    const char* windowClass;
  };
  for (const Case c : {Case{"excel", "XLMAIN"}, Case{"visio", "VISIOA"}}) {
    MakeHost(c.host);
    EXPECT_THAT(ThreadWindowClasses(), ::testing::Contains(c.windowClass));
    Host().Quit();
    EXPECT_THAT(ThreadWindowClasses(), ::testing::Not(::testing::Contains(c.windowClass)));
  }
}

class ProfileTest : public HostTest {
 protected:
  CommandBar* FindBar(const char* name) { return Host().ActiveCommandBars()->Find(Widen(name)); }
  Control* FindId(const char* bar, int id) {
    ControlQuery q;
    q.id = id;
    return FindBar(bar)->FindControl(q);
  }
  Held AddButton(IDispatch* bar, const char* caption, bool temporary) {
    Held controls(Get(bar, "Controls"));
    Held b(Call(controls.get(), "Add",
                {1, Arg::Missing(), Arg::Missing(), Arg::Missing(), temporary}));
    Put(b.get(), "Caption", caption);
    Put(b.get(), "Tag", caption);
    return b;
  }
};

TEST_F(ProfileTest, PersistentCustomisationsComeBackAtTheNextStartTemporaryOnesDoNot) {
  MakeHost();
  {
    Held kept(Call(Bars(), "Add", {"Kept", 0}));
    Put(kept.get(), "Visible", true);
    Put(kept.get(), "Left", 120);
    AddButton(kept.get(), "Stays", false);
    AddButton(kept.get(), "Goes", true);
    Held temp(Call(Bars(), "Add", {"Passing", 1, false, true}));
    Held standard(Get(Bars(), "Item", {"Standard"}));
    AddButton(standard.get(), "Mine", false);
    Held copy(Call(standard.get(), "FindControl", {Arg::Missing(), 19}));
    ASSERT_TRUE(Call(copy.get(), "Delete").ok());
    Held cut(Call(standard.get(), "FindControl", {Arg::Missing(), 21}));
    ASSERT_TRUE(Call(cut.get(), "Delete", {true}).ok());  // for this session only
    Held paste(Call(standard.get(), "FindControl", {Arg::Missing(), 22}));
    Put(paste.get(), "Caption", "Put &here");
    Held formatting(Get(Bars(), "Item", {"Formatting"}));
    Put(formatting.get(), "Visible", false);
  }
  Host().Quit();
  MakeHost();
  ASSERT_NE(FindBar("Kept"), nullptr);
  EXPECT_TRUE(FindBar("Kept")->State().visible);
  EXPECT_EQ(FindBar("Kept")->State().position, 0);
  EXPECT_EQ(FindBar("Kept")->State().left, 120);
  ASSERT_EQ(FindBar("Kept")->Items().size(), 1u);
  EXPECT_EQ(Narrow(FindBar("Kept")->Items()[0]->State().tag), "Stays");
  EXPECT_EQ(FindBar("Passing"), nullptr);
  EXPECT_EQ(FindId("Standard", 19), nullptr);
  ASSERT_NE(FindId("Standard", 21), nullptr);
  EXPECT_EQ(FindBar("Standard")->IndexOf(*FindId("Standard", 21)), 6);  // where it was
  EXPECT_EQ(Narrow(FindId("Standard", 22)->State().caption), "Put &here");
  EXPECT_FALSE(FindBar("Formatting")->State().visible);
  // Reset still knows the built-in caption.
  FindId("Standard", 22)->ResetBuiltIn();
  EXPECT_EQ(Narrow(FindId("Standard", 22)->State().caption), "&Paste");
  // The add-in finds its persistent button again by its Tag.
  Held found(Call(Bars(), "FindControl", {Arg::Missing(), Arg::Missing(), "Mine"}));
  EXPECT_TRUE(found);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// However a profile is damaged (a broken line, cut short at a line end, emptied, a window
// kind nobody knows, a section never closed), the host says so, starts from its catalogue,
// and leaves the file as it was: a later save would write the loss back for good.
TEST_F(ProfileTest, ADamagedProfileIsReportedLeftAloneAndTheCatalogueUsed) {
  MakeHost();
  const auto path = ProfilePath("excel");
  {
    Held kept(Call(Bars(), "Add", {"Kept", 1, false, false}));
    AddButton(kept.get(), "Stays", false);
    AddButton(kept.get(), "Also", false);
  }
  Host().Quit();
  const std::string whole = ReadFile(path);
  ASSERT_TRUE(whole.ends_with("\nend\n")) << whole;
  // The last control line goes with the end: a cut at a line end, in the middle of the bar.
  const std::string cut = whole.substr(0, whole.rfind("\ncontrol ") + 1);
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"an open quote", "window main\nbar name \"Broken\nend\n", "line 2"},
      {"cut at a line end", cut, "has no end"},
      {"emptied", "", "the profile is empty"},
      {"only blank lines", "\n\n", "the profile is empty"},
      {"an unknown window kind", whole + "window ribbon\nend\n", "unknown window kind \"ribbon\""},
      {"a section opened in another", "window main\nwindow inspector\nend\n", "has no end"},
      {"an entry outside a section", "bar name \"Loose\"\n" + whole, "outside a window section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    MakeHost();
    EXPECT_TRUE(TranscriptHas("the profile is damaged")) << TranscriptText();
    EXPECT_TRUE(TranscriptHas(c.says)) << TranscriptText();
    EXPECT_NE(FindBar("Standard"), nullptr);
    EXPECT_EQ(FindBar("Kept"), nullptr);
    Host().Quit();
    EXPECT_EQ(ReadFile(path), c.text);
  }
  // The whole profile still reads, with both buttons.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << whole;
  MakeHost();
  ASSERT_NE(FindBar("Kept"), nullptr);
  EXPECT_EQ(FindBar("Kept")->Items().size(), 2u);
}

}  // namespace
}  // namespace mev::hostsim::testing
