// mevform's stamping as an author runs it before a release: controls get tags once, and
// revisions rise where the released form differs, once per release, for bars and controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/form_tree.h"
#include "tests/case_name.h"
#include "tools/mevform/class_reference.h"
#include "tools/mevform/form_stamp.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Number of the last tag handed out, shared by the tests here. A test that expects particular tags
// sets it to 0 first, so its result does not depend on which tests ran before.
int g_tags = 0;
std::string CountedTag() {
  // The count rises before use, so after a reset the first tag ends in 1. The tag keeps the length
  // of a GUID only while the count has one digit.
  return "{00000000-0000-0000-0000-00000000000" + std::to_string(++g_tags) + "}";
}

// A bar with a button, a popup holding one more button, and a second bar.
constexpr char kReleased[] = R"(object Module: TmevCOMAddInModule
  object Bar: TmevCommandBar
    CommandBarName = 'Bar'
    ButtonTypes = {
      020000000000000004000000}
    Buttons = <
      item
        Caption = 'Grüße'
        OfficeTag = '{A0000000-0000-0000-0000-000000000001}'
        PropertyChanged = 3
      end
      item
        Caption = 'Popup'
        OfficeTag = '{A0000000-0000-0000-0000-000000000002}'
        PropertyChanged = 1
        ButtonTypes = {
          0100000000000000}
        Buttons = <
          item
            Caption = 'Inner'
            OfficeTag = '{A0000000-0000-0000-0000-000000000003}'
            PropertyChanged = 1
          end>
      end>
    PropertyChanged = 2
  end
  object Other: TmevCommandBar
    CommandBarName = 'Other'
    ButtonTypes = {
      00000000}
    Buttons = <>
    PropertyChanged = 1
  end
end
)";

// Changes only the first occurrence. Text that is not found throws, since a case whose edit
// silently did nothing would compare the release with itself.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no " + from);
  return text.replace(at, from.size(), to);
}

// Stamps the text against the released form.
std::vector<std::string> Stamp(std::string& text) {
  // Writes the stamped form back into `text` and parses the release afresh on each call. A second
  // call therefore starts from the stamped form but still compares with the same release.
  vcl::TFormObject form = vcl::ParseTextForm(text);
  const vcl::TFormObject released = vcl::ParseTextForm(kReleased);
  auto lines = mevform::StampForm(form, &released, &CountedTag);
  text = vcl::WriteTextForm(form);
  return lines;
}

// One edit of the released text and the report lines expected for it, in order. The edit is plain
// text replacement, so `from` and `to` carry the form's line breaks and indentation; an empty
// `from` means no edit.
struct ReviseCase {
  const char* name;
  const char* from;
  const char* to;
  std::vector<std::string> lines;
};

class Revisions : public ::testing::TestWithParam<ReviseCase> {};

TEST_P(Revisions, RiseForWhatChangedSinceTheRelease) {
  const ReviseCase& c = GetParam();
  g_tags = 0;
  std::string text = c.from[0] != '\0' ? Replaced(kReleased, c.from, c.to) : kReleased;
  EXPECT_EQ(Stamp(text), c.lines);
  // Stamped twice against the same release, nothing rises again.
  const std::string once = text;
  EXPECT_THAT(Stamp(text), IsEmpty());
  EXPECT_EQ(text, once);
  // The stamped form still reads as a form.
  EXPECT_NO_THROW(vcl::ObjectTextToBinary(text));
}

// A change raises the revision of its own control alone: editing 'Inner' reports 1 -> 2 for it and
// nothing for the popup or bar around it. A revision already above the released one stays, as 7
// does against 1, and as 4 does against 3 when the caption case is stamped again. The added item
// has neither tag nor revision, so it reports a tag first and then 0 -> 1, while its bar reports
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Revisions,
    ::testing::Values(
        ReviseCase{"NothingChanged", "", "", {}},
        ReviseCase{
            "ACaption", "'Grüße'", "'Grüße!'", {"Bar.Buttons[0] 'Grüße!': PropertyChanged 3 -> 4"}},
        ReviseCase{"ANestedControl",
                   "'Inner'\n",
                   "'Inner'\n            Enabled = False\n",
                   {"Bar.Buttons[1].Buttons[0] 'Inner': PropertyChanged 1 -> 2"}},
        ReviseCase{"ABar",
                   "'Other'\n",
                   "'Other'\n    Position = mevMsoBarTop\n",
                   {"Other: PropertyChanged 1 -> 2"}},
        ReviseCase{
            "APopupItself", "'Popup'", "'Menu'", {"Bar.Buttons[1] 'Menu': PropertyChanged 1 -> 2"}},
        // A revision raised by hand already stays.
        ReviseCase{"RaisedByHand",
                   "'Popup'\n        OfficeTag = '{A0000000-0000-0000-0000-000000000002}'\n        "
                   "PropertyChanged = 1",
                   "'Menu'\n        OfficeTag = '{A0000000-0000-0000-0000-000000000002}'\n        "
                   "PropertyChanged = 7",
                   {}},
        // Only a control's items changed: the popup's own properties did not.
        ReviseCase{"AnItemAdded",
                   "ButtonTypes = {\n      00000000}\n    Buttons = <>",
                   "ButtonTypes = {\n      0100000000000000}\n    Buttons = <\n      item\n        "
                   "Caption = 'New'\n      end>",
                   {"Other.Buttons[0] 'New': OfficeTag {00000000-0000-0000-0000-000000000001}",
                    "Other.Buttons[0] 'New': PropertyChanged 0 -> 1"}}),
    ::mev::test::CaseName());

// Tags tie the controls to their released counterparts, since the indexes no longer do: the popup
// was Buttons[1] and is now Buttons[0].
TEST(Stamp, AMovedControlRaisesEveryControlOfItsCollection) {
  // The popup now before the button; the popup's own item stays where it was.
  std::string text = R"(object Module: TmevCOMAddInModule
  object Bar: TmevCommandBar
    CommandBarName = 'Bar'
    ButtonTypes = {
      020000000400000000000000}
    Buttons = <
      item
        Caption = 'Popup'
        OfficeTag = '{A0000000-0000-0000-0000-000000000002}'
        PropertyChanged = 1
        ButtonTypes = {
          0100000000000000}
        Buttons = <
          item
            Caption = 'Inner'
            OfficeTag = '{A0000000-0000-0000-0000-000000000003}'
            PropertyChanged = 1
          end>
      end
      item
        Caption = 'Grüße'
        OfficeTag = '{A0000000-0000-0000-0000-000000000001}'
        PropertyChanged = 3
      end>
    PropertyChanged = 2
  end
end
)";
  // Each control counts on from its own released revision, 1 and 3, though no property of either
  // changed. 'Inner' and the bar are not listed: the raise spreads neither down into the popup's
  // items nor up to the bar.
  EXPECT_THAT(Stamp(text), ElementsAre("Bar.Buttons[0] 'Popup': PropertyChanged 1 -> 2",
                                       "Bar.Buttons[1] 'Grüße': PropertyChanged 3 -> 4"));
  // The order still differs from the release, but 2 and 4 already exceed the released 1 and 3.
  EXPECT_THAT(Stamp(text), IsEmpty());
}

// Fresh controls get a tag and a first revision, once.
TEST(Stamp, GivesEveryControlWithoutATagOneOfItsOwnOnce) {
  g_tags = 0;
  std::string text = R"(object Module: TmevCOMAddInModule
  object Bar: TmevCommandBar
    ButtonTypes = {
      020000000000000004000000}
    Buttons = <
      item
        Caption = 'One'
        PropertyChanged = 1
      end
      item
        OfficeTag = ''
        ButtonTypes = {
          0100000000000000}
        Buttons = <
          item
          end>
      end>
  end
end
)";
  vcl::TFormObject form = vcl::ParseTextForm(text);
  // Without a release, a revision is given only where there is none: 'One' keeps its 1 and gets
  // just a tag, the others go 0 -> 1. Lines and tag numbers follow the form's order, a popup
  // before its items, and a control without a caption is named by its path alone.
  EXPECT_THAT(
      mevform::StampForm(form, nullptr, &CountedTag),
      ElementsAre("Bar.Buttons[0] 'One': OfficeTag {00000000-0000-0000-0000-000000000001}",
                  "Bar.Buttons[1]: OfficeTag {00000000-0000-0000-0000-000000000002}",
                  "Bar.Buttons[1]: PropertyChanged 0 -> 1",
                  "Bar.Buttons[1].Buttons[0]: OfficeTag {00000000-0000-0000-0000-000000000003}",
                  "Bar.Buttons[1].Buttons[0]: PropertyChanged 0 -> 1"));
  text = vcl::WriteTextForm(form);
  // The new tag goes directly after the caption, ahead of the PropertyChanged line that stood
  // there.
  EXPECT_THAT(
      text,
      HasSubstr("Caption = 'One'\n        OfficeTag = '{00000000-0000-0000-0000-000000000001}'"));
  // The second run finds every control tagged.
  form = vcl::ParseTextForm(text);
  EXPECT_THAT(mevform::StampForm(form, nullptr, &CountedTag), IsEmpty());
  EXPECT_EQ(vcl::WriteTextForm(form), text);
}

// A copied control carries the tag of its original; the copy gets one of its own, also in
// another bar, and the original keeps its tag and its record.
TEST(Stamp, GivesACopiedControlATagOfItsOwn) {
  g_tags = 0;
  std::string text = R"(object Module: TmevCOMAddInModule
  object Bar: TmevCommandBar
    ButtonTypes = {
      020000000000000000000000}
    Buttons = <
      item
        Caption = 'Original'
        OfficeTag = '{A0000000-0000-0000-0000-000000000001}'
        PropertyChanged = 3
      end
      item
        Caption = 'Copy'
        OfficeTag = '{A0000000-0000-0000-0000-000000000001}'
        PropertyChanged = 3
      end>
  end
  object Second: TmevCommandBar
    ButtonTypes = {
      0100000000000000}
    Buttons = <
      item
        Caption = 'Another copy'
        OfficeTag = '{a0000000-0000-0000-0000-000000000001}'
        PropertyChanged = 3
      end>
  end
end
)";
  vcl::TFormObject form = vcl::ParseTextForm(text);
  // The first holder in form order keeps the tag, so the original gives no line. Tags are compared
  // across bars and without regard to case: the third control's starts with a small 'a' and still
  // counts as the same. No revision line appears, as the copies already carry 3.
  EXPECT_THAT(mevform::StampForm(form, nullptr, &CountedTag),
              ElementsAre("Bar.Buttons[1] 'Copy': OfficeTag {00000000-0000-0000-0000-000000000001}"
                          " (its tag was also Bar.Buttons[0] 'Original''s)",
                          "Second.Buttons[0] 'Another copy': OfficeTag "
                          "{00000000-0000-0000-0000-000000000002} (its tag was also "
                          "Bar.Buttons[0] 'Original''s)"));
  form = vcl::ParseTextForm(vcl::WriteTextForm(form));
  EXPECT_THAT(mevform::StampForm(form, nullptr, &CountedTag), IsEmpty());
}

TEST(ClassReference, ListsEveryComponentClassWithItsProperties) {
  const std::string reference = mevform::ClassReference();
  // The fragments include the column bars, so a change in the order of columns fails too. The
  // headings end in a line break to keep a longer class name with the same start from matching,
  // and the Position row stops after mevMsoBarTop, leaving the rest of its values open.
  for (const char* expected :
       {"| 0 | `TmevCommandBarButton` | Button |", "| 4 | `TmevCommandBarPopup` | Popup |",
        "## TmevCommandBar\n", "## TmevOlInspectorCommandBar\n", "## TmevBuiltInControl\n",
        "| Position | TmevMsoBarPosition | mevMsoBarFloating | mevMsoBarLeft, mevMsoBarTop,",
        "| SupportedApps | TmevHostAppSet (set of TmevOfficeHostApp) | [ohaExcel] |",
        "| OnClick | event |"}) {
    EXPECT_THAT(reference, HasSubstr(expected));
  }
}

}  // namespace
}  // namespace mev::test
