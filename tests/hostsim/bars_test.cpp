// The command bar object model as an add-in meets it through IDispatch, against what Office
// does: the built-in catalogue, adding bars and controls, finding, moving, deleting,
// resetting, Office's range checks, faces by version, and the discarded state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostmodel/office.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "platform/os/bitmap_handle.h"
#include "tests/hostsim/face_picture.h"
#include "tests/hostsim/host_fixture.h"

namespace mev::hostsim::testing {
namespace {

using ::testing::HasSubstr;

class BarsTest : public HostTest {
 protected:
  // The constructor calls MakeHost without arguments, so every test begins with a host already
  // running. Tests that need another application or version call MakeHost again and must then
  // fetch their bars and controls anew.
  BarsTest() { MakeHost(); }
  Held Bar(const char* name) { return Held(Get(Bars(), "Item", {name})); }
  // args are positional, in the order the object model's Add takes them: type, ID, parameter,
  // before, temporary. A skipped one is passed as Arg::Missing(), so {1, Arg::Missing(),
  // Arg::Missing(), 1} is a button placed at index 1.
  Held AddControl(IDispatch* bar, std::vector<Arg> args) {
    Held controls(Get(bar, "Controls"));
    return Held(Call(controls.get(), "Add", std::move(args)));
  }
  // Type 1 makes a button. Tag is written only when one is given, so a button made without it
  // keeps the Tag it was created with.
  Held AddButton(IDispatch* bar, const char* caption, const char* tag = "") {
    Held b = AddControl(bar, {1});
    Put(b.get(), "Caption", caption);
    if (*tag) Put(b.get(), "Tag", tag);
    return b;
  }
};

TEST_F(BarsTest, EveryHostStartsWithItsCatalogueOfBuiltInBars) {
  struct Case {
    const char* host;
    const char* menuBar;
  };
  const Case cases[] = {
      {"excel", "Worksheet Menu Bar"}, {"word", "Menu Bar"},   {"outlook", "Menu Bar"},
      {"powerpoint", "Menu Bar"},      {"access", "Menu Bar"}, {"project", "Menu Bar"},
      {"frontpage", "Menu Bar"},       {"visio", "Menu Bar"},  {"publisher", "Menu Bar"}};
  for (const Case& c : cases) {
    MakeHost(c.host);
    Held menu(Get(Bars(), "Item", {c.menuBar}));
    ASSERT_TRUE(menu) << c.host;
    EXPECT_EQ(Get(menu.get(), "Type").Int(), 1) << c.host;
    EXPECT_TRUE(Get(menu.get(), "BuiltIn").Bool()) << c.host;
    // File > Save carries its built-in ID, caption and tooltip.
    Held save(
        Call(menu.get(), "FindControl", {Arg::Missing(), 3, Arg::Missing(), Arg::Missing(), true}));
    // The search passed only the ID, 3, and true for the recursive flag in fifth place. Save sits
    // inside the File popup, and a bar looks into its popups only when that flag is set, so
    // without it nothing would be found here.
    ASSERT_TRUE(save) << c.host;
    EXPECT_EQ(Get(save.get(), "Caption").String(), "&Save") << c.host;
    EXPECT_EQ(Get(save.get(), "TooltipText").String(), "Save") << c.host;
    Held standard(Get(Bars(), "Item", {"standard"}));
    ASSERT_TRUE(standard) << c.host;
    EXPECT_TRUE(Get(standard.get(), "Visible").Bool()) << c.host;
  }
  // A host without command bars does not know the name at all. The lookup fails before anything is
  // invoked, so the error is in hr and not in scode.
  MakeHost("mappoint");
  EXPECT_EQ(Get(App(), "CommandBars").hr, DISP_E_UNKNOWNNAME);
}

TEST_F(BarsTest, TheOutlookInspectorBarsHoldBuiltInControl1079) {
  MakeHost("outlook");
  // OpenWindow returns the index of the new window, and each window carries its own bars
  // collection. The test therefore goes through the window instead of Bars().
  const size_t inspector = Host().OpenWindow(WindowKind::kInspector, "Mail");
  IDispatch* bars = Host().Windows()[inspector].bars.get();
  Held standard(Get(bars, "Item", {"Standard"}));
  Held control(Call(standard.get(), "FindControl", {Arg::Missing(), 1079}));
  ASSERT_TRUE(control);
  EXPECT_TRUE(Get(control.get(), "BuiltIn").Bool());
  // The explorer's bars are another collection: 1079 is not there.
  Held main(Get(Host().Windows()[0].bars.get(), "Item", {"Standard"}));
  EXPECT_FALSE(Held(Call(main.get(), "FindControl", {Arg::Missing(), 1079})));
}

TEST_F(BarsTest, AddingABarRefusesANameInUseAndNamesUnnamedOnes) {
  struct Case {
    const char* name;
    bool accepted;
  };
  // The order of the rows matters. The first two clash with built-in bars, one of them in
  // different case; the third creates "My Bar", and only because of that is "my bar" refused in
  // the fourth.
  const Case cases[] = {
      {"Standard", false}, {"FORMATTING", false}, {"My Bar", true}, {"my bar", false}};
  for (const Case& c : cases) {
    auto r = Call(Bars(), "Add", {c.name});
    EXPECT_EQ(r.ok(), c.accepted) << c.name;
    if (!c.accepted) {
      EXPECT_EQ(r.scode, hr::kInvalidArgument) << c.name;
    }
  }
  // Custom numbers count only the unnamed bars: "My Bar" was added before this one and used none
  // up.
  Held unnamed(Call(Bars(), "Add", {}));
  EXPECT_EQ(Get(unnamed.get(), "Name").String(), "Custom 1");
  EXPECT_FALSE(Get(unnamed.get(), "Visible").Bool());  // a new bar waits to be shown
  EXPECT_EQ(Get(unnamed.get(), "Position").Int(), 4);
  // A name passed as missing is treated like one left out, so the bar gets the next free number
  // even though the other arguments are given.
  Held second(Call(Bars(), "Add", {Arg::Missing(), 1, false, true}));
  EXPECT_EQ(Get(second.get(), "Name").String(), "Custom 2");
  // "Far" is not in use, so the refusal can only come from the position, 7.
  EXPECT_EQ(Call(Bars(), "Add", {"Far", 7}).scode, hr::kInvalidArgument);
}

TEST_F(BarsTest, ControlsAreAddedByTypeOrAsCopiesOfBuiltInOnesAtTheirIndex) {
  Held bar(Call(Bars(), "Add", {"Tools Bar"}));
  struct Case {
    std::vector<Arg> args;
    bool accepted;
    int type;
    const char* className;  // what QueryInterface answers
  };
  // The first argument is a type and the second a built-in ID. When only the ID is given, the type
  // comes from the built-in control: ID 3 yields a type 1 button. A type that cannot be added (5)
  // and an ID the catalogue lacks (999999) are both refused.
  const Case cases[] = {
      {{1}, true, 1, "_CommandBarButton"},
      {{2}, true, 2, "_CommandBarComboBox"},
      {{3}, true, 3, "_CommandBarComboBox"},
      {{4}, true, 4, "_CommandBarComboBox"},
      {{10}, true, 10, "CommandBarPopup"},
      {{5}, false, 0, ""},
      {{Arg::Missing(), 3}, true, 1, "_CommandBarButton"},
      {{Arg::Missing(), 999999}, false, 0, ""},
  };
  for (const Case& c : cases) {
    Held controls(Get(bar.get(), "Controls"));
    auto r = Call(controls.get(), "Add", c.args);
    EXPECT_EQ(r.ok(), c.accepted) << c.type;
    if (!r.ok()) continue;
    Held control(r);
    EXPECT_EQ(Get(control.get(), "Type").Int(), c.type);
    // Types 2, 3 and 4 share the combo box interface, so any class name other than the button's or
    // the popup's falls through to it.
    const IID& iid =
        std::string(c.className) == "_CommandBarButton" ? IidOf<hostmodel::_CommandBarButton>()
        : std::string(c.className) == "CommandBarPopup" ? IidOf<hostmodel::CommandBarPopup>()
                                                        : IidOf<hostmodel::_CommandBarComboBox>();
    void* p = nullptr;
    EXPECT_EQ(control.get()->QueryInterface(iid, &p), S_OK) << c.className;
    // QueryInterface hands out a counted reference. The test needs only the answer, so it gives
    // the reference back at once.
    if (p) static_cast<IUnknown*>(p)->Release();
    // Whatever its specific interface, each control must also answer the common CommandBarControl.
    EXPECT_EQ(control.get()->QueryInterface(IidOf<hostmodel::CommandBarControl>(), &p), S_OK);
    if (p) static_cast<IUnknown*>(p)->Release();
  }
  // The copy of built-in control 3 is Save, with its caption and ID.
  Held copy = AddControl(bar.get(), {Arg::Missing(), 3});
  EXPECT_EQ(Get(copy.get(), "Caption").String(), "&Save");
  EXPECT_EQ(Get(copy.get(), "Id").Int(), 3);
  EXPECT_TRUE(Get(copy.get(), "BuiltIn").Bool());
  // Before is a 1-based index; one past the end appends, beyond that is refused.
  Held first = AddControl(bar.get(), {1, Arg::Missing(), Arg::Missing(), 1});
  EXPECT_EQ(Get(first.get(), "Index").Int(), 1);
  Held controls(Get(bar.get(), "Controls"));
  // By now the bar holds eight controls: six accepted rows, the copy of Save and the button put
  // first. So Before 10 and Before 0 are refused, and Before 9 appends. The two refused calls add
  // nothing, which keeps count valid for the last Add.
  const int count = Get(controls.get(), "Count").Int();
  EXPECT_EQ(Call(controls.get(), "Add", {1, Arg::Missing(), Arg::Missing(), count + 2}).scode,
            hr::kInvalidArgument);
  EXPECT_EQ(Call(controls.get(), "Add", {1, Arg::Missing(), Arg::Missing(), 0}).scode,
            hr::kInvalidArgument);
  Held last = AddControl(bar.get(), {1, Arg::Missing(), Arg::Missing(), count + 1});
  EXPECT_EQ(Get(last.get(), "Index").Int(), count + 1);
}

TEST_F(BarsTest, FindControlAndFindControlsMatchTypeIdTagAndVisibility) {
  Held standard = Bar("Standard");
  Held formatting = Bar("Formatting");
  Held one = AddButton(standard.get(), "One", "shared");
  Held two = AddButton(formatting.get(), "Two", "shared");
  // Two is hidden so that the searches below can tell a visible-only search from a plain one. Its
  // tag is the same as One's, but it sits on another bar.
  Put(two.get(), "Visible", false);
  Held popup = AddControl(formatting.get(), {10});
  // A popup has a Controls collection of its own. This button is one level below the Formatting
  // bar, which is what the recursion checks rely on.
  Held inner(Call(Held(Get(popup.get(), "Controls")).get(), "Add", {1}));
  Put(inner.get(), "Tag", "deep");

  Held found(Call(Bars(), "FindControl", {Arg::Missing(), Arg::Missing(), "shared"}));
  // FindControl returns the first match, here the one on Standard. Comparing raw pointers also
  // requires the host to hand out the same interface pointer each time for the same control.
  EXPECT_EQ(found.get(), one.get());
  Held visibleOnly(Call(Bars(), "FindControl", {Arg::Missing(), Arg::Missing(), "shared", true}));
  EXPECT_EQ(visibleOnly.get(), one.get());
  Held all(Call(Bars(), "FindControls", {Arg::Missing(), Arg::Missing(), "shared"}));
  ASSERT_TRUE(all);
  // Without the visibility argument the hidden button counts too, so there are two matches, in bar
  // order: One, then Two.
  EXPECT_EQ(Get(all.get(), "Count").Int(), 2);
  EXPECT_EQ(Get(all.get(), "Item", {2}).Object(), two.get());
  // None found is Nothing, not an empty collection.
  auto none = Call(Bars(), "FindControls", {Arg::Missing(), Arg::Missing(), "nobody"});
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.Object(), nullptr);
  // The collection looks into popups; a bar only when asked to recurse.
  EXPECT_EQ(Held(Call(Bars(), "FindControl", {Arg::Missing(), Arg::Missing(), "deep"})).get(),
            inner.get());
  EXPECT_FALSE(
      Held(Call(formatting.get(), "FindControl", {Arg::Missing(), Arg::Missing(), "deep"})));
  EXPECT_EQ(Held(Call(formatting.get(), "FindControl",
                      {Arg::Missing(), Arg::Missing(), "deep", Arg::Missing(), true}))
                .get(),
            inner.get());
  // By type and ID: the built-in Copy (19), a button, on the menu and on the toolbar.
  Held copies(Call(Bars(), "FindControls", {1, 19}));
  // The menu and the toolbar each contribute one Copy. The check is a lower bound, so further
  // copies in the catalogue would not break it.
  EXPECT_GE(Get(copies.get(), "Count").Int(), 2);
}

TEST_F(BarsTest, MoveTakesAControlToAnIndexOrAnotherBarButNeverIntoItself) {
  Held bar(Call(Bars(), "Add", {"Moves"}));
  Held a = AddButton(bar.get(), "A"), b = AddButton(bar.get(), "B"), c = AddButton(bar.get(), "C");
  // With the bar argument missing, the control stays on its own bar. A, B, C becomes C, A, B,
  // which puts A at index 2.
  ASSERT_TRUE(Call(c.get(), "Move", {Arg::Missing(), 1}).ok());
  EXPECT_EQ(Get(c.get(), "Index").Int(), 1);
  EXPECT_EQ(Get(a.get(), "Index").Int(), 2);
  Held standard = Bar("Standard");
  // With a bar given, the index counts in the target bar. The old bar loses the control and is
  // left with C and B.
  ASSERT_TRUE(Call(a.get(), "Move", {standard.get(), 1}).ok());
  EXPECT_EQ(Get(Held(Get(a.get(), "Parent")).get(), "Name").String(), "Standard");
  EXPECT_EQ(Get(Held(Get(bar.get(), "Controls")).get(), "Count").Int(), 2);
  Held popup = AddControl(bar.get(), {10});
  // CommandBar is the menu the popup itself opens. Moving the popup there would make it its own
  // container, so the host must refuse.
  Held menu(Get(popup.get(), "CommandBar"));
  EXPECT_EQ(Call(popup.get(), "Move", {menu.get()}).scode, hr::kInvalidArgument);
  // The bar holds three controls at this point, C, B and the popup, so index 9 lies far past the
  // end.
  EXPECT_EQ(Call(b.get(), "Move", {Arg::Missing(), 9}).scode, hr::kInvalidArgument);
}

TEST_F(BarsTest, DeletedControlsAndBarsFailEveryCall) {
  Held bar(Call(Bars(), "Add", {"Doomed"}));
  Held button = AddButton(bar.get(), "Gone");
  // Delete ends the control but not the reference the test holds. The object has to stay callable
  // and answer each later call with kDiscarded.
  ASSERT_TRUE(Call(button.get(), "Delete").ok());
  for (const char* member : {"Caption", "HelpFile", "Tag", "Index"}) {
    auto r = Get(button.get(), member);
    EXPECT_EQ(r.scode, hr::kDiscarded) << member;
  }
  // Writing fails the same way as reading, even for a property as passive as HelpFile.
  EXPECT_EQ(Put(button.get(), "HelpFile", "x.chm").scode, hr::kDiscarded);
  Held kept = AddButton(bar.get(), "Kept");
  // The button "Kept" is never deleted itself; deleting its bar must discard it along with the
  // bar.
  ASSERT_TRUE(Call(bar.get(), "Delete").ok());
  EXPECT_EQ(Get(kept.get(), "Caption").scode, hr::kDiscarded);
  EXPECT_EQ(Get(bar.get(), "Name").scode, hr::kDiscarded);
  EXPECT_FALSE(Held(Get(Bars(), "Item", {"Doomed"})));
  // Built-in bars cannot be deleted.
  EXPECT_FALSE(Call(Bar("Standard").get(), "Delete").ok());
}

TEST_F(BarsTest, ResetTakesABuiltInControlBackToItsCaptionActionAndTag) {
  Held save(Call(Bars(), "FindControl", {Arg::Missing(), 3}));
  // These three properties are the ones an add-in typically changes when it hooks a built-in
  // control. Reset has to undo them all: the caption returns to "&Save", and the action and tag
  // become empty.
  Put(save.get(), "Caption", "Keep it");
  Put(save.get(), "OnAction", "!<Some.AddIn>");
  Put(save.get(), "Tag", "hooked");
  ASSERT_TRUE(Call(save.get(), "Reset").ok());
  EXPECT_EQ(Get(save.get(), "Caption").String(), "&Save");
  EXPECT_EQ(Get(save.get(), "OnAction").String(), "");
  EXPECT_EQ(Get(save.get(), "Tag").String(), "");
  // An add-in's own control keeps what it has.
  Held mine = AddButton(Bar("Standard").get(), "Mine", "t");
  // The result is left unchecked on purpose of the comparison below: what counts is that the
  // caption survives, whether or not the call succeeds.
  Call(mine.get(), "Reset");
  EXPECT_EQ(Get(mine.get(), "Caption").String(), "Mine");
}

TEST_F(BarsTest, PropertiesRefuseValuesOutsideOfficesRanges) {
  Held bar(Call(Bars(), "Add", {"Ranges"}));
  Held button = AddButton(bar.get(), "B");
  Held combo = AddControl(bar.get(), {4});
  // Two items fix the limits for the list rows below: ListIndex 2 is the last one valid, 3 is past
  // the end, and a ListHeaderCount of 5 exceeds the list.
  Call(combo.get(), "AddItem", {"one"});
  Call(combo.get(), "AddItem", {"two"});
  struct Case {
    IDispatch* object;
    const char* property;
    int value;
    bool accepted;
  };
  // The rows run in order on shared objects, so an accepted value stays in force for the next row.
  // Position 0 must come before Protection 127: that value includes the bit 16 which, as shown at
  // the end, locks the position. State and Style accept sets of values and not ranges: State takes
  // -1, 0 and 2 but not 1, and a button's Style takes 7 and 15 but not 4.
  const Case cases[] = {
      {button.get(), "State", 0, true},
      {button.get(), "State", -1, true},
      {button.get(), "State", 2, true},
      {button.get(), "State", 1, false},
      {button.get(), "Style", 7, true},
      {button.get(), "Style", 15, true},
      {button.get(), "Style", 4, false},
      {button.get(), "FaceId", -1, false},
      {button.get(), "HyperlinkType", 2, true},
      {button.get(), "HyperlinkType", 3, false},
      {button.get(), "Priority", 7, true},
      {button.get(), "Priority", 8, false},
      {button.get(), "Width", -1, false},
      {bar.get(), "Position", 7, false},
      {bar.get(), "Position", 5, false},
      {bar.get(), "Position", 6, false},
      {bar.get(), "Position", 0, true},
      {bar.get(), "Protection", 127, true},
      {bar.get(), "Protection", 128, false},
      {bar.get(), "RowIndex", -2, false},
      {combo.get(), "Style", 1, true},
      {combo.get(), "Style", 2, false},
      {combo.get(), "DropDownWidth", -1, true},
      {combo.get(), "DropDownWidth", -2, false},
      {combo.get(), "ListIndex", 2, true},
      {combo.get(), "ListIndex", 3, false},
      {combo.get(), "ListHeaderCount", -1, true},
      {combo.get(), "ListHeaderCount", 5, false},
      {combo.get(), "DropDownLines", -1, false},
  };
  for (const Case& c : cases) {
    auto r = Put(c.object, c.property, c.value);
    EXPECT_EQ(r.ok(), c.accepted) << c.property << " " << c.value;
    if (!c.accepted) {
      EXPECT_EQ(r.scode, hr::kInvalidArgument) << c.property << " " << c.value;
    }
  }
  // A protected bar keeps its place.
  Put(bar.get(), "Protection", 16);
  EXPECT_FALSE(Put(bar.get(), "Position", 1).ok());
}

TEST_F(BarsTest, ComboBoxesKeepTheirListTextAndIndex) {
  Held bar(Call(Bars(), "Add", {"Combos"}));
  Held combo = AddControl(bar.get(), {4});
  Call(combo.get(), "AddItem", {"b"});
  // The second argument is a 1-based insertion point, so "a" goes ahead of "b" and the list reads
  // a, b. With two items, index 4 is refused.
  Call(combo.get(), "AddItem", {"a", 1});
  EXPECT_EQ(Get(combo.get(), "ListCount").Int(), 2);
  EXPECT_EQ(Get(combo.get(), "List", {1}).String(), "a");
  EXPECT_EQ(Call(combo.get(), "AddItem", {"x", 4}).scode, hr::kInvalidArgument);
  // Index and text follow each other both ways: choosing item 2 sets the text to "b", and writing
  // "a" moves the index to 1.
  Put(combo.get(), "ListIndex", 2);
  EXPECT_EQ(Get(combo.get(), "Text").String(), "b");
  Put(combo.get(), "Text", "a");
  EXPECT_EQ(Get(combo.get(), "ListIndex").Int(), 1);
  Call(combo.get(), "Clear");
  EXPECT_EQ(Get(combo.get(), "ListCount").Int(), 0);
  // Index 0 means no item is selected, the only state an empty list can have.
  EXPECT_EQ(Get(combo.get(), "ListIndex").Int(), 0);
  // An edit box has no list.
  Held edit = AddControl(bar.get(), {2});
  EXPECT_FALSE(Call(edit.get(), "AddItem", {"x"}).ok());
  EXPECT_FALSE(Put(edit.get(), "DropDownLines", 3).ok());
  EXPECT_FALSE(Put(edit.get(), "DropDownWidth", 50).ok());
  EXPECT_TRUE(Put(edit.get(), "Text", "typed").ok());
  // Clear succeeds although there is no list to empty; on an edit box it wipes the typed text.
  EXPECT_TRUE(Call(edit.get(), "Clear").ok());
  EXPECT_EQ(Get(edit.get(), "Text").String(), "");
}

TEST_F(BarsTest, ABuiltInComboBoxKeepsItsListToItself) {
  // A copy of the Font box, as an add-in adds one.
  Held font = AddControl(Bar("Formatting").get(), {4, 1728});
  // call tells a method from a property: methods receive args as they are, while a property put
  // uses just the first element, so args must not be empty for those rows.
  const struct {
    const char* member;
    bool call;
    std::vector<Arg> args;
  } refused[] = {
      {"AddItem", true, {"Arial"}},
      {"RemoveItem", true, {1}},
      {"Clear", true, {}},
      {"DropDownLines", false, {4}},
      {"DropDownWidth", false, {80}},
      {"ListHeaderCount", false, {0}},
  };
  for (const auto& r : refused) {
    const auto result =
        r.call ? Call(font.get(), r.member, r.args) : Put(font.get(), r.member, r.args.front());
    EXPECT_FALSE(result.ok()) << r.member;
    // The values themselves would be fine on an add-in's own combo box, so the error is
    // kMethodFailed and not kInvalidArgument.
    EXPECT_EQ(result.scode, hr::kMethodFailed) << r.member;
  }
  // Only the list is closed. An add-in can still set the style and the text, even to the same
  // "Arial" that AddItem refused.
  EXPECT_TRUE(Put(font.get(), "Style", 1).ok());
  EXPECT_TRUE(Put(font.get(), "Text", "Arial").ok());
}

TEST_F(BarsTest, PicturesExistFromVersion10AndPasteFaceNeedsABitmapOnTheClipboard) {
  struct Case {
    int version;
    bool pictures;
  };
  for (const Case c : {Case{9, false}, Case{10, true}, Case{11, true}}) {
    MakeHost("excel", c.version);
    Held button = AddButton(Bar("Standard").get(), "Face");
    auto read = Get(button.get(), "Picture");
    EXPECT_EQ(read.ok(), c.pictures) << c.version;
    if (!c.pictures) {
      // Unlike a host without command bars, version 9 still resolves the name Picture. The failure
      // comes from the call itself and arrives as the scode of an exception.
      EXPECT_EQ(read.scode, DISP_E_MEMBERNOTFOUND) << c.version;
    }
    // Something that is no picture is refused where pictures exist.
    auto put = Put(button.get(), "Picture", Bars());
    EXPECT_FALSE(put.ok()) << c.version;
  }
  Held button = AddButton(Bar("Standard").get(), "Face");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The clipboard is closed again before PasteFace, because it can be open for only one window at
  // a time.
  CloseClipboard();
  EXPECT_FALSE(Call(button.get(), "PasteFace").ok());
}

TEST_F(BarsTest, AFaceComesAsPictureAndMaskOrFromTheClipboardBitmap) {
  const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // Picture and mask are separate objects with equal pixels, so the identity check below shows
  // that reading Picture returns the very object that was put, not the mask or a look-alike.
  Held picture = FacePicture(pixels);
  Held mask = FacePicture(pixels);
  ASSERT_TRUE(picture);
  for (int version : {9, 10}) {
    MakeHost("excel", version);
    Held button = AddButton(Bar("Standard").get(), "Face");
    // The face's origin is not visible through IDispatch, so the test reaches the host's own
    // object behind the interface pointer. The cast to a reference throws if that object is not a
    // Control.
    auto& control = dynamic_cast<Control&>(*HostObject::FromUnknown(button.get()));
    auto put = Put(button.get(), "Picture", picture.get());
    EXPECT_EQ(put.ok(), version >= 10) << version;
    if (version < 10) continue;
    ASSERT_TRUE(Put(button.get(), "Mask", mask.get()).ok());
    EXPECT_EQ(Get(button.get(), "Picture").Object(), picture.get());
    EXPECT_EQ(control.State().face, "picture+mask");
  }
  // On any version a face can come from a bitmap on the clipboard.
  MakeHost("excel", 9);
  Held button = AddButton(Bar("Standard").get(), "Pasted");
  const uint32_t pixel[1] = {0x123456};
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Once SetClipboardData succeeds the system owns the bitmap, so the test must not delete it.
  ASSERT_NE(SetClipboardData(CF_BITMAP, os::CreateBitmapHandle(1, 1, pixel)), nullptr);
  CloseClipboard();
  ASSERT_TRUE(Call(button.get(), "PasteFace").ok());
  EXPECT_EQ(dynamic_cast<Control&>(*HostObject::FromUnknown(button.get())).State().face, "pasted");
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptying the clipboard frees the bitmap and keeps it from reaching a later test.
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(BarsTest, QuittingDiscardsEveryObjectAnAddInStillHolds) {
  Held bar = Bar("Standard");
  Held button = AddButton(bar.get(), "Held");
  Held app(Get(Bars(), "Application"));
  Host().Quit();
  // The three are bar, button and app. The Controls collection that AddButton fetched was already
  // released when the helper returned, so it does not count. Another Held in this test would
  // change the number here and in the transcript line.
  EXPECT_EQ(*Host().LastLedger(), 3u);
  EXPECT_TRUE(TranscriptHas("ledger: 3 references"));
  // The references outlive Quit, so the objects must remain in memory and answer kDiscarded until
  // they are released.
  EXPECT_EQ(Get(button.get(), "Caption").scode, hr::kDiscarded);
  EXPECT_EQ(Get(bar.get(), "Name").scode, hr::kDiscarded);
  EXPECT_EQ(Get(app.get(), "Name").scode, hr::kDiscarded);
}

}  // namespace
}  // namespace mev::hostsim::testing
