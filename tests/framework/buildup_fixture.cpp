/*
 * Runs a simulated Office host with the test add-in loaded and lets a test inspect the host's
 * bars, call trace and registry records. SetUp installs a hook that passes each new add-in module
 * to the test's design; Host then registers the add-in, Start loads it, and the lookups read what
 * the build-up left. A test therefore sets its design before Start, and may change it between Quit
 * and the next Start to play a later version.
 */
#include "tests/framework/buildup_fixture.h"

#include <cstdio>

#include "platform/os/registry.h"
#include "platform/vcl/text_util.h"

namespace mev::test {

namespace {

// New for every test: the hosts keep persistent controls in their profiles, which outlive a
// test where the machine is the real one (Windows), so no test may meet another's tags.
unsigned long& TagSalt() {
  static unsigned long salt = 0;
  return salt;
}

}  // namespace

// The salt fills the first group and n the last: salt 1A2B3C4D and n 5 give
// {1A2B3C4D-0000-0000-0000-000000000005}. That is 38 characters plus the terminator, so it fits
// the buffer.
WideString TagOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08lX-0000-0000-0000-%012d}", TagSalt(), n);
  return ToWide(text);
}

void BuildUpTest::SetUp() {
  GUID guid{};
  CoCreateGuid(&guid);
  TagSalt() = guid.Data1;
  EventLog().clear();
  TTestModule::Design() = [this](TTestModule& m) {
    m.SetAddInName("Build-up");
    m.SetOnError(TmevOnError([](const std::exception& e, bool& handled) {
      EventLog().push_back(std::string("OnError ") + e.what());
      handled = true;
    }));
    // Read when a module is made, not when the hook is installed, so a design assigned after SetUp
    // still counts.
    if (design) design(m);
  };
}

void BuildUpTest::TearDown() {
  // Unregistration makes modules of its own; the test's design may refer to its locals.
  design = nullptr;
  hosted_.reset();
  // The hook captures this fixture, so it must not outlive the test.
  TTestModule::Design() = nullptr;
}

HostedAddIn& BuildUpTest::Host(TmevOfficeHostApp app, int version, int loadBehavior) {
  hosted_.reset();  // the registration of one goes before the next one's
  hosted_ = std::make_unique<HostedAddIn>(app, version, loadBehavior);
  return *hosted_;
}

void BuildUpTest::Start() {
  hosted_->Host().Start(false);
  EXPECT_EQ(OtherLoadedAddIns(hosted_->Host(), kTestProgID), std::vector<std::string>{})
      << "registered before the test began";
}

TmevCommandBarButton& NewButton(TmevCommandBar& bar, const std::string& caption, int tag) {
  auto* button = static_cast<TmevCommandBarButton*>(bar.Controls()->AddControl(kKindButton));
  button->SetCaption(ToWide(caption));
  button->SetOfficeTag(TagOf(tag));
  return *button;
}

hostsim::CommandBars& BuildUpTest::HostBars() {
  return *hosted_->Host().ActiveCommandBars();
}

hostsim::CommandBar* BuildUpTest::HostBar(const std::string& name) {
  return HostBars().Find(hostsim::Widen(name));
}

hostsim::Control* BuildUpTest::HostControl(int tag) {
  const hostsim::WString wanted = TagOf(tag);
  hostsim::ControlQuery query;
  // The query holds only a pointer, so the tag needs a named local that lives until the search
  // returns.
  query.tag = &wanted;
  return HostBars().FindFirst(query);
}

int BuildUpTest::BarsNamed(const std::string& name) {
  int n = 0;
  for (const auto& bar : HostBars().Bars()) {
    if (vcl::SameText(hostsim::Narrow(bar->State().name), name)) ++n;
  }
  return n;
}

std::vector<std::string> BuildUpTest::Captions(const std::string& bar) {
  std::vector<std::string> out;
  hostsim::CommandBar* found = HostBar(bar);
  // A missing bar and a bar without controls both give an empty list; a test that must tell them
  // apart also checks HostBar.
  if (found == nullptr) return out;
  for (const auto& c : found->Items()) out.push_back(c->DisplayName());
  return out;
}

void BuildUpTest::Fail(const std::string& member, const std::string& object, int times) {
  hostsim::FaultRule rule;
  rule.member = member;
  rule.object = object;
  rule.remaining = times;
  hosted_->Host().GetSession().Faults().Add(rule);
}

std::optional<std::int32_t> BuildUpTest::Integer(const std::string& subKey,
                                                 const std::string& name) {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  // No key and no value both give nullopt, whereas a stored 0 is returned as a record.
  if (!reg.OpenKeyReadOnly(hosted_->AddInKey() + subKey) || !reg.ValueExists(name)) {
    return std::nullopt;
  }
  return reg.ReadInteger(name);
}

void BuildUpTest::WriteInteger(const std::string& subKey, const std::string& name,
                               std::int32_t value) {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  // A failed assertion leaves only this helper; the calling test runs on.
  ASSERT_TRUE(reg.OpenKey(hosted_->AddInKey() + subKey, true));
  reg.WriteInteger(name, value);
  reg.CloseKey();
}

bool BuildUpTest::KeyExists(const std::string& subKey) {
  return TestMachine::KeyExists(HKEY_CURRENT_USER, hosted_->AddInKey() + subKey);
}

// The log is emptied in SetUp, not by a restart, so errors of earlier starts in the same test are
// included.
std::vector<std::string> BuildUpTest::Errors() {
  std::vector<std::string> out;
  for (const std::string& line : EventLog()) {
    if (line.rfind("OnError ", 0) == 0) out.push_back(line);
  }
  return out;
}

}  // namespace mev::test
