// Connecting, disconnecting and destroying the components, as the host sees it: how many
// sinks it holds, whether events still arrive, what it is asked to do, and that nothing a
// handler raises comes back to it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "wrapper_kinds.h"

namespace mev::test {
namespace {

// Some event of the kind with no arguments, else the first.
const hostmodel::EventInfo& SomeEvent(const WrapperKind& kind) {
  // The kind must have an event table with at least one entry: the callers skip kinds without a
  // table, and front() has nothing to return for an empty one. The returned reference points into
  // that table.
  for (const auto& e : kind.events->events) {
    if (e.params.empty()) return e;
  }
  return kind.events->events.front();
}

// The variants own what they carry: Dispatch adds a reference and Text allocates a string.
// FakeServer::Raise clears them after the call, so each result is to be passed to Raise once and
// not cleared here. By-reference booleans all point at the one `cancel`, which clearing leaves
// alone.
std::vector<VARIANT> PlainArgs(const hostmodel::EventInfo& event, IDispatch* object,
                               VARIANT_BOOL* cancel) {
  std::vector<VARIANT> args;
  for (const auto& p : event.params) {
    if (p.vt == (VT_BOOL | VT_BYREF)) {
      args.push_back(BoolRef(cancel));
    } else if (p.vt == VT_DISPATCH) {
      args.push_back(Dispatch(object));
    } else if (p.vt == VT_BSTR) {
      args.push_back(Text(OLESTR("x")));
    } else if (p.vt == VT_BOOL) {
      args.push_back(Bool(false));
    } else {
      // The fallback also takes in by-reference variants, which get a plain number here, unlike in
      // the event table tests, where storage is set up for them.
      args.push_back(I4(1));
    }
  }
  return args;
}

TEST(Lifecycle, EventsFlowWhileConnectedAndStopAtDisconnect) {
  for (const WrapperKind& kind : AllKinds()) {
    if (!kind.events) continue;
    SCOPED_TRACE(kind.name);
    auto server = ServerFor(kind);
    auto wrapper = kind.make();
    EventLog log;
    // Handlers are put in place before there is a connection, so they belong to the component and
    // not to the sink that ConnectTo creates a connection for.
    kind.recordAll(*wrapper, log);
    EXPECT_FALSE(wrapper->EventsConnected());
    kind.connectTo(*wrapper, *server);
    EXPECT_TRUE(wrapper->EventsConnected());
    EXPECT_EQ(server->SinkCount(), 1u);
    const auto& event = SomeEvent(kind);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    server->Raise(event.dispid, PlainArgs(event, server.get(), &cancel));
    EXPECT_EQ(log.entries.size(), 1u);

    wrapper->Disconnect();
    EXPECT_FALSE(wrapper->EventsConnected());
    EXPECT_EQ(server->SinkCount(), 0u);
    wrapper->Disconnect();  // twice is harmless
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(server->CallsOf("Quit").empty()) << "AutoQuit is off by default";
  }
}

TEST(Lifecycle, DestructionDisconnects) {
  for (const WrapperKind& kind : AllKinds()) {
    if (!kind.events) continue;
    SCOPED_TRACE(kind.name);
    auto server = ServerFor(kind);
    {
      auto wrapper = kind.make();
      kind.connectTo(*wrapper, *server);
      EXPECT_EQ(server->SinkCount(), 1u);
    }
    EXPECT_EQ(server->SinkCount(), 0u);
    EXPECT_TRUE(server->CallsOf("Quit").empty());
  }
}

TEST(Lifecycle, ASinkTheHostStillHoldsStaysSilentAfterDisconnect) {
  // A host that refuses to let go of the sink keeps calling it: nothing may reach the
  // component, disconnected or freed.
  const WrapperKind& kind = AllKinds()[2];  // Outlook
  auto server = ServerFor(kind);
  // Unadvise now answers E_FAIL and leaves the sink in the connection point's map with its
  // reference, so later raises still call it.
  server->Point()->refuseUnadvise = true;
  EventLog log;
  {
    auto wrapper = kind.make();
    kind.connectTo(*wrapper, *server);
    kind.recordAll(*wrapper, log);
    wrapper->Disconnect();
    EXPECT_FALSE(wrapper->EventsConnected());
    // The single S_OK shows that the sink was called and answered. At this point the component is
    // alive with its handlers assigned, so the silence has to come from being disconnected; the
    // raise after the block repeats this with the component destroyed.
    EXPECT_EQ(server->Raise(hostmodel::outlook::dispid::kNewMail, {}), std::vector<HRESULT>{S_OK});
  }
  EXPECT_EQ(server->SinkCount(), 1u);
  EXPECT_EQ(server->Raise(hostmodel::outlook::dispid::kNewMail, {}), std::vector<HRESULT>{S_OK});
  EXPECT_TRUE(log.entries.empty());
}

TEST(Lifecycle, ConnectToAnotherServerMovesTheSink) {
  for (const WrapperKind& kind : AllKinds()) {
    if (!kind.events) continue;
    SCOPED_TRACE(kind.name);
    auto first = ServerFor(kind);
    auto second = ServerFor(kind);
    auto wrapper = kind.make();
    EventLog log;
    kind.recordAll(*wrapper, log);
    kind.connectTo(*wrapper, *first);
    // There is no Disconnect in between, so ConnectTo itself has to drop the first connection. If
    // it kept both, the first server would still count a sink and its raise would add a second log
    // entry.
    kind.connectTo(*wrapper, *second);
    EXPECT_EQ(first->SinkCount(), 0u);
    EXPECT_EQ(second->SinkCount(), 1u);
    const auto& event = SomeEvent(kind);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // One answer is returned for each sink called, so an empty list means that nobody was called.
    // The arguments are cleared all the same.
    EXPECT_TRUE(first->Raise(event.dispid, PlainArgs(event, first.get(), &cancel)).empty());
    second->Raise(event.dispid, PlainArgs(event, second.get(), &cancel));
    EXPECT_EQ(log.entries.size(), 1u);
  }
}

TEST(Lifecycle, AServerWithoutEventsIsKeptWithoutThem) {
  for (const WrapperKind& kind : AllKinds()) {
    SCOPED_TRACE(kind.name);
    // A null event id leaves the server without a connection point, and FindConnectionPoint
    // answers CONNECT_E_NOCONNECTION. ConnectTo has to accept that without throwing. Kinds that
    // have no events run through this part too.
    auto silent = MakeComObject<FakeServer>(kind.defaultIid, IID{});
    auto wrapper = kind.make();
    kind.connectTo(*wrapper, *silent);
    EXPECT_FALSE(wrapper->EventsConnected());
    // One that refuses the sink.
    if (kind.events) {
      auto refusing = ServerFor(kind);
      refusing->Point()->refuseAdvise = true;
      // The same component moves on from the silent server. Advise refuses before it queries or
      // stores the sink, so the count stays at zero, and ConnectTo has to take this failure
      // quietly as well.
      kind.connectTo(*wrapper, *refusing);
      EXPECT_FALSE(wrapper->EventsConnected());
      EXPECT_EQ(refusing->SinkCount(), 0u);
    }
  }
}

TEST(Lifecycle, AutoQuitAsksTheHostToQuitAtDisconnection) {
  for (const WrapperKind& kind : AllKinds()) {
    if (!kind.autoQuit) continue;
    SCOPED_TRACE(kind.name);
    auto server = ServerFor(kind);
    {
      auto wrapper = kind.make();
      kind.connectTo(*wrapper, *server);
      kind.setAutoQuit(*wrapper, true);
      wrapper->Disconnect();
      EXPECT_EQ(server->CallsOf("Quit").size(), 1u);
      // The setting outlives a disconnection: it is not set again here, yet the destructor's
      // disconnection asks for Quit too. The count goes from 1 after the explicit Disconnect to 2
      // after the block.
      kind.connectTo(*wrapper, *server);
    }  // destruction disconnects, and quits again
    EXPECT_EQ(server->CallsOf("Quit").size(), 2u);
  }
  // Only the application wrappers have it, and Project's has none.
  for (const char* name : {"Excel", "Word", "Outlook", "PowerPoint", "Access", "FrontPage",
                           "MapPoint", "Visio", "Publisher"}) {
    bool found = false;
    // This reads as found |= ((k.name == name) && k.autoQuit), so a kind of that name without the
    // setting leaves `found` false.
    for (const WrapperKind& k : AllKinds()) found |= k.name == name && k.autoQuit;
    EXPECT_TRUE(found) << name;
  }
  for (const WrapperKind& k : AllKinds()) {
    if (k.name == "Project" || k.name == "Explorer" || k.name == "MailItem") {
      EXPECT_FALSE(k.autoQuit) << k.name;
    }
  }
}

// The component is freed by its own handler, in the middle of the delivery (an explorer's,
// inspector's or mail item's Close frees its connection). The host holds no reference to the
// sink during the call; under the address sanitizer any later touch of the freed component or
// of the released sink fails the test.
TEST(Lifecycle, ComponentFreedInsideItsOwnEvent) {
  struct Case {
    const char* kind;
    DISPID close;
  };
  const Case cases[] = {
      {"Explorer", hostmodel::outlook::dispid::kClose},
      {"Inspector", hostmodel::outlook::dispid::kClose},
      {"MailItem", hostmodel::outlook::dispid::kItemClose},
      {"Visio", hostmodel::visio::dispid::kBeforeQuit},
      {"MapPoint", hostmodel::mappoint::dispid::kBeforeClose},
      {"Project", hostmodel::project::dispid::kProjectBeforeClose},
  };
  for (const Case& c : cases) {
    const WrapperKind* kind = nullptr;
    for (const WrapperKind& k : AllKinds()) {
      if (k.name == c.kind) kind = &k;
    }
    ASSERT_NE(kind, nullptr);
    SCOPED_TRACE(kind->name);
    auto server = ServerFor(*kind);
    // Ownership leaves the smart pointer because the handler deletes the component; a pointer that
    // still owned it would delete it a second time at the end of the loop.
    TOleServer* wrapper = kind->make().release();
    kind->connectTo(*wrapper, *server);
    EventLog log;
    log.writeLast = true;
    // The sender is compared before the delete, while the pointer is still valid. Setting
    // `wrapper` to null lets the check after the raise prove that the handler ran and freed the
    // component.
    log.action = [&](vcl::TObject* sender) {
      EXPECT_EQ(sender, wrapper);
      delete wrapper;
      wrapper = nullptr;
    };
    kind->recordAll(*wrapper, log);
    const auto* event = hostmodel::FindEvent(kind->events->events, c.close);
    ASSERT_NE(event, nullptr);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // Destroying the component unadvises its sink while the connection point is still in Raise.
    // That loop walks a copy of the cookies and looks each one up again, so losing an entry in the
    // middle does not upset it, but the sink has to keep itself alive until its Invoke returns.
    EXPECT_EQ(server->Raise(c.close, PlainArgs(*event, server.get(), &cancel)),
              std::vector<HRESULT>{S_OK});
    EXPECT_EQ(wrapper, nullptr);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(server->SinkCount(), 0u);
    // Just the events that end in a by-reference boolean have something to carry back. The written
    // value has to reach `cancel` even though the component is gone by the time the handler
    // returns.
    if (!event->params.empty() && event->params.back().vt == (VT_BOOL | VT_BYREF)) {
      EXPECT_EQ(cancel, VARIANT_TRUE) << "the value written before the free reaches the host";
    }
    EXPECT_TRUE(server->Raise(c.close, PlainArgs(*event, server.get(), &cancel)).empty());
  }
}

TEST(Lifecycle, HandlerExceptionsGoToTheErrorHookNeverToTheHost) {
  auto server = ServerFor(AllKinds()[6]);  // Explorer
  TExplorer explorer;
  explorer.ConnectTo(ComPtr<IDispatch>(server.get()).As<hostmodel::outlook::_Explorer>());
  std::vector<std::string> seen;
  vcl::TObject* hookSender = &explorer;
  // The hook receives the exception as a pointer, so it is rethrown here to get at its message.
  // `seen` therefore grows by one for each error derived from std::exception.
  explorer.SetErrorHook([&](vcl::TObject* sender, std::exception_ptr error) {
    hookSender = sender;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      seen.push_back(e.what());
    }
  });
  explorer.SetOnActivate(
      vcl::TNotifyEvent([](vcl::TObject*) { throw std::runtime_error("handler failed"); }));
  VARIANT_BOOL cancel = VARIANT_FALSE;
  explorer.SetOnBeforeFolderSwitch(
      TExplorerBeforeFolderSwitch([](vcl::TObject*, OleVariant&, OleVariant& Cancel) {
        // Cancel is set before the throw on purpose: the handler works on an OleVariant, and that
        // value may be copied to the host's storage only after a normal return. `cancel` staying
        // VARIANT_FALSE shows that the write was dropped.
        Cancel = OleVariant(true);
        throw EOleSysError("refused", E_FAIL);
      }));

  EXPECT_EQ(server->Raise(hostmodel::outlook::dispid::kActivate, {}), std::vector<HRESULT>{S_OK});
  EXPECT_EQ(server->Raise(hostmodel::outlook::dispid::kBeforeFolderSwitch,
                          {Dispatch(server.get()), BoolRef(&cancel)}),
            std::vector<HRESULT>{S_OK});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "handler failed");
  EXPECT_EQ(seen[1], "refused");
  EXPECT_EQ(hookSender, &explorer);
  EXPECT_EQ(cancel, VARIANT_FALSE) << "a handler that failed changes nothing in the host";

  // Too few arguments: a conversion failure, reported the same way.
  EXPECT_EQ(server->Raise(hostmodel::outlook::dispid::kBeforeFolderSwitch, {}),
            std::vector<HRESULT>{S_OK});
  EXPECT_EQ(seen.size(), 3u);
}

TEST(Lifecycle, ConversionFailuresGoToTheErrorHook) {
  // Visio's application parameter must answer the application interface.
  auto server = ServerFor(AllKinds()[15]);  // Visio
  // This object answers IDispatch but not IVApplication, so the argument cannot be converted and
  // the handler is not entered: `calls` stays 0 while `errors` becomes 1.
  auto plain = MakeComObject<FakeServer>(IidOf<IDispatch>(), IID{});
  TVisioApplication visio;
  visio.ConnectTo(ComPtr<IDispatch>(server.get()).As<hostmodel::visio::IVApplication>());
  int calls = 0;
  int errors = 0;
  visio.SetOnBeforeQuit(TVisioApplicationBeforeQuit(
      [&](vcl::TObject*, const ComPtr<hostmodel::visio::IVApplication>&) { ++calls; }));
  visio.SetErrorHook([&](vcl::TObject*, std::exception_ptr) { ++errors; });
  EXPECT_EQ(server->Raise(hostmodel::visio::dispid::kBeforeQuit, {Dispatch(plain.get())}),
            std::vector<HRESULT>{S_OK});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(errors, 1);
  // The same event with an object that does answer the interface goes through, so one failed
  // delivery leaves the connection and the handler working.
  server->Raise(hostmodel::visio::dispid::kBeforeQuit, {Dispatch(server.get())});
  EXPECT_EQ(calls, 1);
  // A string where a number belongs.
  visio.SetOnEnterScope(
      TVisioApplicationEnterScope([&](vcl::TObject*, const ComPtr<hostmodel::visio::IVApplication>&,
                                      int, const WideString&) { ++calls; }));
  // The second argument, an object, falls on the handler's int parameter. The application before
  // it fits, so one unsuitable argument is enough to stop the whole call: `errors` goes from 1 to
  // 2 and `calls` stays at 1.
  server->Raise(hostmodel::visio::dispid::kEnterScope,
                {Dispatch(server.get()), Dispatch(server.get()), Text(OLESTR("d"))});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(errors, 2);
}

TEST(Lifecycle, WithoutAHookErrorsAreReportedOnStandardError) {
  auto server = ServerFor(AllKinds()[8]);  // Inspector
  TInspector inspector;
  inspector.ConnectTo(ComPtr<IDispatch>(server.get()).As<hostmodel::outlook::_Inspector>());
  inspector.SetOnClose(vcl::TNotifyEvent([](vcl::TObject*) { throw std::runtime_error("boom"); }));
  // The capture spans just the raise, so the text can only come from the delivery. The check looks
  // for the exception's message and leaves the wording around it free.
  testing::internal::CaptureStderr();
  const auto answers = server->Raise(hostmodel::outlook::dispid::kClose, {});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answers, std::vector<HRESULT>{S_OK});
  EXPECT_NE(err.find("boom"), std::string::npos) << err;
}

TEST(Lifecycle, AHandlerThatFreesItsComponentAndThenFailsStillReachesTheHook) {
  auto server = ServerFor(AllKinds()[11]);  // MailItem
  // A raw pointer, since the handler is what deletes the component.
  auto* item = new TMailItem();
  item->ConnectTo(ComPtr<IDispatch>(server.get()).As<hostmodel::outlook::_MailItem>());
  // It starts out as the component, so the null found at the end must have been passed by the
  // hook.
  vcl::TObject* hookSender = item;
  int errors = 0;
  item->SetErrorHook([&](vcl::TObject* sender, std::exception_ptr) {
    hookSender = sender;
    ++errors;
  });
  item->SetOnClose(TMailItemClose([&](vcl::TObject*, OleVariant&) {
    // The throw reads nothing that was captured, so it does not matter whether the closure went
    // away with the component. The hook is needed after this delete, so the delivery has to keep
    // it alive beyond the component it was set on.
    delete item;
    throw std::runtime_error("after free");
  }));
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EXPECT_EQ(server->Raise(hostmodel::outlook::dispid::kItemClose, {BoolRef(&cancel)}),
            std::vector<HRESULT>{S_OK});
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(hookSender, nullptr) << "the freed component is not handed on";
}

TEST(Lifecycle, DefaultInterfaceReaderAssertsWhenNothingCanBeObtained) {
  TVisioApplication visio;
  // With this kind the component does not look for a server or start one by itself, so without a
  // ConnectTo, Quit has no interface to call and has to raise.
  visio.SetConnectKind(ckAttachToInterface);
  try {
    visio.Quit();
    // Without this line a Quit that returned normally would pass the test, as the message is
    // checked only in the catch block.
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(ToAnsi(e.Message()),
              "DefaultInterface is NULL. Component is not connected to Server. You must call "
              "'Connect' or 'ConnectTo' before this operation");
  }
  TExplorer explorer;  // attached to interfaces only
  EXPECT_THROW(explorer.CommandBars(), EAssertionFailed);
  // Project's reader gives none instead.
  TProjectApplication project;
  project.SetConnectKind(ckAttachToInterface);
  // The caller has to test the returned pointer here, as this reader does not raise for a missing
  // connection.
  EXPECT_FALSE(project.DefaultInterface());
}

TEST(Lifecycle, ServerDescriptions) {
  struct Case {
    const char* kind;
    const char* clsid;
    const char* progId;
  };
  const Case cases[] = {
      {"Project", "{36D27C48-A1E8-11D3-BA55-00C04F72F325}", ""},
      {"FrontPage", "{04DF1015-7007-11D1-83BC-006097ABE675}", ""},
      {"MapPoint", "{31851F82-AFE6-11D2-A3C9-00C04F72F340}", ""},
      {"Visio", "{00021A20-0000-0000-C000-000000000046}", ""},
      {"Publisher", "{0002123D-0000-0000-C000-000000000046}", ""},
      {"Outlook", "{0006F03A-0000-0000-C000-000000000046}", "Outlook.Application"},
      {"Excel", "{00000000-0000-0000-0000-000000000000}", "Excel.Application"},
  };
  for (const Case& c : cases) {
    for (const WrapperKind& k : AllKinds()) {
      if (k.name != c.kind) continue;
      SCOPED_TRACE(k.name);
      auto w = k.make();
      const TServerData& d = w->ServerData();
      // The braced form of a GUID takes 38 characters and a terminator, so 40 is enough; with a
      // shorter buffer StringFromGUID2 returns 0.
      OLECHAR text[40];
      StringFromGUID2(d.ClassID, text, 40);
      EXPECT_EQ(ToAnsi(text), c.clsid);
      EXPECT_EQ(d.ProgID, c.progId);
      // The description has to name the same interface ids that the fake servers are built from,
      // or a component would ask a real host for something other than what these tests exercise.
      EXPECT_EQ(std::memcmp(&d.IntfIID, &k.defaultIid, sizeof(IID)), 0);
      EXPECT_EQ(std::memcmp(&d.EventIID, &k.eventIid, sizeof(IID)), 0);
      EXPECT_EQ(d.Version, 500);
      EXPECT_EQ(d.InstanceCount, 0);
      EXPECT_TRUE(d.LicenseKey.empty());
    }
  }
}

}  // namespace
}  // namespace mev::test
