/*
 * Supplies the add-in that the framework tests register and connect: a COM class with one
 * property, its module class and the factory that joins them. A test stores a design function
 * first; each module runs it while being constructed, so a later change reaches only modules
 * created afterwards. Outlook's options page events are recorded in a log shared by the whole
 * program, which nothing here empties.
 */
#include "tests/framework/test_addin.h"

#include <stdexcept>

#include "platform/comserver/com_server.h"
#include "platform/vcl/class_builder.h"

namespace mev::test {

namespace {

// The default interface of the class: one property, so that a caller reaching the add-in
// through COMAddIn.Object finds something to call.
HRESULT GetConnected(TAutoObject& object, WORD, DISPPARAMS*, VARIANT* result) {
  if (result == nullptr) return E_POINTER;
  // The cast holds because the factory for kTestClass creates TTestAddIn objects and nothing else.
  auto& addin = static_cast<TTestAddIn&>(object);
  VariantInit(result);
  result->vt = VT_BOOL;
  result->boolVal = addin.Module() != nullptr ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

constexpr TDispatchMember kMembers[] = {{"Connected", 1, DISPATCH_PROPERTYGET, GetConnected}};

const TAutoClass kTestClass{"TestAddIn", "mevAddIn framework test add-in", kTestClassId,
                            IID_IDispatch, kMembers};

}  // namespace

std::vector<std::string>& EventLog() {
  static std::vector<std::string> log;
  return log;
}

const vcl::TClassInfo& TTestModule::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TTestModule, TmevCOMAddInModule>("TTestModule").Build();
  return info;
}

// Returned by reference so that callers can replace the function. It starts out empty, and the
// constructor then leaves the module as its base class made it.
std::function<void(TTestModule&)>& TTestModule::Design() {
  static std::function<void(TTestModule&)> design;
  return design;
}

TTestModule::TTestModule(vcl::TComponent* Owner) : TmevCOMAddInModule(Owner) {
  if (Design()) Design()(*this);
}

void TTestModule::OLOptionsPagesAdd(vcl::TObject*, hostmodel::outlook::PropertyPages* Pages) {
  EventLog().push_back(Pages != nullptr ? "OLOptionsPagesAdd" : "OLOptionsPagesAdd without pages");
}

void TTestModule::OLNameSpaceOptionsPagesAdd(vcl::TObject*, hostmodel::outlook::PropertyPages*,
                                             hostmodel::outlook::MAPIFolder*) {
  EventLog().push_back("OLNameSpaceOptionsPagesAdd");
}

// The factory is built on the first call and kept until the program ends. The server gets its name
// before the factory is constructed with it, and the unary plus turns the lambda into a plain
// function pointer.
TmevFactory& TestFactory() {
  static TmevFactory factory = [] {
    TComServer::Instance().SetServerName(kTestServerName);
    return TmevFactory(
        TComServer::Instance(), kTestClass, +[]() -> TAutoObject* { return new TTestAddIn; },
        ModuleClassOf<TTestModule>("TTestModule"));
  }();
  return factory;
}

ComPtr<hostmodel::IDTExtensibility2> NewAddIn() {
  ComPtr<hostmodel::IDTExtensibility2> addin;
  TestFactory().CreateInstance(nullptr, IidOf<hostmodel::IDTExtensibility2>(), addin.put_void());
  return addin;
}

}  // namespace mev::test

namespace mev::test {
// Only for add-ins made by this program's factory: neither downcast is checked, and the second
// relies on the factory having been given TTestModule as its module class. An add-in without a
// module throws instead of yielding a null reference.
TTestModule& ModuleOf(hostmodel::IDTExtensibility2* addin) {
  auto* object = static_cast<TmevAddin*>(addin);
  if (object->Module() == nullptr) throw std::logic_error("the add-in is not connected");
  return static_cast<TTestModule&>(*object->Module());
}
}  // namespace mev::test
