/*
 * Tests event sinks and their connections against a small event source built on ComObject. Advise
 * or ConnectTo looks up the point in TestSource, and TestPoint queries the sink and keeps a
 * counted pointer under a cookie. Fire then sends the arguments in reverse through Invoke;
 * EventSinkBase puts them back in declaration order and calls OnEvent, where RecordingSink notes
 * them and runs the test's handler. A result or exception travels back as an HRESULT. A sink has
 * to be connected before Fire can reach it, and several tests follow ownership through the sink's
 * reference count.
 */
#include "platform/ole/connection_points.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ole/com_boundary.h"
#include "platform/ole/exceptions.h"
#include "tests/platform/ole/test_support.h"

// Declared but not defined, since sinks are called through IDispatch and only the IID is needed.
struct ITestSourceEvents;  // the event interface of the test source
MEV_DEFINE_IID(ITestSourceEvents, "6c1f2a10-93a2-4f51-9b47-0d0ae2b1c101")
struct ITestOtherEvents;
MEV_DEFINE_IID(ITestOtherEvents, "6c1f2a10-93a2-4f51-9b47-0d0ae2b1c102")

namespace mev {
namespace {

using test::U8;

class TestSource;

// One connection point of the test source, as a host implements it: it asks each sink for the
// event interface, counts it while connected and fires events to it.
class TestPoint : public ComObject<TestPoint, IConnectionPoint> {
 public:
  explicit TestPoint(IConnectionPointContainer* container) : container_(container) {}

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) noexcept override {
    *iid = IidOf<ITestSourceEvents>();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  GetConnectionPointContainer(IConnectionPointContainer** out) noexcept override {
    container_->AddRef();
    *out = container_;
    return S_OK;
  }
  // The query leaves one reference in events, the map copies it, and events gives its own up on
  // return, so a connection costs the sink exactly one count. Cookies start at 1, so a first
  // connection is not mistaken for cookie 0. The sink must not be null here.
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) noexcept override {
    ComPtr<IDispatch> events;
    if (FAILED(sink->QueryInterface(IidOf<ITestSourceEvents>(), events.put_void())))
      return CONNECT_E_CANNOTCONNECT;
    *cookie = next_++;
    sinks_[*cookie] = events;
    return S_OK;
  }
  // Erasing the map entry releases the sink, and that may be its last reference. An unknown or
  // already used cookie erases nothing and is reported.
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) noexcept override {
    if (sinks_.erase(cookie) == 0) return CONNECT_E_NOCONNECTION;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) noexcept override {
    *out = nullptr;
    return E_NOTIMPL;
  }

  // Fires one event; args in declaration order, sent last first as a host does.
  HRESULT Fire(DISPID id, std::vector<VARIANT> args, EXCEPINFO* excep = nullptr) {
    // IDispatch expects the last argument first: {control, flag} is sent as rgvarg[0] = flag,
    // rgvarg[1] = control. The VARIANTs are copied bit for bit, so strings stay the caller's to
    // clear.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{};
    params.cArgs = static_cast<UINT>(reversed.size());
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    HRESULT last = S_OK;
    // Like a host that holds no reference of its own during the call: a sink that
    // disconnects itself from its handler loses its last reference there.
    std::vector<IDispatch*> targets;
    // A handler may disconnect and so erase from sinks_ during Invoke, which would break an
    // iterator over the map; the calls therefore walk this copy.
    for (const auto& entry : sinks_) targets.push_back(entry.second.get());
    for (IDispatch* sink : targets) {
      const IID nullIid{};
      last = sink->Invoke(id, nullIid, 0, DISPATCH_METHOD, &params, nullptr, excep, nullptr);
    }
    return last;
  }
  // Passes the block through untouched, so that a test can set named arguments itself. It walks
  // sinks_ directly, so a handler must not disconnect during this call.
  HRESULT FireWith(DISPID id, DISPPARAMS* params) {
    HRESULT last = S_OK;
    const IID nullIid{};
    for (const auto& [cookie, sink] : sinks_)
      last = sink->Invoke(id, nullIid, 0, DISPATCH_METHOD, params, nullptr, nullptr, nullptr);
    return last;
  }
  std::size_t Connections() const { return sinks_.size(); }

 private:
  // Not counted: TestSource already holds this point, and a count in return would form a cycle
  // that frees neither.
  IConnectionPointContainer* container_;  // the container owns this point
  std::map<DWORD, ComPtr<IDispatch>> sinks_;
  DWORD next_ = 1;
};

class TestSource : public ComObject<TestSource, IConnectionPointContainer> {
 public:
  TestSource() : point_(MakeComObject<TestPoint>(this)) {}

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) noexcept override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid,
                                                IConnectionPoint** out) noexcept override {
    *out = nullptr;
    if (!test::SameGuid(iid, IidOf<ITestSourceEvents>())) return CONNECT_E_NOCONNECTION;
    *out = point_.get();
    point_->AddRef();
    return S_OK;
  }

  TestPoint& Point() { return *point_.get(); }

 private:
  ComPtr<TestPoint> point_;
};

// A sink that records what its handler saw and does what the test asks of it.
class RecordingSink : public EventSinkBase {
 public:
  RecordingSink() : EventSinkBase(IidOf<ITestSourceEvents>(), OLESTR("Test.Sink")) {}
  // The default target is the sink's own ignoredDestroyed, which is still alive while this body
  // runs. A counter supplied by a test has to outlive the sink.
  ~RecordingSink() override { ++*destroyed; }

  std::function<HRESULT(DISPID, std::span<OleVariant>)> handler;
  std::vector<DISPID> ids;
  std::vector<std::vector<VARTYPE>> types;  // declaration order
  int* destroyed = &ignoredDestroyed;

 protected:
  // Records first, so ids and types show the event even when the handler throws. An unset handler
  // counts as success.
  HRESULT OnEvent(DISPID id, std::span<OleVariant> args) override {
    ids.push_back(id);
    std::vector<VARTYPE> seen;
    for (const OleVariant& arg : args) seen.push_back(arg.Type());
    types.push_back(seen);
    return handler ? handler(id, args) : S_OK;
  }

 private:
  int ignoredDestroyed = 0;
};

// The caller owns the allocated string and frees it with VariantClear.
VARIANT Text(const OLECHAR* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

// Holds only the address of target, so target must outlive the call, and nothing needs clearing.
VARIANT BoolRef(VARIANT_BOOL* target) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | VT_BOOL;
  v.pboolVal = target;
  return v;
}

class ConnectionPointTest : public testing::Test {
 protected:
  // Reads the count from the result of Release. The object must already have an owner, or this
  // Release would destroy it.
  ULONG CountOf(IUnknown* object) {
    object->AddRef();
    return object->Release();
  }

  ComPtr<TestSource> source_ = MakeComObject<TestSource>();
  ComPtr<RecordingSink> sink_ = MakeComObject<RecordingSink>();
};

TEST_F(ConnectionPointTest, AdviseCountsTheSinkAndUnadviseReleasesIt) {
  const DWORD cookie = Advise(source_->Identity(), IidOf<ITestSourceEvents>(), sink_->Identity());
  EXPECT_NE(cookie, 0u);
  EXPECT_EQ(source_->Point().Connections(), 1u);
  EXPECT_EQ(CountOf(sink_->Identity()), 2u);
  Unadvise(source_->Identity(), IidOf<ITestSourceEvents>(), cookie);
  EXPECT_EQ(source_->Point().Connections(), 0u);
  EXPECT_EQ(CountOf(sink_->Identity()), 1u);
}

TEST_F(ConnectionPointTest, ConnectionFailuresRaiseTheSourcesAnswer) {
  // The cases break at different steps: the sink is no connection point container, the lookup
  // rejects the IID, a pointer is null, or cookie 99 was not handed out. The final count of 1
  // shows that no failed attempt kept the sink.
  const struct {
    const char* name;
    std::function<void()> act;
    HRESULT code;
  } cases[] = {
      {"NoConnectionPoints",
       [&] { Advise(sink_->Identity(), IidOf<ITestSourceEvents>(), sink_->Identity()); },
       E_NOINTERFACE},
      {"UnknownEventInterface",
       [&] { Advise(source_->Identity(), IidOf<ITestOtherEvents>(), sink_->Identity()); },
       CONNECT_E_NOCONNECTION},
      {"NoSource", [&] { Advise(nullptr, IidOf<ITestSourceEvents>(), sink_->Identity()); },
       E_POINTER},
      {"NoSink", [&] { Advise(source_->Identity(), IidOf<ITestSourceEvents>(), nullptr); },
       E_POINTER},
      {"BadCookie", [&] { Unadvise(source_->Identity(), IidOf<ITestSourceEvents>(), 99); },
       CONNECT_E_NOCONNECTION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.act();
      ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
    }
  }
  EXPECT_EQ(CountOf(sink_->Identity()), 1u);
}

TEST_F(ConnectionPointTest, ASinkOfTheWrongInterfaceIsRefused) {
  class OtherSink : public EventSinkBase {
   public:
    // ConnectTo asks for the sink's own event IID, so FindConnectionPoint refuses before TestPoint
    // sees the sink; a refusal by TestPoint would be CONNECT_E_CANNOTCONNECT.
    OtherSink() : EventSinkBase(IidOf<ITestOtherEvents>()) {}

   protected:
    HRESULT OnEvent(DISPID, std::span<OleVariant>) override { return S_OK; }
  };
  ComPtr<OtherSink> other = MakeComObject<OtherSink>();
  try {
    (void)other->ConnectTo(source_->Identity());
    ADD_FAILURE() << "no exception";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), CONNECT_E_NOCONNECTION);
  }
}

TEST_F(ConnectionPointTest, EventConnectionUnadvisesWhenItGoesAway) {
  {
    EventConnection connection = sink_->ConnectTo(source_->Identity());
    EXPECT_TRUE(connection.Connected());
    EventConnection moved = std::move(connection);
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(source_->Point().Connections(), 1u);
  }
  EXPECT_EQ(source_->Point().Connections(), 0u);
  EventConnection again(source_->Identity(), IidOf<ITestSourceEvents>(), sink_->Identity());
  EXPECT_EQ(again.Disconnect(), S_OK);
  // If this call reached TestPoint with the used cookie, the answer would be
  // CONNECT_E_NOCONNECTION, so S_OK shows that nothing was sent.
  EXPECT_EQ(again.Disconnect(), S_OK);  // once only
  EXPECT_EQ(source_->Point().Connections(), 0u);
  EXPECT_EQ(CountOf(sink_->Identity()), 1u);
}

TEST_F(ConnectionPointTest, SinkAnswersItsEventInterfaceIDispatchAndIUnknownOnly) {
  const struct {
    const char* name;
    const IID& iid;
    bool answered;
  } cases[] = {
      {"IUnknown", IidOf<IUnknown>(), true},
      {"IDispatch", IidOf<IDispatch>(), true},
      {"Events", IidOf<ITestSourceEvents>(), true},
      {"OtherEvents", IidOf<ITestOtherEvents>(), false},
      {"IConnectionPoint", IidOf<IConnectionPoint>(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<IUnknown> out;
    EXPECT_EQ(SUCCEEDED(sink_->QueryInterface(c.iid, out.put_void())), c.answered);
    EXPECT_EQ(static_cast<bool>(out), c.answered);
  }
}

TEST_F(ConnectionPointTest, HandlerGetsDeclarationOrderAndWritesByReferenceArguments) {
  EventConnection connection = sink_->ConnectTo(source_->Identity());
  sink_->handler = [](DISPID, std::span<OleVariant> args) {
    EXPECT_EQ(U8(args[0].ToWideString()), "Button1");
    // The argument is VT_BYREF, so SetValue writes through to cancel, and true has to arrive as
    // VARIANT_TRUE, which is -1.
    args[1].SetValue(true);  // CancelDefault
    return S_OK;
  };
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT control = Text(OLESTR("Button1"));
  EXPECT_EQ(source_->Point().Fire(1, {control, BoolRef(&cancel)}), S_OK);
  VariantClear(&control);
  EXPECT_EQ(cancel, VARIANT_TRUE);
  ASSERT_EQ(sink_->ids, std::vector<DISPID>{1});
  EXPECT_EQ(sink_->types[0], (std::vector<VARTYPE>{VT_BSTR, VT_BYREF | VT_BOOL}));
}

TEST_F(ConnectionPointTest, NamedArgumentsLandAtTheirPositions) {
  EventConnection connection = sink_->ConnectTo(source_->Identity());
  std::vector<std::string> seen;
  sink_->handler = [&](DISPID, std::span<OleVariant> args) {
    for (const OleVariant& arg : args)
      seen.push_back(arg.IsMissing() ? "<missing>" : U8(arg.ToWideString()));
    return S_OK;
  };
  // Positional "p0", then parameter 2 by name; parameter 1 left out.
  VARIANT list[2] = {Text(OLESTR("n2")), Text(OLESTR("p0"))};
  DISPID named[1] = {2};
  // Two arguments, one of them named. Named values come first: list[0] "n2" pairs with named[0] =
  // 2, and list[1] "p0" fills position 0. The highest position is 2, so the handler gets three
  // arguments, with position 1 marked missing.
  DISPPARAMS params{list, named, 2, 1};
  EXPECT_EQ(source_->Point().FireWith(5, &params), S_OK);
  EXPECT_EQ(seen, (std::vector<std::string>{"p0", "<missing>", "n2"}));
  DISPID bad[1] = {DISPID_PROPERTYPUT};  // not a parameter position
  DISPPARAMS badParams{list, bad, 2, 1};
  EXPECT_EQ(source_->Point().FireWith(5, &badParams), DISP_E_PARAMNOTFOUND);
  VariantClear(&list[0]);
  VariantClear(&list[1]);
}

TEST_F(ConnectionPointTest, NoExceptionLeavesInvoke) {
  EventConnection connection = sink_->ConnectTo(source_->Identity());
  const struct {
    const char* name;
    std::function<void()> raise;
    HRESULT code;
    std::string text;
  } cases[] = {
      {"SysError", [] { throw EOleSysError("handler refused", E_ACCESSDENIED); }, E_ACCESSDENIED,
       "handler refused"},
      {"Standard", [] { throw std::runtime_error("handler broke"); }, E_UNEXPECTED,
       "handler broke"},
      {"Anything", [] { throw 7; }, E_UNEXPECTED, "Unknown exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sink_->handler = [&](DISPID, std::span<OleVariant>) -> HRESULT {
      c.raise();
      return S_OK;
    };
    // Without an exception record: the code, and the thread's error information.
    (void)TakeErrorInformation();
    EXPECT_EQ(source_->Point().Fire(1, {}), c.code);
    auto info = TakeErrorInformation();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(U8(info->description), c.text);
    EXPECT_EQ(U8(info->source), "Test.Sink");
    // With one: DISP_E_EXCEPTION and the record filled.
    EXCEPINFO excep{};
    // The code is now found in scode, since Invoke's own result only says that the record is
    // filled.
    EXPECT_EQ(source_->Point().Fire(1, {}, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, c.code);
    EXPECT_EQ(U8(excep.bstrDescription), c.text);
    // The caller of Invoke owns these strings. SysFreeString accepts null, so a field left unset
    // needs no check.
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrHelpFile);
    (void)TakeErrorInformation();
  }
}

TEST_F(ConnectionPointTest, MalformedArgumentBlocksAreRefusedWithoutBeingRead) {
  VARIANT one[1] = {Text(OLESTR("x"))};
  // 1 << 20 is 1048576, so honouring it would mean an array of 1048577 arguments for a single
  // value.
  DISPID huge[1] = {1 << 20};
  DISPID first[1] = {0};
  const struct {
    const char* name;
    DISPPARAMS params;
    HRESULT code;
  } cases[] = {
      {"CountWithoutArguments", {nullptr, nullptr, 2, 0}, E_INVALIDARG},
      {"NamedCountWithoutNames", {one, nullptr, 1, 1}, E_INVALIDARG},
      {"NamedPositionFarAway", {one, huge, 1, 1}, DISP_E_PARAMNOTFOUND},
      {"MoreNamesThanArguments", {one, first, 1, 3}, S_OK},  // only the one argument is read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DISPPARAMS params = c.params;
    const IID nullIid{};
    EXPECT_EQ(sink_->Invoke(3, nullIid, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              c.code);
    (void)TakeErrorInformation();
  }
  // Only the last case reaches OnEvent, so exactly one record is expected; a refused block that
  // got through would add another.
  ASSERT_EQ(sink_->types.size(), 1u);
  EXPECT_EQ(sink_->types[0], std::vector<VARTYPE>{VT_BSTR});
  VariantClear(&one[0]);
}

TEST_F(ConnectionPointTest, InvokeWithoutArgumentBlockIsRefused) {
  const IID nullIid{};
  EXPECT_EQ(sink_->Invoke(1, nullIid, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            E_POINTER);
  EXPECT_TRUE(sink_->ids.empty());
}

TEST_F(ConnectionPointTest, ASinkThatDisconnectsItselfLivesUntilItsInvokeReturns) {
  int destroyed = 0;
  EventConnection connection;
  {
    ComPtr<RecordingSink> sink = MakeComObject<RecordingSink>();
    sink->destroyed = &destroyed;
    connection = sink->ConnectTo(source_->Identity());
    RecordingSink* raw = sink.get();
    // The count is 1 for the ComPtr, 2 once connected and 1 after the block. Disconnect takes away
    // that last one during the call, so Invoke has to hold a reference of its own until it
    // returns. The handler captures a raw pointer because a ComPtr stored inside the sink would
    // keep the sink alive.
    raw->handler = [&, raw](DISPID, std::span<OleVariant>) {
      connection.Disconnect();  // drops the source's reference, the last one
      raw->ids.push_back(99);   // still alive here
      return S_OK;
    };
  }  // the source's connection holds the only reference now
  EXPECT_EQ(source_->Point().Fire(1, {}), S_OK);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(source_->Point().Connections(), 0u);
}

}  // namespace
}  // namespace mev
