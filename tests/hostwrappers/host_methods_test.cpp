// The host methods the components offer: each is one call on the host object by name, and
// objects come back as the interfaces the framework connects the other components to.
#include <gtest/gtest.h>

#include "wrapper_kinds.h"

namespace mev::test {
namespace {

namespace ol = hostmodel::outlook;

template <class I>
ComPtr<I> Face(FakeServer* server) {
  return ComPtr<IDispatch>(server).As<I>();
}

TEST(HostMethods, OutlookReachesItsNameSpaceAndWindows) {
  auto app = MakeComObject<FakeServer>(IidOf<ol::_Application>(), IidOf<ol::ApplicationEvents>());
  auto ns = MakeComObject<FakeServer>(IidOf<ol::_NameSpace>(), IidOf<ol::NameSpaceEvents>());
  auto explorers = MakeComObject<FakeServer>(IidOf<ol::_Explorers>(), IidOf<ol::ExplorersEvents>());
  // A scripted answer runs anew on each matching Invoke, and Detach hands its variant over to the
  // caller. The lambdas capture the servers by reference, so these locals have to outlive the
  // calls.
  app->answers["GetNamespace"] = [&] { return OleVariant(static_cast<IDispatch*>(ns.get())); };
  app->answers["Explorers"] = [&] { return OleVariant(static_cast<IDispatch*>(explorers.get())); };
  // "No object" comes in two forms: an empty variant here and a null dispatch pointer for
  // ActiveInspector. Both have to come out as an empty pointer, not as a conversion error.
  app->answers["ActiveExplorer"] = [] { return OleVariant(); };
  app->answers["ActiveInspector"] = [] { return OleVariant(static_cast<IDispatch*>(nullptr)); };
  explorers->answers["Count"] = [] { return OleVariant(2); };

  TOutlookApplication outlook;
  outlook.ConnectTo(Face<ol::_Application>(app.get()));

  TNameSpace nameSpace;
  // Connecting to the returned interface also advises a sink on ns, which is why its count is one
  // below; the application's own sink sits in app and does not add to it.
  nameSpace.ConnectTo(outlook.GetNamespace(OLESTR("MAPI")));
  ASSERT_EQ(app->CallsOf("GetNamespace").size(), 1u);
  EXPECT_EQ(app->CallsOf("GetNamespace")[0].args[0].ToWideString(), WideString(OLESTR("MAPI")));
  EXPECT_EQ(ns->SinkCount(), 1u);

  TExplorers list;
  list.ConnectTo(outlook.Explorers());
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(explorers->SinkCount(), 1u);

  EXPECT_FALSE(outlook.ActiveExplorer());
  EXPECT_FALSE(outlook.ActiveInspector());
  EXPECT_EQ(app->CallsOf("ActiveExplorer")[0].flags, DISPATCH_METHOD);
}

TEST(HostMethods, AnObjectOfTheWrongKindRaises) {
  auto app = MakeComObject<FakeServer>(IidOf<ol::_Application>(), IID{});
  // Its default id is plain IDispatch, so asking it for _NameSpace finds nothing, and GetNamespace
  // has to raise instead of handing back an empty pointer.
  auto notNameSpace = MakeComObject<FakeServer>(IidOf<IDispatch>(), IID{});
  app->answers["GetNamespace"] = [&] {
    return OleVariant(static_cast<IDispatch*>(notNameSpace.get()));
  };
  TOutlookApplication outlook;
  outlook.ConnectTo(Face<ol::_Application>(app.get()));
  EXPECT_THROW(outlook.GetNamespace(OLESTR("MAPI")), EOleSysError);
}

TEST(HostMethods, MapPointRemoveCommandsPassesTheTargetOn) {
  auto app = MakeComObject<FakeServer>(IidOf<hostmodel::mappoint::_Application>(), IID{});
  auto target = MakeComObject<FakeServer>(IidOf<IDispatch>(), IID{});
  TMapPointApplication mappoint;
  mappoint.ConnectTo(Face<hostmodel::mappoint::_Application>(app.get()));
  mappoint.RemoveCommands(target.get());
  const auto calls = app->CallsOf("RemoveCommands");
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].args.size(), 1u);
  EXPECT_EQ(calls[0].args[0].ToDispatch().get(), static_cast<IDispatch*>(target.get()));
}

TEST(HostMethods, CommandBarsOfAnApplicationAndAWindow) {
  auto app = MakeComObject<FakeServer>(IidOf<hostmodel::word::_Application>(), IID{});
  auto bars = MakeComObject<FakeServer>(IidOf<hostmodel::_CommandBars>(), IID{});
  app->answers["CommandBars"] = [&] { return OleVariant(static_cast<IDispatch*>(bars.get())); };
  TWordApplication word;
  word.ConnectTo(Face<hostmodel::word::_Application>(app.get()));
  EXPECT_EQ(static_cast<void*>(word.CommandBars().get()), static_cast<IDispatch*>(bars.get()));

  auto window = MakeComObject<FakeServer>(IidOf<ol::_Inspector>(), IID{});
  // The copied function still refers to the same bars object, so the window answers with what the
  // application answered. The flags check below is exact: a call that added DISPATCH_METHOD to the
  // property get would fail.
  window->answers["CommandBars"] = app->answers["CommandBars"];
  TInspector inspector;
  inspector.ConnectTo(Face<ol::_Inspector>(window.get()));
  EXPECT_TRUE(inspector.CommandBars());
  EXPECT_EQ(window->CallsOf("CommandBars")[0].flags, DISPATCH_PROPERTYGET);
}

// The running object table belongs to the COM runtime, which a thread joins first.
class RunningObjects : public testing::Test {
 protected:
  void SetUp() override {
    // S_FALSE, the answer on a thread that had already joined, counts as success and needs its own
    // CoUninitialize; a failure such as a different apartment mode must not be balanced by one.
    initialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  }
  void TearDown() override {
    if (initialized_) CoUninitialize();
  }

 private:
  bool initialized_ = false;
};

TEST_F(RunningObjects, RunningInstanceIsFoundThroughTheRunningObjectTable) {
  auto running = MakeComObject<FakeServer>(IidOf<hostmodel::visio::IVApplication>(),
                                           IidOf<hostmodel::visio::EApplication>());
  DWORD registration = 0;
  const HRESULT hr =
      RegisterActiveObject(static_cast<IDispatch*>(running.get()),
                           hostmodel::visio::kClsidApplication, ACTIVEOBJECT_STRONG, &registration);
  if (FAILED(hr)) GTEST_SKIP() << "no running object table here: " << hr;
  {
    // The inner block ends the component's life while the server is still registered, so the sink
    // count of zero after it comes from the destructor alone.
    TVisioApplication visio;
    visio.SetConnectKind(ckRunningInstance);
    visio.Connect();
    EXPECT_EQ(static_cast<void*>(visio.DefaultInterface().get()),
              static_cast<IDispatch*>(running.get()));
    EXPECT_EQ(running->SinkCount(), 1u);
  }
  EXPECT_EQ(running->SinkCount(), 0u);
  // The registration is strong, so the table holds a reference until this call. It also has to
  // come before the second half, where Connect must find nothing running.
  RevokeActiveObject(registration, nullptr);

  // Nothing running: a running-instance connection fails, a new-instance one needs a class.
  TVisioApplication visio;
  visio.SetConnectKind(ckRunningInstance);
  EXPECT_THROW(visio.Connect(), EOleSysError);
  EXPECT_FALSE(visio.EventsConnected());
}

}  // namespace
}  // namespace mev::test
