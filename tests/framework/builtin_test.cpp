// The built-in control hook in the simulated host: which instances it finds and marks, the
// action they get, the one sink that raises OnAction, the bar it may be confined to, the tag
// it keeps, its form entries, and the reset that gives the host its controls back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "framework/addin/framework_errors.h"
#include "framework/bars/builtin_control.h"
#include "framework/bars/event_sink.h"
#include "framework/host/host_calls.h"
#include "platform/ole/exceptions.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/form_tree.h"
#include "tests/framework/bar_fixture.h"
#include "tests/framework/test_addin.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// Built-in controls of the simulated Excel: Copy is in the Edit menu, on "Standard" and on the
// "Cell" menu; Sort only in the Data menu.
constexpr int kCopy = 19;
constexpr int kSort = 928;
// Stands for an ID that matches no control of the simulated host, so a search for it comes back
// empty without failing.
constexpr int kMissing = 4711;
// Outlook's inspector windows carry Options on their own "Standard" bar.
constexpr int kOptions = 1079;

// NewHook wires each hook so that its clicks end up in senders, while Instances, OnBar and
// Listeners read the simulated host directly. A test can therefore compare what the hook believes
// with what the host really holds.
class BuiltInTest : public BarHostTest {
 protected:
  // The module passed as owner keeps the hook, so tests use the reference without deleting it. The
  // handler captures this fixture, and changes to onAction made after the hook exists still take
  // effect because it is looked up at each click.
  TmevBuiltInControl& NewHook(int id, bool disable = false) {
    auto* hook = new TmevBuiltInControl(&Module());
    hook->SetBuiltInID(id);
    hook->SetDisableStandardAction(disable);
    hook->OnAction = vcl::TNotifyEvent([this](vcl::TObject* sender) {
      // The sender is recorded before onAction runs, so a click still counts when onAction throws.
      senders.push_back(sender);
      if (onAction) onAction();
    });
    return *hook;
  }
  // Every control of the host with the ID, in bar order.
  std::vector<hostsim::Control*> Instances(int id) {
    std::vector<hostsim::Control*> found;
    HostBars().ForEachControl([&](hostsim::Control& c) {
      // The ID alone is not enough, because an add-in's copy of a built-in button carries the same
      // ID. The builtIn flag keeps such copies out.
      if (c.State().id == id && c.State().builtIn) found.push_back(&c);
      return true;
    });
    return found;
  }
  // Gives null when the bar lacks the ID, so callers have to check before they read the control's
  // state.
  hostsim::Control* OnBar(const std::string& bar, int id) {
    hostsim::ControlQuery query;
    query.id = id;
    return HostBar(bar)->FindControl(query);
  }
  // A control without an event source counts as having no listeners.
  size_t Listeners(hostsim::Control& c) { return c.Events() ? c.Events()->SinkCount() : 0; }
  size_t ListenersOf(int id) {
    size_t n = 0;
    for (hostsim::Control* c : Instances(id)) n += Listeners(*c);
    return n;
  }
  bool Noted(const std::string& text) { return Host().GetTranscript().Contains(text); }
  // The form of OnAction by which Office hands a click to a COM add-in: the ProgID between "!<"
  // and ">".
  static std::string Action() { return "!<" + TestFactory().ProgID() + ">"; }

  std::vector<vcl::TObject*> senders;
  std::function<void()> onAction;
};

// 1 is the BuiltInID a new hook starts with and means that no control was chosen. Hooking and
// release both have to stop before any search, since neither FindControl nor FindControls may be
// called.
TEST_F(BuiltInTest, IdOneHooksAndReleasesNothing) {
  Boot();
  auto& hook = NewHook(1);
  // Starting up makes host calls of its own, so the trace is emptied to leave only those of the
  // hook.
  ClearTrace();
  HookBuiltInControl(Module(), hook);
  hook.ReleaseBuiltInControl();
  EXPECT_EQ(Calls("FindControl"), 0u);
  EXPECT_EQ(Calls("FindControls"), 0u);
  EXPECT_EQ(Calls("Reset"), 0u);
  EXPECT_FALSE(hook.FHostControl);
  EXPECT_THAT(Module().FEventSinks, IsEmpty());
}

TEST_F(BuiltInTest, AnIdTheHostLacksHooksNothing) {
  Boot();
  auto& hook = NewHook(kMissing, true);
  HookBuiltInControl(Module(), hook);
  EXPECT_FALSE(hook.FHostControl);
  EXPECT_EQ(hook.FSink, nullptr);
  EXPECT_THAT(Module().FEventSinks, IsEmpty());
  EXPECT_EQ(HostControl(hook.StoredOfficeTag()), nullptr);
  // With nothing found, neither the tag nor the action may be written, although the standard
  // action is to be disabled.
  EXPECT_EQ(Calls("Tag"), 0u);
  EXPECT_EQ(Calls("OnAction"), 0u);
  EXPECT_NO_THROW(hook.ReleaseBuiltInControl());
  EXPECT_EQ(Calls("Reset"), 0u);
  EXPECT_THAT(errors, IsEmpty());
}

// Runs the same checks with and without the standard action. The tag and the sink must come out
// alike in both passes; only OnAction and what the host does after the click differ.
TEST_F(BuiltInTest, EveryInstanceIsMarkedAndOneSinkHearsClicksOnAnyOfThem) {
  for (const bool disable : {true, false}) {
    SCOPED_TRACE(disable ? "standard action disabled" : "standard action kept");
    Boot();
    // The first pass leaves three senders behind, and the click counts below start from zero.
    senders.clear();
    auto& hook = NewHook(kCopy, disable);
    const auto copies = Instances(kCopy);
    ASSERT_THAT(copies, SizeIs(3));
    HookBuiltInControl(Module(), hook);

    const std::string action = disable ? Action() : "";
    for (hostsim::Control* c : copies) {
      EXPECT_EQ(c->State().tag, hook.StoredOfficeTag()) << c->TraceName();
      EXPECT_EQ(ToAnsi(c->State().onAction), action) << c->TraceName();
    }
    ASSERT_TRUE(hook.FHostControl);
    // Compares COM identity with the first instance in bar order, which is the one the hook holds
    // on to.
    EXPECT_TRUE(SameObject(hook.FHostControl.get(), static_cast<IDispatch*>(copies[0])));
    EXPECT_EQ(Listeners(*copies[0]), 1u);
    // The total over all three instances is 1, so copies[1] and copies[2] have no listener of
    // their own. Their clicks must still arrive through the sink on copies[0], which is found by
    // the shared tag.
    EXPECT_EQ(ListenersOf(kCopy), 1u);
    EXPECT_THAT(Module().FEventSinks, ElementsAre(hook.FSink));

    // The count is checked after each click: 1, 2, then 3. A click heard twice would show at once
    // as 2 after the first instance, not only in the final total.
    for (size_t i = 0; i < copies.size(); ++i) {
      copies[i]->UserClick();
      EXPECT_EQ(senders.size(), i + 1) << "one action per click, clicked instance " << i;
    }
    EXPECT_THAT(senders, ElementsAre(&hook, &hook, &hook));
    EXPECT_FALSE(Noted("was cancelled")) << "CancelDefault stays as the host passed it";
    if (disable) {
      EXPECT_TRUE(Noted("goes to the add-in " + TestFactory().ProgID()));
      EXPECT_FALSE(Noted("(built-in 19)"));
    } else {
      EXPECT_TRUE(Noted("runs \"Copy\" (built-in 19)")) << "the host's own action still runs";
    }
    EXPECT_THAT(errors, IsEmpty());
  }
}

// The hook has no CommandBar, so the search covers all bars and also reaches a control that sits
// only in a menu.
TEST_F(BuiltInTest, ASingleInstanceIsFoundOverAllBars) {
  Boot();
  auto& hook = NewHook(kSort, true);
  HookBuiltInControl(Module(), hook);
  const auto sorts = Instances(kSort);
  ASSERT_THAT(sorts, SizeIs(1));
  EXPECT_EQ(sorts[0]->State().tag, hook.StoredOfficeTag());
  EXPECT_EQ(ToAnsi(sorts[0]->State().onAction), Action());
  EXPECT_EQ(Listeners(*sorts[0]), 1u);
  sorts[0]->UserClick();
  EXPECT_THAT(senders, ElementsAre(&hook));
}

TEST_F(BuiltInTest, WithoutAFactoryNoAddInTakesTheClick) {
  Boot();
  // The ProgID in the action string comes from the factory. Without one the action must stay
  // empty, even though disabling was asked for.
  Module().Factory = nullptr;
  auto& hook = NewHook(kSort, true);
  HookBuiltInControl(Module(), hook);
  hostsim::Control& sort = *Instances(kSort)[0];
  EXPECT_EQ(sort.State().tag, hook.StoredOfficeTag());
  EXPECT_TRUE(sort.State().onAction.empty()) << "no \"!<>\" naming no add-in";
  sort.UserClick();
  EXPECT_THAT(senders, ElementsAre(&hook));
  // Since OnAction was left empty, the host still runs its own command besides raising the hook's
  // OnAction.
  EXPECT_TRUE(Noted("(built-in 928)"));
}

// Hooking may be repeated at any time, so a second call that finds the same instance has to leave
// the connected sink in place. A new one each time would cost host calls and could leave two
// listeners.
TEST_F(BuiltInTest, HookingAgainKeepsTheSinkOfTheSameInstance) {
  Boot();
  auto& hook = NewHook(kCopy);
  HookBuiltInControl(Module(), hook);
  TmevEventSink* first = hook.FSink;
  ComPtr<TmevEventSink> keep(first);  // a replacement could not take its address
  ClearTrace();
  HookBuiltInControl(Module(), hook);
  EXPECT_EQ(hook.FSink, first);
  // A connection cookie other than zero shows that the sink is still advised, not merely still
  // allocated.
  EXPECT_NE(first->Connection(), 0u);
  EXPECT_EQ(Calls("Type"), 0u) << "no sink was made or disconnected";
  EXPECT_EQ(ListenersOf(kCopy), 1u);
  EXPECT_THAT(Module().FEventSinks, ElementsAre(first));
}

// Goes through three states of a confined hook: a bar not yet connected, a connected bar, and a
// change to another bar. At the end just one sink may be left, on the new bar's instance.
TEST_F(BuiltInTest, ABarConfinesTheHookAndANewBarMovesItsSink) {
  Boot();
  auto& hook = NewHook(kCopy);
  auto& standard = NewBar("Standard");
  auto& cell = NewBar("Cell");
  hook.SetCommandBar(&standard);

  // The bar is not connected yet: hooking finds nothing and looks nothing up.
  ClearTrace();
  HookBuiltInControl(Module(), hook);
  EXPECT_FALSE(hook.FHostControl);
  EXPECT_EQ(Calls("FindControl"), 0u);
  EXPECT_EQ(Calls("FindControls"), 0u);
  EXPECT_EQ(HostControl(hook.StoredOfficeTag()), nullptr);

  // Only now does the component have a host bar to search, so the same call that found nothing
  // before succeeds.
  Connect(standard);
  HookBuiltInControl(Module(), hook);
  hostsim::Control* onStandard = OnBar("Standard", kCopy);
  ASSERT_NE(onStandard, nullptr);
  EXPECT_EQ(onStandard->State().tag, hook.StoredOfficeTag());
  int tagged = 0;
  // Each comparison adds 0 or 1, so tagged counts the instances that carry the hook's tag. Copy
  // has three, and only the one on "Standard" may match.
  for (hostsim::Control* c : Instances(kCopy)) tagged += c->State().tag == hook.StoredOfficeTag();
  EXPECT_EQ(tagged, 1) << "the other bars keep their instances";

  Connect(cell);
  hook.SetCommandBar(&cell);
  HookBuiltInControl(Module(), hook);
  hostsim::Control* onCell = OnBar("Cell", kCopy);
  // Both ends are checked, because a sink left on the old instance would keep raising OnAction for
  // a bar the hook no longer belongs to.
  EXPECT_EQ(Listeners(*onStandard), 0u) << "the old sink is disconnected";
  EXPECT_EQ(Listeners(*onCell), 1u);
  EXPECT_THAT(Module().FEventSinks, ElementsAre(hook.FSink));
}

TEST_F(BuiltInTest, AnInspectorBarsControlIsHookedInThatWindow) {
  Boot("outlook", 11, ohaOutlook);
  Host().OpenWindow(hostsim::WindowKind::kInspector, "Mail");
  // Each Outlook window has command bars of its own. The module has to be pointed at the
  // inspector's before Connect, or "Standard" would be looked up among the explorer's bars.
  Module().CommandBars = host_calls::Query<hostmodel::_CommandBars>(
      static_cast<IDispatch*>(Host().ActiveCommandBars()));
  auto& standard = NewBar<TmevOlInspectorCommandBar>("Standard");
  Connect(standard);
  auto& hook = NewHook(kOptions, true);
  hook.SetCommandBar(&standard);
  HookBuiltInControl(Module(), hook);
  hostsim::Control* options = OnBar("Standard", kOptions);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->State().tag, hook.StoredOfficeTag());
  EXPECT_EQ(ToAnsi(options->State().onAction), Action());
  options->UserClick();
  EXPECT_THAT(senders, ElementsAre(&hook));
  EXPECT_TRUE(Noted("goes to the add-in " + TestFactory().ProgID()));
  // Release must find the same window's instance again and clear both marks, the tag and the
  // action.
  hook.ReleaseBuiltInControl();
  EXPECT_TRUE(options->State().tag.empty());
  EXPECT_TRUE(options->State().onAction.empty());
}

TEST_F(BuiltInTest, HookingInAnotherWindowMovesTheSinkThere) {
  Boot("outlook", 11, ohaOutlook);
  auto& hook = NewHook(kCopy);
  HookBuiltInControl(Module(), hook);
  // Taken before the second window opens, because Instances follows the host's active command bars
  // and would later return the inspector's controls.
  std::vector<hostsim::Control*> inExplorer = Instances(kCopy);
  ASSERT_FALSE(inExplorer.empty());
  ASSERT_EQ(Listeners(*inExplorer[0]), 1u);

  // The user opens a mail: the module follows the inspector's command bars.
  Host().OpenWindow(hostsim::WindowKind::kInspector, "Mail");
  Module().CommandBars = host_calls::Query<hostmodel::_CommandBars>(
      static_cast<IDispatch*>(Host().ActiveCommandBars()));
  // The hook is unchanged; only the module's CommandBars differ. The first instance found is now
  // another object, so the sink has to move to it.
  HookBuiltInControl(Module(), hook);
  std::vector<hostsim::Control*> inInspector = Instances(kCopy);
  ASSERT_FALSE(inInspector.empty());
  EXPECT_EQ(Listeners(*inExplorer[0]), 0u) << "the explorer's instance is let go";
  EXPECT_EQ(Listeners(*inInspector[0]), 1u);
  EXPECT_THAT(Module().FEventSinks, ElementsAre(hook.FSink));
  for (hostsim::Control* c : inInspector) EXPECT_EQ(c->State().tag, hook.StoredOfficeTag());

  // Every window's tagged instance still reaches the add-in, once.
  inExplorer.back()->UserClick();
  // The explorer's instances have no sink any more, so the click made there has to arrive through
  // the one in the inspector. Two clicks give exactly two senders.
  inInspector.back()->UserClick();
  EXPECT_THAT(senders, ElementsAre(&hook, &hook));
}

// Release must not depend on an earlier hooking in the same session. It has to work from what the
// form stores: the bar's name and the built-in ID.
TEST_F(BuiltInTest, ReleaseLooksTheBarUpByNameAndResetsTheInstance) {
  Boot();
  auto& hook = NewHook(kCopy, true);
  auto& standard = NewBar("Standard");
  hook.SetCommandBar(&standard);
  Connect(standard);
  HookBuiltInControl(Module(), hook);
  hostsim::Control* onStandard = OnBar("Standard", kCopy);
  ASSERT_EQ(onStandard->State().tag, hook.StoredOfficeTag());

  // As after a restart of the add-in: nothing connected.
  standard.DropHostBar();
  // Drops the hook's own reference too, so release cannot shortcut the search by using the
  // instance it hooked.
  hook.AttachHostControl(nullptr);
  ClearTrace();
  hook.ReleaseBuiltInControl();
  EXPECT_TRUE(standard.FHostBar) << "found again by its name";
  EXPECT_GE(Calls("Name"), 1u);
  // Just one reset, because the bar confines the release as well. The other two Copy instances are
  // not this hook's to reset.
  EXPECT_EQ(Calls("Reset"), 1u);
  EXPECT_TRUE(onStandard->State().tag.empty());
  EXPECT_TRUE(onStandard->State().onAction.empty());
  EXPECT_FALSE(hook.FHostControl);
  EXPECT_EQ(hook.FSink, nullptr);
  EXPECT_EQ(Listeners(*onStandard), 0u);
  EXPECT_THAT(Module().FEventSinks, IsEmpty());
}

// An unconfined release has to undo what hooking did to every instance, not just to the one that
// holds the sink.
TEST_F(BuiltInTest, ReleaseResetsEveryInstanceAndDropsTheSink) {
  Boot();
  auto& hook = NewHook(kCopy, true);
  HookBuiltInControl(Module(), hook);
  ClearTrace();
  hook.ReleaseBuiltInControl();
  EXPECT_EQ(Calls("Reset"), 3u);
  for (hostsim::Control* c : Instances(kCopy)) {
    EXPECT_TRUE(c->State().tag.empty()) << c->TraceName();
    EXPECT_TRUE(c->State().onAction.empty()) << c->TraceName();
  }
  EXPECT_FALSE(hook.FHostControl);
  EXPECT_EQ(hook.FSink, nullptr);
  EXPECT_EQ(ListenersOf(kCopy), 0u);
  EXPECT_THAT(Module().FEventSinks, IsEmpty());

  // Clicks an instance that never had its own listener. It reached the add-in only through the tag
  // and the action, so the host's command running again shows that both are gone.
  Instances(kCopy)[1]->UserClick();
  EXPECT_THAT(senders, IsEmpty());
  EXPECT_TRUE(Noted("runs \"Copy\" (built-in 19)"));
}

// The host keeps the marks of the earlier session while the module is new, as when an add-in is
// removed after a restart.
TEST_F(BuiltInTest, ReleaseOfAModuleThatHasNotFetchedTheBarsFetchesThem) {
  Boot();
  auto& hook = NewHook(kSort);
  HookBuiltInControl(Module(), hook);
  Restart();
  auto& again = NewHook(kSort);
  // A new hook generates a fresh tag, so the one left in the host is copied over, as a form that
  // stores the tag would supply it.
  again.SetOfficeTag(Instances(kSort)[0]->State().tag);
  // Release has to get the command bars from the host application itself before it can search.
  Module().CommandBars.Reset();
  again.ReleaseBuiltInControl();
  EXPECT_TRUE(Module().CommandBars);
  EXPECT_TRUE(Instances(kSort)[0]->State().tag.empty());
}

// Separates two kinds of failure. Errors while looking for the bar or its instances reach the
// caller, but a failing Reset of the hooked instance does not.
TEST_F(BuiltInTest, ReleaseRaisesFailuresOfTheSearchAndSwallowsAFailingReset) {
  Boot();
  auto& hook = NewHook(kCopy);
  HookBuiltInControl(Module(), hook);

  Fail("FindControls");
  EXPECT_THROW(hook.ReleaseBuiltInControl(), EOleSysError);
  Heal();

  auto& onBar = NewHook(kCopy);
  auto& standard = NewBar("Standard");
  onBar.SetCommandBar(&standard);
  // The bar was never connected, so release has to look it up by name. Limiting the failure to
  // CommandBar objects leaves Name working on other objects.
  Fail("Name", "CommandBar");
  EXPECT_THROW(onBar.ReleaseBuiltInControl(), EOleSysError) << "the bar's lookup fails";
  Heal();

  // The other instances' resets belong to the search; the hooked one's is swallowed.
  Fail("Reset");
  EXPECT_THROW(hook.ReleaseBuiltInControl(), EOleSysError);
  Heal();
  // Sort has a single instance, the hooked one, so no other reset can raise. With Copy the two
  // further instances made the same failure come through.
  auto& single = NewHook(kSort);
  HookBuiltInControl(Module(), single);
  Fail("Reset");
  EXPECT_NO_THROW(single.ReleaseBuiltInControl());
  EXPECT_TRUE(single.FHostControl) << "a failing reset leaves the hook";
  // The control still carries its marks after the failed reset, so the sink stays connected and
  // its clicks are still heard.
  EXPECT_NE(single.FSink, nullptr);
  EXPECT_EQ(Listeners(*Instances(kSort)[0]), 1u);
}

// Hooking differs from release: each of these members may fail without an exception and without a
// report to the module's error handler.
TEST_F(BuiltInTest, HookingSwallowsHostFailures) {
  const char* members[] = {"FindControls", "Count", "Item", "FindControl", "OnAction"};
  for (const char* member : members) {
    SCOPED_TRACE(member);
    Boot();
    // Building a std::string compares the text, not the addresses of two literals. The FindControl
    // pass uses the ID with one instance, the others the ID with three.
    auto& hook = NewHook(member == std::string("FindControl") ? kSort : kCopy);
    Fail(member);
    EXPECT_NO_THROW(HookBuiltInControl(Module(), hook));
    EXPECT_THAT(errors, IsEmpty());
  }
}

TEST_F(BuiltInTest, ASinkThatCouldNotBeMadeIsTriedAgainAtTheNextHook) {
  Boot();
  auto& hook = NewHook(kSort);
  // The last argument limits the failure to one call, so the second hooking succeeds without Heal
  // in between.
  Fail("Type", "CommandBarButton", 1);
  HookBuiltInControl(Module(), hook);
  // The half-made hook must be given up entirely. Had the control been kept without a sink, the
  // next hooking could take it for done and never listen.
  EXPECT_FALSE(hook.FHostControl);
  EXPECT_THAT(Module().FEventSinks, IsEmpty());
  HookBuiltInControl(Module(), hook);
  ASSERT_TRUE(hook.FHostControl);
  Instances(kSort)[0]->UserClick();
  EXPECT_THAT(senders, ElementsAre(&hook));
}

TEST_F(BuiltInTest, WithoutCommandBarsNothingIsHooked) {
  Boot("outlook", 11, ohaOutlook);
  auto& hook = NewHook(kCopy);
  Module().CommandBars.Reset();
  // Emptying CommandBars alone would not do, since the module can fetch them again from the
  // application.
  Module().HostApp.Clear();
  EXPECT_NO_THROW(HookBuiltInControl(Module(), hook));
  EXPECT_FALSE(hook.FHostControl);
}

// The hook keeps a tag of its own besides the host's. While hooked, OfficeTag reads the host and
// StoredOfficeTag the hook's copy; setting the tag aims at both.
TEST_F(BuiltInTest, OfficeTagReadsAndWritesTheHookedControl) {
  Boot();
  auto& hook = NewHook(kSort);
  const WideString stored = hook.StoredOfficeTag();
  HookBuiltInControl(Module(), hook);
  hostsim::Control& sort = *Instances(kSort)[0];

  // Changed behind the hook's back, so the two values differ and show which one each getter reads.
  sort.State().tag = ToWide("changed in the host");
  EXPECT_EQ(ToAnsi(hook.OfficeTag()), "changed in the host");
  EXPECT_EQ(hook.StoredOfficeTag(), stored);

  hook.SetOfficeTag(ToWide("{NEW}"));
  EXPECT_EQ(ToAnsi(sort.State().tag), "{NEW}");
  EXPECT_EQ(ToAnsi(hook.StoredOfficeTag()), "{NEW}");

  ClearTrace();
  hook.SetOfficeTag(ToWide("{NEW}"));
  // A write would make a second call, so a count of 1 stands for the comparing read alone.
  EXPECT_EQ(Calls("Tag"), 1u) << "read, and not written when the host has it";

  Fail("Tag");
  EXPECT_EQ(ToAnsi(hook.OfficeTag()), "");
  hook.SetOfficeTag(ToWide("{LATER}"));
  EXPECT_EQ(ToAnsi(hook.StoredOfficeTag()), "{LATER}");
  // One error from the failed read and one from the failed set. The stored tag changes all the
  // same, while the host keeps "{NEW}".
  EXPECT_THAT(errors, SizeIs(2));
  Heal();
  EXPECT_EQ(ToAnsi(sort.State().tag), "{NEW}");

  // Without a host control the getter falls back to the stored tag, which is the later of the two.
  hook.AttachHostControl(nullptr);
  EXPECT_EQ(ToAnsi(hook.OfficeTag()), "{LATER}");
}

TEST_F(BuiltInTest, AFailingHostCallGoesToTheErrorBoxWithoutAHandler) {
  Boot();
  auto& hook = NewHook(kSort);
  HookBuiltInControl(Module(), hook);
  // An empty handler replaces the one that fills errors, so the failure has to surface in a
  // message box instead.
  Module().SetOnError(TmevOnError());
  Fail("Tag");
  EXPECT_EQ(ToAnsi(hook.OfficeTag()), "");
  ASSERT_THAT(ui.boxes, SizeIs(1));
  EXPECT_THAT(ui.boxes[0], HasSubstr("Bars error: the add-in has fired an exception.\r\n"));
}

// The exception must not pass through the event call into the host. The second click shows that
// the sink goes on working after the first one failed.
TEST_F(BuiltInTest, AnActionHandlerThatRaisesIsReported) {
  Boot();
  auto& hook = NewHook(kSort);
  onAction = [] { throw std::runtime_error("action failed"); };
  HookBuiltInControl(Module(), hook);
  Instances(kSort)[0]->UserClick();
  Instances(kSort)[0]->UserClick();
  EXPECT_THAT(errors, ElementsAre("action failed", "action failed"));
  EXPECT_THAT(senders, SizeIs(2));
}

TEST_F(BuiltInTest, ANewHookHasAFreshTagAndDefaults) {
  Boot();
  auto& a = NewHook(1);
  auto& b = *new TmevBuiltInControl(&Module());
  EXPECT_EQ(b.BuiltInID(), 1);
  EXPECT_FALSE(b.DisableStandardAction());
  EXPECT_EQ(b.CommandBar(), nullptr);
  EXPECT_FALSE(b.OnAction.Assigned());
  const std::string tag = ToAnsi(b.StoredOfficeTag());
  // 38 characters are 32 hex digits, 4 hyphens and 2 braces.
  ASSERT_EQ(tag.size(), 38u);
  EXPECT_EQ(tag.front(), '{');
  EXPECT_EQ(tag.back(), '}');
  // The brace takes index 0 and the first 8 digits 1 to 8, so the first hyphen is at 9. Groups of
  // 4 digits put the next ones at 14, 19 and 24, and the last 12 digits end at 36, before the
  // closing brace.
  for (size_t i : {9u, 14u, 19u, 24u}) EXPECT_EQ(tag[i], '-') << i;
  EXPECT_EQ(tag.find_first_of("abcdef"), std::string::npos) << tag;
  EXPECT_NE(a.StoredOfficeTag(), b.StoredOfficeTag());
}

TEST_F(BuiltInTest, TheOwnerMustBeAnAddInModule) {
  vcl::TComponent plain(nullptr);
  const struct {
    vcl::TComponent* owner;
    const char* message;
  } cases[] = {
      {nullptr, "The TmevBuiltInControl class can not be contained in the nil class."},
      {&plain, "The TmevBuiltInControl class can not be contained in the TComponent class."},
  };
  for (const auto& c : cases) {
    try {
      // The constructor has to throw, in which case C++ frees the memory itself and there is no
      // pointer to delete.
      new TmevBuiltInControl(c.owner);
      ADD_FAILURE() << "created on " << c.message;
    } catch (const EOleSysError& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.ErrorCode(), kErrWrongContainer);
    }
  }
  // The refused hook must not stay in the component list of its would-be owner, which would then
  // hold a pointer to a destroyed object.
  EXPECT_EQ(plain.ComponentCount(), 0);
}

// The hook holds a plain pointer to its bar, so it has to be told when the bar goes. Three ways
// are tried: removal from the module, deletion, and deletion of a bar with a different owner.
TEST_F(BuiltInTest, RemovingTheBarComponentClearsCommandBar) {
  Boot();
  auto& hook = NewHook(kCopy);
  auto* standard = &NewBar("Standard");
  hook.SetCommandBar(standard);
  // Removing only ends the ownership; the bar lives on, and the test has to delete it afterwards.
  Module().RemoveComponent(standard);
  EXPECT_EQ(hook.CommandBar(), nullptr);
  delete standard;

  auto* freed = &NewBar("Formatting");
  hook.SetCommandBar(freed);
  delete freed;
  EXPECT_EQ(hook.CommandBar(), nullptr);

  // A bar of another module tells the hook when it goes.
  TmevCOMAddInModule other(nullptr, 0);
  auto* foreign = new TmevCommandBar(&other);
  hook.SetCommandBar(foreign);
  delete foreign;
  EXPECT_EQ(hook.CommandBar(), nullptr);
  // Hooking reads CommandBar, so a pointer left over from the deleted bar would be followed here.
  EXPECT_NO_THROW(HookBuiltInControl(Module(), hook));
}

// Destruction is not release: the tags stay in the host so that a later session can find its
// controls again.
TEST_F(BuiltInTest, DestroyingTheHookLeavesTheHostAndSilencesItsSink) {
  Boot();
  auto* hook = &NewHook(kCopy, true);
  HookBuiltInControl(Module(), *hook);
  // Copied now, because the hook is gone when the host's tags are compared with it.
  const WideString tag = hook->StoredOfficeTag();
  ClearTrace();
  delete hook;
  EXPECT_EQ(Trace().Count(), 0u);
  for (hostsim::Control* c : Instances(kCopy)) EXPECT_EQ(c->State().tag, tag);
  // This instance had the sink. If the sink still pointed at the deleted hook, the click would run
  // into freed memory.
  Instances(kCopy)[0]->UserClick();
  EXPECT_THAT(senders, IsEmpty());
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(BuiltInTest, ChangingTheTagAtDesignTimeAsksFirst) {
  Boot();
  Module().SetDesigning(true);
  auto& hook = *new TmevBuiltInControl(&Module());
  hook.SetDesigning(true);
  const WideString generated = hook.StoredOfficeTag();

  // Queues the reply for the next message box. With IDNO the setter has to leave the generated tag
  // alone.
  ui.answers = {IDNO};
  hook.SetOfficeTag(ToWide("{MINE}"));
  EXPECT_EQ(hook.StoredOfficeTag(), generated);
  ASSERT_THAT(ui.boxes, SizeIs(1));
  EXPECT_EQ(ui.boxes[0],
            "The OfficeTag property is generated automatically and will be used by\r\n"
            "Mevaro when the command bar control is refreshed. Do you want to change it?");

  ui.answers = {IDYES};
  hook.SetOfficeTag(ToWide("{MINE}"));
  EXPECT_EQ(ToAnsi(hook.StoredOfficeTag()), "{MINE}");
  hook.SetOfficeTag(ToWide("{MINE}"));
  // The refused and the accepted change asked once each. The third call sets the value already
  // stored, so the count stays at 2.
  EXPECT_THAT(ui.boxes, SizeIs(2)) << "the same value asks nothing";
}

// A module with a handler that forms bind OnAction to.
class THookModule : public TmevCOMAddInModule {
  MEV_VCL_CLASS(THookModule)

 public:
  explicit THookModule(vcl::TComponent* Owner) : TmevCOMAddInModule(Owner, 0) {}
  void mevBuiltInControl1Action(vcl::TObject* Sender) { actions.push_back(Sender); }
  std::vector<vcl::TObject*> actions;
};

// Registering the handler under its name lets the form writer turn OnAction into text and the
// reader turn that text back into a method of the loaded module.
const vcl::TClassInfo& THookModule::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<THookModule, TmevCOMAddInModule>("THookModule")
          .Method("mevBuiltInControl1Action", &THookModule::mevBuiltInControl1Action)
          .Build();
  return info;
}

TEST_F(BuiltInTest, TheFormKeepsTheTagTheBarAndTheHandler) {
  Boot();
  // The reader creates child components from the class names in the form, so the bar's class has
  // to be registered before reading.
  vcl::RegisterPersistentClass<TmevCommandBar>();
  THookModule designed(nullptr);
  designed.SetName("HookModule");
  designed.SetAddInName("Hooks");
  auto* bar = new TmevCommandBar(&designed);
  bar->SetName("mevCommandBar1");
  bar->SetCommandBarName(ToWide("Standard"));
  auto* hook = new TmevBuiltInControl(&designed);
  hook->SetName("mevBuiltInControl1");
  hook->SetBuiltInID(kCopy);
  hook->SetCommandBar(bar);
  hook->OnAction = vcl::TNotifyEvent(&designed, &THookModule::mevBuiltInControl1Action);
  // Left at its defaults, to show which properties the form leaves out and that the tag is written
  // even then.
  auto* plain = new TmevBuiltInControl(&designed);
  plain->SetName("mevBuiltInControl2");

  const std::vector<uint8_t> form = vcl::WriteComponentToBytes(&designed);
  const std::string text = vcl::ObjectBinaryToText(form);
  EXPECT_THAT(text, HasSubstr("BuiltInID = 19"));
  EXPECT_THAT(text, HasSubstr("CommandBar = mevCommandBar1"));
  EXPECT_THAT(text, HasSubstr("OnAction = mevBuiltInControl1Action"));
  EXPECT_THAT(text, HasSubstr("OfficeTag = '" + ToAnsi(plain->StoredOfficeTag()) + "'"))
      << "the tag is always stored";
  // The line break matters: without it, "BuiltInID = 1" would also match the start of "BuiltInID =
  // 19".
  EXPECT_THAT(text, Not(HasSubstr("BuiltInID = 1\n")));
  EXPECT_THAT(text, Not(HasSubstr("DisableStandardAction")));

  // Read into a module in the designer: the stored tags stay, and nobody is asked.
  THookModule loaded(nullptr);
  // Setting a tag at design time normally asks first. Reading has to be exempt, or opening a form
  // would bring up a box for each hook.
  loaded.SetDesigning(true);
  vcl::ReadComponentFromBytes(form, &loaded);
  EXPECT_THAT(ui.boxes, IsEmpty());
  auto* readHook = dynamic_cast<TmevBuiltInControl*>(loaded.FindComponent("mevBuiltInControl1"));
  ASSERT_NE(readHook, nullptr);
  EXPECT_EQ(readHook->StoredOfficeTag(), hook->StoredOfficeTag());
  EXPECT_EQ(readHook->BuiltInID(), kCopy);
  // The reference must lead to the bar read into this module, not to the one in designed.
  EXPECT_EQ(readHook->CommandBar(), loaded.FindComponent("mevCommandBar1"));
  ASSERT_TRUE(readHook->OnAction.Assigned());
  // Runs the handler without any host control, which proves that it is bound to loaded and not to
  // the module that was written.
  readHook->DoAction();
  EXPECT_THAT(loaded.actions, ElementsAre(readHook));
  auto* readPlain = dynamic_cast<TmevBuiltInControl*>(loaded.FindComponent("mevBuiltInControl2"));
  ASSERT_NE(readPlain, nullptr);
  EXPECT_EQ(readPlain->StoredOfficeTag(), plain->StoredOfficeTag());
  EXPECT_EQ(readPlain->BuiltInID(), 1);
}

// Starts from text instead of components, so the property names and the order in which they are
// written are pinned down as well.
TEST_F(BuiltInTest, AnInspectorBarsHookReadsFromItsTextForm) {
  Boot();
  vcl::RegisterPersistentClass<TmevOlInspectorCommandBar>();
  const std::string text =
      "object HookModule: THookModule\n"
      "  AddInName = 'Hooks'\n"
      "  object mevOlInspectorCommandBar1: TmevOlInspectorCommandBar\n"
      "    CommandBarName = 'Standard'\n"
      "  end\n"
      "  object mevBuiltInControl1: TmevBuiltInControl\n"
      "    BuiltInID = 1079\n"
      "    OfficeTag = '{0F6D3C1E-8C2B-4A57-9E0D-2B7C41A9D3F5}'\n"
      "    CommandBar = mevOlInspectorCommandBar1\n"
      "    DisableStandardAction = True\n"
      "    OnAction = mevBuiltInControl1Action\n"
      "  end\n"
      "end\n";
  THookModule loaded(nullptr);
  loaded.SetDesigning(true);
  vcl::ReadComponentFromBytes(vcl::ObjectTextToBinary(text), &loaded);
  EXPECT_THAT(ui.boxes, IsEmpty());
  auto* hook = dynamic_cast<TmevBuiltInControl*>(loaded.FindComponent("mevBuiltInControl1"));
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->BuiltInID(), kOptions);
  EXPECT_EQ(ToAnsi(hook->StoredOfficeTag()), "{0F6D3C1E-8C2B-4A57-9E0D-2B7C41A9D3F5}");
  EXPECT_TRUE(hook->DisableStandardAction());
  ASSERT_NE(hook->CommandBar(), nullptr);
  EXPECT_EQ(hook->CommandBar()->ClassName(), "TmevOlInspectorCommandBar");
  EXPECT_EQ(hook->OnAction.Name(), "mevBuiltInControl1Action");

  // Written back, the form says the same.
  const std::string written = vcl::ObjectBinaryToText(vcl::WriteComponentToBytes(&loaded));
  // One unbroken string, so the five lines must follow each other in this order with nothing in
  // between.
  EXPECT_THAT(written, HasSubstr("    BuiltInID = 1079\n"
                                 "    OfficeTag = '{0F6D3C1E-8C2B-4A57-9E0D-2B7C41A9D3F5}'\n"
                                 "    CommandBar = mevOlInspectorCommandBar1\n"
                                 "    DisableStandardAction = True\n"
                                 "    OnAction = mevBuiltInControl1Action\n"));
}

}  // namespace
}  // namespace mev::test
