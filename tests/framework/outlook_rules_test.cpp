// Outlook's folder and item type rules: folder paths as Outlook's folders give them, the item
// type and item class tests, and the actions they drive on controls of explorer and inspector
// bars as the user switches folders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/bars/command_bar_popup.h"
#include "framework/outlook/outlook_rules.h"
#include "hostsim/outlook/outlook_model.h"
#include "platform/ole/late_binding.h"
#include "tests/framework/buildup_fixture.h"

namespace mev::test {
namespace {

using hostsim::outlook::OutlookModel;

// The cast is unchecked, so the hosted application must be Outlook. The fixture tests call
// Host(ohaOutlook) before anything that reaches this helper.
OutlookModel& OutlookOf(HostedAddIn& h) {
  return *static_cast<OutlookModel*>(h.Host().Model());
}

class OutlookRules : public BuildUpTest {
 protected:
  // Hands the model's folder over as a plain IDispatch, the form in which GetFolderPath receives
  // folders. No reference is added here.
  IDispatch* Folder(const char* path) {
    return static_cast<IDispatch*>(OutlookOf(H()).FindFolder(hostsim::Widen(path)));
  }
  // Dereferences the folder that was found, so the path must name one that exists. The tests then
  // call ApplyExplorerFolderRules themselves before they check the controls.
  void SwitchTo(const char* path) {
    OutlookOf(H()).ActiveExplorer()->SwitchFolder(*OutlookOf(H()).FindFolder(hostsim::Widen(path)));
  }
  // Searches the module's components by stored bar name, with the dynamic_cast skipping components
  // of other types. It throws when nothing matches, so a mistyped name stops the test with that
  // name instead of a null dereference.
  TmevOlExplorerCommandbar& ExplorerBar(const std::string& name) {
    for (vcl::TComponent* c : Module().ComponentList()) {
      auto* bar = dynamic_cast<TmevOlExplorerCommandbar*>(c);
      if (bar != nullptr && bar->StoredCommandBarName() == ToWide(name)) return *bar;
    }
    throw std::logic_error("no bar " + name);
  }
};

TEST_F(OutlookRules, AFolderPathRunsFromTheStoreDownAndKeepsWhatWasReadWhenTheWalkFails) {
  Host(ohaOutlook);
  // Added before the host starts, to give the walk a path of three levels.
  OutlookOf(H()).Profile().AddFolder("Personal Folders\\Inbox\\Projects", 0);
  H().Host().Start(true);
  EXPECT_EQ(ToAnsi(GetFolderPath(Folder("Personal Folders\\Inbox"))), "Personal Folders\\Inbox");
  EXPECT_EQ(ToAnsi(GetFolderPath(Folder("Personal Folders\\Inbox\\Projects"))),
            "Personal Folders\\Inbox\\Projects");
  // The store is the top of the walk, so its path is its own name without a separator.
  EXPECT_EQ(ToAnsi(GetFolderPath(Folder("Personal Folders"))), "Personal Folders");
  EXPECT_EQ(GetFolderPath(nullptr), WideString());
  // From here on reading a folder's Parent fails. The walk begins at the folder itself and goes
  // up, so "Projects" is already read when it breaks off, and that part is returned rather than an
  // empty path.
  Fail("Parent", "MAPIFolder");
  EXPECT_EQ(ToAnsi(GetFolderPath(Folder("Personal Folders\\Inbox\\Projects"))), "Projects");
}

TEST(OutlookItemTests, TakeOutlooksValuesAndNothingOutsideTheSets) {
  // Bits 0 to 7 are all set, so 8 and -1 have to be refused for their range and not for a missing
  // bit. Shifting by -1 would be undefined.
  constexpr TmevOLItemTypes kAllTypes = 0xFF;
  EXPECT_TRUE(ItemTypeInSet(0, 1u << mevOLMailItem));
  EXPECT_TRUE(ItemTypeInSet(7, 1u << mevOLDistributionListItem));
  EXPECT_FALSE(ItemTypeInSet(2, 1u << mevOLMailItem));
  EXPECT_FALSE(ItemTypeInSet(8, kAllTypes));
  EXPECT_FALSE(ItemTypeInSet(-1, kAllTypes));
  constexpr TmevOLItemClasses kAllClasses = 0xFFFF;
  // Classes arrive as Outlook's own numbers, 43 for a mail, which are too large to serve as bit
  // positions in the set. They have to be mapped to the set's ordinals first.
  EXPECT_TRUE(ItemClassInSet(43, 1u << mevOLMail));
  EXPECT_TRUE(ItemClassInSet(69, 1u << mevOLDistributionList));
  EXPECT_TRUE(ItemClassInSet(26, 1u << mevOLAppointment));
  EXPECT_FALSE(ItemClassInSet(43, 1u << mevOLContact));
  EXPECT_FALSE(ItemClassInSet(44, kAllClasses)) << "notes are no class of the set";
  EXPECT_FALSE(ItemClassInSet(8, kAllClasses)) << "an ordinal is not a class";
}

TEST_F(OutlookRules, ControlsFollowTheFolderTheirOwnWayOrTheirBars) {
  design = [](TTestModule& m) {
    auto& bar = NewBar<TmevOlExplorerCommandbar>(m, "Typed", true);
    // The Inbox and Contacts fall within this set and the Calendar does not, which gives the three
    // states checked below.
    bar.SetItemTypes((1u << mevOLMailItem) | (1u << mevOLContactItem));
    auto& contacts = NewButton(bar, "Contacts Only", 1);
    contacts.SetolExplorerItemTypes(1u << mevOLContactItem);
    contacts.SetolItemTypeAction(mevOLActionShow);
    auto& mail = NewButton(bar, "Mail Only", 2);
    mail.SetolExplorerItemTypes(1u << mevOLMailItem);
    mail.SetolItemTypeAction(mevOLActionEnable);
    auto& follower = NewButton(bar, "Like The Bar", 3);
    // Having the same set as the bar is what makes a control a follower: its own action is then
    // not applied.
    follower.SetolExplorerItemTypes(bar.ItemTypes());
    follower.SetolItemTypeAction(mevOLActionShow);
    // Popups: one filters on its own, so its menu is visited; one follows the bar with its menu.
    const auto popup = [&bar](int tag, TmevOLItemTypes types) {
      auto* p = static_cast<TmevCommandBarPopup*>(bar.Controls()->AddControl(kKindPopup));
      p->SetCaption(ToWide("Menu"));
      p->SetOfficeTag(TagOf(tag));
      p->SetolExplorerItemTypes(types);
      auto* inner = p->Controls()->AddControl(kKindButton);
      inner->SetCaption(ToWide("Inner"));
      // Each popup uses two tags, its own and the next one for the inner button: 5 and 6, then 7
      // and 8.
      inner->SetOfficeTag(TagOf(tag + 1));
      inner->SetolExplorerItemTypes(1u << mevOLContactItem);
      // Both inner buttons want contacts only, so on the Inbox any difference between them comes
      // from the set of the popup above.
      inner->SetolItemTypeAction(mevOLActionShow);
    };
    // 0xFF differs from the bar's set, so this popup counts as filtering on its own although it
    // accepts every type.
    popup(5, 0xFF);
    popup(7, bar.ItemTypes());
  };
  Host(ohaOutlook);
  Start();  // on the Inbox
  EXPECT_FALSE(HostControl(1)->State().visible);
  EXPECT_TRUE(HostControl(2)->State().enabled);
  EXPECT_FALSE(HostControl(6)->State().visible) << "a popup's menu is visited";
  EXPECT_TRUE(HostControl(8)->State().visible) << "not the menu of a popup that follows its bar";
  HostControl(3)->State().visible = false;  // the user's doing, which the rules leave alone

  SwitchTo("Personal Folders\\Contacts");
  ApplyExplorerFolderRules(ExplorerBar("Typed"));
  EXPECT_TRUE(HostBar("Typed")->State().enabled);
  EXPECT_TRUE(HostControl(1)->State().visible);
  EXPECT_FALSE(HostControl(2)->State().enabled);
  // Contacts is in this button's set, so its Show action would have made it visible again had it
  // been applied.
  EXPECT_FALSE(HostControl(3)->State().visible);
  EXPECT_TRUE(HostControl(6)->State().visible);

  SwitchTo("Personal Folders\\Calendar");
  ApplyExplorerFolderRules(ExplorerBar("Typed"));
  // Appointments are outside the bar's set, and a bar of the add-in's own is then both disabled
  // and hidden.
  EXPECT_FALSE(HostBar("Typed")->State().enabled);
  EXPECT_FALSE(HostBar("Typed")->State().visible);
  EXPECT_FALSE(HostControl(1)->State().visible);
  EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(OutlookRules, ABuiltInExplorerBarKeepsItsEnabledAndIsShownAsIt) {
  design = [](TTestModule& m) {
    auto& bar = NewBar<TmevOlExplorerCommandbar>(m, "Advanced", false);
    bar.SetFolderName(ToWide("Personal Folders\\Sent Items"));
    // The Inbox matches neither this type nor the folder name above, so a bar of the add-in's own
    // would be disabled here.
    bar.SetItemTypes(1u << mevOLContactItem);
  };
  Host(ohaOutlook);
  Start();
  hostsim::CommandBar* advanced = HostBar("Advanced");
  ASSERT_TRUE(advanced != nullptr && advanced->State().builtIn);
  EXPECT_TRUE(advanced->State().enabled);
  EXPECT_TRUE(advanced->State().visible);
  // Hidden by hand, so that being visible afterwards can only come from the rules, which copy the
  // enabled state that was left at true.
  advanced->State().visible = false;
  ApplyExplorerFolderRules(ExplorerBar("Advanced"));
  EXPECT_TRUE(advanced->State().enabled);
  EXPECT_TRUE(advanced->State().visible);
}

TEST(InspectorItemClasses, EnableOrShowTheControlsThatDoNotFollowTheirBar) {
  TmevCOMAddInModule module(nullptr, 0);
  // The module owns the bar and frees it, so the test does not delete it.
  auto& bar = *new TmevOlInspectorCommandBar(&module);
  bar.SetItemTypes((1u << mevOLMail) | (1u << mevOLContact));
  auto* contacts = bar.Controls()->AddControl(kKindButton);
  contacts->SetolInspectorItemTypes(1u << mevOLContact);
  contacts->SetolItemTypeAction(mevOLActionEnable);
  auto* follower = bar.Controls()->AddControl(kKindButton);
  follower->SetolInspectorItemTypes(bar.ItemTypes());
  follower->SetolItemTypeAction(mevOLActionShow);
  auto* untouched = bar.Controls()->AddControl(kKindButton);
  // A task matches neither item class used below, yet this control stays as it was because no
  // action is set on it.
  untouched->SetolInspectorItemTypes(1u << mevOLTask);

  ApplyInspectorItemClass(43, *bar.Controls());  // a mail
  // The properties hold Office's long booleans, 0 for false and -1 for true.
  EXPECT_EQ(contacts->Enabled(), 0);
  EXPECT_EQ(follower->Visible(), -1);
  EXPECT_EQ(untouched->Enabled(), -1);
  EXPECT_EQ(untouched->Visible(), -1);
  // A contact is in the follower's set, so an applied Show action would turn this 0 back into -1.
  follower->SetVisible(0);
  ApplyInspectorItemClass(40, *bar.Controls());  // a contact
  EXPECT_EQ(contacts->Enabled(), -1);
  EXPECT_EQ(follower->Visible(), 0) << "a control that filters like its bar follows the bar";
}

TEST(FolderNameLines, MatchThePathWithoutRegardToLetterCase) {
  vcl::TStringList lines;
  lines.Add("Personal Folders\\Sent Items");
  lines.Add("personal folders\\INBOX");
  EXPECT_TRUE(FolderNamesHold(lines, ToWide("Personal Folders\\Inbox")));
  // The whole path has to match: the line for the Inbox does not cover its subfolders.
  EXPECT_FALSE(FolderNamesHold(lines, ToWide("Personal Folders\\Inbox\\Projects")));
  EXPECT_FALSE(FolderNamesHold(lines, WideString()));
  lines.Add("");
  EXPECT_TRUE(FolderNamesHold(lines, WideString())) << "an empty line matches the empty path";
  vcl::TStringList accented;
  // Letters beyond ASCII, in the system's 8-bit text as the lines hold it.
  accented.Add(ToAnsi(hostsim::Widen("Öffentliche Ordner\\Ärger")));
  EXPECT_TRUE(FolderNamesHold(accented, hostsim::Widen("öffentliche ordner\\ärger")));
  // Letter case is ignored but accents are not, so O does not stand for Ö.
  EXPECT_FALSE(FolderNamesHold(accented, hostsim::Widen("Offentliche Ordner\\Arger")));
}

}  // namespace
}  // namespace mev::test
