// The add-in library as COM sees it: its class registration, its class factory, and the
// add-in object's IDispatch and interfaces.
#include <gtest/gtest.h>

#include <new>

#include "platform/comserver/com_class_registration.h"
#include "platform/comserver/com_server.h"
#include "platform/ole/com_boundary.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/ole_variant.h"
#include "tests/framework/test_addin.h"
#include "tests/framework/test_machine.h"

// A dual interface of the tests' own.
struct ITestDual : IDispatch {
  // One method beyond IDispatch's own, so that a test can call through this interface and see that
  // CreateInstance handed back a pointer to it and not to some other interface of the object.
  virtual HRESULT STDMETHODCALLTYPE Ping() = 0;
};
MEV_DEFINE_IID(ITestDual, "4d7a2c91-6b3e-4f08-a15d-9e2c7b4f3a61")

namespace mev::test {
namespace {

// Counts entries into ~TSelfTouching across the whole test program. More than one test here makes
// such objects, so a test that relies on the count sets it to 0 first.
int gDestroyed = 0;

// An automation object whose destructor hands itself around, as a destructor that notifies
// others may.
class TSelfTouching : public TAutoInterfaces<TAutoObject, ITestDual> {
 public:
  HRESULT STDMETHODCALLTYPE Ping() noexcept override { return S_OK; }
  ~TSelfTouching() override {
    // Counted before the object is touched, so a second run of the destructor would show as 2.
    ++gDestroyed;
    ComPtr<IDispatch> again(DispatchInterface());  // AddRef and Release during destruction
    void* out = nullptr;
    // A successful QueryInterface adds a reference, which must be given back. This Release also
    // takes the count down while the destructor is still running, and it must not start a second
    // delete.
    if (SUCCEEDED(QueryInterface(IID_IUnknown, &out))) static_cast<IUnknown*>(out)->Release();
  }
};

class ComServer : public ::testing::Test {
 protected:
  void SetUp() override { TestFactory(); }
  TestMachine machine;
  // Members are initialised in declaration order, so machine is in place before this initialiser
  // calls TestFactory. The leading backslash belongs to the form of key path that the checks pass
  // along with HKEY_CLASSES_ROOT.
  const std::string classKey = "\\CLSID\\" + GuidToString(TestFactory().ClassID());
};

// Registers through the server, reads each expected value back from the registry, lets COM resolve
// the ProgID, then unregisters and checks that both top keys are gone.
TEST_F(ComServer, RegistersTheClassAsAnApartmentInProcessServer) {
  ASSERT_EQ(TComServer::Instance().RegisterServer(), S_OK);
  struct Expected {
    std::string key, name, value;
  } expected[] = {
      {classKey, "", "mevAddIn framework test add-in"},
      {classKey + "\\InprocServer32", "", ToAnsi(TComServer::Instance().ServerFileName())},
      {classKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {classKey + "\\ProgID", "", kTestProgID},
      {std::string("\\") + kTestProgID + "\\CLSID", "", GuidToString(TestFactory().ClassID())},
  };
  for (const Expected& e : expected) {
    // ReadString's own result is not looked at. If it leaves the value alone, the marker stays and
    // matches no expected entry, so an absent value cannot pass for an empty one.
    std::string value = "<missing>";
    TestMachine::ReadString(HKEY_CLASSES_ROOT, e.key, e.name, value);
    EXPECT_EQ(value, e.value) << e.key << " " << e.name;
  }
  // The expected InprocServer32 value comes from the same ServerFileName call, so an empty name
  // would agree with itself. This check rules that out.
  EXPECT_FALSE(TComServer::Instance().ServerFileName().empty());
  CLSID resolved{};
  // Goes through COM's own lookup rather than the test's reader, which shows that the ProgID and
  // CLSID entries work for a real client.
  EXPECT_EQ(CLSIDFromProgID(ToWide(kTestProgID).c_str(), &resolved), S_OK);
  EXPECT_TRUE(IsEqualGUID(resolved, TestFactory().ClassID()));

  ASSERT_EQ(TComServer::Instance().UnregisterServer(), S_OK);
  EXPECT_FALSE(TestMachine::KeyExists(HKEY_CLASSES_ROOT, classKey));
  EXPECT_FALSE(TestMachine::KeyExists(HKEY_CLASSES_ROOT, std::string("\\") + kTestProgID));
  // Unregistering twice must succeed: keys that are already absent are no error.
  EXPECT_EQ(TComServer::Instance().UnregisterServer(), S_OK) << "nothing left to remove";
}

TEST_F(ComServer, HandsOutItsFactoryAndRefusesWhatItCannotServe) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(TComServer::Instance().GetClassObject(TestFactory().ClassID(), IID_IClassFactory,
                                                  factory.put_void()),
            S_OK);
  ComPtr<IClassFactory> none;
  // IID_IDispatch stands in for a class id that no registered class has. The refusal must leave
  // the caller's pointer null.
  EXPECT_EQ(
      TComServer::Instance().GetClassObject(IID_IDispatch, IID_IClassFactory, none.put_void()),
      CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(none);

  ComPtr<IUnknown> object;
  ComPtr<IUnknown> outer;
  // Aggregation needs some live outer object. A plain add-in object will do, since the request is
  // refused.
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, outer.put_void()), S_OK);
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, object.put_void()),
            CLASS_E_NOAGGREGATION);
  // The object has no IClassFactory, so the query on it fails and the caller gets nothing. The
  // null check after it covers both failed calls.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, object.put_void()), E_NOINTERFACE);
  EXPECT_FALSE(object);
}

// Takes the three things that hold the library loaded one after another: a factory reference, a
// live object and a server lock. After each is given up, the answer must return to S_OK, so a
// leaked count shows at the step that caused it.
TEST_F(ComServer, CanUnloadOnlyWithoutObjectsAndLocks) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(TComServer::Instance().GetClassObject(TestFactory().ClassID(), IID_IClassFactory,
                                                  factory.put_void()),
            S_OK);
  EXPECT_EQ(TComServer::Instance().CanUnloadNow(), S_FALSE) << "a held factory keeps it loaded";
  factory.Reset();
  EXPECT_EQ(TComServer::Instance().CanUnloadNow(), S_OK);
  {
    // The inner block ends the object's life before the next check, which expects S_OK again.
    ComPtr<hostmodel::IDTExtensibility2> addin = NewAddIn();
    EXPECT_EQ(TComServer::Instance().CanUnloadNow(), S_FALSE) << "a live add-in object";
  }
  EXPECT_EQ(TComServer::Instance().CanUnloadNow(), S_OK);
  // Locks are counted apart from references, so this one holds the library with no object alive.
  // It must be paired with the FALSE call below, or the last check would still see S_FALSE.
  TestFactory().LockServer(TRUE);
  EXPECT_EQ(TComServer::Instance().CanUnloadNow(), S_FALSE);
  TestFactory().LockServer(FALSE);
  EXPECT_EQ(TComServer::Instance().CanUnloadNow(), S_OK);
}

TEST_F(ComServer, TheAddInObjectAnswersItsInterfacesAndItsClassesDispatchMembers) {
  ComPtr<hostmodel::IDTExtensibility2> addin = NewAddIn();
  ASSERT_TRUE(addin);
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(addin->QueryInterface(IID_IDispatch, dispatch.put_void()), S_OK);
  ComPtr<IUnknown> a, b;
  addin->QueryInterface(IID_IUnknown, a.put_void());
  dispatch->QueryInterface(IID_IUnknown, b.put_void());
  // COM's identity rule: asking for IUnknown through any interface of one object gives the same
  // pointer, which is how clients tell whether two pointers mean one object.
  EXPECT_EQ(a.get(), b.get()) << "one identity";
  ComPtr<IUnknown> other;
  EXPECT_EQ(addin->QueryInterface(IID_IClassFactory, other.put_void()), E_NOINTERFACE);

  // Preset to a value that is not the answer, so the 0 checked below must have been written by the
  // call.
  UINT count = 7;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  // Names match without regard to case. OnConnection belongs to the add-in interface and not to
  // the class's dispatch members, and "Connect" shows that the beginning of a name is not enough.
  struct NameCase {
    const OLECHAR* name;
    HRESULT hr;
    DISPID id;
  } names[] = {{OLESTR("Connected"), S_OK, 1},
               {OLESTR("CONNECTED"), S_OK, 1},
               {OLESTR("OnConnection"), DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
               {OLESTR("Connect"), DISP_E_UNKNOWNNAME, DISPID_UNKNOWN}};
  for (const NameCase& c : names) {
    LPOLESTR name = const_cast<LPOLESTR>(c.name);
    // Preset so that a failed lookup has to write DISPID_UNKNOWN itself; an id left untouched
    // would stay 99 and fail.
    DISPID id = 99;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), c.hr) << ToAnsi(c.name);
    EXPECT_EQ(id, c.id) << ToAnsi(c.name);
  }
  // No OnConnection call was made on this object, so it reports that it is not connected.
  EXPECT_FALSE(GetProperty(dispatch.get(), "Connected").ToBool());
  EXPECT_THROW(CallMethod(dispatch.get(), "Connected"), EOleSysError) << "no such method";
}

// An add-in object made by a factory of another kind cannot find its module class.
TEST_F(ComServer, AnObjectFromAnotherFactoryFailsToConnect) {
  static const TAutoClass otherClass{
      "Other", "", ParseGuid("2B1F5D7E-8A36-4C09-B1E4-7D6A9C3F0E25"), IID_IDispatch, {}};
  // The creator makes the ordinary TTestAddIn; only the factory and its class differ. The unary
  // plus turns the lambda, which captures nothing, into a plain function pointer.
  TAutoObjectFactory plain(
      TComServer::Instance(), otherClass, +[]() -> TAutoObject* { return new TTestAddIn; });
  ComPtr<hostmodel::IDTExtensibility2> addin;
  // Creation itself succeeds. The missing module class is noticed only when the host connects the
  // object.
  ASSERT_EQ(plain.CreateInstance(nullptr, IidOf<hostmodel::IDTExtensibility2>(), addin.put_void()),
            S_OK);
  EXPECT_EQ(addin->OnConnection(nullptr, hostmodel::ext_cm_AfterStartup, nullptr, nullptr),
            E_UNEXPECTED);
  auto info = TakeErrorInformation();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(ToAnsi(info->description), "Invalid class typecast");
}

// Ignores its arguments and throws, so the code and text seen by the caller can come only from
// this exception.
HRESULT RefuseMember(TAutoObject&, WORD, DISPPARAMS*, VARIANT*) {
  throw EOleSysError("The member refused.", E_ACCESSDENIED);
}

// A member that raises reaches the caller with the class's ProgID as the source: in the
// exception record when the caller passed one, else in the thread's error information.
TEST_F(ComServer, AFailingMemberReportsWithTheClassesProgID) {
  static constexpr TDispatchMember members[] = {{"Refuse", 7, DISPATCH_METHOD, RefuseMember}};
  static const TAutoClass refusingClass{
      "Refusing", "", ParseGuid("5A3C8E21-9D47-4B16-A2F0-6E8D1C4B7A93"), IID_IDispatch, members};
  // TSelfTouching serves here as a plain automation object. The member with id 7 comes from the
  // class given to the factory, not from the C++ type.
  TAutoObjectFactory factory(
      TComServer::Instance(), refusingClass, +[]() -> TAutoObject* { return new TSelfTouching; });
  ComPtr<IDispatch> object;
  ASSERT_EQ(factory.CreateInstance(nullptr, IID_IDispatch, object.put_void()), S_OK);
  const std::string progId = std::string(kTestServerName) + ".Refusing";
  DISPPARAMS none{nullptr, nullptr, 0, 0};

  (void)TakeErrorInformation();
  EXCEPINFO record{};
  // With a record to fill, Invoke answers the general DISP_E_EXCEPTION and the real code travels
  // in scode.
  EXPECT_EQ(object->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &record, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(record.scode, E_ACCESSDENIED);
  EXPECT_EQ(ToAnsi(record.bstrSource), progId);
  EXPECT_EQ(ToAnsi(record.bstrDescription), "The member refused.");
  // The strings in a filled EXCEPINFO belong to the caller. SysFreeString accepts null, so the
  // help file needs no test.
  SysFreeString(record.bstrSource);
  SysFreeString(record.bstrDescription);
  SysFreeString(record.bstrHelpFile);

  // Without a record there is nowhere to put scode, so the error's own code becomes the result of
  // Invoke.
  EXPECT_EQ(object->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            E_ACCESSDENIED);
  auto info = TakeErrorInformation();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(ToAnsi(info->source), progId);
  EXPECT_EQ(ToAnsi(info->description), "The member refused.");
}

// An object that cannot be made answers CreateInstance with the fault's code and the class's
// ProgID and message in the thread's error information, whatever was raised.
TEST_F(ComServer, AnObjectThatCannotBeMadeReportsWithTheClassesProgID) {
  static const TAutoClass failingClass{
      "Unmade", "", ParseGuid("2B8E4F17-6C93-4D0A-9E5B-7A1D3C6F8E24"), IID_IDispatch, {}};
  // A null message means that the text is not compared; the code, the source and the presence of
  // error information still are.
  struct Case {
    const char* name;
    TAutoObjectFactory::TCreateObject create;
    HRESULT code;
    const char* message;
  } cases[] = {
      {"an OLE error", +[]() -> TAutoObject* { throw EOleSysError("No licence.", E_ACCESSDENIED); },
       E_ACCESSDENIED, "No licence."},
      {"no memory", +[]() -> TAutoObject* { throw std::bad_alloc(); }, E_OUTOFMEMORY, nullptr},
      {"something else", +[]() -> TAutoObject* { throw 42; }, E_UNEXPECTED, nullptr},
  };
  const std::string progId = std::string(kTestServerName) + ".Unmade";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAutoObjectFactory factory(TComServer::Instance(), failingClass, c.create);
    (void)TakeErrorInformation();
    // A non-null start value shows that CreateInstance clears the caller's pointer on failure
    // instead of leaving it as it was.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory.CreateInstance(nullptr, IID_IDispatch, &out), c.code);
    EXPECT_EQ(out, nullptr);
    auto info = TakeErrorInformation();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(ToAnsi(info->source), progId);
    if (c.message != nullptr) {
      EXPECT_EQ(ToAnsi(info->description), c.message);
    }
  }
}

#if defined(_WIN32)
// The class names a type library that the program's own TYPELIB resource does not hold: the
// registration fails at its last step, and none of the class's keys stays.
TEST_F(ComServer, AClassWhoseRegistrationFailsLeavesNoKeyBehind) {
  static const TAutoClass unregistrable{
      "Unregistrable", "", ParseGuid("9A4D2C81-5E37-4B60-8F19-C3B7E2A6D054"),
      IID_IDispatch,   {}, ParseGuid("1E6B3F92-7C48-4A05-9D21-E8F4A7C3B560")};
  TAutoObjectFactory factory(
      TComServer::Instance(), unregistrable, +[]() -> TAutoObject* { return new TSelfTouching; });
  // Called directly on the factory, the failure arrives as an exception and not as an HRESULT.
  EXPECT_THROW(factory.UpdateRegistry(true), EOleSysError);
  EXPECT_FALSE(
      TestMachine::KeyExists(HKEY_CLASSES_ROOT, "\\CLSID\\" + GuidToString(unregistrable.classId)));
  EXPECT_FALSE(TestMachine::KeyExists(HKEY_CLASSES_ROOT,
                                      std::string("\\") + kTestServerName + ".Unregistrable"));
}
#endif

TEST_F(ComServer, AnObjectCountingItselfInItsDestructorIsFreedOnce) {
  static const TAutoClass selfClass{
      "SelfTouching", "", ParseGuid("7C2E9A14-3B5D-4F61-8A07-D4E1B6C9F352"), IID_IDispatch, {}};
  TAutoObjectFactory factory(
      TComServer::Instance(), selfClass, +[]() -> TAutoObject* { return new TSelfTouching; });
  gDestroyed = 0;
  // The baseline makes the checks relative, so objects alive for other reasons do not disturb
  // them.
  const long live = TAutoObject::LiveObjects();
  {
    ComPtr<ITestDual> object;
    ASSERT_EQ(factory.CreateInstance(nullptr, IidOf<ITestDual>(), object.put_void()), S_OK);
    EXPECT_EQ(TAutoObject::LiveObjects(), live + 1);
    // AddRef returns the new count: the caller's one reference plus this one makes 2, and the
    // Release after it brings back 1.
    EXPECT_EQ(object->AddRef(), 2u) << "the caller holds the only reference";
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(object->Ping(), S_OK);
  }
  EXPECT_EQ(gDestroyed, 1);  // a second delete would be reported by the sanitizer, or count 2
  EXPECT_EQ(TAutoObject::LiveObjects(), live);
}

}  // namespace
}  // namespace mev::test
