// Data modules read the form resource compiled into this test program (forms/module.dfm).
#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/vcl/test_classes.h"

namespace mev::vcl::test {
namespace {

// Creates data modules from compiled-in form resources and checks what arrives in them and in
// their owner. CreateWithForm finds the resource under the upper-cased class name and reads it
// into a new module, and CreateDataModuleWithForm does the same from a class identity. A load that
// fails must leave the owner with no component from the attempt. Modules made under an owner are
// freed with it, while those made with a null owner are held in a unique_ptr.
TEST(DataModule, WithFormReadsTheResourceNamedAfterItsClass) {
  ASSERT_TRUE(FindFormResource("TTESTMODULE").has_value());
  TComponent owner(nullptr);
  TTestModule* m = CreateWithForm<TTestModule>(&owner);
  EXPECT_EQ(m->Owner(), &owner);
  EXPECT_EQ(m->Name(), "Module1");
  EXPECT_EQ(m->Title, "Form one");
  ASSERT_NE(m->Widget1, nullptr);
  EXPECT_EQ(m->Widget1->Buddy(), m->Widget2);
  EXPECT_EQ(m->DesignLeft(), 200);
  EXPECT_EQ(m->DesignTop(), 100);

  // A second module under the same owner gets a name of its own.
  TTestModule* second = CreateWithForm<TTestModule>(&owner);
  // The form names its root Module1, which the first module already holds under this owner, so the
  // second gets a suffix.
  EXPECT_EQ(second->Name(), "Module1_1");
  EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST(DataModule, WithFormByClassIdentity) {
  std::unique_ptr<TDataModule> m(CreateDataModuleWithForm(FindClass("TTestModule"), nullptr));
  EXPECT_EQ(m->ClassName(), "TTestModule");
  EXPECT_EQ(m->Name(), "Module1");
  EXPECT_EQ(m->ComponentCount(), 2);
  EXPECT_THROW(CreateDataModuleWithForm(TWidget::StaticClass(), nullptr), EComponentError);
}

// Plain construction reads nothing: HasForm is true, yet the module has no components and no name.
TEST(DataModule, WithoutFormStaysEmpty) {
  TTestModule m(nullptr);
  EXPECT_TRUE(m.HasForm());
  EXPECT_EQ(m.ComponentCount(), 0);
  EXPECT_EQ(m.Name(), "");
}

TEST(DataModule, AMissingFormIsAnErrorAndLeavesNothingBehind) {
  TComponent owner(nullptr);
  EXPECT_THROW(CreateWithForm<TDataModule>(&owner), EResNotFound);
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(DataModule, AFormThatFailsLeavesNothingBehind) {
  // Root M without properties, then child W whose Count is given the string 'x'. The fault sits
  // inside the child, so the read fails with the module already begun.
  static const unsigned char broken[] = {'T', 'P', 'F', '0', 11,  'T', 'T', 'e', 's', 't', 'M',
                                         'o', 'd', 'u', 'l', 'e', 1,   'M', 0,   7,   'T', 'W',
                                         'i', 'd', 'g', 'e', 't', 1,   'W', 5,   'C', 'o', 'u',
                                         'n', 't', 6,   1,   'x', 0,   0,   0,   0};
  // Lent for this test only: a form named after a class that has none compiled in.
  struct TBrokenModule : TTestModule {
    using TTestModule::TTestModule;
    static const TClassInfo& StaticClass() {
      static const TClassInfo info("TBrokenModule", &TTestModule::StaticClass());
      return info;
    }
    const TClassInfo& ClassType() const override { return StaticClass(); }
  };
  FormResourceRegistration reg("TBROKENMODULE", broken, sizeof broken);
  TComponent owner(nullptr);
  try {
    CreateWithForm<TBrokenModule>(&owner);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("property W.Count"), std::string::npos) << e.what();
  }
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(DataModule, WritesItsComponentsAsChildren) {
  std::unique_ptr<TTestModule> m(CreateWithForm<TTestModule>(nullptr));
  const std::string text = ObjectBinaryToText(WriteComponentToBytes(m.get()));
  // With start position 0, rfind can match only at the very beginning, which makes this a prefix
  // test.
  EXPECT_EQ(text.rfind("object Module1: TTestModule\n", 0), 0u);
  EXPECT_NE(text.find("\n  object Widget1: TWidget\n"), std::string::npos);
  EXPECT_NE(text.find("\n  object Widget2: TWidget\n"), std::string::npos);
}

}  // namespace
}  // namespace mev::vcl::test
