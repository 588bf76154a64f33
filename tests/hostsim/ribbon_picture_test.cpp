// What `show ribbon --svg` draws of a tab like the Excel example's: the controls the user sees
// in their states, nothing of what is hidden, and the same picture every time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostsim/ribbon/ribbon_view.h"
#include "hostsim/scenario/render_ribbon_svg.h"
#include "tests/hostsim/svg_part.h"

namespace mev::hostsim {
namespace {

using ::mev::hostsim::testing::SvgPartTitled;

using ::testing::HasSubstr;
using ::testing::Not;

ShownControl Make(std::string kind, std::string id, std::string label) {
  ShownControl c;
  c.kind = std::move(kind);
  c.id = std::move(id);
  c.label = std::move(label);
  return c;
}

// Excel's Home tab and the example's Demo tab: a large button with the add-in's picture, a
// pressed toggle, a drop-down on its second item, a disabled button, a hidden one, a check box,
// an edit box with text, a separator and a launcher.
std::vector<ShownControl> DemoTabs() {
  ShownControl home = Make("tab", "TabHome", "Home");
  home.builtIn = true;
  ShownControl demo = Make("tab", "DemoTab", "Demo");
  ShownControl group = Make("group", "CounterGroup", "Counter");
  ShownControl count = Make("button", "CountButton", "Count (2)");
  count.size = 1;
  count.imagePixels = {2, 1, {0xFF0000, 0x00FF00}};
  ShownControl bold = Make("toggleButton", "BoldToggle", "Bold");
  bold.pressed = true;
  bold.image = "imageMso Bold";
  ShownControl colour = Make("dropDown", "ColourList", "Colour");
  colour.items = {{"Red", "Red", {}}, {"Green", "Green & Co", {}}};
  colour.selected = 1;
  ShownControl reset = Make("button", "ResetButton", "Reset");
  reset.enabled = false;
  ShownControl secret = Make("button", "SecretButton", "Secret");
  secret.visible = false;
  ShownControl check = Make("checkBox", "Check", "Totals");
  check.pressed = true;
  ShownControl note = Make("editBox", "Note", "Note");
  note.text = "Hello <world>";
  ShownControl launcher = Make("dialogBoxLauncher", "", "");
  launcher.children.push_back(Make("button", "More", "More options"));
  for (ShownControl* c : {&count, &bold, &colour, &reset, &secret}) {
    group.children.push_back(std::move(*c));
  }
  group.children.push_back(Make("separator", "Sep", ""));
  for (ShownControl* c : {&check, &note, &launcher}) group.children.push_back(std::move(*c));
  demo.children.push_back(std::move(group));
  ShownControl hiddenGroup = Make("group", "Hidden", "Ghost group");
  hiddenGroup.visible = false;
  demo.children.push_back(std::move(hiddenGroup));
  ShownControl hiddenTab = Make("tab", "HiddenTab", "Ghost tab");
  hiddenTab.visible = false;
  return {std::move(home), std::move(demo), std::move(hiddenTab)};
}

TEST(RibbonPictureTest, TheOpenTabShowsEachControlInItsState) {
  const std::string svg = RenderRibbonSvg(DemoTabs(), {"Book1 - Microsoft Excel", "DemoTab"});
  EXPECT_THAT(svg, HasSubstr("Book1 - Microsoft Excel"));
  EXPECT_THAT(SvgPartTitled(svg, "Demo"), HasSubstr("class=\"selected\""));
  EXPECT_THAT(SvgPartTitled(svg, "Home"), Not(HasSubstr("class=\"selected\"")));
  // The group with its label; the controls with theirs.
  EXPECT_THAT(SvgPartTitled(svg, "Counter"), HasSubstr(">Counter</text>"));
  for (const char* label : {"Count (2)", "Bold", "Colour", "Reset", "Totals", "Note"}) {
    EXPECT_THAT(svg, HasSubstr(std::string(">") + label + "</text>")) << label;
  }
  // The add-in's own picture in its colours; Office's own image as a placeholder.
  EXPECT_THAT(SvgPartTitled(svg, "Count (2)"), HasSubstr("fill=\"#FF0000\""));
  EXPECT_THAT(SvgPartTitled(svg, "Count (2)"), HasSubstr("fill=\"#00FF00\""));
  EXPECT_THAT(SvgPartTitled(svg, "Bold"), HasSubstr("url(#face)"));
  EXPECT_THAT(SvgPartTitled(svg, "Bold"), HasSubstr("class=\"pressed\""));
  EXPECT_THAT(SvgPartTitled(svg, "Totals"), HasSubstr("class=\"ticked\""));
  EXPECT_THAT(SvgPartTitled(svg, "Count (2)"), Not(HasSubstr("class=\"pressed\"")));
  // The drop-down shows its selected item; texts are escaped.
  EXPECT_THAT(SvgPartTitled(svg, "Colour"), HasSubstr(">Green &amp; Co</text>"));
  EXPECT_THAT(SvgPartTitled(svg, "Note"), HasSubstr(">Hello &lt;world&gt;</text>"));
  // Disabled greyed, enabled not.
  EXPECT_THAT(SvgPartTitled(svg, "Reset"), HasSubstr("#8D8D8D"));
  EXPECT_THAT(SvgPartTitled(svg, "Count (2)"), Not(HasSubstr("#8D8D8D")));
  EXPECT_THAT(SvgPartTitled(svg, "More options"), HasSubstr("class=\"launcher\""));
  // What is hidden is not drawn at all.
  for (const char* hidden : {"Secret", "Ghost group", "Ghost tab"}) {
    EXPECT_THAT(svg, Not(HasSubstr(hidden))) << hidden;
  }
}

TEST(RibbonPictureTest, TheSamePictureEachTimeAndTheFirstTabWhenNoneIsNamed) {
  const std::vector<ShownControl> tabs = DemoTabs();
  const std::string first = RenderRibbonSvg(tabs, {"Book1", "Demo"});
  EXPECT_EQ(first, RenderRibbonSvg(tabs, {"Book1", "Demo"}));
  EXPECT_EQ(first, RenderRibbonSvg(DemoTabs(), {"Book1", "Demo"}));
  // Office opens on its first tab: Home, which holds no group of the add-in.
  const std::string opened = RenderRibbonSvg(tabs, {"Book1", ""});
  EXPECT_THAT(SvgPartTitled(opened, "Home"), HasSubstr("class=\"selected\""));
  EXPECT_THAT(opened, Not(HasSubstr(">Counter</text>")));
  EXPECT_THAT(RenderRibbonSvg({}, {"Book1", ""}), HasSubstr("no ribbon"));
}

}  // namespace
}  // namespace mev::hostsim
