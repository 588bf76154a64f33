// The form entries of bars and popups: the kinds of their mixed control collections
// ("ButtonTypes"), the items ("Buttons") and the design revisions ("PropertyChanged"), as the
// writer lays them out and as the reader re-creates the items with their classes, and the
// damaged streams that the reader refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/bars/command_bar_popup.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/form_tree.h"
#include "tests/case_name.h"
#include "tests/framework/bar_fixture.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;

// One property cut out of the raw stream. The value stays undecoded, so the tests compare the
// exact encoding and not just what it decodes to.
struct Entry {
  std::string name;
  Bytes value;  // the value as written: its type code, then its data
};

// The property list of one object as the writer lays it out.
std::vector<Entry> EntriesOf(vcl::TPersistent& object) {
  // The object is written to memory and then scanned with a reader, which splits the bytes into
  // entries without creating any object.
  Bytes out;
  vcl::TWriter writer(out);
  writer.WriteProperties(&object);
  // The list end must be written by hand here, because the loop below stops only where EndOfList
  // finds it.
  writer.WriteListEnd();
  vcl::TReader reader(out);
  std::vector<Entry> entries;
  while (!reader.EndOfList()) {
    Entry e;
    e.name = reader.ReadStr();
    // The positions before and after SkipValue bracket the value. The name has been consumed by
    // then, so the slice starts at the type code; a revision of 5 gives the two bytes 2, 5.
    const size_t from = reader.Position();
    reader.SkipValue();
    e.value.assign(out.begin() + static_cast<std::ptrdiff_t>(from),
                   out.begin() + static_cast<std::ptrdiff_t>(reader.Position()));
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<std::string> NamesOf(const std::vector<Entry>& entries) {
  std::vector<std::string> names;
  for (const Entry& e : entries) names.push_back(e.name);
  return names;
}

// The result refers into the vector passed in. A temporary list therefore works only within one
// full expression, as in Find(EntriesOf(bar), "ButtonTypes").value inside an EXPECT_EQ; to keep
// the entry longer, keep the list in a variable.
const Entry& Find(const std::vector<Entry>& entries, const std::string& name) {
  auto it =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
  // A missing name throws instead of returning an empty entry, so a test stops with the name and
  // does not compare against nothing.
  if (it == entries.end()) throw std::runtime_error("no entry " + name);
  return *it;
}

// A binary value: its type code, its 4-byte length, then the bytes.
Bytes Binary(const Bytes& payload) {
  // Only the lowest length byte is filled in, so the payload must stay below 256 bytes. Twelve
  // bytes of payload give the header 10, 12, 0, 0, 0.
  Bytes b = {10, static_cast<std::uint8_t>(payload.size()), 0, 0, 0};
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// A property name as it stands in the stream: one length byte, then the characters. "Buttons"
// becomes 7 and seven letters; a name beyond 255 characters would not fit the byte.
Bytes Name(const std::string& name) {
  Bytes b = {static_cast<std::uint8_t>(name.size())};
  b.insert(b.end(), name.begin(), name.end());
  return b;
}

// The offset just behind the n-th (0-based) occurrence of the entry's name; npos when missing.
size_t After(const Bytes& stream, const std::string& name, int occurrence) {
  // The length byte belongs to the pattern, so a longer name that merely ends in the wanted one is
  // not taken for it.
  const Bytes needle = Name(name);
  auto from = stream.begin();
  for (int i = 0;; ++i) {
    auto it = std::search(from, stream.end(), needle.begin(), needle.end());
    if (it == stream.end()) return std::string::npos;
    // The returned offset is that of the value's type code, the first byte after the name.
    if (i == occurrence) return static_cast<size_t>(it - stream.begin()) + needle.size();
    // The search resumes one byte past the start of the last match, which guarantees progress;
    // reaching the end of the stream ends the loop.
    from = it + 1;
  }
}

// The stream with the n-th "ButtonTypes" entry holding Payload, or without it when none.
Bytes WithButtonTypes(Bytes stream, int occurrence, const std::optional<Bytes>& payload) {
  // Entries are counted in stream order. A bar writes its own ButtonTypes before its items, so
  // occurrence 0 is the bar's and occurrence 1 belongs to the first popup inside it.
  const size_t value = After(stream, "ButtonTypes", occurrence);
  if (value == std::string::npos) throw std::runtime_error("no ButtonTypes");
  // The length starts one byte behind the type code. Only its two low bytes are read, which is
  // enough for values up to 65535 bytes; 12, 0 gives 12.
  const size_t length = stream[value + 1] | (stream[value + 2] << 8);
  const auto first = stream.begin() + static_cast<std::ptrdiff_t>(value);
  // Five is the type code plus the 4-byte length, so an entry with 12 bytes of payload spans 17
  // bytes from the value's start.
  const auto last = first + static_cast<std::ptrdiff_t>(5 + length);
  if (!payload) {
    // The name has to go together with the value, or the reader would take the following bytes for
    // the value of ButtonTypes. Name() counts the length byte as well, so the cut begins 12 bytes
    // before the value.
    stream.erase(first - static_cast<std::ptrdiff_t>(Name("ButtonTypes").size()), last);
    return stream;
  }
  const Bytes replaced = Binary(*payload);
  stream.erase(first, last);
  // Erasing invalidates the iterators from the erased range on, so the insert position is computed
  // again from the offset, which still holds.
  stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(value), replaced.begin(),
                replaced.end());
  return stream;
}

// Shared ground for the stream tests. It keeps COM initialized while modules exist, owns the
// modules, and offers helpers that build bars in code, write them to bytes and read bytes into
// another bar.
class StreamTest : public ::testing::Test {
 protected:
  StreamTest() { CoInitialize(nullptr); }
  ~StreamTest() override {
    // Members are destroyed only after the destructor's body has run, so without this line the
    // modules and their bars would outlive CoUninitialize.
    modules_.clear();
    CoUninitialize();
  }

  // The vector holds pointers, so a returned reference stays valid when later calls add more
  // modules. The modules are named Module1, Module2 and so on in the order of their creation.
  TmevCOMAddInModule& NewModule(bool designing = false) {
    modules_.push_back(std::make_unique<TmevCOMAddInModule>(nullptr, 0));
    TmevCOMAddInModule& module = *modules_.back();
    module.SetName("Module" + std::to_string(modules_.size()));
    module.SetAddInName("Streams");
    // Design mode is switched on last, after both names have been set in the run-time state.
    if (designing) module.SetDesigning(true);
    return module;
  }
  TmevCommandBar& NewBar(TmevCOMAddInModule& module, const std::string& name) {
    // The module is passed as the owner, as usual for VCL components, so the tests never delete
    // the bar themselves. SetName gives the name by which FindComponent finds it.
    auto* bar = new TmevCommandBar(&module);
    bar->SetName(name);
    bar->SetCommandBarName(ToWide(name));
    return *bar;
  }
  static TmevCommandBarButton& AddButton(TmevCommandBarControls& controls,
                                         const std::string& caption, int revision) {
    // The downcast is unchecked and depends on AddControl creating the button class for
    // kKindButton; another kind needs another cast.
    auto* button = static_cast<TmevCommandBarButton*>(controls.AddControl(kKindButton));
    button->SetCaption(ToWide(caption));
    // The revision goes straight into the field and after the caption, so it ends up as the given
    // number whatever the caption's setter does to it.
    button->FRevision = revision;
    return *button;
  }
  static TmevCommandBarPopup& AddPopup(TmevCommandBarControls& controls, const std::string& caption,
                                       int revision) {
    auto* popup = static_cast<TmevCommandBarPopup*>(controls.AddControl(kKindPopup));
    popup->SetCaption(ToWide(caption));
    popup->FRevision = revision;
    return *popup;
  }
  // A bar as a form holds it, and read back into another bar.
  static Bytes Stream(TmevCommandBar& bar) {
    // WriteComponent stores the bar itself, without its module. Tests that need the whole form use
    // vcl::WriteComponentToBytes on the module instead.
    Bytes out;
    vcl::TWriter writer(out);
    writer.WriteComponent(&bar);
    return out;
  }
  // The stream is applied to an existing bar, so what the bar held before matters. Read errors
  // pass through to the caller, which the damage tests rely on.
  static void ReadInto(TmevCommandBar& bar, const Bytes& stream) {
    vcl::TReader reader(stream);
    reader.ReadComponent(&bar);
  }

  // The order of these members counts: uiScope refers to ui, so ui has to be constructed before it
  // and destroyed after it.
  RecordingUi ui;
  os::ScopedUiResponder uiScope{ui};
  std::vector<std::unique_ptr<TmevCOMAddInModule>> modules_;
};

// The payload is given without type code and length; the test adds them with Binary.
struct KindsCase {
  const char* name;
  int buttons;
  Bytes payload;
};

class ButtonTypesBytes : public StreamTest, public ::testing::WithParamInterface<KindsCase> {};

TEST_P(ButtonTypesBytes, HoldTheCountAndTheKindOfEveryItem) {
  const KindsCase& c = GetParam();
  auto& bar = NewBar(NewModule(), "Bar");
  for (int i = 0; i < c.buttons; ++i) AddButton(*bar.Controls(), "B" + std::to_string(i), 0);
  // The payload is a 4-byte little-endian count followed by one 4-byte kind per item. Two buttons
  // give 2, 0, 0 as integers, 12 bytes in all.
  EXPECT_EQ(Find(EntriesOf(bar), "ButtonTypes").value, Binary(c.payload));
  // EntriesOf has already run, so this looks at the bar's own list of kinds as the writing leaves
  // it.
  EXPECT_EQ(bar.FKinds, std::vector<std::int32_t>(static_cast<size_t>(c.buttons), kKindButton));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonTypesBytes,
    ::testing::Values(KindsCase{"TwoButtons", 2, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      KindsCase{"Empty", 0, {0, 0, 0, 0}}),
    ::mev::test::CaseName());

// The value is the complete encoding, type code included, because the code changes with the size
// of the number.
struct RevisionCase {
  const char* name;
  std::int32_t revision;
  Bytes value;
};

class EmptyBar : public StreamTest, public ::testing::WithParamInterface<RevisionCase> {};

TEST_P(EmptyBar, WritesItsEntriesAfterTheDesignPosition) {
  const RevisionCase& c = GetParam();
  auto& bar = NewBar(NewModule(), "Bar");
  bar.SetDesignPosition(48, 16);
  bar.FRevision = c.revision;
  const std::vector<Entry> entries = EntriesOf(bar);
  const std::vector<std::string> names = NamesOf(entries);
  // The check has to be fatal: with fewer than five names, names.end() - 5 would point before the
  // start of the vector.
  ASSERT_GE(names.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(names.end() - 5, names.end()),
              ElementsAre("Left", "Top", "ButtonTypes", "Buttons", "PropertyChanged"));
  // An empty bar still writes both collection entries: a count of 0 here, and below a collection
  // that opens with 14 and ends at once with 0.
  EXPECT_EQ(Find(entries, "ButtonTypes").value, Binary({0, 0, 0, 0}));
  EXPECT_EQ(Find(entries, "Buttons").value, (Bytes{14, 0}));
  EXPECT_EQ(Find(entries, "PropertyChanged").value, c.value);
}

// Each revision takes the narrowest integer that holds it: code 2 with one byte, 3 with two, 4
// with four. 300 is 0x012C and gives 2C 01; 70000 is 0x00011170 and gives 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(Revisions, EmptyBar,
                         ::testing::Values(RevisionCase{"Zero", 0, {2, 0}},
                                           RevisionCase{"Small", 5, {2, 5}},
                                           RevisionCase{"Wider", 300, {3, 0x2C, 0x01}},
                                           RevisionCase{"Widest", 70000, {4, 0x70, 0x11, 1, 0}}),
                         ::mev::test::CaseName());

// In a popup the revision comes before the collection, whereas a bar writes it last. In both,
// ButtonTypes precedes Buttons, since the reader must know the kinds before it can create the
// items.
TEST_F(StreamTest, APopupWritesItsRevisionBeforeItsKindsAndItems) {
  auto& bar = NewBar(NewModule(), "Bar");
  auto& popup = AddPopup(*bar.Controls(), "Popup", 7);
  AddButton(*popup.Controls(), "Inside", 3);
  const std::vector<Entry> entries = EntriesOf(popup);
  const std::vector<std::string> names = NamesOf(entries);
  ASSERT_GE(names.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(names.end() - 3, names.end()),
              ElementsAre("PropertyChanged", "ButtonTypes", "Buttons"));
  EXPECT_EQ(Find(entries, "PropertyChanged").value, (Bytes{2, 7}));
  EXPECT_EQ(Find(entries, "ButtonTypes").value, Binary({1, 0, 0, 0, 0, 0, 0, 0}));
  // Only the collection's type code is compared, because the nested button's own entries follow
  // it.
  EXPECT_EQ(entries.back().value.front(), 14);

  // Every other control ends with its revision alone.
  for (TmevCommandBarControl* control :
       {static_cast<TmevCommandBarControl*>(popup.Controls()->Control(0)),
        bar.Controls()->AddControl(kKindControl)}) {
    // The loop covers the button inside the popup and a plain control that is added to the bar
    // just for this. The popup's entries were captured earlier, so the addition does not affect
    // them.
    const std::vector<std::string> own = NamesOf(EntriesOf(*control));
    EXPECT_EQ(own.back(), "PropertyChanged");
    EXPECT_EQ(std::count(own.begin(), own.end(), "ButtonTypes"), 0);
  }
}

// The tree is nested two popups deep and its six revisions all differ, so a revision that landed
// on the wrong object would show up.
TEST_F(StreamTest, AFormReadInTheDesignerGivesBackClassesTagsAndRevisions) {
  TmevCOMAddInModule& source = NewModule();
  auto& bar = NewBar(source, "Bar1");
  bar.FRevision = 4;
  auto& popup = AddPopup(*bar.Controls(), "Popup", 7);
  auto& first = AddButton(*popup.Controls(), "First", 3);
  first.SetStyle(mevMsoButtonCaption);
  auto& inner = AddPopup(*popup.Controls(), "Inner", 2);
  auto& deep = AddButton(*inner.Controls(), "Deep", 5);
  auto& last = AddButton(*bar.Controls(), "Last", 1);
  const Bytes form = vcl::WriteComponentToBytes(&source);

  // The designer counts every change the readers make; the stored revisions replace them.
  TmevCOMAddInModule& target = NewModule(true);
  vcl::ReadComponentFromBytes(form, &target);
  // Reading in the designer must not bring up a message box; ui records those that are shown.
  EXPECT_THAT(ui.boxes, IsEmpty());
  auto* read = dynamic_cast<TmevCommandBar*>(target.FindComponent("Bar1"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->FRevision, 4);
  // The kinds are in item order, popup then button, and must agree with the classes checked below.
  EXPECT_EQ(read->FKinds, (std::vector<std::int32_t>{kKindPopup, kKindButton}));
  ASSERT_EQ(read->Controls()->Count(), 2);
  auto* readPopup = dynamic_cast<TmevCommandBarPopup*>(read->Controls()->Control(0));
  ASSERT_NE(readPopup, nullptr);
  EXPECT_EQ(readPopup->FRevision, 7);
  // A control made in code gets a fresh tag at once, so an equal tag proves that the stored one
  // was taken over.
  EXPECT_EQ(readPopup->StoredOfficeTag(), popup.StoredOfficeTag());
  EXPECT_EQ(readPopup->FKinds, (std::vector<std::int32_t>{kKindButton, kKindPopup}));
  ASSERT_EQ(readPopup->Controls()->Count(), 2);
  auto* readFirst = dynamic_cast<TmevCommandBarButton*>(readPopup->Controls()->Control(0));
  ASSERT_NE(readFirst, nullptr);
  EXPECT_EQ(ToAnsi(readFirst->Caption()), "First");
  EXPECT_EQ(readFirst->Style(), mevMsoButtonCaption);
  EXPECT_EQ(readFirst->StoredOfficeTag(), first.StoredOfficeTag());
  EXPECT_EQ(readFirst->FRevision, 3);
  // An item inside a popup must point to the bar that was read, not to the bar of the source
  // module.
  EXPECT_EQ(readFirst->FBar, read);
  auto* readInner = dynamic_cast<TmevCommandBarPopup*>(readPopup->Controls()->Control(1));
  ASSERT_NE(readInner, nullptr);
  EXPECT_EQ(readInner->FRevision, 2);
  ASSERT_EQ(readInner->Controls()->Count(), 1);
  auto* readDeep = dynamic_cast<TmevCommandBarButton*>(readInner->Controls()->Control(0));
  ASSERT_NE(readDeep, nullptr);
  EXPECT_EQ(readDeep->FRevision, 5);
  EXPECT_EQ(readDeep->StoredOfficeTag(), deep.StoredOfficeTag());
  auto* readLast = dynamic_cast<TmevCommandBarButton*>(read->Controls()->Control(1));
  ASSERT_NE(readLast, nullptr);
  EXPECT_EQ(readLast->FRevision, 1);
  EXPECT_EQ(readLast->StoredOfficeTag(), last.StoredOfficeTag());
}

// A module and a bar made in code have no names; their form says so and reads back as it was,
// in the designer too, where a new bar would be named "Custom 1". What a form may not say stays
// refused.
TEST_F(StreamTest, AModuleAndABarWithoutNamesReadBackAsTheyWereWritten) {
  // NewModule is not used here because it would set an add-in name, and this test needs a module
  // that has none.
  modules_.push_back(std::make_unique<TmevCOMAddInModule>(nullptr, 0));
  TmevCOMAddInModule& source = *modules_.back();
  source.SetName("Source");
  auto* bar = new TmevCommandBar(&source);
  bar->SetName("Unnamed");
  AddButton(*bar->Controls(), "Kept", 2);
  const Bytes form = vcl::WriteComponentToBytes(&source);
  const std::string text = vcl::ObjectBinaryToText(form);
  // The empty names have to appear in the text explicitly. The replacement further down also
  // depends on finding this entry.
  ASSERT_THAT(text, HasSubstr("AddInName = ''"));
  ASSERT_THAT(text, HasSubstr("CommandBarName = ''"));

  for (bool designing : {false, true}) {
    SCOPED_TRACE(designing ? "in the designer" : "at run time");
    TmevCOMAddInModule& target = NewModule(designing);
    // The target was given a name of its own by NewModule; it must carry the source's name for the
    // texts compared below to be equal.
    target.SetName(source.Name());
    vcl::ReadComponentFromBytes(form, &target);
    // NewModule had set "Streams", so an empty name here shows that the form's entry replaced it.
    EXPECT_EQ(target.AddInName(), "");
    auto* read = dynamic_cast<TmevCommandBar*>(target.FindComponent("Unnamed"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->StoredCommandBarName(), WideString());
    ASSERT_EQ(read->Controls()->Count(), 1);
    EXPECT_EQ(ToAnsi(dynamic_cast<TmevCommandBarButton*>(read->Controls()->Control(0))->Caption()),
              "Kept");
    // Writing the target again must give the same text, which also covers properties that are not
    // checked one by one.
    EXPECT_EQ(vcl::ObjectBinaryToText(vcl::WriteComponentToBytes(&target)), text);
    // Empty names are accepted only while a form is being read; the same setters called from code
    // still refuse them.
    EXPECT_THROW(read->SetCommandBarName(WideString()), EOleSysError);
    EXPECT_THROW(target.SetAddInName(""), EOleSysError);
  }

  std::string noApps = text;
  // 14 is the length of "AddInName = ''", so the entry is exchanged as a whole and the rest of the
  // form stays valid. An empty set of applications must be refused even when it comes from a form.
  noApps.replace(noApps.find("AddInName = ''"), 14, "SupportedApps = []");
  TmevCOMAddInModule& refused = NewModule();
  EXPECT_THROW(vcl::ReadComponentFromBytes(vcl::ObjectTextToBinary(noApps), &refused),
               vcl::EReadError);
}

TEST_F(StreamTest, MixedKindsComeBackAsTheirClassesInOrder) {
  TmevCOMAddInModule& module = NewModule();
  auto& bar = NewBar(module, "Mixed");
  for (int kind : {kKindButton, kKindPopup, kKindEdit, kKindControl}) {
    bar.Controls()->AddControl(kind);
  }
  // After the count of 4 come the kinds 0, 4, 1 and 5: button, popup, edit and plain control, in
  // the order in which they were added.
  EXPECT_EQ(Find(EntriesOf(bar), "ButtonTypes").value,
            Binary({4, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0}));
  auto& read = NewBar(module, "Read");
  ReadInto(read, Stream(bar));
  std::vector<std::string> classes;
  for (int i = 0; i < read.Controls()->Count(); ++i) {
    // Class names are compared because they demand the exact class, whereas a dynamic_cast would
    // accept a derived one too.
    classes.push_back(read.Controls()->Control(i)->ClassName());
  }
  EXPECT_THAT(classes, ElementsAre("TmevCommandBarButton", "TmevCommandBarPopup",
                                   "TmevCommandBarEdit", "TmevCommandBarControl"));
}

TEST_F(StreamTest, ReadingReplacesTheItemsThatACollectionHolds) {
  TmevCOMAddInModule& module = NewModule();
  auto& bar = NewBar(module, "Source");
  auto& popup = AddPopup(*bar.Controls(), "Popup", 1);
  AddButton(*popup.Controls(), "Inside", 1);
  const Bytes stream = Stream(bar);

  auto& filled = NewBar(module, "Filled");
  // The target starts with two items, one of them with a child, while the stream brings a single
  // popup. A reader that appended would end up with three items instead of one.
  AddButton(*filled.Controls(), "Old 1", 0);
  auto& oldPopup = AddPopup(*filled.Controls(), "Old 2", 0);
  AddButton(*oldPopup.Controls(), "Old 3", 0);
  ReadInto(filled, stream);
  ASSERT_EQ(filled.Controls()->Count(), 1);
  auto* read = dynamic_cast<TmevCommandBarPopup*>(filled.Controls()->Control(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(ToAnsi(read->Caption()), "Popup");
  ASSERT_EQ(read->Controls()->Count(), 1);
  EXPECT_EQ(ToAnsi(read->Controls()->Control(0)->Caption()), "Inside");

  // An empty collection in the stream empties the bar too.
  auto& empty = NewBar(module, "Empty");
  // This works because an empty bar writes its collection entry all the same, so the reader has
  // something to apply.
  ReadInto(filled, Stream(empty));
  EXPECT_EQ(filled.Controls()->Count(), 0);
}

TEST_F(StreamTest, AnOrderNumberInFrontOfAnItemIsSkipped) {
  TmevCOMAddInModule& module = NewModule();
  auto& bar = NewBar(module, "Numbered");
  auto& popup = AddPopup(*bar.Controls(), "Popup", 1);
  AddButton(*popup.Controls(), "Inside", 1);
  AddButton(*bar.Controls(), "Second", 1);
  Bytes stream = Stream(bar);
  // The bar's first item gets a small number, the popup's first a 16-bit one.
  const size_t outer = After(stream, "Buttons", 0) + 1;
  // The number goes behind the collection's type code, directly before the first item. 2, 0 is a
  // one-byte integer with the value 0.
  stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(outer), {2, 0});
  // This offset must be looked up after the first insertion, which moved everything behind it by
  // two bytes. 3, 0x10, 0x27 is the 16-bit number 10000.
  const size_t nested = After(stream, "Buttons", 1) + 1;
  stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(nested), {3, 0x10, 0x27});

  auto& read = NewBar(module, "Read");
  ReadInto(read, stream);
  ASSERT_EQ(read.Controls()->Count(), 2);
  auto* readPopup = dynamic_cast<TmevCommandBarPopup*>(read.Controls()->Control(0));
  ASSERT_NE(readPopup, nullptr);
  ASSERT_EQ(readPopup->Controls()->Count(), 1);
  EXPECT_EQ(ToAnsi(readPopup->Controls()->Control(0)->Caption()), "Inside");
  EXPECT_EQ(ToAnsi(read.Controls()->Control(1)->Caption()), "Second");
}

// Whatever a stream holds, reading it either gives items of the kinds it declares or fails
// with an error; it never reads past its end or past the kinds (the sanitizers watch).
TEST_F(StreamTest, CutOrCorruptedStreamsReadOrFailCleanly) {
  TmevCOMAddInModule& module = NewModule();
  auto& bar = NewBar(module, "Source");
  auto& popup = AddPopup(*bar.Controls(), "Popup", 1);
  AddButton(*popup.Controls(), "One", 2);
  AddPopup(*popup.Controls(), "Inner", 3);
  bar.Controls()->AddControl(kKindEdit);
  bar.Controls()->AddControl(kKindControl);
  const Bytes stream = Stream(bar);
  std::vector<Bytes> variants;
  // Every position yields two variants: the stream cut to n bytes, from empty to one byte short,
  // and the full stream with all bits of byte n inverted.
  for (size_t n = 0; n < stream.size(); ++n) {
    variants.emplace_back(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
    Bytes changed = stream;
    changed[n] = static_cast<std::uint8_t>(changed[n] ^ 0xFF);
    variants.push_back(std::move(changed));
  }
  size_t read = 0;
  for (const Bytes& variant : variants) {
    // Each variant gets a new bar, so items left by a read that failed halfway cannot influence
    // the next one.
    auto target = std::make_unique<TmevCommandBar>(&module);
    try {
      ReadInto(*target, variant);
      ++read;
    } catch (const std::exception&) {
      // Any standard exception counts as a refusal here; the exact messages are the business of
      // DamagedStream.
      continue;
    }
    // The open list takes the place of recursion: each popup found adds its own controls, so
    // nested levels are checked as well.
    std::vector<TmevCommandBarControls*> open = {target->Controls()};
    while (!open.empty()) {
      TmevCommandBarControls* controls = open.back();
      open.pop_back();
      for (int i = 0; i < controls->Count(); ++i) {
        TmevCommandBarControl* item = controls->Control(i);
        EXPECT_EQ(item->ClassType().Name(), ControlKindInfo(item->ControlKind()).className);
        if (auto* nested = dynamic_cast<TmevCommandBarPopup*>(item)) {
          // Fewer items than kinds is allowed, more is not: an item without a kind would have no
          // class to be created with.
          ASSERT_LE(static_cast<size_t>(nested->Controls()->Count()), nested->FKinds.size());
          open.push_back(nested->Controls());
        }
      }
    }
  }
  // Some changes leave a stream that still reads (another caption letter, another revision).
  EXPECT_GT(read, 0u);
}

struct DamageCase {
  const char* name;
  int occurrence;                // 0: the bar's entry, 1: the popup's
  std::optional<Bytes> payload;  // none: the entry is missing
  // A part of the expected error text, so a case may leave out the rest of the sentence.
  const char* message;
};

class DamagedStream : public StreamTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStream, IsRefusedWithAReadError) {
  const DamageCase& c = GetParam();
  TmevCOMAddInModule& module = NewModule();
  auto& bar = NewBar(module, "Damaged");
  // The popup is added first and is the only one, so its ButtonTypes entry is the second in the
  // stream, as the occurrence numbers assume.
  auto& popup = AddPopup(*bar.Controls(), "Popup", 1);
  AddButton(*popup.Controls(), "One", 1);
  AddButton(*popup.Controls(), "Two", 1);
  AddButton(*bar.Controls(), "Second", 1);
  // WithButtonTypes writes a length that fits the new payload, so the damage lies in the content
  // alone. The kind bytes 4, 1, 0, 0, for example, mean 260; a reader that looked only at the low
  // byte would see 4 and create a popup.
  const Bytes stream = WithButtonTypes(Stream(bar), c.occurrence, c.payload);
  // The messages speak of "Read", the bar being filled, although the stream was written from
  // "Damaged".
  auto& read = NewBar(module, "Read");
  try {
    ReadInto(read, stream);
    // Reached only if nothing was thrown. An exception of another type is not caught below and
    // fails the test too.
    ADD_FAILURE() << "the damaged stream was read";
  } catch (const vcl::EReadError& e) {
    EXPECT_THAT(e.what(), HasSubstr(c.message));
  }
}

// Item kinds of the bar: 4 (popup), 0; of the popup: 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStream,
    ::testing::Values(
        DamageCase{"MoreItemsThanKinds", 0, Bytes{1, 0, 0, 0, 4, 0, 0, 0},
                   "Buttons holds more items than the 1 kinds of ButtonTypes"},
        DamageCase{"NoKinds", 1, Bytes{0, 0, 0, 0},
                   "Buttons holds more items than the 0 kinds of ButtonTypes"},
        DamageCase{"NoButtonTypes", 0, std::nullopt,
                   "Buttons holds more items than the 0 kinds of ButtonTypes"},
        DamageCase{"KindSix", 0, Bytes{2, 0, 0, 0, 4, 0, 0, 0, 6, 0, 0, 0},
                   "ButtonTypes gives item 1 the kind 6, which is no control kind"},
        DamageCase{"NegativeKind", 1, Bytes{2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
                   "ButtonTypes gives item 0 the kind -1"},
        DamageCase{"KindBeyondTheLowByte", 0, Bytes{2, 0, 0, 0, 4, 1, 0, 0, 0, 0, 0, 0},
                   "ButtonTypes gives item 0 the kind 260"},
        DamageCase{"FewerKindsThanDeclared", 0, Bytes{3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
                   "ButtonTypes declares 3 items but holds 2 kinds"},
        DamageCase{"HugeCount", 0, Bytes{0xFF, 0xFF, 0xFF, 0x7F, 4, 0, 0, 0, 0, 0, 0, 0},
                   "ButtonTypes declares 2147483647 items"},
        DamageCase{"NegativeCount", 1, Bytes{0xFE, 0xFF, 0xFF, 0xFF},
                   "ButtonTypes declares -2 items"},
        DamageCase{"Truncated", 0, Bytes{2, 0, 0}, "in the binary value of Read.ButtonTypes"},
        DamageCase{"TruncatedInThePopup", 1, Bytes{2, 0},
                   "in the binary value of Read.Buttons[0].ButtonTypes"}),
    ::mev::test::CaseName());

// A refused form names the component, the item and the property, however deep the item lies.
struct RefusedFormCase {
  const char* name;
  // The first four characters select the place, BAD0, BAD1 or BAD2; the text after the space is
  // the faulty line itself.
  const char* bad;   // what replaces the marker in the form
  const char* path;  // what the message names
};

class RefusedForm : public StreamTest, public ::testing::WithParamInterface<RefusedFormCase> {};

TEST_P(RefusedForm, NamesTheComponentTheItemAndTheProperty) {
  const RefusedFormCase& c = GetParam();
  // The kinds must match the items. The bar's bytes read 2, 0, 4: two items, a button and then a
  // popup. The popup's read 2, 0, 0: two buttons. If an item is added, its count and kind belong
  // here too, or the form fails for another reason.
  std::string form = R"(object Module: TmevCOMAddInModule
  object Bar: TmevCommandBar
    ButtonTypes = {
      020000000000000004000000}
    Buttons = <
      item
        Caption = 'First'
        BAD0
      end
      item
        Caption = 'Popup'
        BAD1
        ButtonTypes = {
          020000000000000000000000}
        Buttons = <
          item
            Caption = 'Inner'
          end
          item
            Caption = 'Second inner'
            BAD2
          end>
      end>
  end
end
)";
  for (const char* marker : {"BAD0", "BAD1", "BAD2"}) {
    const size_t at = form.find(marker);
    const std::string line = c.bad;
    const bool here = line.starts_with(marker);
    // The chosen marker becomes the faulty line, with substr(5) dropping the marker and its space:
    // "BAD2 Caption = 12" leaves "Caption = 12". The other markers become a valid entry, so each
    // form holds exactly one error.
    form.replace(at, 4, here ? line.substr(5) : "PropertyChanged = 1");
  }
  TmevCOMAddInModule& module = NewModule();
  try {
    vcl::ReadComponentFromBytes(vcl::ObjectTextToBinary(form), &module);
    ADD_FAILURE() << "the form was read";
  } catch (const vcl::EReadError& e) {
    EXPECT_THAT(e.what(), HasSubstr(c.path));
  }
}

// Item numbers in the paths are 0-based and repeat for each level, so BAD2, in the second item of
// the popup that is the bar's second item, lies at Bar.Buttons[1].Buttons[1]. The misspelled
// "Captoin" is test input and has to stay misspelled.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedForm,
    ::testing::Values(RefusedFormCase{"UnknownStyle", "BAD0 Style = mevMsoButtonBogus",
                                      "(property Bar.Buttons[0].Style)"},
                      RefusedFormCase{
                          "UnknownProperty", "BAD1 Captoin = 'x'",
                          "Property Captoin does not exist (property Bar.Buttons[1].Captoin)"},
                      RefusedFormCase{"WrongTypeInANestedItem", "BAD2 Caption = 12",
                                      "(property Bar.Buttons[1].Buttons[1].Caption)"},
                      RefusedFormCase{"UnknownHandler", "BAD2 OnClick = NoSuchHandler",
                                      "(property Bar.Buttons[1].Buttons[1].OnClick)"}),
    ::mev::test::CaseName());

}  // namespace
}  // namespace mev::test
