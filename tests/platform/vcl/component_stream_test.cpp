// Components written to and read from form streams through their published properties.
#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/vcl/test_classes.h"
#include "tests/platform/vcl/test_util.h"

namespace mev::vcl::test {
namespace {

// The forms are stored as text and converted first, so the tests read the binary format.
std::vector<uint8_t> CorpusBinary(const std::string& name) {
  return ObjectTextToBinary(ReadFile(std::string(MEV_VCL_FORMS_DIR) + "/" + name));
}

// The module exists before reading and is filled in place; its owning pointer frees it if the read
// throws.
std::unique_ptr<TTestModule> ReadModule(const std::vector<uint8_t>& bin) {
  auto m = std::make_unique<TTestModule>(nullptr);
  ReadComponentFromBytes(bin, m.get());
  return m;
}

TEST(ComponentStream, ReadsEveryPropertyKindFromTheForm) {
  auto m = ReadModule(CorpusBinary("module.dfm"));
  EXPECT_EQ(m->Name(), "Module1");
  EXPECT_EQ(m->Title, "Form one");
  EXPECT_EQ(m->DesignLeft(), 200);
  EXPECT_EQ(m->DesignTop(), 100);
  ASSERT_EQ(m->ComponentCount(), 2);
  // The reader fills the module's field for the component of that name. It must be the same object
  // as the first owned component, not a second one.
  TWidget* w = m->Widget1;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w, m->Components(0));
  EXPECT_EQ(w->Count(), 7);
  // Too large for 32 bits, so it shows that the value is carried in 64.
  EXPECT_EQ(w->Big, 5000000000);
  EXPECT_EQ(w->Shade, shDark);
  // A set is held as a mask with one bit for each enumeration value, at the position of its
  // ordinal.
  EXPECT_EQ(w->Shades, (1u << shLight) | (1u << shDark));
  EXPECT_TRUE(w->Flag);
  EXPECT_EQ(w->Enabled, 0);
  EXPECT_EQ(w->Text, "It's\r\ntwo lines");
  EXPECT_EQ(w->Caption, FromUtf16(u"caf\u00e9"));
  EXPECT_EQ(w->Ratio, 2.5);
  // Each line ends with a line break in Text, the last one included.
  EXPECT_EQ(w->Lines()->Text(),
            std::string("first") + std::string(sLineBreak) + "second" + std::string(sLineBreak));
  ASSERT_EQ(w->Items()->Count(), 2);
  auto* item0 = static_cast<TTestItem*>(w->Items()->Items(0));
  auto* item1 = static_cast<TTestItem*>(w->Items()->Items(1));
  EXPECT_EQ(item0->Caption, AnsiToWide("one"));
  EXPECT_EQ(item0->Value, 1);
  EXPECT_EQ(item1->Shade, shMedium);
  EXPECT_EQ(w->DesignLeft(), 16);
  // A reference to a component further down the form is resolved after the whole form.
  EXPECT_EQ(w->Buddy(), m->Widget2);
  // Events bind to the root's methods by name.
  ASSERT_TRUE(w->OnClick.Assigned());
  EXPECT_EQ(w->OnClick.Name(), "WidgetClick");
  // An event holds both a method and the instance to call it on, here the module that was read.
  EXPECT_EQ(w->OnClick.Data(), m.get());
  w->OnClick(w);
  EXPECT_EQ(m->clicks, std::vector<TObject*>{w});
  // The handler sets this through a reference, so the test sees that the second argument really
  // reaches it.
  bool handled = false;
  w->OnQuery(w, handled);
  EXPECT_TRUE(handled);
  // Loaded ran once per component, still in the loading state, which is over now.
  EXPECT_EQ(w->loadedCalls, 1);
  EXPECT_TRUE(w->loadingSeenInLoaded);
  EXPECT_EQ(w->ComponentState() & (csLoading | csReading), 0u);
  EXPECT_EQ(m->ComponentState() & (csLoading | csReading), 0u);
}

TEST(ComponentStream, WritesWhatItReadsAndLeavesDefaultsOut) {
  const std::vector<uint8_t> bin = CorpusBinary("module.dfm");
  auto m = ReadModule(bin);
  // The text comparison makes a mismatch readable; the byte comparison after it also catches
  // differences that the text form would hide.
  EXPECT_EQ(ObjectBinaryToText(WriteComponentToBytes(m.get())), ObjectBinaryToText(bin));
  EXPECT_EQ(WriteComponentToBytes(m.get()), bin);
  EXPECT_EQ(m->ComponentState() & csWriting, 0u);

  // A fresh widget: only the properties without a declared default appear.
  TTestModule fresh(nullptr);
  fresh.SetName("Fresh");
  auto* w = new TWidget(&fresh);
  w->SetName("W");
  // Text, Caption, Ratio and Items are written even when empty or zero, while the others are left
  // out at their defaults.
  EXPECT_EQ(ObjectBinaryToText(WriteComponentToBytes(&fresh)),
            "object Fresh: TTestModule\n"
            "  object W: TWidget\n"
            "    Text = ''\n"
            "    Caption = ''\n"
            "    Ratio = 0.0\n"
            "    Items = <>\n"
            "  end\n"
            "end\n");
  // 16-bit booleans compare with their default by truth.
  w->Enabled = 1;
  // 1 is not the -1 in which a true value is normally stored, yet it counts as the same and is not
  // written.
  EXPECT_EQ(ObjectBinaryToText(WriteComponentToBytes(&fresh)).find("Enabled"), std::string::npos);
}

TEST(ComponentStream, CollectionOrderNumbersAreSkipped) {
  auto m = ReadModule(CorpusBinary("bar.dfm"));
  auto* bar = static_cast<TWidget*>(m->FindComponent("Bar1"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->Items()->Count(), 2);
  // The second item's caption shows that skipping the order numbers leaves the reader in the right
  // place for what follows.
  EXPECT_EQ(static_cast<TTestItem*>(bar->Items()->Items(1))->Caption, AnsiToWide("Button2"));
}

TEST(ComponentStream, ReadingACollectionReplacesItsItemsInOneUpdate) {
  TTestModule m(nullptr);
  auto* w = new TWidget(&m);
  w->SetName("Bar1");
  // Three items against the two in the form: only a replacement can end with a count of 2.
  w->Items()->Add();
  w->Items()->Add();
  w->Items()->Add();
  std::string text = ReadFile(std::string(MEV_VCL_FORMS_DIR) + "/bar.dfm");
  // Read into the existing component through an inherited entry.
  text.replace(text.find("object Bar1"), 6, "inherited");
  // Drops the entries of the three additions above, so the count below sees just the read.
  w->Items()->log.clear();
  ReadComponentFromBytes(ObjectTextToBinary(text), &m);
  EXPECT_EQ(w->Items()->Count(), 2);
  // One update notification, at the end.
  int updates = 0;
  // Matches any entry that starts with "update", so a notification for a single item would be
  // counted too and fail the test.
  for (const auto& e : w->Items()->log)
    if (e.rfind("update", 0) == 0) ++updates;
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(w->Items()->log.back(), "update all");
}

TEST(ComponentStream, ReadErrorsNameWhatWasExpectedThePropertyAndTheOffset) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  // Offset 35 is where the wrong value starts in the binary form: 4 bytes of signature, 12 for the
  // class name TTestModule with its length byte, 2 for M, 1 to end the root's empty property list,
  // 8 for TWidget, 2 for W and 6 for Count. The duplicate case uses w after W because component
  // names ignore case.
  const Case cases[] = {
      {"unknown property", "object M: TTestModule\n  object W: TWidget\n    Colour = 1\n  end\nend",
       "Property Colour does not exist (property W.Colour) at offset"},
      {"wrong value kind",
       "object M: TTestModule\n  object W: TWidget\n    Count = 'x'\n  end\nend",
       "Expected an integer but found string (property W.Count) at offset 35"},
      {"unknown enumeration value",
       "object M: TTestModule\n  object W: TWidget\n    Shade = shPurple\n  end\nend",
       "shPurple is not a value of TShade"},
      {"unknown method",
       "object M: TTestModule\n  object W: TWidget\n    OnClick = Nope\n  end\nend",
       "Method Nope not found in TTestModule"},
      {"method of another signature",
       "object M: TTestModule\n  object W: TWidget\n    OnClick = WidgetQuery\n  end\nend",
       "does not match the type of the event"},
      {"missing reference",
       "object M: TTestModule\n  object W: TWidget\n    Buddy = Ghost\n  end\nend",
       "Component Ghost referenced by property Buddy not found"},
      {"unknown class", "object M: TTestModule\n  object W: TGizmo\n  end\nend",
       "Class TGizmo not found"},
      {"duplicate name",
       "object M: TTestModule\n  object W: TWidget\n  end\n  object w: TWidget\n  end\nend",
       "A component named w already exists"},
      {"sub-object that is not there",
       "object M: TTestModule\n  object W: TWidget\n    Count.Strings = ()\n  end\nend",
       "Property Count does not exist"},
  };
  // Every case gets its own module, so components left by one failed read can't influence the
  // next.
  for (const Case& c : cases) {
    TTestModule m(nullptr);
    try {
      ReadComponentFromBytes(ObjectTextToBinary(c.text), &m);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EFilerError& e) {
      // Looks for a part of the message, since most cases leave out the position and other details
      // around it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": " << e.what();
    }
    // Nothing read is left half-loaded.
    for (TComponent* child : m.ComponentList())
      EXPECT_EQ(child->ComponentState() & (csLoading | csReading), 0u) << c.name;
  }
}

TEST(ComponentStream, AFailedComponentIsFreedAndLeavesNoField) {
  TTestModule m(nullptr);
  const std::string text =
      "object M: TTestModule\n  object Widget1: TWidget\n  end\n"
      "  object Widget2: TWidget\n    Count = 'bad'\n  end\nend";
  EXPECT_THROW(ReadComponentFromBytes(ObjectTextToBinary(text), &m), EReadError);
  // Widget1 was complete before the error and stays. Widget2 failed halfway, so it is destroyed,
  // and its field is null again and doesn't point to freed memory.
  EXPECT_EQ(m.ComponentCount(), 1);
  EXPECT_NE(m.Widget1, nullptr);
  EXPECT_EQ(m.Widget2, nullptr);
}

TEST(ComponentStream, RootCreatedFromTheRegistryWhenNoneIsGiven) {
  // With no root given, the reader creates one from the class name in the stream. The caller owns
  // the result, hence the unique_ptr.
  std::unique_ptr<TComponent> root(ReadComponentFromBytes(CorpusBinary("bar.dfm"), nullptr));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->ClassName(), "TTestModule");
  EXPECT_EQ(root->Name(), "ToolModule");
}

TEST(ComponentStream, PropertiesByName) {
  TWidget w(nullptr);
  // Property names are matched without regard to case.
  SetOrdProp(w, "count", 9);
  EXPECT_EQ(w.Count(), 9);
  // Names of enumeration values ignore case too, and reading gives back the declared spelling.
  SetEnumProp(w, "Shade", "SHDARK");
  EXPECT_EQ(GetEnumProp(w, "Shade"), "shDark");
  SetSetProp(w, "Shades", "[shMedium, shDark]");
  // Spaces are accepted in the text of a set but not produced when it is read back.
  EXPECT_EQ(GetSetProp(w, "Shades"), "[shMedium,shDark]");
  SetStrProp(w, "Caption", "wide from narrow");
  EXPECT_EQ(GetWideStrProp(w, "Caption"), AnsiToWide("wide from narrow"));
  SetOrdProp(w, "Enabled", 1);
  // Any true value given to this 16-bit boolean is stored as -1.
  EXPECT_EQ(w.Enabled, -1);
  EXPECT_EQ(GetObjectProp(w, "Lines"), w.Lines());
  // The errors here differ: no such property, a property of another kind, and a number outside the
  // enumeration.
  EXPECT_THROW(GetOrdProp(w, "Nope"), EPropertyError);
  EXPECT_THROW(GetOrdProp(w, "Text"), EPropertyError);
  EXPECT_THROW(SetOrdProp(w, "Shade", 3), EPropertyError);
  TStringList notAWidget;
  // The class of the object is checked before it is stored, so a string list can't end up in a
  // property that holds a widget.
  EXPECT_THROW(SetObjectProp(w, "Buddy", &notAWidget), EPropertyError);

  // The table lists the properties in declaration order, inherited ones first.
  std::vector<std::string> names;
  for (const TPropInfo* p : TWidget::StaticClass().Properties()) names.push_back(p->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Count", "Big", "Shade", "Shades",
                                             "Flag", "Enabled", "Text", "Caption", "Ratio", "Lines",
                                             "Items", "Glyph", "Buddy", "OnClick", "OnQuery"}));

  // An event bound in code finds its published name for writing.
  TTestModule m(nullptr);
  // The event is bound by member pointer, without any name, so the name in the next check has to
  // be found from the method itself.
  w.OnClick = TNotifyEvent(&m, &TTestModule::WidgetClick);
  EXPECT_EQ(GetMethodProp(w, "OnClick").Name, "WidgetClick");
}

}  // namespace
}  // namespace mev::vcl::test
