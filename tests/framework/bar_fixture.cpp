/*
 * Gives each test one simulated host and one add-in module, and lets it act on both sides. Boot
 * starts the host and has NewModule wire a module to it; Restart replaces the module alone, so
 * bars on the host outlive it. Connect ties a module bar to a host bar, and Build goes on to place
 * its controls. Boot has to come before calls that reach the host or the module, because both
 * pointers are null until then.
 */
#include "tests/framework/bar_fixture.h"

#include "framework/addin/factory.h"
#include "framework/host/host_calls.h"
#include "hostsim/host/host_config.h"
#include "platform/ole/exceptions.h"
#include "platform/os/registry.h"
#include "tests/framework/hosted_addin.h"
#include "tests/framework/test_addin.h"

namespace mev::test {

int RecordingUi::OnMessageBox(const os::MessageBoxRequest& request) {
  boxes.push_back(ToAnsi(request.text));
  // Queued answers are used front to back: with {1, 2} the first box gets 1, the second 2, and a
  // third the default of its request.
  if (answers.empty()) return request.defaultAnswer;
  const int answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

// Dialogs go into the same list as boxes but take nothing from the answers queue.
int RecordingUi::OnMessageDialog(const os::MessageDialogRequest& request) {
  boxes.push_back(ToAnsi(request.text));
  return request.defaultAnswer;
}

BarHostTest::BarHostTest() : uiScope_(std::make_unique<os::ScopedUiResponder>(ui)) {
  CoInitialize(nullptr);
}

BarHostTest::~BarHostTest() {
  // The module holds pointers into the host, so it goes first, and COM is closed only after both
  // are gone.
  module_.reset();
  uiScope_.reset();
  host_.reset();
  CoUninitialize();
}

void BarHostTest::Boot(const std::string& key, int version, TmevOfficeHostApp app,
                       TmevStartMode mode) {
  app_ = app;
  // The old module must go before the host it points into is replaced.
  module_.reset();
  host_ = std::make_unique<hostsim::OfficeHost>(*hostsim::FindHost(key), version);
  host_->Start(false);
  EXPECT_EQ(OtherLoadedAddIns(*host_), std::vector<std::string>{})
      << "registered before the test began";
  // The host answers boxes as its script says; the test's own responder goes in front.
  uiScope_.reset();
  // The member was emptied first because a plain assignment would build the new scope before
  // destroying the old one.
  uiScope_ = std::make_unique<os::ScopedUiResponder>(ui);
  // Under Windows the registry outlives the test: the add-in's records of an earlier test
  // would make this one's controls look placed before.
  if (!booted_) {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.DeleteKey(TestFactory().GetHostAddInKey(app));
  }
  booted_ = true;
  machine_.Forget(HKEY_CURRENT_USER, TestFactory().GetHostAddInKey(app));
  NewModule(mode);
}

void BarHostTest::Restart(TmevStartMode mode) {
  module_.reset();
  NewModule(mode);
}

void BarHostTest::NewModule(TmevStartMode mode) {
  module_ = std::make_unique<TmevCOMAddInModule>(nullptr, 0);
  module_->SetAddInName("Bars");
  // The list belongs to the fixture, so messages from before a Restart stay in it.
  module_->SetOnError(TmevOnError([this](const std::exception& e, bool& handled) {
    errors.push_back(e.what());
    handled = true;
  }));
  module_->HostType = app_;
  module_->StartMode = mode;
  module_->Factory = &TestFactory();
  module_->HostApp = OleVariant(host_->ApplicationDispatch());
  module_->CommandBars = host_calls::Query<hostmodel::_CommandBars>(
      static_cast<IDispatch*>(host_->ActiveCommandBars()));
}

void BarHostTest::Connect(TmevCommandBar& bar) {
  // Searches by the stored name, since CommandBarName may answer with the host's own name for a
  // connected bar.
  ComPtr<hostmodel::CommandBar> found = module_->FindCommandBar(bar.StoredCommandBarName());
  if (!found) {
    found = host_calls::Query<hostmodel::CommandBar>(
        host_calls::DispatchOf(
            host_calls::Call(module_->CommandBars.get(), "Add",
                             {OleVariant(bar.StoredCommandBarName()), OleVariant::Missing(),
                              OleVariant::Missing(), OleVariant(bar.Temporary())}))
            .get());
  }
  bar.FHostBar = found;
}

void BarHostTest::Build(TmevCommandBar& bar) {
  Connect(bar);
  // A built-in bar belongs to the host, so its properties are left as they are and only controls
  // are placed.
  if (!bar.IsBuiltIn()) bar.ApplyBarProperties();
  for (int i = 0; i < bar.Controls()->Count(); ++i) {
    PlaceControl(*bar.Controls()->Control(i), bar, nullptr);
  }
}

TmevCommandBarButton& BarHostTest::AddButton(TmevCommandBar& bar, const std::string& caption) {
  auto* button = static_cast<TmevCommandBarButton*>(bar.Controls()->AddControl(kKindButton));
  button->SetCaption(ToWide(caption));
  return *button;
}

hostsim::Control* BarHostTest::HostControl(WideStringView tag) {
  const hostsim::WString wanted(tag);
  hostsim::ControlQuery query;
  // The query keeps a pointer, so the local copy must live until FindFirst returns.
  query.tag = &wanted;
  return HostBars().FindFirst(query);
}

hostsim::CommandBar* BarHostTest::HostBar(const std::string& name) {
  const WideString wide = ToWide(name);
  return HostBars().Find(wide);
}

void BarHostTest::Fail(const std::string& member, const std::string& object, int times) {
  hostsim::FaultRule rule;
  rule.member = member;
  rule.object = object;
  rule.remaining = times;
  host_->GetSession().Faults().Add(rule);
}

size_t BarHostTest::Calls(const std::string& member, const std::string& object) {
  return Trace().CountOf(member, object);
}

std::optional<std::int32_t> BarHostTest::Record(bool controls, const std::string& name) {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  const std::string key =
      TestFactory().GetHostAddInKey(app_) + (controls ? "\\Controls" : "\\CommandBars");
  // A missing key or value gives nullopt, which keeps "no record" apart from a recorded 0.
  if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name)) return std::nullopt;
  return reg.ReadInteger(name);
}

}  // namespace mev::test
