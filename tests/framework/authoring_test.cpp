// Modules published with MEV_MODULE, as an add-in author declares them: the form's components
// reach the listed fields and its events the listed handlers, with nothing else declared.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/addin/authoring.h"
#include "platform/vcl/form_tree.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;

// The form text below fills Bar and Hook and binds SayClick and Initialize. Calls is left out of
// the MEV_MODULE list: it is plain test state in which the handlers note that they ran, and in
// what order.
class TAuthoredModule : public TmevCOMAddInModule {
  MEV_MODULE(TAuthoredModule, Bar, Hook, SayClick, Initialize)

  TmevCommandBar* Bar = nullptr;
  TmevBuiltInControl* Hook = nullptr;
  std::vector<std::string> Calls;

  void SayClick(vcl::TObject* Sender) { Calls.push_back("SayClick " + SenderName(Sender)); }
  void Initialize(vcl::TObject*) { Calls.push_back("Initialize"); }

 private:
  // A null sender, or one that is not a button, makes the cast yield null, so the result is "?"
  // and the handler still records its call.
  static std::string SenderName(vcl::TObject* Sender) {
    auto* control = dynamic_cast<TmevCommandBarButton*>(Sender);
    return control != nullptr ? ToAnsi(control->Caption()) : "?";
  }
};

// A module of a module: the names of both are published.
class TDerivedModule : public TAuthoredModule {
  // Naming the parent class here is what lets a lookup of Bar or SayClick on TDerivedModule
  // succeed, though only Extra is listed.
  MEV_MODULE_OF(TDerivedModule, TAuthoredModule, Extra)

  TmevCommandBar* Extra = nullptr;
};

// A module without names of its own.
class TPlainModule : public TmevCOMAddInModule {
  MEV_MODULE(TPlainModule)
};

// Bar, Hook and the two handler names must be spelled as in the MEV_MODULE list, since text is the
// only link between the form and the class. The item in Buttons has no name, so the test reaches
// it by its index.
constexpr char kForm[] = R"(object AuthoredModule: TAuthoredModule
  AddInName = 'Authored'
  OnAddInInitialize = Initialize
  object Bar: TmevCommandBar
    CommandBarName = 'Authored'
    ButtonTypes = {
      0100000000000000}
    Buttons = <
      item
        Caption = 'Say'
        OnClick = SayClick
        PropertyChanged = 1
      end>
    PropertyChanged = 1
  end
  object Hook: TmevBuiltInControl
    BuiltInID = 3
  end
end
)";

TEST(Authoring, TheFormReachesThePublishedFieldsAndHandlers) {
  TAuthoredModule module(nullptr);
  // The text is turned into the binary form first, and the reader then fills the module that
  // already exists instead of creating one.
  vcl::ReadComponentFromBytes(vcl::ObjectTextToBinary(kForm), &module);
  ASSERT_NE(module.Bar, nullptr);
  EXPECT_EQ(module.Bar->Name(), "Bar");
  ASSERT_NE(module.Hook, nullptr);
  EXPECT_EQ(module.Hook->BuiltInID(), 3);
  ASSERT_TRUE(module.OnAddInInitialize().Assigned());
  // Raised by hand, as no host takes part in this test; it puts "Initialize" first in Calls.
  module.OnAddInInitialize()(&module);
  auto* say = dynamic_cast<TmevCommandBarButton*>(module.Bar->Controls()->Control(0));
  ASSERT_NE(say, nullptr);
  ASSERT_TRUE(say->OnClick.Assigned());
  EXPECT_EQ(say->OnClick.Name(), "SayClick");
  // The button is passed as its own sender, so SenderName reads the caption "Say" from the form
  // and the entry becomes "SayClick Say".
  say->OnClick(say);
  EXPECT_THAT(module.Calls, ElementsAre("Initialize", "SayClick Say"));
  // Written back, the handlers keep their names.
  const std::string text = vcl::ObjectBinaryToText(vcl::WriteComponentToBytes(&module));
  EXPECT_NE(text.find("OnClick = SayClick"), std::string::npos) << text;
  EXPECT_NE(text.find("OnAddInInitialize = Initialize"), std::string::npos) << text;
}

TEST(Authoring, EachNameIsPublishedByItsKind) {
  struct Case {
    const vcl::TClassInfo& info;
    const char* name;
    bool field;
  };
  const Case cases[] = {
      {TAuthoredModule::StaticClass(), "Bar", true},
      {TAuthoredModule::StaticClass(), "Hook", true},
      {TAuthoredModule::StaticClass(), "SayClick", false},
      {TAuthoredModule::StaticClass(), "Initialize", false},
      {TDerivedModule::StaticClass(), "Extra", true},
      {TDerivedModule::StaticClass(), "Bar", true},
      {TDerivedModule::StaticClass(), "SayClick", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info.Name() + "." + c.name);
    // Each row is checked in both directions: Bar must be found as a field and missed as a method,
    // SayClick the reverse. A name published as both kinds would fail.
    EXPECT_EQ(c.info.FindField(c.name) != nullptr, c.field);
    EXPECT_EQ(c.info.FindMethod(c.name) != nullptr, !c.field);
  }
  // Addresses are compared, so StaticClass has to return the same object at each call.
  EXPECT_EQ(TDerivedModule::StaticClass().Parent(), &TAuthoredModule::StaticClass());
  EXPECT_EQ(TPlainModule::StaticClass().Parent(), &TmevCOMAddInModule::StaticClass());
  EXPECT_TRUE(TPlainModule::StaticClass().OwnProperties().empty());
  // The module class is what the factory creates: with the inherited constructor.
  auto made = ModuleClassOf<TDerivedModule>("TDerivedModule");
  EXPECT_EQ(made.className, "TDerivedModule");
  TPlainModule plain(nullptr);
  EXPECT_EQ(plain.ClassName(), "TPlainModule");
}

TEST(Authoring, AProgIdIsALibraryAndAClass) {
  struct Case {
    const char* progId;
    bool valid;
  };
  // The rows fix the rule: exactly one dot, text on both sides of it, and no spaces. Underscores
  // and digits pass, while letters such as those in "Größe" do not.
  const Case cases[] = {
      {"mevGreeting.Connect", true},
      {"A.B", true},
      {"my_lib2.Add_In", true},
      {"NoDot", false},
      {".Class", false},
      {"Library.", false},
      {"a.b.c", false},
      {"a b.c", false},
      {"", false},
      {"Größe.Connect", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(authoring::IsValidProgId(c.progId), c.valid) << c.progId;
  }
}

}  // namespace
}  // namespace mev::test
