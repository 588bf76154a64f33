// What the handlers receive: (component, dispatch ID, arguments as the host passes them) and
// the handler call that must result.
#include <gtest/gtest.h>

#include "wrapper_kinds.h"

namespace mev::test {
namespace {

// Throws for an unknown name, so a misspelt component fails the test with that name in the
// message. The result refers into the list that AllKinds() gives and is not a copy.
const WrapperKind& KindNamed(const std::string& name) {
  for (const WrapperKind& k : AllKinds()) {
    if (k.name == name) return k;
  }
  throw std::runtime_error("no component " + name);
}

// One row of the table: raise `dispid` on the component `kind` and expect the handler `event` to
// get the values in `expected`, each written as type and value. The arguments come from a function
// because the objects they point to are created anew for each row, after the table is built.
struct Case {
  const char* kind;
  DISPID dispid;
  // The host's arguments in declaration order; `object` answers the component's default
  // interface, `plain` answers nothing but IDispatch.
  std::function<std::vector<VARIANT>(IDispatch* object, IDispatch* plain)> args;
  std::string event;
  std::vector<std::string> expected;
};

TEST(Conversions, HandlersReceiveTheDeclaredTypes) {
  // The prefix in an expected value is the handler's parameter type, which can differ for the same
  // host value: text arrives as "str" in Visio and as "bstr" in Project. A Visio object arrives as
  // "object" even when it answers nothing but IDispatch, as in the OnShapeAdded row, and a null
  // one as "none".
  const Case cases[] = {
      {"Visio",
       2,
       [](IDispatch* o, IDispatch*) { return std::vector{Dispatch(o)}; },
       "OnDocumentOpened",
       {"object"}},
      {"Visio",
       2,
       [](IDispatch*, IDispatch*) { return std::vector{Dispatch(nullptr)}; },
       "OnDocumentOpened",
       {"none"}},
      {"Visio",
       202,
       [](IDispatch* o, IDispatch*) {
         return std::vector{Dispatch(o), I4(7), Text(OLESTR("Undo typing"))};
       },
       "OnEnterScope",
       {"object", "int:7", "str:Undo typing"}},
      {"Visio",
       203,
       [](IDispatch* o, IDispatch*) {
         return std::vector{Dispatch(o), I4(7), Text(OLESTR("x")), Bool(true)};
       },
       "OnExitScope",
       {"object", "int:7", "str:x", "wordbool:true"}},
      {"Visio",
       4352,
       [](IDispatch* o, IDispatch*) {
         // A negative number has to keep its sign, and an empty string still arrives as an
         // argument, with nothing after the colon.
         return std::vector{Dispatch(o), I4(-2), Text(OLESTR(""))};
       },
       "OnMarkerEvent",
       {"object", "int:-2", "str:"}},
      {"Visio",
       32832,
       [](IDispatch*, IDispatch* p) { return std::vector{Dispatch(p)}; },
       "OnShapeAdded",
       {"object"}},
      {"Project",
       3,
       [](IDispatch* o, IDispatch*) {
         // The host passes two equal booleans, yet the first arrives as "wordbool" and the second
         // as "bool". The handler's declaration decides the type, not the VARIANT.
         return std::vector{Dispatch(o), Bool(false), Bool(false)};
       },
       "OnProjectBeforeSave",
       {"dispatch", "wordbool:false", "bool:false"}},
      {"Project",
       9,
       [](IDispatch* o, IDispatch*) {
         // 188743680 is 0x0B400000, whose low 16 bits are zero, so a conversion that cut it to 16
         // bits would show up as "int:0".
         return std::vector{Dispatch(o), I4(188743680), Text(OLESTR("new")), Bool(false)};
       },
       "OnProjectBeforeTaskChange",
       {"dispatch", "int:188743680", "bstr:new", "bool:false"}},
      {"Publisher",
       11,
       [](IDispatch* o, IDispatch*) {
         // The two numbers differ so that swapped arguments would be noticed.
         return std::vector{Dispatch(o), I4(1), I4(9), Bool(false)};
       },
       "OnMailMergeBeforeMerge",
       {"dispatch", "int:1", "int:9", "bool:false"}},
      {"Publisher",
       17,
       [](IDispatch* o, IDispatch*) {
         return std::vector{Dispatch(o), I4(4)};
       },
       "OnMailMergeWizardStateChange",
       {"dispatch", "int:4"}},
      {"MapPoint",
       100930820,
       [](IDispatch*, IDispatch*) {
         return std::vector{Bool(true), Bool(false)};
       },
       "OnBeforeSave",
       {"wordbool:true", "wordbool:false"}},
      {"Word",
       10,
       [](IDispatch* o, IDispatch* p) {
         // The second object answers nothing but IDispatch and must still arrive, so the wrapper
         // can't demand a more specific interface of the window.
         return std::vector{Dispatch(o), Dispatch(p)};
       },
       "OnWindowActivate",
       {"dispatch", "dispatch"}},
      {"Outlook",
       0xF005,
       [](IDispatch* o, IDispatch*) { return std::vector{Dispatch(o)}; },
       "OnOptionsPagesAdd",
       {"dispatch"}},
      {"NameSpace",
       0xF005,
       [](IDispatch* o, IDispatch* p) {
         // Dispatch IDs are unique just within one interface: 0xF005 is OnOptionsPagesAdd with one
         // argument for Outlook, the same event with two for NameSpace, and OnBeforeViewSwitch for
         // Explorer.
         return std::vector{Dispatch(o), Dispatch(p)};
       },
       "OnOptionsPagesAdd",
       {"dispatch", "dispatch"}},
      {"Explorer",
       0xF005,
       [](IDispatch*, IDispatch*) {
         return std::vector{Text(OLESTR("Day")), Bool(false)};
       },
       "OnBeforeViewSwitch",
       {"bstr:Day", "bool:false"}},
      {"MailItem",
       0xF008,
       [](IDispatch*, IDispatch*) { return std::vector{Text(OLESTR("Due"))}; },
       "OnCustomPropertyChange",
       {"bstr:Due"}},
      {"Excel",
       0x623,
       [](IDispatch* o, IDispatch*) {
         // Excel's first flag arrives as "bool", where the matching flag in Project's before-save
         // row is a "wordbool".
         return std::vector{Dispatch(o), Bool(true), Bool(false)};
       },
       "OnWorkbookBeforeSave",
       {"dispatch", "bool:true", "bool:false"}},
  };
  for (const Case& c : cases) {
    const WrapperKind& kind = KindNamed(c.kind);
    // All rows share the same assertion lines, so this puts the component and event into any
    // failure message.
    SCOPED_TRACE(kind.name + " " + c.event);
    auto server = ServerFor(kind);
    auto plain = MakeComObject<FakeServer>(IidOf<IDispatch>(), IID{});
    auto wrapper = kind.make();
    kind.connectTo(*wrapper, *server);
    EventLog log;
    // Handlers are recorded for the component's events in general, not just the expected one, so
    // that a call sent to the wrong handler shows up in the log as well.
    kind.recordAll(*wrapper, log);
    // Raise gives one result for each connected sink, so comparing with a single S_OK also checks
    // that the wrapper connected exactly once.
    EXPECT_EQ(server->Raise(c.dispid, c.args(server.get(), plain.get())),
              std::vector<HRESULT>{S_OK});
    // An ASSERT, because the next lines read entry 0. When it fails, the remaining rows are not
    // run.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].event, c.event);
    EXPECT_EQ(log.entries[0].args, c.expected);
  }
}

TEST(Conversions, ProjectCancelChangesTheHostsArgument) {
  auto server = ServerFor(KindNamed("Project"));
  TProjectApplication project;
  project.ConnectTo(ComPtr<IDispatch>(server.get()).As<hostmodel::project::_MSProject>());
  int calls = 0;
  project.SetOnProjectBeforeClose(TProjectApplicationProjectBeforeClose(
      [&](vcl::TObject* sender, OleVariant& pj, OleVariant& Cancel) {
        ++calls;
        EXPECT_EQ(sender, &project);
        // The fake server stands for both the application and the project, so the handler must get
        // back the very pointer that was raised.
        EXPECT_EQ(pj.ToDispatch().get(), static_cast<IDispatch*>(server.get()));
        EXPECT_FALSE(Cancel.ToBool());
        // The handler changes an OleVariant, while the host passed a pointer to a VARIANT_BOOL.
        // The wrapper has to convert the value back, so true ends up as VARIANT_TRUE in `cancel`.
        Cancel = OleVariant(true);
      }));
  VARIANT_BOOL cancel = VARIANT_FALSE;
  server->Raise(hostmodel::project::dispid::kProjectBeforeClose,
                {Dispatch(server.get()), BoolRef(&cancel)});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cancel, VARIANT_TRUE);

  // A Cancel the host passes as a reference to a VARIANT receives the value as it is.
  VARIANT boxed;
  // Makes the VARIANT empty before its address is passed. The same handler runs again, so an empty
  // Cancel must also read as false there, and afterwards the VARIANT holds a boolean.
  VariantInit(&boxed);
  server->Raise(hostmodel::project::dispid::kProjectBeforeClose,
                {Dispatch(server.get()), VariantRef(&boxed)});
  EXPECT_EQ(DescribeValue(boxed), "bool:true");
  VariantClear(&boxed);
}

TEST(Conversions, MapPointOutCancelIsWrittenIntoMapPointsOwnStorage) {
  auto server = ServerFor(KindNamed("MapPoint"));
  TMapPointApplication mappoint;
  mappoint.ConnectTo(ComPtr<IDispatch>(server.get()).As<hostmodel::mappoint::_Application>());
  VARIANT_BOOL cancel = VARIANT_FALSE;
  const VARIANT_BOOL* seen = nullptr;
  mappoint.SetOnBeforeClose(
      TMapPointApplicationBeforeClose([&](vcl::TObject*, VARIANT_BOOL& Cancel) {
        // Keeps the address as well as writing the value. A wrapper that handed over a copy and
        // wrote it back would leave the same VARIANT_TRUE, and comparing addresses tells the two
        // apart.
        seen = &Cancel;
        Cancel = VARIANT_TRUE;
      }));
  server->Raise(hostmodel::mappoint::dispid::kBeforeClose, {BoolRef(&cancel)});
  EXPECT_EQ(seen, &cancel);  // the handler wrote the host's variable itself
  EXPECT_EQ(cancel, VARIANT_TRUE);

  // Leaving it alone keeps the host's value.
  mappoint.SetOnBeforeClose(TMapPointApplicationBeforeClose([](vcl::TObject*, VARIANT_BOOL&) {}));
  // The first round left VARIANT_TRUE here, so it is reset before checking that a handler which
  // does nothing changes nothing.
  cancel = VARIANT_FALSE;
  server->Raise(hostmodel::mappoint::dispid::kBeforeClose, {BoolRef(&cancel)});
  EXPECT_EQ(cancel, VARIANT_FALSE);
}

TEST(Conversions, PublisherIgnoresTheDispatchIdsWithoutEvents) {
  auto server = ServerFor(KindNamed("Publisher"));
  auto wrapper = KindNamed("Publisher").make();
  KindNamed("Publisher").connectTo(*wrapper, *server);
  EventLog log;
  KindNamed("Publisher").recordAll(*wrapper, log);
  // An ignored ID must still return S_OK, so the host sees no error for an event that has no
  // handler.
  for (DISPID id : {3, 14, 15}) {
    EXPECT_EQ(server->Raise(id, {Dispatch(server.get())}), std::vector<HRESULT>{S_OK});
  }
  EXPECT_TRUE(log.entries.empty());
  // Shows that the empty log above came from ignoring those IDs and not from a missing connection:
  // the same wrapper and log do record Quit, which is raised with no arguments.
  server->Raise(hostmodel::publisher::dispid::kQuit, {});
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].event, "OnQuit");
}

}  // namespace
}  // namespace mev::test
