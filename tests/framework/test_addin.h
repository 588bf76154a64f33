// The add-in the framework tests load: a COM class derived from the add-in object, a module
// designed in code by each test, and the factory that joins them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/addin/addin.h"
#include "framework/addin/factory.h"
#include "framework/addin/module.h"

namespace mev::test {

// A test program that runs beside another one on a shared registry (Windows) registers the
// test add-in under names and a class ID of its own: test_addin_identity.cpp, built into each
// program with its own MEV_TEST_SERVER_NAME and MEV_TEST_CLASS_ID.
extern const char kTestServerName[];
extern const char kTestProgID[];
extern const CLSID kTestClassId;

// What the module's handlers saw, in order: "OnAddInInitialize", "OnError: <message>", ...
std::vector<std::string>& EventLog();

class TTestModule : public TmevCOMAddInModule {
  MEV_VCL_CLASS(TTestModule)

 public:
  explicit TTestModule(vcl::TComponent* Owner);

  // Runs for every new module; a test sets it to design the module (name, handlers, ...).
  static std::function<void(TTestModule&)>& Design();

  void OLOptionsPagesAdd(vcl::TObject* Sender, hostmodel::outlook::PropertyPages* Pages) override;
  void OLNameSpaceOptionsPagesAdd(vcl::TObject* Sender, hostmodel::outlook::PropertyPages* Pages,
                                  hostmodel::outlook::MAPIFolder* Folder) override;
};

class TTestAddIn : public TmevAddin {};

// The factory of the test add-in in this program.
TmevFactory& TestFactory();

// A new add-in object as a host gets it from the factory.
ComPtr<hostmodel::IDTExtensibility2> NewAddIn();

}  // namespace mev::test

namespace mev::test {
// The module of a connected add-in object as the host holds it.
TTestModule& ModuleOf(hostmodel::IDTExtensibility2* addin);
}  // namespace mev::test
