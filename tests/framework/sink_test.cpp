// The control event sink as the host drives it: the identity it answers, the names it knows,
// the events it takes as its component's, and how it survives handlers, replaced host
// controls and a module that is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/bars/event_sink.h"
#include "framework/host/host_calls.h"
#include "platform/ole/exceptions.h"
#include "tests/framework/bar_fixture.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;

// A built-in control hook that the add-in keeps outside its module: the host's Copy, an
// action that raises, and how often it ran.
class OutlivingHook : public TmevBuiltInEventTarget {
 public:
  IDispatch* EventHostControl() const override { return control.get(); }
  WideString EventOfficeTag() const override { return {}; }
  void DoAction() override {
    ++actions;
    throw Exception("action failed");
  }
  ComPtr<IDispatch> control;
  TmevEventSink* sink = nullptr;
  int actions = 0;
};

class SinkTest : public BarHostTest {
 protected:
  void SetUp() override {
    Boot();
    bar = &NewBar("Sinks", true);
    button = &AddButton(*bar, "Go");
    button->OnClick = vcl::TNotifyEvent([this](vcl::TObject* sender) {
      EXPECT_EQ(sender, button);
      ++clicks;
      if (onClick) onClick();
    });
    Build(*bar);
    ASSERT_NE(button->FSink, nullptr);
  }

  // A control of that type added to the bar's host controls, as the user or another add-in adds
  // one.
  ComPtr<IDispatch> AddHostControl(int type) {
    const ComPtr<IDispatch> controls =
        host_calls::DispatchOf(host_calls::Get(bar->FHostBar.get(), "Controls"));
    return host_calls::DispatchOf(host_calls::Call(controls.get(), "Add", {OleVariant(type)}));
  }

  // Delivers Click to the button's sink with Ctrl as the clicked control (arguments last
  // first, as the host passes them).
  HRESULT Deliver(IDispatch* ctrl, DISPID id = 1, VARIANT_BOOL* cancel = nullptr) {
    VARIANT_BOOL own = VARIANT_FALSE;
    VARIANTARG args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_BOOL | VT_BYREF;
    args[0].pboolVal = cancel != nullptr ? cancel : &own;
    args[1].vt = VT_DISPATCH;
    args[1].pdispVal = ctrl;
    DISPPARAMS params{args, nullptr, 2, 0};
    return Sink()->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }
  IDispatch* Sink() { return static_cast<hostmodel::_CommandBarButtonEvents*>(button->FSink); }
  // The next call through that entry of a connection point fails.
  void FailOnce(hostsim::FaultGate gate) {
    hostsim::FaultRule rule;
    rule.gate = gate;
    rule.remaining = 1;
    Host().GetSession().Faults().Add(rule);
  }
  hostsim::Control& Clicked() { return *HostControl(button->StoredOfficeTag()); }
  hostsim::Control* HostCopy() {
    hostsim::Control* copy = nullptr;
    HostBars().ForEachControl([&](hostsim::Control& c) {
      if (c.State().id != 19 || !c.State().builtIn) return true;
      copy = &c;
      return false;
    });
    return copy;
  }

  TmevCommandBar* bar = nullptr;
  TmevCommandBarButton* button = nullptr;
  int clicks = 0;
  std::function<void()> onClick;
};

TEST_F(SinkTest, AnswersItsTwoEventInterfacesAndIUnknownOnly) {
  struct Case {
    const char* name;
    IID iid;
    HRESULT expected;
  } cases[] = {
      {"IUnknown", IID_IUnknown, S_OK},
      {"_CommandBarButtonEvents", IidOf<hostmodel::_CommandBarButtonEvents>(), S_OK},
      {"_CommandBarComboBoxEvents", IidOf<hostmodel::_CommandBarComboBoxEvents>(), S_OK},
      {"IDispatch", IID_IDispatch, E_NOINTERFACE},
      {"CommandBarControl", IidOf<hostmodel::CommandBarControl>(), E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    ComPtr<IUnknown> out;
    EXPECT_EQ(Sink()->QueryInterface(c.iid, out.put_void()), c.expected) << c.name;
  }
  UINT count = 7;
  EXPECT_EQ(Sink()->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(Sink()->GetTypeInfo(0, 0, &info), E_FAIL);
  EXPECT_EQ(info, nullptr);
}

TEST_F(SinkTest, KnowsClickOnAButtonAndChangeOnAComboBox) {
  // A plain control whose host control is a combo box has a sink that speaks Change.
  auto* combo = bar->Controls()->AddControl(kKindControl);
  ComPtr<IDispatch> added = AddHostControl(4);
  combo->SetHostControl(host_calls::Query<hostmodel::CommandBarControl>(added.get()).get());
  TmevEventSink* comboSink = TmevEventSink::Create(&Module(), combo);
  ASSERT_NE(comboSink->Connection(), 0u);
  IDispatch* comboDispatch = static_cast<hostmodel::_CommandBarComboBoxEvents*>(comboSink);

  struct Case {
    const char* name;
    IDispatch* sink;
    std::vector<const char*> names;
    HRESULT expected;
  } cases[] = {
      {"Click on a button", Sink(), {"Click"}, S_OK},
      {"lower-case click", Sink(), {"click"}, DISP_E_UNKNOWNNAME},
      {"Change on a button", Sink(), {"Change"}, DISP_E_UNKNOWNNAME},
      {"Change on a combo box", comboDispatch, {"Change"}, S_OK},
      {"Click on a combo box", comboDispatch, {"Click"}, DISP_E_UNKNOWNNAME},
      {"two names", Sink(), {"Click", "Change"}, E_INVALIDARG},
      {"no name", Sink(), {}, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    std::vector<WideString> wide;
    std::vector<LPOLESTR> names;
    for (const char* n : c.names) wide.push_back(ToWide(n));
    for (auto& w : wide) names.push_back(w.data());
    DISPID ids[2] = {-1, -1};
    LPOLESTR* array = names.empty() ? nullptr : names.data();
    LPOLESTR none = nullptr;
    EXPECT_EQ(c.sink->GetIDsOfNames(IID_NULL, array != nullptr ? array : &none,
                                    static_cast<UINT>(names.size()), 0, ids),
              c.expected)
        << c.name;
    if (c.expected == S_OK) {
      EXPECT_EQ(ids[0], 1) << c.name;
    }
  }
  LPOLESTR click = const_cast<LPOLESTR>(OLESTR("Click"));
  EXPECT_EQ(Sink()->GetIDsOfNames(IID_NULL, &click, 1, 0, nullptr), E_POINTER);
  DISPID id = 0;
  EXPECT_EQ(Sink()->GetIDsOfNames(IID_NULL, nullptr, 1, 0, &id), E_POINTER);

  // A failing Type read is a failure result, not an exception.
  Fail("Type");
  EXPECT_TRUE(FAILED(Sink()->GetIDsOfNames(IID_NULL, &click, 1, 0, &id)));
  comboSink->Disconnect();
}

TEST_F(SinkTest, TakesOnlyEventsOfItsOwnTagAndLeavesCancelDefaultAlone) {
  auto& other = AddButton(*bar, "Other");
  PlaceControl(other, *bar, nullptr);
  VARIANT_BOOL cancel = VARIANT_TRUE;
  EXPECT_EQ(Deliver(other.FHostControl.get(), 1, &cancel), S_OK);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Deliver(button->FHostControl.get(), 2, &cancel), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Deliver(button->FHostControl.get(), 1, &cancel), S_OK);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(cancel, VARIANT_TRUE);
  cancel = VARIANT_FALSE;
  EXPECT_EQ(Deliver(button->FHostControl.get(), 1, &cancel), S_OK);
  EXPECT_EQ(cancel, VARIANT_FALSE);
  EXPECT_EQ(clicks, 2);
}

TEST_F(SinkTest, RefusesMalformedEventsWithAFailureResult) {
  EXPECT_EQ(Sink()->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            E_POINTER);
  DISPPARAMS empty{nullptr, nullptr, 0, 0};
  EXPECT_TRUE(
      FAILED(Sink()->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &empty, nullptr, nullptr, nullptr)));
  // The application object is no command bar control.
  EXPECT_TRUE(FAILED(Deliver(static_cast<IDispatch*>(Module().HostApp.ToDispatch().get()))));
  EXPECT_TRUE(FAILED(Deliver(nullptr)));
  // Reading the clicked control's Tag fails.
  Fail("Tag");
  EXPECT_TRUE(FAILED(Deliver(button->FHostControl.get())));
  Heal();
  EXPECT_EQ(clicks, 0);
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

TEST_F(SinkTest, DropsAClickWhileItsHandlerRunsAndTakesTheNextOne) {
  int inner = 0;
  onClick = [&] {
    if (inner++ == 0) Clicked().UserClick();  // the handler pumps messages; the user clicks again
  };
  Clicked().UserClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->FSink->InEvent());
  Clicked().UserClick();
  EXPECT_EQ(clicks, 2);
}

TEST_F(SinkTest, ReportsARaisingHandlerAndDispatchesTheNextClick) {
  onClick = [&] {
    if (clicks == 1) throw Exception("handler failed");
  };
  Clicked().UserClick();
  EXPECT_THAT(errors, ::testing::ElementsAre("handler failed"));
  EXPECT_FALSE(button->FSink->InEvent());
  Clicked().UserClick();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(errors.size(), 1u);
}

// Whatever a handler raises reaches the module's error path, the user's box included; what is
// no std::exception is told as an unknown one.
TEST_F(SinkTest, ReportsAHandlerThatRaisesSomethingElseThanAStdException) {
  onClick = [&] {
    if (clicks == 1) throw 42;
    if (clicks == 2) throw "text";
  };
  Clicked().UserClick();
  Clicked().UserClick();
  EXPECT_THAT(errors, ::testing::ElementsAre("unknown exception", "unknown exception"));
  EXPECT_FALSE(button->FSink->InEvent());
  Clicked().UserClick();
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(SinkTest, RebindsToTheControlThatReplacedTheStoredOne) {
  TmevEventSink* old = button->FSink;
  // A new host control carries the tag, and the stored one no longer answers.
  ComPtr<IDispatch> replacement = AddHostControl(1);
  host_calls::Put(replacement.get(), "Tag", OleVariant(button->StoredOfficeTag()));
  host_calls::Put(replacement.get(), "Caption", OleVariant("New"));
  Fail("HelpFile", "", 1);

  EXPECT_EQ(Deliver(replacement.get()), S_OK);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(TmevEventSink::IsLive(old));  // unadvised, released by the host, then freed
  ASSERT_EQ(Module().FEventSinks.size(), 1u);
  EXPECT_EQ(Module().FEventSinks.front(), button->FSink);
  EXPECT_NE(button->FSink->Connection(), 0u);
  EXPECT_EQ(ToAnsi(host_calls::Get(button->FHostControl.get(), "Caption").ToWideString()), "New");
  EXPECT_THAT(errors, ::testing::IsEmpty());
  // The new sink hears the user's next click on the replacement.
  hostsim::CommandBar* hostBar = HostBar("Sinks");
  ASSERT_NE(hostBar, nullptr);
  hostBar->Items().back()->UserClick();
  EXPECT_EQ(clicks, 2);
}

TEST_F(SinkTest, AnEventAfterTheModuleWasFreedTouchesNothing) {
  hostsim::Control& host = Clicked();
  Restart();  // frees the module with its bar and button; the sink stays advised
  host.UserClick();
  EXPECT_EQ(clicks, 0);
}

// The module goes while a hook of the add-in and the host's control live on: the hook's sinks,
// the listed one and one never listed, keep raising its action and report to nobody; dropped,
// they leave the next module's list (which may take the old one's place) alone.
TEST_F(SinkTest, SinksOfAHookThatOutlivesItsModuleTouchNeitherThatModuleNorTheNext) {
  hostsim::Control* copy = HostCopy();
  ASSERT_NE(copy, nullptr);
  OutlivingHook hook;
  hook.control = ComPtr<IDispatch>(static_cast<IDispatch*>(copy));
  TmevEventSink::Attach(hook.sink, &Module(), &hook);
  TmevEventSink* unlisted = TmevEventSink::Create(&Module(), &hook);
  ASSERT_NE(unlisted->Connection(), 0u);
  ASSERT_THAT(Module().FEventSinks, ElementsAre(button->FSink, hook.sink));
  copy->UserClick();
  EXPECT_EQ(hook.actions, 2);
  EXPECT_THAT(errors, ElementsAre("action failed", "action failed"));

  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    Restart();
    errors.clear();
    EXPECT_TRUE(Module().FEventSinks.empty());
    OutlivingHook next;
    next.control = hook.control;
    TmevEventSink::Attach(next.sink, &Module(), &next);
    ASSERT_THAT(Module().FEventSinks, ElementsAre(next.sink));
    copy->UserClick();
    EXPECT_EQ(hook.actions, 2 + 2 * start);
    EXPECT_EQ(next.actions, 1);
    EXPECT_THAT(errors, ElementsAre("action failed"));  // the next hook's only
    TmevEventSink::Drop(next.sink);
    EXPECT_TRUE(Module().FEventSinks.empty());
  }
  OutlivingHook last;
  last.control = hook.control;
  TmevEventSink::Attach(last.sink, &Module(), &last);
  TmevEventSink::Drop(hook.sink);
  unlisted->Disconnect();
  EXPECT_EQ(hook.sink, nullptr);
  EXPECT_THAT(Module().FEventSinks, ElementsAre(last.sink));
  copy->UserClick();
  EXPECT_EQ(hook.actions, 6);
  EXPECT_EQ(last.actions, 1);
  TmevEventSink::Drop(last.sink);
}

// A plain control listens through a sink that it does not hold; freed, it leaves that sink
// advised but reaching nothing, until the host frees it with its control.
TEST_F(SinkTest, APlainControlFreedWhileItsSinkIsAdvisedLeavesTheSinkReachingNothing) {
  auto* plain = bar->Controls()->AddControl(kKindControl);
  ComPtr<IDispatch> added = AddHostControl(1);
  const WideString tag(plain->StoredOfficeTag());
  host_calls::Put(added.get(), "Tag", OleVariant(tag));
  plain->SetHostControl(host_calls::Query<hostmodel::CommandBarControl>(added.get()).get());
  TmevEventSink* sink = TmevEventSink::Create(&Module(), plain);
  ASSERT_NE(sink->Connection(), 0u);
  delete plain;
  ASSERT_TRUE(TmevEventSink::IsLive(sink));  // the host still holds it
  HostControl(tag)->UserClick();
  HostControl(tag)->UserClick();
  EXPECT_EQ(clicks, 0);
  EXPECT_THAT(errors, ::testing::IsEmpty());
  // Orphaned, it can no longer unadvise itself; the host frees it with the control.
  host_calls::Call(added.get(), "Delete", {});
  added.Reset();
  EXPECT_FALSE(TmevEventSink::IsLive(sink));
}

// The module goes with its bar while the host keeps the bar's controls and their sinks: one
// sink connected, one that the host refused (it holds itself) and one that could not unadvise
// when its button was attached again. The buttons go without reading their sinks; clicks then
// reach nothing, the refused sink goes with its button instead of leaking, and the host frees
// the others later without touching what the module freed. Twice, in fresh bars.
TEST_F(SinkTest, AModulesEndLeavesTheSinksOfItsControlsToTheHost) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TmevCommandBar& own = NewBar("Round " + std::to_string(round), true);
    TmevCommandBarButton& connected = AddButton(own, "Connected");
    TmevCommandBarButton& refused = AddButton(own, "Refused");
    for (TmevCommandBarButton* b : {&connected, &refused}) {
      b->OnClick = vcl::TNotifyEvent([this](vcl::TObject*) { ++clicks; });
    }
    Connect(own);
    PlaceControl(connected, own, nullptr);
    FailOnce(hostsim::FaultGate::kAdvise);
    PlaceControl(refused, own, nullptr);
    ASSERT_NE(refused.FSink, nullptr);
    ASSERT_EQ(refused.FSink->Connection(), 0u);
    TmevEventSink* const selfHeld = refused.FSink;
    TmevEventSink* const stale = connected.FSink;
    FailOnce(hostsim::FaultGate::kUnadvise);
    connected.AttachHostControl(connected.FHostControl.get());
    ASSERT_NE(connected.FSink, stale);
    ASSERT_TRUE(TmevEventSink::IsLive(stale));  // still advised
    const WideString connectedTag(connected.StoredOfficeTag());
    const WideString refusedTag(refused.StoredOfficeTag());
    HostControl(connectedTag)->UserClick();
    ASSERT_GT(clicks, 0);
    const int heard = clicks;
    ComPtr<IDispatch> hostBar(static_cast<IDispatch*>(own.FHostBar.get()));

    Restart();
    EXPECT_FALSE(TmevEventSink::IsLive(selfHeld));
    EXPECT_TRUE(TmevEventSink::IsLive(stale));
    HostControl(connectedTag)->UserClick();
    HostControl(refusedTag)->UserClick();
    EXPECT_EQ(clicks, heard);
    EXPECT_THAT(errors, ::testing::IsEmpty());
    host_calls::Call(hostBar.get(), "Delete");
    hostBar.Reset();
    EXPECT_FALSE(TmevEventSink::IsLive(stale));
    clicks = 0;
  }
}

// A button attached again leaves the module's list where it stood and joins it at the end: the
// first, a middle and the last entry in turn. The others stay listed in their order and keep
// hearing the user.
TEST_F(SinkTest, AButtonAttachedAgainLeavesTheListWhereItStoodAndTheOthersStay) {
  auto& second = AddButton(*bar, "Second");
  auto& third = AddButton(*bar, "Third");
  std::map<const vcl::TObject*, int> heard;
  for (TmevCommandBarButton* b : {&second, &third}) {
    b->OnClick = vcl::TNotifyEvent([&heard](vcl::TObject* sender) { ++heard[sender]; });
    PlaceControl(*b, *bar, nullptr);
  }
  ASSERT_THAT(Module().FEventSinks, ElementsAre(button->FSink, second.FSink, third.FSink));
  for (TmevCommandBarButton* again : {&second, button, &third}) {
    const ComPtr<hostmodel::_CommandBarButton> same = again->FHostButton;
    again->AttachHostControl(same.get());
  }
  EXPECT_THAT(Module().FEventSinks, ElementsAre(second.FSink, button->FSink, third.FSink));
  for (TmevCommandBarButton* b : {button, &second, &third}) {
    HostControl(b->StoredOfficeTag())->UserClick();
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(heard[&second], 1);
  EXPECT_EQ(heard[&third], 1);
  button->AttachHostControl(static_cast<hostmodel::_CommandBarButton*>(nullptr));
  EXPECT_THAT(Module().FEventSinks, ElementsAre(second.FSink, third.FSink));
  third.AttachHostControl(static_cast<hostmodel::_CommandBarButton*>(nullptr));
  EXPECT_THAT(Module().FEventSinks, ElementsAre(second.FSink));
  HostControl(second.StoredOfficeTag())->UserClick();
  EXPECT_EQ(heard[&second], 2);
  EXPECT_EQ(heard[&third], 1);
}

TEST_F(SinkTest, AttachingTheSameButtonTwiceLeavesOneSink) {
  ComPtr<hostmodel::_CommandBarButton> same = button->FHostButton;
  button->AttachHostControl(same.get());
  button->AttachHostControl(same.get());
  ASSERT_EQ(Module().FEventSinks.size(), 1u);
  Clicked().UserClick();
  EXPECT_EQ(clicks, 1);
  button->AttachHostControl(static_cast<hostmodel::_CommandBarButton*>(nullptr));
  EXPECT_TRUE(Module().FEventSinks.empty());
  Clicked().UserClick();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace mev::test
