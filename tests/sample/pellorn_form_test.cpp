// The sample module as the factory creates it from its form: the module's settings and
// handlers, its components in order, the bars, buttons and revisions, and the five tags.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/vcl/filer.h"
#include "platform/vcl/form_tree.h"
//
#include "framework/bars/builtin_control.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_controls.h"
#include "sample/mevPellorn_IMPL.h"

namespace mev::test {
namespace {

using mevPellorn_IMPL::TAddInModule;
using ::testing::ElementsAre;

std::unique_ptr<TAddInModule> CreateModule() {
  std::unique_ptr<TmevCOMAddInModule> m = mevPellorn_IMPL::MEV_PellornFactory().CreateModule();
  // The factory returns the base class. Ownership moves only after the cast has succeeded, so with
  // another class the module is still freed by m and the caller gets null.
  auto* typed = dynamic_cast<TAddInModule*>(m.get());
  if (typed == nullptr) return nullptr;
  m.release();
  return std::unique_ptr<TAddInModule>(typed);
}

TEST(PellornForm, ModuleCarriesTheAddInsSettingsAndHandlers) {
  std::unique_ptr<TAddInModule> m = CreateModule();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Name(), "AddInModule");
  EXPECT_EQ(m->AddInName(), "MEV_Pellorn");
  EXPECT_EQ(m->SupportedApps(), TmevHostAppSet{ohaOutlook});
  EXPECT_EQ(m->LoadBehavior(), 3);
  EXPECT_EQ(m->Description(), "");
  EXPECT_FALSE(m->RegisterForAllUsers());
  EXPECT_FALSE(m->XLAutomationAddIn());
  EXPECT_FALSE(m->DisplayAlerts());
  // Handlers are compared by the method name under which the form stores them.
  EXPECT_EQ(m->OnAddInStartupComplete().Name(), "mevCOMAddInModuleAddInStartupComplete");
  EXPECT_EQ(m->OnAddInBeginShutdown().Name(), "mevCOMAddInModuleAddInBeginShutdown");
  EXPECT_EQ(m->OnOLNewInspector().Name(), "mevCOMAddInModuleOLNewInspector");
  // The object the handler is called on must be this very module, not just one with a method of
  // that name.
  EXPECT_EQ(m->OnOLNewInspector().Data(), m.get());
  // Events the form leaves alone must stay unassigned, so that no handler runs that the design
  // does not name.
  for (bool assigned : {m->OnError().Assigned(), m->OnAddInInitialize().Assigned(),
                        m->OnAddInFinalize().Assigned(), m->OnOLNewExplorer().Assigned(),
                        m->OnOLInspectorClose().Assigned(), m->OnAfterAddinRegister().Assigned()}) {
    EXPECT_FALSE(assigned);
  }
  // Nothing of a connection exists before the host starts the add-in.
  EXPECT_FALSE(m->FMailItems);
  EXPECT_FALSE(m->FInboxItems);
  EXPECT_FALSE(m->FDeletedItems);
  EXPECT_FALSE(m->FSentItems);
}

TEST(PellornForm, InspectorBarsHoldTwoCaptionButtonsEachAndTheFirstHooks1079) {
  std::unique_ptr<TAddInModule> m = CreateModule();
  ASSERT_TRUE(m);
  std::vector<std::string> order;
  // Walks the components in their stored order; the hook stands between the two bars because the
  // form lists it there.
  for (int i = 0; i < m->ComponentCount(); ++i) order.push_back(m->Components(i)->Name());
  EXPECT_THAT(order, ElementsAre("mevOlInspectorCommandBar1", "mevBuiltInControl1",
                                 "mevOlInspectorCommandBar2"));

  // The expected differences between the bars. What the loop checks with fixed values is the same
  // for both.
  struct Bar {
    TmevOlInspectorCommandBar* bar;
    const char* name;
    int revision;
  } bars[] = {{m->mevOlInspectorCommandBar1, "Standard", 1},
              {m->mevOlInspectorCommandBar2, "Custom 2", 0}};
  // Collects the tags of both bars and the hook. A set drops repeats, so two equal tags would
  // leave it short of five.
  std::set<WideString> tags;
  for (const Bar& b : bars) {
    ASSERT_NE(b.bar, nullptr) << b.name;
    SCOPED_TRACE(b.name);
    EXPECT_EQ(b.bar->CommandBarName(), ToWide(b.name));
    EXPECT_EQ(b.bar->FRevision, b.revision);
    EXPECT_EQ(b.bar->ItemTypes(), kMailItemClasses);
    EXPECT_EQ(b.bar->Position(), mevMsoBarTop);
    EXPECT_TRUE(b.bar->Temporary());
    EXPECT_EQ(b.bar->SupportedApps(), TmevHostAppSet{ohaOutlook});
    EXPECT_TRUE(b.bar->FolderName().empty());
    EXPECT_EQ(b.bar->FolderNames()->Count(), 0);
    EXPECT_FALSE(b.bar->OnBeforeAdd.Assigned());
    // Stops the test here when the count is wrong, because the loop below asks for controls 0 and
    // 1.
    ASSERT_EQ(b.bar->Controls()->Count(), 2);
    const char* captions[] = {"Button1", "Button2"};
    for (int i = 0; i < 2; ++i) {
      auto* button = dynamic_cast<TmevCommandBarButton*>(b.bar->Controls()->Control(i));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->Caption(), ToWide(captions[i]));
      EXPECT_EQ(button->Style(), mevMsoButtonCaption);
      EXPECT_TRUE(button->Temporary());
      EXPECT_EQ(button->olExplorerItemTypes(), kMailItemTypes);
      EXPECT_EQ(button->olInspectorItemTypes(), kMailItemClasses);
      EXPECT_EQ(button->olItemTypeAction(), mevOLActionNone);
      EXPECT_EQ(button->FRevision, 3);
      // All four buttons and the hook below share one handler, so a click on any of them ends up
      // in the same method.
      EXPECT_EQ(button->OnClick.Name(), "mevBuiltInControl1Action");
      EXPECT_EQ(button->OnClick.Data(), m.get());
      const WideString tag(button->StoredOfficeTag());
      // The text form of a GUID: 32 hex digits, 4 hyphens and 2 braces make 38 characters.
      EXPECT_EQ(tag.size(), 38u);
      EXPECT_EQ(tag.front(), u'{');
      EXPECT_EQ(tag.back(), u'}');
      tags.insert(tag);
    }
  }

  // The hook of Outlook's control 1079 on the first bar, showing "Click" too.
  TmevBuiltInControl* hook = m->mevBuiltInControl1;
  // Checked before use, since the field is a plain pointer that stays null if the form has no
  // component of that name.
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->BuiltInID(), 1079);
  EXPECT_EQ(hook->CommandBar(), m->mevOlInspectorCommandBar1);
  EXPECT_FALSE(hook->DisableStandardAction()) << "Outlook's own action still runs";
  EXPECT_EQ(hook->OnAction.Name(), "mevBuiltInControl1Action");
  EXPECT_EQ(hook->OnAction.Data(), m.get());
  EXPECT_EQ(hook->StoredOfficeTag().size(), 38u);
  tags.insert(hook->StoredOfficeTag());
  EXPECT_EQ(tags.size(), 5u) << "the four buttons and the hook each have a tag of their own";
}

// The writer stores string properties without a declared default also when they are empty;
// such lines carry nothing of the design.
std::string WithoutEmptyStrings(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    // The ending searched for has 5 characters, so a longer line has something in front of it. A
    // line such as "Description = ''" is dropped, while one with text between the quotes stays.
    if (line.size() > 5 && line.ends_with(" = ''")) continue;
    // Each kept line gets its line feed back, so the result ends with one even if the input did
    // not.
    out += line + "\n";
  }
  return out;
}

// The form in the source tree is what the module writes back: it holds the designed values
// and nothing that equals a declared default.
TEST(PellornForm, SourceFormIsWhatTheModuleStores) {
  std::unique_ptr<TAddInModule> m = CreateModule();
  ASSERT_TRUE(m);
  std::ifstream in(MEV_PELLORN_FORM, std::ios::binary);
  // Stops with the path in the message when the file cannot be opened, instead of comparing
  // against empty text.
  ASSERT_TRUE(in) << MEV_PELLORN_FORM;
  std::stringstream source;
  source << in.rdbuf();
  std::string expected = source.str();
  // Carriage returns are removed on both sides, so the line ends of the checkout do not matter.
  std::erase(expected, '\r');
  // The module is written as binary and then converted to text. Only this side is filtered, so the
  // source form itself must not contain empty string lines. Any other difference fails the test,
  // including the order of properties and the indentation.
  std::string written =
      WithoutEmptyStrings(vcl::ObjectBinaryToText(vcl::WriteComponentToBytes(m.get())));
  std::erase(written, '\r');
  EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace mev::test
