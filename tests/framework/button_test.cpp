// Buttons in the host: the state and style mappings, what ApplyProperties pushes and records,
// the action of copies of built-in buttons, and clicks without a handler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/host/host_calls.h"
#include "tests/framework/bar_fixture.h"
#include "tests/framework/test_addin.h"

namespace mev::test {
namespace {

// Works on both sides of a placed button: its setters on one, the simulated host's state on the
// other.
class ButtonTest : public BarHostTest {
 protected:
  // Build connects the bar and places the button, so on return the host has a control with the
  // button's tag.
  TmevCommandBarButton& Placed(bool temporary = true) {
    auto& bar = NewBar("Buttons", temporary);
    auto& button = AddButton(bar, "Button");
    Build(bar);
    return button;
  }
  // Finds the control by tag and does not check for null, so the button must already be placed.
  // The reference is writable, which lets tests play the host changing a value.
  hostsim::ControlState& HostState(const TmevCommandBarButton& button) {
    return HostControl(button.StoredOfficeTag())->State();
  }
};

TEST_F(ButtonTest, StateAndStyleMapToTheHostsValuesBothWays) {
  Boot();
  auto& button = Placed();
  const struct {
    TmevMsoButtonState state;
    int host;
  } states[] = {{mevMsoButtonUp, 0}, {mevMsoButtonDown, -1}, {mevMsoButtonMixed, 2}};
  for (const auto& s : states) {
    button.SetState(s.state);
    EXPECT_EQ(HostState(button).state, s.host) << int(s.state);
    EXPECT_EQ(button.State(), s.state) << int(s.state);
  }
  // The host's value is outside the table, and the getter has to settle on one of the three states
  // instead of failing.
  HostState(button).state = 1;  // not a value of the mapping
  EXPECT_EQ(button.State(), mevMsoButtonMixed);

  // The index is the enum's value and the entry the host's, so style 4 is written as 7 and 7 is
  // read back as 4.
  const int styles[] = {0, 1, 2, 3, 7, 11, 14, 15};
  for (int i = 0; i < 8; ++i) {
    const auto style = static_cast<TmevMsoButtonStyle>(i);
    button.SetStyle(style);
    EXPECT_EQ(HostState(button).style, styles[i]) << i;
    HostState(button).style = 0;
    HostState(button).style = styles[i];
    EXPECT_EQ(button.Style(), style) << i;
  }
  // An unlisted style also needs a defined result.
  HostState(button).style = 5;
  EXPECT_EQ(button.Style(), mevMsoButtonIconAndWrapCaptionBelow);
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

TEST_F(ButtonTest, ApplyKeepsTheHostsFaceWithoutFaceIDOrGlyphAndPushesTheRest) {
  Boot();
  auto& bar = NewBar("Faces", true);
  auto& plain = AddButton(bar, "Plain");
  plain.SetShortcutText(ToWide("Ctrl+K"));
  plain.SetStyle(mevMsoButtonCaption);
  plain.SetHyperlinkType(mevMsoCommandBarButtonHyperlinkOpen);
  auto& faced = AddButton(bar, "Faced");
  faced.SetFaceID(59);
  // Connecting and placing are done step by step here, so that the host's face can be planted
  // after the placement and before the next ApplyProperties.
  Connect(bar);
  PlaceControl(plain, bar, nullptr);
  HostState(plain).faceId = 17;  // the host's own face
  HostState(plain).face = "picture";
  plain.ApplyProperties();
  EXPECT_EQ(HostState(plain).faceId, 17);
  EXPECT_EQ(HostState(plain).face, "picture");
  EXPECT_EQ(ToAnsi(HostState(plain).shortcutText), "Ctrl+K");
  EXPECT_EQ(HostState(plain).style, 2);
  EXPECT_EQ(HostState(plain).hyperlinkType, 1);
  PlaceControl(faced, bar, nullptr);
  // With a FaceID set, placing the button is enough to push it.
  EXPECT_EQ(HostState(faced).faceId, 59);
}

// The recorded revision is what lets a later start skip a persistent button that has not changed.
TEST_F(ButtonTest, PersistentButtonsRecordTheirRevisionAfterEveryApplyTemporaryOnesNever) {
  Boot();
  auto& temporary = Placed(true);
  EXPECT_FALSE(Record(true, ToAnsi(temporary.StoredOfficeTag())));
  Restart();
  auto& bar = NewBar("Persistent");
  auto& button = AddButton(bar, "Recorded");
  // Set directly to have known numbers: 5 is recorded by the build, and raising it to 6 makes one
  // more apply due.
  button.FRevision = 5;
  Build(bar);
  EXPECT_EQ(Record(true, ToAnsi(button.StoredOfficeTag())), 5);
  button.FRevision = 6;
  EXPECT_TRUE(button.ApplyProperties());
  EXPECT_EQ(Record(true, ToAnsi(button.StoredOfficeTag())), 6);
  EXPECT_FALSE(button.ApplyProperties());  // recorded with this revision: nothing is due
}

TEST_F(ButtonTest, DisableStandardActionSetsTheActionOfCopiesOnly) {
  Boot();
  auto& bar = NewBar("Actions", true);
  auto& own = AddButton(bar, "Own");
  own.SetDisableStandardAction(true);
  auto& takenOver = AddButton(bar, "Save");
  takenOver.SetOfficeID(3);
  takenOver.SetDisableStandardAction(true);
  auto& kept = AddButton(bar, "Copy");
  kept.SetOfficeID(19);
  Connect(bar);
  // Places the buttons in the order they were added. Only the second and third have an OfficeID
  // and so become copies of built-in ones.
  for (int i = 0; i < 3; ++i) PlaceControl(*bar.Controls()->Control(i), bar, nullptr);
  EXPECT_EQ(ToAnsi(HostState(takenOver).onAction), "!<" + TestFactory().ProgID() + ">");
  EXPECT_EQ(ToAnsi(HostState(kept).onAction), "");
  EXPECT_EQ(HostState(kept).id, 19);
  // A copy, since Restart ends the session this button belongs to.
  const WideString ownTag(own.StoredOfficeTag());
  ClearTrace();
  Restart();
  auto& again = NewBar("Actions", true);
  auto& ownAgain = AddButton(again, "Own");
  ownAgain.SetOfficeTag(ownTag);
  ownAgain.SetDisableStandardAction(true);
  Build(again);
  // The button is no copy of a built-in one, so there is no standard action to replace and
  // OnAction is neither read nor written.
  EXPECT_EQ(Calls("OnAction"), 0u);
}

TEST_F(ButtonTest, AClickWithoutOnClickDoesNothing) {
  Boot();
  auto& button = Placed();
  // The event still reaches the button; with OnClick unassigned it must end there without an error
  // or a box.
  HostControl(button.StoredOfficeTag())->UserClick();
  EXPECT_THAT(errors, ::testing::IsEmpty());
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ButtonTest, AssignCopiesTheButtonsValuesButNotItsHandlerOrAction) {
  Boot();
  auto& bar = NewBar("Assigned", true);
  auto& source = AddButton(bar, "Source");
  source.SetFaceID(12);
  source.SetState(mevMsoButtonDown);
  source.SetStyle(mevMsoButtonIconAndCaption);
  source.SetDisableStandardAction(true);
  source.SetGlyphTransparentColor(vcl::clWhite);
  vcl::TBitmap glyph(2, 2);
  source.SetGlyph(&glyph);
  source.OnClick = vcl::TNotifyEvent([](vcl::TObject*) {});
  // The cast relies on kKindButton making the collection create a button.
  auto& target = *static_cast<TmevCommandBarButton*>(bar.Controls()->AddControl(kKindButton));
  target.Assign(&source);
  EXPECT_EQ(target.FaceID(), 12);
  EXPECT_EQ(target.State(), mevMsoButtonDown);
  EXPECT_EQ(target.Style(), mevMsoButtonIconAndCaption);
  EXPECT_EQ(target.GlyphTransparentColor(), vcl::clWhite);
  EXPECT_EQ(target.Glyph()->Width(), 2);
  // The source has both the flag and a handler set, so these two checks would fail if Assign
  // copied everything.
  EXPECT_FALSE(target.DisableStandardAction());
  EXPECT_FALSE(target.OnClick.Assigned());
  EXPECT_EQ(ToAnsi(target.Caption()), "Source");
}

}  // namespace
}  // namespace mev::test
