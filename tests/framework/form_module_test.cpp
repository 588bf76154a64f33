// A module whose design comes from its form, as an add-in developer makes one: published
// properties and handlers bound by name are read when the factory creates the module, and
// the form keeps only what differs from the declared defaults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/vcl/class_builder.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/form_tree.h"
//
#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "platform/comserver/com_server.h"
#include "tests/framework/test_addin.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The constructor sets no property, so the values the tests read have to come from the design. The
// handlers are plain methods, bound through the names that StaticClass gives them.
class TFormModule : public TmevCOMAddInModule {
  MEV_VCL_CLASS(TFormModule)

 public:
  explicit TFormModule(vcl::TComponent* Owner) : TmevCOMAddInModule(Owner) {}

  void FormModuleAddInInitialize(vcl::TObject* Sender) {
    // A wrong sender is logged under another text, so the ElementsAre check fails when the event
    // passes anything but the module.
    EventLog().push_back(Sender == this ? "FormModuleAddInInitialize" : "foreign sender");
  }
  void FormModuleAddInFinalize(vcl::TObject*) { EventLog().push_back("FormModuleAddInFinalize"); }
};

// Built on the first call and then shared. Handlers are looked up by these strings: renaming the
// C++ method alone does not rename the handler that a design refers to.
const vcl::TClassInfo& TFormModule::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TFormModule, TmevCOMAddInModule>("TFormModule")
          .Method("FormModuleAddInInitialize", &TFormModule::FormModuleAddInInitialize)
          .Method("FormModuleAddInFinalize", &TFormModule::FormModuleAddInFinalize)
          .Build();
  return info;
}

TEST(FormModule, TheFactoryCreatesItWithItsDesign) {
  EventLog().clear();
  const TmevModuleClass moduleClass = ModuleClassOf<TFormModule>("TFormModule");
  std::unique_ptr<TmevCOMAddInModule> m = moduleClass.create();
  EXPECT_EQ(m->Name(), "FormModule");
  EXPECT_EQ(m->AddInName(), "Form Add-In");
  EXPECT_EQ(m->Description(), "A module designed in a form");
  EXPECT_EQ(m->LoadBehavior(), 2);
  EXPECT_EQ(m->SupportedApps(), (TmevHostAppSet{ohaWord, ohaOutlook}));
  EXPECT_FALSE(m->RegisterForAllUsers());
  // Stops the test here if the name was not bound, since the event is called two lines below.
  ASSERT_TRUE(m->OnAddInInitialize().Assigned());
  EXPECT_EQ(m->OnAddInInitialize().Name(), "FormModuleAddInInitialize");
  m->OnAddInInitialize()(m.get());
  EXPECT_THAT(EventLog(), ElementsAre("FormModuleAddInInitialize"));
  // An event that the design does not bind stays unassigned.
  EXPECT_FALSE(m->OnAddInStartupComplete().Assigned());
}

TEST(FormModule, StoresWhatDiffersFromTheDefaults) {
  // The design hook is static, so one set elsewhere would also change this module.
  TTestModule::Design() = nullptr;
  TTestModule m(nullptr);
  m.SetName("Plain");
  m.SetAddInName("Plain Add-In");
  std::string text = vcl::ObjectBinaryToText(vcl::WriteComponentToBytes(&m));
  EXPECT_THAT(text, HasSubstr("AddInName = 'Plain Add-In'"));
  EXPECT_THAT(text, Not(HasSubstr("SupportedApps"))) << "[ohaExcel] is the default";
  EXPECT_THAT(text, Not(HasSubstr("LoadBehavior")));

  // The set contains the default ohaExcel and still differs from it as a whole, so the full set is
  // written, not just ohaVisio.
  m.SetSupportedApps(TmevHostAppSet{ohaExcel, ohaVisio});
  m.SetLoadBehavior(16);
  text = vcl::ObjectBinaryToText(vcl::WriteComponentToBytes(&m));
  EXPECT_THAT(text, HasSubstr("SupportedApps = [ohaExcel, ohaVisio]"));
  EXPECT_THAT(text, HasSubstr("LoadBehavior = 16"));
}

}  // namespace
}  // namespace mev::test
