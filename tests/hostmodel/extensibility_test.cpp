// A host calls IDTExtensibility2 through its vtable, by slot. The declaration must put the
// five members after the seven IUnknown and IDispatch slots, in the published order, and
// pass the arguments the way the host pushes them.
#include <gtest/gtest.h>

#include <string>

#include "hostmodel/addin_designer.h"

namespace mev::hostmodel {
namespace {

// Calls an add-in object by raw vtable slot and checks that the right member ran with the right
// arguments. CallSlot reads the table pointer out of the object and calls the numbered entry; the
// recording members append their name to calls and store what they received, which the test then
// compares. The object lives on the test's stack, so AddRef and Release return fixed numbers and
// delete nothing.
class RecordingAddIn final : public IDTExtensibility2 {
 public:
  std::string calls;
  IDispatch* application = nullptr;
  IDispatch* addInInst = nullptr;
  // One field takes both kinds of mode. It starts at -1 because 0 is itself a mode,
  // ext_cm_AfterStartup.
  int mode = -1;
  SAFEARRAY** custom = nullptr;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* app, ext_ConnectMode m, IDispatch* inst,
                                         SAFEARRAY** c) override {
    calls += "OnConnection;";
    application = app;
    mode = m;
    addInInst = inst;
    custom = c;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDisconnection(ext_DisconnectMode m, SAFEARRAY** c) override {
    calls += "OnDisconnection;";
    mode = m;
    custom = c;
    // This result and the E_FAIL of OnBeginShutdown differ from the S_OK of the others, which
    // shows that a member's own return value comes back through the slot.
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** c) override {
    calls += "OnAddInsUpdate;";
    custom = c;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** c) override {
    calls += "OnStartupComplete;";
    custom = c;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** c) override {
    calls += "OnBeginShutdown;";
    custom = c;
    return E_FAIL;
  }
};

// Calls slot `index` of the object's vtable the way a C caller would: the object first.
template <class... Args>
HRESULT CallSlot(void* object, int index, Args... args) {
  using Fn = HRESULT(STDMETHODCALLTYPE*)(void*, Args...);
  // The first pointer-sized word of a COM object is the address of its vtable.
  void** vtable = *static_cast<void***>(object);
  // Args are deduced from the call, and nothing converts them to the member's real parameter
  // types, so callers must pass exactly those types.
  return reinterpret_cast<Fn>(vtable[index])(object, args...);
}

TEST(IDTExtensibility2, MembersFollowTheSevenDispatchSlotsInPublishedOrder) {
  RecordingAddIn addIn;
  IDTExtensibility2* face = &addIn;
  // The conversion to the interface comes first, because a void pointer keeps no type and the
  // address must be that of the interface's own vtable pointer.
  void* object = face;
  // Made-up addresses that are only stored and compared, never dereferenced. They differ so that
  // swapped arguments show.
  auto* app = reinterpret_cast<IDispatch*>(0x1000);
  auto* inst = reinterpret_cast<IDispatch*>(0x2000);
  SAFEARRAY* array = nullptr;

  // Slots count from zero: IUnknown takes 0 to 2 and IDispatch 3 to 6, which puts OnConnection at
  // 7.
  EXPECT_EQ(CallSlot(object, 7, app, ext_cm_CommandLine, inst, &array), S_OK);
  EXPECT_EQ(addIn.application, app);
  EXPECT_EQ(addIn.mode, ext_cm_CommandLine);
  EXPECT_EQ(addIn.addInInst, inst);
  EXPECT_EQ(addIn.custom, &array);

  EXPECT_EQ(CallSlot(object, 8, ext_dm_UserClosed, &array), S_FALSE);
  EXPECT_EQ(addIn.mode, ext_dm_UserClosed);
  EXPECT_EQ(CallSlot(object, 9, &array), S_OK);
  EXPECT_EQ(CallSlot(object, 10, &array), S_OK);
  EXPECT_EQ(CallSlot(object, 11, &array), E_FAIL);
  // Slots 9 and 10 both return S_OK and take the same argument, so only this log tells them apart.
  EXPECT_EQ(addIn.calls,
            "OnConnection;OnDisconnection;OnAddInsUpdate;OnStartupComplete;OnBeginShutdown;");
}

TEST(IDTExtensibility2, ModesHaveTheWidthOfAnInteger) {
  // The host passes the modes as 32-bit integers.
  EXPECT_EQ(sizeof(ext_ConnectMode), sizeof(int));
  EXPECT_EQ(sizeof(ext_DisconnectMode), sizeof(int));
}

}  // namespace
}  // namespace mev::hostmodel
