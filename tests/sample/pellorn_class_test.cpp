// The sample's COM class as COM and the hosts see it: its registration with the type library,
// the add-in object's interfaces, and its IDispatch that describes the member-less
// IMEV_Pellorn.
#include <gtest/gtest.h>

#include "platform/comserver/com_class_registration.h"
#include "platform/comserver/com_server.h"
#include "platform/ole/com_ptr.h"
#include "sample/mevPellorn_IMPL.h"
#include "tests/framework/test_machine.h"

namespace mev::test {
namespace {

using mevPellorn_IMPL::MEV_PellornFactory;
namespace tlb = mevPellorn_TLB;

// Gives each test a COM apartment and a test machine. COM pointers belong inside the test body, so
// that they are released before TearDown closes the apartment.
class PellornClass : public ::testing::Test {
 protected:
  // Asks for the factory once, so that it is in the server's list even for a test that reaches it
  // only through TComServer.
  void SetUp() override { MEV_PellornFactory(); }
  void TearDown() override { CoUninitialize(); }
  // Declared first because members are initialised in order: COM is started before the machine is
  // set up.
  const HRESULT apartment = CoInitialize(nullptr);
  TestMachine machine;
  // Both keys are paths below HKEY_CLASSES_ROOT, with the GUID in its text form.
  const std::string classKey = "\\CLSID\\" + GuidToString(tlb::CLASS_MEV_Pellorn);
  const std::string libraryKey = "\\TypeLib\\" + GuidToString(tlb::LIBID_mevPellorn);
};

TEST_F(PellornClass, FactoryServesTheClassUnderItsProgID) {
  const TmevFactory& factory = MEV_PellornFactory();
  EXPECT_EQ(factory.ProgID(), "mevPellorn.MEV_Pellorn");
  EXPECT_TRUE(IsEqualGUID(factory.ClassID(), tlb::CLASS_MEV_Pellorn));
  EXPECT_EQ(factory.Instancing(), TClassInstancing::ciMultiInstance);
  EXPECT_EQ(factory.ThreadingModel(), TThreadingModel::tmApartment);
  EXPECT_EQ(factory.ModuleClass().className, "TAddInModule");
  // Has to stop the test on failure, because the next check reads entry 0.
  ASSERT_EQ(TComServer::Instance().Factories().size(), 1u) << "one class, one factory";
  EXPECT_EQ(TComServer::Instance().Factories()[0],
            static_cast<const TAutoObjectFactory*>(&factory));
}

TEST_F(PellornClass, RegistersTheClassWithItsTypeLibrary) {
  ASSERT_EQ(TComServer::Instance().RegisterServer(), S_OK);
  const std::string version = libraryKey + "\\1.0";
  // An empty name stands for the default value of the key.
  struct Expected {
    std::string key, name, value;
  } expected[] = {
      {classKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {classKey + "\\ProgID", "", "mevPellorn.MEV_Pellorn"},
      {classKey + "\\TypeLib", "", GuidToString(tlb::LIBID_mevPellorn)},
      {"\\mevPellorn.MEV_Pellorn\\CLSID", "", GuidToString(tlb::CLASS_MEV_Pellorn)},
      {version, "", "mevPellorn Library"},
  };
  for (const Expected& e : expected) {
    // Shows up in the failure message when the read leaves the value untouched, which tells a
    // missing value from an empty one.
    std::string value = "<missing>";
    TestMachine::ReadString(HKEY_CLASSES_ROOT, e.key, e.name, value);
    EXPECT_EQ(value, e.value) << e.key << " " << e.name;
  }
  std::string file;
  // The library path is stored under language 0 and a platform key, win32 or win64. Either is
  // accepted, so the test holds for both builds.
  EXPECT_TRUE(TestMachine::ReadString(HKEY_CLASSES_ROOT, version + "\\0\\win32", "", file) ||
              TestMachine::ReadString(HKEY_CLASSES_ROOT, version + "\\0\\win64", "", file));
  EXPECT_FALSE(file.empty()) << "the library names the file that holds it";

  ASSERT_EQ(TComServer::Instance().UnregisterServer(), S_OK);
  EXPECT_FALSE(TestMachine::KeyExists(HKEY_CLASSES_ROOT, classKey));
  EXPECT_FALSE(TestMachine::KeyExists(HKEY_CLASSES_ROOT, "\\mevPellorn.MEV_Pellorn"));
  EXPECT_FALSE(TestMachine::KeyExists(HKEY_CLASSES_ROOT, version));
  // Unregistering twice must succeed, so removal can be repeated without first checking what is
  // there.
  EXPECT_EQ(TComServer::Instance().UnregisterServer(), S_OK) << "nothing left to remove";
}

TEST_F(PellornClass, ObjectAnswersItsDualInterfaceAndTheAddInInterface) {
  // Takes the same way as a host: class object, new instance as IUnknown, then a query for each
  // interface.
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(TComServer::Instance().GetClassObject(tlb::CLASS_MEV_Pellorn, IID_IClassFactory,
                                                  factory.put_void()),
            S_OK);
  ComPtr<IUnknown> object;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, object.put_void()), S_OK);
  ComPtr<IDispatch> dispatch;
  ComPtr<tlb::IMEV_Pellorn> own;
  ComPtr<hostmodel::IDTExtensibility2> addin;
  ASSERT_EQ(object->QueryInterface(IID_IDispatch, dispatch.put_void()), S_OK);
  ASSERT_EQ(object->QueryInterface(tlb::IID_IMEV_Pellorn, own.put_void()), S_OK);
  ASSERT_EQ(object->QueryInterface(IidOf<hostmodel::IDTExtensibility2>(), addin.put_void()), S_OK);
  // IMEV_Pellorn and IDTExtensibility2 both derive from IDispatch, so the object could answer
  // IDispatch in two ways. Comparing the pointers shows that scripts get the one of IMEV_Pellorn
  // and not that of the add-in interface.
  EXPECT_EQ(static_cast<IDispatch*>(own.get()), dispatch.get())
      << "IDispatch is the default interface IMEV_Pellorn";
  EXPECT_NE(static_cast<IDispatch*>(addin.get()), dispatch.get());
  // The add-in interface can be called before any host has connected, and accepts a null argument.
  EXPECT_EQ(addin->OnAddInsUpdate(nullptr), S_OK);

  // IMEV_Pellorn has no members: no name is known and no dispatch ID is served.
  OLECHAR name[] = {'O', 'n', 'C', 'o', 'n', 'n', 'e', 'c', 't', 'i', 'o', 'n', 0};
  // GetIDsOfNames takes an array of writable strings, hence the local buffer. OnConnection belongs
  // to the add-in interface, so the lookup also shows that its names are not offered here.
  LPOLESTR names[] = {name};
  // Starts at 0 so that DISPID_UNKNOWN afterwards proves that the call wrote the result.
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
}

#if defined(_WIN32)
// On Windows the description is the registered TYPELIB resource: a dual interface without
// members of its own, derived from IDispatch.
TEST_F(PellornClass, DispatchHandsOutTheRegisteredTypeInformation) {
  // The type information is loaded through the registration, so this has to come before the object
  // is asked for it.
  ASSERT_EQ(TComServer::Instance().RegisterServer(), S_OK);
  ComPtr<IUnknown> object;
  // Attach takes over the reference that CreateComObject returns, without adding another. The cast
  // is needed because the accessor hands out a const factory.
  object.Attach(const_cast<TmevFactory&>(MEV_PellornFactory()).CreateComObject());
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(object->QueryInterface(IID_IDispatch, dispatch.put_void()), S_OK);
  UINT count = 0;
  ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  ASSERT_EQ(count, 1u);
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, info.put()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, tlb::IID_IMEV_Pellorn));
  // A dual interface is described as a dispatch interface with the dual flag set, so both are
  // checked. Its single implemented type is the IDispatch it derives from.
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  EXPECT_NE(attr->wTypeFlags & TYPEFLAG_FDUAL, 0);
  EXPECT_EQ(attr->cImplTypes, 1);
  // The attributes belong to the type information and must be given back to the object that
  // supplied them; the variable is then used again for the coclass.
  info->ReleaseTypeAttr(attr);

  ComPtr<ITypeLib> library;
  UINT index = 0;
  ASSERT_EQ(info->GetContainingTypeLib(library.put(), &index), S_OK);
  BSTR name = nullptr;
  BSTR help = nullptr;
  // Index -1 asks for the name and help text of the library itself instead of one of its types.
  // The caller owns both strings and frees them below.
  ASSERT_EQ(library->GetDocumentation(-1, &name, &help, nullptr, nullptr), S_OK);
  EXPECT_EQ(ToAnsi(name), "mevPellorn");
  EXPECT_EQ(ToAnsi(help), "mevPellorn Library");
  SysFreeString(name);
  SysFreeString(help);
  ComPtr<ITypeInfo> coclass;
  ASSERT_EQ(library->GetTypeInfoOfGuid(tlb::CLASS_MEV_Pellorn, coclass.put()), S_OK);
  ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_COCLASS);
  EXPECT_NE(attr->wTypeFlags & TYPEFLAG_FCANCREATE, 0);
  coclass->ReleaseTypeAttr(attr);
  library.Reset();
  info.Reset();
  ASSERT_EQ(TComServer::Instance().UnregisterServer(), S_OK);
}
#endif

}  // namespace
}  // namespace mev::test
