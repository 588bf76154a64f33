// What `show`, `show --svg` and `expect trace` tell about the bars an add-in built, and the
// boxes a person answers: the host's state as the add-in left it, drawn and written out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/scenario/library.h"
#include "hostsim/scenario/render.h"
#include "hostsim/scenario/render_svg.h"
#include "hostsim/scenario/runner.h"
#include "hostsim/scenario/scenario.h"
#include "platform/os/bitmap_handle.h"
#include "tests/hostsim/face_picture.h"
#include "tests/hostsim/host_fixture.h"
#include "tests/hostsim/scenario_fixture.h"
#include "tests/hostsim/svg_part.h"

namespace mev::hostsim::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". A text without the string gives 0.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each test gets a fresh host with one visible bar. The tests fill it through Add and read it back
// through Svg or RenderBars; bar_ and controls_ keep references to the bar and its collection for
// the length of the test.
class PictureTest : public HostTest {
 protected:
  // A bar "Tools Bar" docked at the top with one control of every kind the picture draws.
  void SetUp() override {
    MakeHost("excel", 11);
    bar_ = Held(Call(Bars(), "Add", {"Tools Bar"}));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
    // empty bar_.
    ASSERT_TRUE(bar_);
    ASSERT_TRUE(Put(bar_.get(), "Position", 1).ok());
    ASSERT_TRUE(Put(bar_.get(), "Visible", true).ok());
    controls_ = Held(Get(bar_.get(), "Controls"));
  }
  // Type 1 makes a button, 4 a box that takes Text, 10 a popup. The check is EXPECT because an
  // ASSERT cannot be used in a function that returns a value.
  Held Add(int type, const char* caption) {
    Held control(Call(controls_.get(), "Add", {type}));
    EXPECT_TRUE(Put(control.get(), "Caption", caption).ok());
    return control;
  }
  // Draws the bars as they stand at the moment of the call, so changes made between two calls show
  // in the second. The list names the popups to draw open, outermost first; empty leaves them all
  // closed.
  std::string Svg(const std::vector<const Control*>& open = {}) {
    return RenderBarsSvg(*Host().ActiveCommandBars(), SvgPicture{"Book1 - Microsoft Excel", open});
  }
  Held bar_;
  Held controls_;
};

TEST_F(PictureTest, SvgDrawsTheAddInsGlyphsCaptionsBoxesAndStates) {
  Held face = Add(1, "Own Face");
  // Pixels are 0xRRGGBB. The mask is white at the second and fourth places, so 0x00FF00 and
  // 0x00FFFF drop out while 0xFF0000 and 0x0000FF stay.
  Held picture = FacePicture({0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF});
  Held mask = FacePicture({0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF});  // white: transparent
  ASSERT_TRUE(Put(face.get(), "Picture", picture.get()).ok());
  ASSERT_TRUE(Put(face.get(), "Mask", mask.get()).ok());
  Held pasted = Add(1, "Pasted Face");
  const uint32_t pixel[1] = {0x123456};
  // The order matters: the clipboard must be open to be emptied and filled, and closed again
  // before PasteFace reads it. Once SetClipboardData succeeds the system owns the bitmap, so the
  // test does not free it.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_BITMAP, os::CreateBitmapHandle(1, 1, pixel)), nullptr);
  CloseClipboard();
  ASSERT_TRUE(Call(pasted.get(), "PasteFace").ok());
  Held words = Add(1, "Words Only");
  ASSERT_TRUE(Put(words.get(), "Style", 2).ok());
  Held off = Add(1, "Switched Off");
  // Style 3 shows icon and caption together, so the disabled look can be checked on both; style 2
  // above shows the caption alone.
  ASSERT_TRUE(Put(off.get(), "Style", 3).ok());
  ASSERT_TRUE(Put(off.get(), "Enabled", false).ok());
  Held gone = Add(1, "Hidden One");
  ASSERT_TRUE(Put(gone.get(), "Visible", false).ok());
  Held box = Add(4, "Size");
  ASSERT_TRUE(Put(box.get(), "Text", "12 pt").ok());
  // The escape character 0x1B is not allowed in XML 1.0, not even as a character reference. Style
  // 2 makes the button draw its caption, so the text does reach the renderer.
  Held odd = Add(1, "Bad\x1b[2J");
  ASSERT_TRUE(Put(odd.get(), "Style", 2).ok());
  Held secret(Call(Bars(), "Add", {"Secret Bar"}));  // an add-in's bar, left hidden

  const std::string svg = Svg();
  // The glyph as given, its masked pixels left out; the pasted one as it was on the clipboard.
  const std::string own = SvgPartTitled(svg, "Own Face");
  EXPECT_THAT(own, HasSubstr("fill=\"#FF0000\""));
  EXPECT_THAT(own, HasSubstr("fill=\"#0000FF\""));
  EXPECT_THAT(own, Not(HasSubstr("#00FF00")));
  EXPECT_THAT(own, Not(HasSubstr("url(#face)")));
  EXPECT_THAT(SvgPartTitled(svg, "Pasted Face"), HasSubstr("fill=\"#123456\""));
  // A toolbar button in the automatic style shows its face, not its caption.
  EXPECT_THAT(own, Not(HasSubstr(">Own Face</text>")));
  EXPECT_THAT(SvgPartTitled(svg, "Words Only"), HasSubstr(">Words Only</text>"));
  const std::string switchedOff = SvgPartTitled(svg, "Switched Off");
  // Colour and caption are matched as one string, which ties the grey to this very text; the faded
  // opacity is checked separately.
  EXPECT_THAT(switchedOff, HasSubstr("fill=\"#8D8D8D\">Switched Off</text>"));
  EXPECT_THAT(switchedOff, HasSubstr("opacity=\"0.35\""));
  // A hidden control on a bar is still drawn, with a dashed outline, rather than left out.
  EXPECT_THAT(SvgPartTitled(svg, "Hidden One"), HasSubstr("stroke-dasharray"));
  EXPECT_THAT(svg, HasSubstr(">12 pt</text>"));
  EXPECT_THAT(svg, HasSubstr(">Secret Bar (hidden)</text>"));
  // Built-in buttons get the neutral face; text that is no XML never reaches the file.
  EXPECT_THAT(SvgPartTitled(svg, "Copy"), HasSubstr("url(#face)"));
  EXPECT_THAT(svg, HasSubstr(">Bad\\x1B[2J</text>"));
  // The last character is left out of the count, so the file may end in a newline. The cast
  // matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 and count as a control
  // character.
  EXPECT_EQ(std::count_if(svg.begin(), svg.end() - 1,
                          [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
            0);
  // "<g" matches any tag whose name begins with g, so the counts agree only while the group is the
  // sole such element.
  EXPECT_EQ(Count(svg, "<g"), Count(svg, "</g>"));
  // With start position 0, rfind can match only at the very beginning, which makes this a "starts
  // with" check.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_THAT(svg, HasSubstr(">Book1 - Microsoft Excel</text>"));
}

TEST_F(PictureTest, APopupIsDrawnOpenOnlyWhenAskedWithThePopupsAboveIt) {
  Held popup = Add(10, "Outer");
  Held menu(Get(popup.get(), "Controls"));
  Held inner(Call(menu.get(), "Add", {10}));
  ASSERT_TRUE(Put(inner.get(), "Caption", "Inner").ok());
  Held innerMenu(Get(inner.get(), "Controls"));
  Held leaf(Call(innerMenu.get(), "Add", {1}));
  ASSERT_TRUE(Put(leaf.get(), "Caption", "Deep Leaf").ok());

  EXPECT_THAT(Svg(), Not(HasSubstr("Inner")));
  // Svg takes the host's own objects, so the interface pointers are turned back into them. The
  // cast gives null for anything but a popup. The pointers are used only while popup and inner are
  // still held.
  auto* outer = dynamic_cast<const PopupControl*>(HostObject::FromUnknown(popup.get()));
  auto* middle = dynamic_cast<const PopupControl*>(HostObject::FromUnknown(inner.get()));
  ASSERT_NE(outer, nullptr);
  // Each popup in the list opens one level: with outer alone, "Inner" appears as a closed entry,
  // and its leaf needs middle in the list as well.
  EXPECT_THAT(Svg({outer}), HasSubstr(">Inner</text>"));
  EXPECT_THAT(Svg({outer}), Not(HasSubstr("Deep Leaf")));
  EXPECT_THAT(Svg({outer, middle}), HasSubstr(">Deep Leaf</text>"));
}

TEST_F(PictureTest, ShowListsProtectionFaceIdStyleAndParameterWhenTheyAreSet) {
  // Protection is a set of flags: 5 is 1 + 4, listed below as two names joined by a plus sign.
  ASSERT_TRUE(Put(bar_.get(), "Protection", 5).ok());
  Held button = Add(1, "Tuned");
  ASSERT_TRUE(Put(button.get(), "FaceId", 59).ok());
  ASSERT_TRUE(Put(button.get(), "Style", 3).ok());
  ASSERT_TRUE(Put(button.get(), "Parameter", "p \"1\"").ok());
  Held plain = Add(1, "Plain");

  std::string text;
  // The newline added to each line lets the expectations pin where a line ends. "up\n" for the
  // plain button thus proves that no face id, style or parameter follows.
  for (const std::string& line : RenderBars(*Host().ActiveCommandBars())) text += line + "\n";
  EXPECT_THAT(text, HasSubstr("bar \"Tools Bar\" top visible enabled custom protection "
                              "nocustomize+nomove\n"));
  EXPECT_THAT(text, HasSubstr("button \"Tuned\" visible enabled up faceid 59 style iconandcaption "
                              "parameter \"p \\\"1\\\"\""));
  EXPECT_THAT(text, HasSubstr("button \"Plain\" visible enabled up\n"));
  // A built-in button's own face is no news.
  EXPECT_THAT(text, HasSubstr("  button \"New\" id 2520 visible enabled up\n"));
}

using PictureScenarioTest = ScenarioTest;

TEST_F(PictureScenarioTest, ShowSvgWritesTheFileAndNamesAPathThatIsNoPopup) {
  RegisterTestAddIn();
  const std::filesystem::path file = machine_->Path() / "bars.svg";
  // The path is quoted in the script so that spaces in it do not split it. After `open` come the
  // bar's name and then the popup on it. ASSERT stops the test here, since without a file there is
  // nothing to read.
  ASSERT_EQ(Run("host excel\nregister mev_hostsim_testaddin\nstart\n"
                "show --svg \"" +
                file.string() + "\" open \"Worksheet Menu Bar\" File\n"),
            0)
      << Output();
  std::ifstream in(file, std::ios::binary);
  std::stringstream svg;
  svg << in.rdbuf();
  EXPECT_THAT(svg.str(), HasSubstr("<title>Test Button</title>"));
  EXPECT_THAT(svg.str(), HasSubstr(">Save</text>"));  // in the open File menu
  EXPECT_EQ(Run("host excel\nstart\nshow --svg \"" + file.string() + "\" open Standard Copy\n"), 1);
  EXPECT_THAT(runner_->Failure(), HasSubstr("\"Copy\" is no popup"));
  // Without a `start` line, `show --svg` fails the run.
  EXPECT_EQ(Run("host excel\nshow --svg \"" + file.string() + "\"\n"), 1);
}

TEST_F(PictureScenarioTest, ExpectTraceFindsACallOfTheAddInAndNamesWhatItMissed) {
  // Quotes are escaped twice, once for C++ and once for the scenario: the script holds \"Test
  // Button\" inside a quoted argument, and the trace is searched for the plain quotes.
  RegisterTestAddIn();
  EXPECT_EQ(Run("host excel\nstart\nexpect trace \"Caption = \\\"Test Button\\\"\"\n"
                "expect trace \".Add(1, missing\"\n"),
            0)
      << Output();
  EXPECT_EQ(Run("host excel\nstart\nexpect trace \"Caption = \\\"Other\\\"\"\n"), 1);
  EXPECT_THAT(runner_->Failure(), HasSubstr("no call in the trace says"));
}

TEST_F(PictureScenarioTest, ABoxNoAnswerLineAnsweredIsAskedOfThePerson) {
  RegisterTestAddIn();
  std::vector<BoxQuestion> asked;
  RunOptions options;
  // The callback stores into a local by reference, so it may be called only while this test is
  // running.
  options.ask = [&](const BoxQuestion& q) {
    asked.push_back(q);
    return 2;  // IDCANCEL: not among an OK box's buttons, so the default answers
  };
  // The first click comes before the `answer` line, so its box finds no queued answer and goes to
  // the callback; the second finds the queued `ok`.
  ASSERT_EQ(Run("host excel\nstart\nclick Standard \"Test Button\"\n"
                "answer ok\nclick Standard \"Test Button\"\n",
                options),
            0)
      << Output();
  // Asked once: the second box had its answer queued.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, "box");
  EXPECT_EQ(asked[0].text, "Clicked Test Button");
  EXPECT_EQ(asked[0].caption, "MevTest");
  // The only button allowed is 1, IDOK, which is why the 2 returned above is not taken as the
  // answer.
  EXPECT_EQ(asked[0].allowed, std::vector<int>{1});
  EXPECT_THAT(Output(), HasSubstr("\"Clicked Test Button\" -> OK"));
}

}  // namespace
}  // namespace mev::hostsim::testing
