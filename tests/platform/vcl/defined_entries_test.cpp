// Entries that a class defines itself: a binary entry, a collection read and written by its
// own procedures (items of several classes), and an integer that is always written. The
// public reader and writer primitives must be enough to build them.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/vcl/test_classes.h"
#include "tests/platform/vcl/test_util.h"

namespace mev::vcl::test {
namespace {

// Stores a collection whose items are of two classes, using entries that the classes read and
// write themselves. A stored collection item carries no class name, so TMixedBar first writes a
// binary list of kind numbers and then the items; on reading, the list is loaded first and tells
// AddEntry which class to create for each item. Kinds is the state shared by the two steps and
// must therefore be defined ahead of Entries. The tests compare the text form, the bytes after a
// round trip, and the error for a list that is too short.
class TPlainEntry : public TCollectionItem {
  MEV_VCL_CLASS(TPlainEntry)
  explicit TPlainEntry(TCollection* c) : TCollectionItem(c) {}
  virtual int Kind() const { return 0; }
  WideString Caption;
  int32_t Revision = 0;

 protected:
  void DefineProperties(TFiler& Filer) override {
    // The final true says that there is always something to write, so a Revision of 0 is stored as
    // well.
    Filer.DefineProperty(
        "Revision", [this](TReader& r) { Revision = r.ReadInteger(); },
        [this](TWriter& w) { w.WriteInteger(Revision); }, true);
  }
};

class TFancyEntry : public TPlainEntry {
  MEV_VCL_CLASS(TFancyEntry)
  explicit TFancyEntry(TCollection* c) : TPlainEntry(c) {}
  int Kind() const override { return 1; }
  int32_t Width = 0;
};

const TClassInfo& TPlainEntry::StaticClass() {
  static const TClassInfo info = TClassBuilder<TPlainEntry, TCollectionItem>("TPlainEntry")
                                     .Wide("Caption", &TPlainEntry::Caption, &TPlainEntry::Caption)
                                     .Build();
  return info;
}

const TClassInfo& TFancyEntry::StaticClass() {
  static const TClassInfo info = TClassBuilder<TFancyEntry, TPlainEntry>("TFancyEntry")
                                     .Int("Width", &TFancyEntry::Width, &TFancyEntry::Width, 0)
                                     .Build();
  return info;
}

class TMixedBar : public TComponent {
  MEV_VCL_CLASS(TMixedBar)
  explicit TMixedBar(TComponent* owner)
      : TComponent(owner), Entries(this, TPlainEntry::StaticClass()) {}

  // Kind 1 gives a TFancyEntry, any other number a TPlainEntry. The item joins Entries through its
  // constructor, so callers don't delete the returned pointer.
  TPlainEntry* AddEntry(int kind) {
    if (kind == 1) return new TFancyEntry(&Entries);
    return new TPlainEntry(&Entries);
  }

  TOwnedCollection Entries;
  std::vector<int32_t> Kinds;
  int32_t Revision = 0;

 protected:
  // Serves both directions: each entry brings a reading and a writing procedure. The order of the
  // calls is the order in the stream, and Kinds has to come before Entries.
  void DefineProperties(TFiler& Filer) override {
    TComponent::DefineProperties(Filer);
    Filer.DefineBinaryProperty(
        "Kinds",
        [this](TStream& s) {
          int32_t n = 0;
          s.ReadBuffer(&n, 4);
          // Checked before anything is allocated: the count can't exceed the whole 32-bit numbers
          // left in the block. A block of 12 bytes has 8 left after the count, so at most 2 kinds
          // are accepted.
          if (n < 0 || n > (s.Size() - s.Position()) / 4) throw EReadError("bad kind count");
          Kinds.assign(static_cast<size_t>(n), 0);
          if (n > 0) s.ReadBuffer(Kinds.data(), 4 * Kinds.size());
        },
        [this](TStream& s) {
          // Rebuilt from the items at each write, so that kinds left from an earlier read can't
          // disagree with them. The cast relies on every item deriving from TPlainEntry.
          Kinds.clear();
          for (TCollectionItem* i : Entries.ItemList())
            Kinds.push_back(static_cast<TPlainEntry*>(i)->Kind());
          const auto n = static_cast<int32_t>(Kinds.size());
          s.WriteBuffer(&n, 4);
          // An empty vector may have a null data pointer, so with no kinds only the count is
          // written.
          if (n > 0) s.WriteBuffer(Kinds.data(), 4 * Kinds.size());
        },
        true);
    Filer.DefineProperty(
        "Entries",
        [this](TReader& r) {
          // Items already present are replaced, not added to; otherwise the positions would no
          // longer match Kinds.
          Entries.Clear();
          r.CheckValue(TValueType::vaCollection);
          Entries.BeginUpdate();
          try {
            for (size_t i = 0; !r.EndOfList(); ++i) {
              // An item may have an order number in front of its property list. It is read only to
              // step over it, since position alone decides the order.
              const TValueType t = r.NextValue();
              if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32)
                r.ReadInteger();
              // Must come before Kinds is indexed: an item beyond the end of the list has no class
              // to be created with.
              if (i >= Kinds.size()) r.Error("More entries than kinds");
              TPlainEntry* e = AddEntry(Kinds[i]);
              r.ReadListBegin();
              while (!r.EndOfList()) r.ReadProperty(e);
              r.ReadListEnd();
            }
            r.ReadListEnd();
          } catch (...) {
            // Balances BeginUpdate on the failing path too, then passes the error on; without it
            // the collection would stay in its updating state.
            Entries.EndUpdate();
            throw;
          }
          Entries.EndUpdate();
        },
        [this](TWriter& w) { w.WriteCollection(&Entries); }, true);
    Filer.DefineProperty(
        "Revision", [this](TReader& r) { Revision = r.ReadInteger(); },
        [this](TWriter& w) { w.WriteInteger(Revision); }, true);
  }
};

const TClassInfo& TMixedBar::StaticClass() {
  static const TClassInfo info = TClassBuilder<TMixedBar, TComponent>("TMixedBar").Build();
  return info;
}
// Lets the reader create a TMixedBar from the class name in a form. The entry classes need no
// registration, as AddEntry creates them directly.
MEV_VCL_REGISTER_CLASS(TMixedBar);

TEST(DefinedEntries, AnEmptyBarWritesEveryEntry) {
  TTestModule m(nullptr);
  m.SetName("M");
  auto* bar = new TMixedBar(&m);
  bar->SetName("Bar");
  bar->SetDesignPosition(10, 0);
  // All three defined entries appear although nothing is in them: Kinds consists of its 4-byte
  // count of 0. Top, which is 0, is left out.
  EXPECT_EQ(ObjectBinaryToText(WriteComponentToBytes(&m)),
            "object M: TTestModule\n"
            "  object Bar: TMixedBar\n"
            "    Left = 10\n"
            "    Kinds = {\n"
            "      00000000}\n"
            "    Entries = <>\n"
            "    Revision = 0\n"
            "  end\n"
            "end\n");
}

TEST(DefinedEntries, ItemsComeBackWithTheirClassesAndEntries) {
  TTestModule m(nullptr);
  m.SetName("M");
  auto* bar = new TMixedBar(&m);
  bar->SetName("Bar");
  bar->Revision = 1;
  for (int kind : {1, 0, 1}) {
    TPlainEntry* e = bar->AddEntry(kind);
    e->Caption = AnsiToWide("e" + std::to_string(e->Index()));
    e->Revision = 3;
  }
  static_cast<TFancyEntry*>(bar->Entries.Items(2))->Width = 40;
  const std::vector<uint8_t> bin = WriteComponentToBytes(&m);
  const std::string text = ObjectBinaryToText(bin);
  // Little-endian 32-bit numbers: 03000000 is the count 3, followed by the kinds 1, 0 and 1.
  EXPECT_NE(text.find("    Kinds = {\n      03000000010000000000000001000000}\n"),
            std::string::npos)
      << text;

  // Items already in the bar are replaced; order numbers in front of items are skipped.
  std::string withOrder = text;
  withOrder.replace(withOrder.find("      item\n"), 11, "      item [7]\n");
  TTestModule back(nullptr);
  auto* existing = new TMixedBar(&back);
  existing->SetName("Bar");
  existing->AddEntry(0);
  std::string inherited = withOrder;
  // "inherited" makes the reader fill the Bar that already exists in the module instead of
  // creating another.
  inherited.replace(inherited.find("  object Bar"), 8, "  inherited");
  ReadComponentFromBytes(ObjectTextToBinary(inherited), &back);
  ASSERT_EQ(existing->Entries.Count(), 3);
  EXPECT_EQ(existing->Entries.Items(0)->ClassName(), "TFancyEntry");
  EXPECT_EQ(existing->Entries.Items(1)->ClassName(), "TPlainEntry");
  EXPECT_EQ(static_cast<TFancyEntry*>(existing->Entries.Items(2))->Width, 40);
  EXPECT_EQ(static_cast<TPlainEntry*>(existing->Entries.Items(1))->Revision, 3);
  EXPECT_EQ(existing->Revision, 1);
  // Equal bytes also show that the order number 7 and the inherited mark are not kept, and that
  // the module took its name M from the form.
  EXPECT_EQ(WriteComponentToBytes(&back), bin);
}

// The block holds count 1 and kind 0, so the first item is created and the second, at index 1, is
// refused. The reader adds the property path to the message, and the half-read Bar is gone
// afterwards.
TEST(DefinedEntries, MoreItemsThanKindsIsRefused) {
  const std::string text =
      "object M: TTestModule\n"
      "  object Bar: TMixedBar\n"
      "    Kinds = {\n"
      "      0100000000000000}\n"
      "    Entries = <\n"
      "      item\n"
      "      end\n"
      "      item\n"
      "      end>\n"
      "  end\n"
      "end\n";
  TTestModule m(nullptr);
  try {
    ReadComponentFromBytes(ObjectTextToBinary(text), &m);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("More entries than kinds (property Bar.Entries)"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(m.ComponentCount(), 0);
}

}  // namespace
}  // namespace mev::vcl::test
