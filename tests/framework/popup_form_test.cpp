// A module designed in a text form with popups: the host's own "&Data" menu holding a popup of
// the add-in's with a button and a copy of a built-in control. Read, placed in the host, clicked
// by the user, written back the same and taken out of the host again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/bars/command_bar_popup.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/form_tree.h"
#include "tests/framework/bar_fixture.h"
#include "tests/framework/test_addin.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the sender of each click in order, so a test can check both which component raised the
// event and how often.
class TPopupModule : public TmevCOMAddInModule {
  MEV_VCL_CLASS(TPopupModule)

 public:
  explicit TPopupModule(vcl::TComponent* Owner) : TmevCOMAddInModule(Owner, 0) {}
  void mevGoClick(vcl::TObject* Sender) { senders.push_back(Sender); }
  std::vector<vcl::TObject*> senders;
};

const vcl::TClassInfo& TPopupModule::StaticClass() {
  // Built once, on first use. Registering the method under its name lets the reader resolve
  // "OnClick = mevGoClick" in the form, and the name has to match the text there exactly.
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TPopupModule, TmevCOMAddInModule>("TPopupModule")
          .Method("mevGoClick", &TPopupModule::mevGoClick)
          .Build();
  return info;
}

// The written module is compared with this text character by character, so indentation, property
// order and the final line break all count. A property added here must stand where the writer puts
// it.
constexpr char kPopupForm[] = R"(object PopupModule: TPopupModule
  AddInName = 'Popups'
  object mevCommandBar1: TmevCommandBar
    SupportedApps = [ohaExcel]
    CommandBarName = 'Worksheet Menu Bar'
    ButtonTypes = {
      0100000004000000}
    Buttons = <
      item
        Caption = 'Data'
        OfficeID = 30011
        OfficeTag = '{6A1F2E33-0B7C-4D51-9E0A-3C5B7D9F1A21}'
        olExplorerItemTypes = [mevOLMailItem]
        olInspectorItemTypes = [mevOLMail]
        PropertyChanged = 1
        ButtonTypes = {
          0100000004000000}
        Buttons = <
          item
            Caption = 'Mine'
            OfficeTag = '{0D4E8B6A-2F13-4C79-8A5E-6B1C3D2E4F50}'
            olExplorerItemTypes = [mevOLMailItem]
            olInspectorItemTypes = [mevOLMail]
            Temporary = True
            PropertyChanged = 2
            ButtonTypes = {
              020000000000000005000000}
            Buttons = <
              item
                Caption = 'Go'
                OfficeTag = '{9B2C4D6E-8F01-4A23-B456-C789D0E1F234}'
                olExplorerItemTypes = [mevOLMailItem]
                olInspectorItemTypes = [mevOLMail]
                Temporary = True
                OnClick = mevGoClick
                PropertyChanged = 3
              end
              item
                Caption = 'Copy mine'
                OfficeID = 19
                OfficeTag = '{1C3E5A7B-9D02-4F46-8B13-5D7F9A1B3C57}'
                olExplorerItemTypes = [mevOLMailItem]
                olInspectorItemTypes = [mevOLMail]
                Temporary = True
                PropertyChanged = 4
              end>
          end>
      end>
    PropertyChanged = 1
  end
end
)";

using PopupFormTest = BarHostTest;

// The writer stores empty strings of properties without a declared default; the designed form
// leaves them out.
std::string WithoutEmptyStrings(const std::string& text) {
  // Works line by line: a line such as "Hint = ''" is dropped, while "Caption = 'Data'" stays.
  // Each kept line gets its line break back, so the result ends like the form above.
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (!line.ends_with(" = ''")) out += line + "\n";
  }
  return out;
}

TEST_F(PopupFormTest, AModuleDesignedWithPopupsRunsInTheHostAndIsWrittenBackTheSame) {
  // Has to come first, since the module below borrows the application and the command bars of the
  // fixture's own module.
  Boot();
  auto owned = std::make_unique<TPopupModule>(nullptr);
  TPopupModule& module = *owned;
  vcl::ReadComponentFromBytes(vcl::ObjectTextToBinary(kPopupForm), &module);
  // Compared before the bar is built, so the text shows only what reading and writing do, without
  // changes from the host.
  EXPECT_EQ(WithoutEmptyStrings(vcl::ObjectBinaryToText(vcl::WriteComponentToBytes(&module))),
            kPopupForm);
  // Collects errors in the fixture and marks them handled, so they show up in the checks for an
  // empty list.
  module.SetOnError(TmevOnError([this](const std::exception& e, bool& handled) {
    errors.push_back(e.what());
    handled = true;
  }));
  // This module is not started by the host, so the test fills in by hand what building the bar
  // needs.
  module.HostType = ohaExcel;
  module.StartMode = kStartModeNormal;
  module.Factory = &TestFactory();
  module.HostApp = Module().HostApp;
  module.CommandBars = Module().CommandBars;
  auto* bar = dynamic_cast<TmevCommandBar*>(module.FindComponent("mevCommandBar1"));
  ASSERT_NE(bar, nullptr);
  auto* data = dynamic_cast<TmevCommandBarPopup*>(bar->Controls()->Control(0));
  ASSERT_NE(data, nullptr);
  auto* mine = dynamic_cast<TmevCommandBarPopup*>(data->Controls()->Control(0));
  ASSERT_NE(mine, nullptr);
  auto* go = dynamic_cast<TmevCommandBarButton*>(mine->Controls()->Control(0));
  ASSERT_NE(go, nullptr);
  TmevCommandBarControl* copy = mine->Controls()->Control(1);
  // The copy of a built-in control is read as the base class and not as a button, unlike "Go"
  // beside it.
  EXPECT_EQ(copy->ClassName(), "TmevCommandBarControl");
  EXPECT_EQ(go->OnClick.Name(), "mevGoClick");

  Build(*bar);
  EXPECT_THAT(errors, IsEmpty());
  hostsim::Control* menu = HostControl(mine->StoredOfficeTag());
  ASSERT_NE(menu, nullptr);
  auto& hostMine = static_cast<hostsim::PopupControl&>(*menu);
  // An assertion that stops the test, because the next lines index both items.
  ASSERT_EQ(hostMine.Menu().Items().size(), 2u);
  EXPECT_EQ(hostMine.Menu().Items()[0]->DisplayName(), "Go");
  // The id is the form's OfficeID, so the host made a copy of its own control, and that copy still
  // takes the designed caption.
  EXPECT_EQ(hostMine.Menu().Items()[1]->State().id, 19);
  EXPECT_EQ(hostMine.Menu().Items()[1]->DisplayName(), "Copy mine");
  // The host's menu keeps its own caption: a built-in popup is never pushed.
  hostsim::ControlQuery query;
  // Looked up by the built-in id instead of a tag, to reach the host's own menu.
  query.id = 30011;
  hostsim::Control* hostData = HostBar("Worksheet Menu Bar")->FindControl(query);
  ASSERT_NE(hostData, nullptr);
  EXPECT_EQ(hostData->DisplayName(), "Data");
  // The ampersand is the proof: the form says 'Data', so pushing its caption would have removed
  // it.
  EXPECT_EQ(hostData->State().caption, ToWide("&Data"));
  // The add-in's popup sits inside the host's Data menu and not directly on the bar.
  EXPECT_EQ(menu->Bar(), &static_cast<hostsim::PopupControl*>(hostData)->Menu());

  HostControl(go->StoredOfficeTag())->UserClick();
  // Exactly one call, with the module's button as sender and not the host's control.
  EXPECT_THAT(module.senders, ElementsAre(go));

  bar->RemoveBar();
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(HostControl(mine->StoredOfficeTag()), nullptr);
  EXPECT_EQ(HostControl(copy->StoredOfficeTag()), nullptr);
  // Only the add-in's popup left the menu. The host's own item, the Data menu and the bar remain.
  ASSERT_EQ(static_cast<hostsim::PopupControl*>(hostData)->Menu().Items().size(), 1u);
  EXPECT_NE(HostBar("Worksheet Menu Bar"), nullptr);
}

// A binary form whose bar holds popups nested Depth deep, as only a damaged or hostile file
// does (the text converter refuses such nesting itself).
std::vector<uint8_t> NestedPopupsForm(int Depth) {
  // Writes the stream directly. The first loop opens Depth collections and the second closes them
  // from the inside out. For Depth 2 the order is collection, item, collection, item, then the
  // four ends in reverse.
  std::vector<uint8_t> out;
  vcl::TWriter w(out);
  w.WriteSignature();
  w.WriteStr("TPopupModule");
  w.WriteStr("PopupModule");
  // Ends the module's properties, of which there are none; its children follow.
  w.WriteListEnd();
  w.WriteStr("TmevCommandBar");
  w.WriteStr("mevCommandBar1");
  // The same bytes as the ButtonTypes of the bar in the text form above.
  const uint8_t onePopup[] = {1, 0, 0, 0, 4, 0, 0, 0};
  for (int i = 0; i < Depth; ++i) {
    if (i > 0) w.WriteListBegin();  // the popup item's properties
    w.WriteStr("ButtonTypes");
    w.WriteBinary(onePopup);
    w.WriteStr("Buttons");
    w.WriteValue(vcl::TValueType::vaCollection);
  }
  // Opens the innermost popup's item, which stays empty. The loop skips the item start in its
  // first round because the bar's own properties are already open there, so this one makes the
  // starts and ends balance.
  w.WriteListBegin();
  for (int i = 0; i < Depth; ++i) {
    w.WriteListEnd();  // the item's properties
    w.WriteListEnd();  // the collection
  }
  w.WriteListEnd();  // the bar's properties
  w.WriteListEnd();  // the bar's children
  w.WriteListEnd();  // the module's children
  return out;
}

TEST_F(PopupFormTest, PopupsNestedTooDeeplyAreARefusedFormNotAnOverflow) {
  {
    TPopupModule module(nullptr);
    // A shallow form has to be read properly first. That shows the bytes are well formed, so the
    // refusals below come from the depth alone.
    vcl::ReadComponentFromBytes(NestedPopupsForm(3), &module);
    auto* bar = dynamic_cast<TmevCommandBar*>(module.FindComponent("mevCommandBar1"));
    ASSERT_NE(bar, nullptr);
    TmevCommandBarControls* controls = bar->Controls();
    for (int level = 0; level < 3; ++level) {
      ASSERT_EQ(controls->Count(), 1) << level;
      auto* popup = dynamic_cast<TmevCommandBarPopup*>(controls->Control(0));
      ASSERT_NE(popup, nullptr) << level;
      controls = popup->Controls();
    }
    // Three steps down lead to the innermost popup, which was written without any controls.
    EXPECT_EQ(controls->Count(), 0);
  }
  // Reading that recursed without a limit could exhaust the stack at the larger depths, which
  // would end the whole test program instead of failing one check.
  for (int depth : {100, 5000, 20000}) {
    SCOPED_TRACE(depth);
    // A new module for each depth, so nothing left from a refused read carries over. Its
    // destructor also has to cope with a form that was only partly read.
    TPopupModule module(nullptr);
    try {
      vcl::ReadComponentFromBytes(NestedPopupsForm(depth), &module);
      ADD_FAILURE() << "no error";
    } catch (const vcl::EReadError& e) {
      // The message is checked as well, so that some other read error does not pass for the depth
      // limit.
      EXPECT_NE(std::string(e.what()).find("Form nested too deeply"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace mev::test
