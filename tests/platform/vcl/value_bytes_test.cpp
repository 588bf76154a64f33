// Every value type of the binary form format and its exact bytes, written and read back.
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/vcl/test_classes.h"
#include "tests/platform/vcl/test_util.h"

namespace mev::vcl::test {
namespace {

// One row of the format table: the call that writes a value, the bytes it must produce, and the
// call that reads those bytes back.
struct ValueCase {
  const char* name;
  std::function<void(TWriter&)> write;
  std::vector<uint8_t> bytes;
  std::function<void(TReader&)> check;  // reads the value back and checks it
};

// Repeats a to z, so a lost or shifted byte shows up as a mismatch, which a run of one letter
// would hide.
std::string LongText(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

std::vector<ValueCase> Cases() {
  // Builds an integer row. The writer takes the narrowest type that holds the value, so the rows
  // sit on both sides of each limit: 127 fits one byte as 02 7F, while 128 needs two and becomes
  // 03 80 00, low byte first. The value is captured by copy because the row outlives this call.
  auto integer = [](const char* name, int64_t v, const char* hex) {
    return ValueCase{name, [v](TWriter& w) { w.WriteInteger(v); }, Hex(hex),
                     [v](TReader& r) { EXPECT_EQ(r.ReadInt64(), v); }};
  };
  // 300 is 0x12C, so its length is stored as 2C 01 00 00 in the four-byte form. A string of 255
  // bytes still fits the one-byte form, with FF as its length.
  const std::string s300 = LongText(300);
  // Some rows do not return exactly what was written, or share a byte. The identifier "true" is
  // stored as the Boolean 09 and comes back as "True", and "Null" is the same 00 that ends a list.
  // A set is a run of names, each with a length byte but no type byte, closed by an empty name: 07
  // shLight, 06 shDark, 00. Wide strings count 16-bit units and UTF-8 strings count bytes, so both
  // examples have length 2 but carry four and two bytes. Pure ASCII wide text is stored as a short
  // 8-bit string.
  return {
      integer("zero", 0, "02 00"),
      integer("int8 max", 127, "02 7F"),
      integer("int8 min", -128, "02 80"),
      integer("int16 above int8", 128, "03 80 00"),
      integer("int16 below int8", -129, "03 7F FF"),
      integer("int16 max", 32767, "03 FF 7F"),
      integer("int16 min", -32768, "03 00 80"),
      integer("int32 above int16", 32768, "04 00 80 00 00"),
      integer("int32 below int16", -32769, "04 FF 7F FF FF"),
      integer("int32 max", INT32_MAX, "04 FF FF FF 7F"),
      integer("int32 min", INT32_MIN, "04 00 00 00 80"),
      integer("int64 above int32", int64_t{INT32_MAX} + 1, "13 00 00 00 80 00 00 00 00"),
      integer("int64 below int32", int64_t{INT32_MIN} - 1, "13 FF FF FF 7F FF FF FF FF"),
      {"list",
       [](TWriter& w) {
         // 01 opens the list, 02 01 is the integer 1, and 00 closes it.
         w.WriteListBegin();
         w.WriteInteger(1);
         w.WriteListEnd();
       },
       Hex("01 02 01 00"),
       [](TReader& r) {
         r.ReadListBegin();
         EXPECT_EQ(r.ReadInteger(), 1);
         r.ReadListEnd();
       }},
      {"extended", [](TWriter& w) { w.WriteFloat(1.5L); }, Hex("05 00 00 00 00 00 00 00 C0 FF 3F"),
       [](TReader& r) { EXPECT_EQ(r.ReadFloat(), 1.5L); }},
      {"short string", [](TWriter& w) { w.WriteString("abc"); }, Hex("06 03 61 62 63"),
       [](TReader& r) { EXPECT_EQ(r.ReadString(), "abc"); }},
      {"empty string", [](TWriter& w) { w.WriteString(""); }, Hex("06 00"),
       [](TReader& r) { EXPECT_EQ(r.ReadString(), ""); }},
      {"string of 255 bytes", [](TWriter& w) { w.WriteString(LongText(255)); },
       Concat(Hex("06 FF"), Bytes(LongText(255))),
       [](TReader& r) { EXPECT_EQ(r.ReadString(), LongText(255)); }},
      {"long string", [s300](TWriter& w) { w.WriteString(s300); },
       Concat(Hex("0C 2C 01 00 00"), Bytes(s300)),
       [s300](TReader& r) { EXPECT_EQ(r.ReadString(), s300); }},
      {"identifier", [](TWriter& w) { w.WriteIdent("shDark"); },
       Concat(Hex("07 06"), Bytes("shDark")),
       [](TReader& r) { EXPECT_EQ(r.ReadIdent(), "shDark"); }},
      {"false", [](TWriter& w) { w.WriteBoolean(false); }, Hex("08"),
       [](TReader& r) { EXPECT_FALSE(r.ReadBoolean()); }},
      {"true", [](TWriter& w) { w.WriteBoolean(true); }, Hex("09"),
       [](TReader& r) { EXPECT_TRUE(r.ReadBoolean()); }},
      {"True as identifier", [](TWriter& w) { w.WriteIdent("true"); }, Hex("09"),
       [](TReader& r) { EXPECT_EQ(r.ReadIdent(), "True"); }},
      {"binary",
       [](TWriter& w) {
         // The length always takes four bytes here, 03 00 00 00 for three, and the data follows
         // unchanged.
         const uint8_t b[] = {1, 2, 0xFF};
         w.WriteBinary(b);
       },
       Hex("0A 03 00 00 00 01 02 FF"),
       [](TReader& r) {
         EXPECT_EQ(r.ReadBinary(), (std::vector<uint8_t>{1, 2, 0xFF}));
       }},
      {"empty binary", [](TWriter& w) { w.WriteBinary({}); }, Hex("0A 00 00 00 00"),
       [](TReader& r) { EXPECT_TRUE(r.ReadBinary().empty()); }},
      {"set", [](TWriter& w) { w.WriteSet((1 << shLight) | (1 << shDark), ShadesType); },
       Concat(Concat(Hex("0B 07"), Bytes("shLight")),
              Concat(Hex("06"), Concat(Bytes("shDark"), Hex("00")))),
       [](TReader& r) { EXPECT_EQ(r.ReadSet(ShadesType), (1 << shLight) | (1 << shDark)); }},
      {"empty set", [](TWriter& w) { w.WriteSet(0, ShadesType); }, Hex("0B 00"),
       [](TReader& r) { EXPECT_EQ(r.ReadSet(ShadesType), 0); }},
      {"nil", [](TWriter& w) { w.WriteIdent("nil"); }, Hex("0D"),
       [](TReader& r) { EXPECT_EQ(r.ReadIdent(), "nil"); }},
      {"Null", [](TWriter& w) { w.WriteIdent("Null"); }, Hex("00"),
       [](TReader& r) { EXPECT_EQ(r.ReadIdent(), "Null"); }},
      {"single", [](TWriter& w) { w.WriteSingle(1.5f); }, Hex("0F 00 00 C0 3F"),
       [](TReader& r) { EXPECT_EQ(r.ReadSingle(), 1.5f); }},
      {"currency", [](TWriter& w) { w.WriteCurrency(15000); }, Hex("10 98 3A 00 00 00 00 00 00"),
       [](TReader& r) { EXPECT_EQ(r.ReadCurrency(), 15000); }},
      {"date", [](TWriter& w) { w.WriteDate(1.5); }, Hex("11 00 00 00 00 00 00 F8 3F"),
       [](TReader& r) { EXPECT_EQ(r.ReadDate(), 1.5); }},
      {"wide string", [](TWriter& w) { w.WriteUtf16(u"\u00e9\u20ac"); },
       Hex("12 02 00 00 00 E9 00 AC 20"),
       [](TReader& r) { EXPECT_EQ(r.ReadUtf16(), u"\u00e9\u20ac"); }},
      {"ASCII wide string as 8-bit", [](TWriter& w) { w.WriteWideString(AnsiToWide("ab")); },
       Hex("06 02 61 62"), [](TReader& r) { EXPECT_EQ(r.ReadWideString(), AnsiToWide("ab")); }},
      {"UTF-8 string", [](TWriter& w) { w.WriteUtf8("\xC3\xA9"); }, Hex("14 02 00 00 00 C3 A9"),
       [](TReader& r) { EXPECT_EQ(r.ReadUtf16(), u"\u00e9"); }},
  };
}

TEST(ValueBytes, EveryValueTypeHasItsExactBytesAndReadsBack) {
  for (const ValueCase& c : Cases()) {
    std::vector<uint8_t> out;
    TWriter w(out);
    c.write(w);
    EXPECT_EQ(out, c.bytes) << c.name;
    // Reads the expected bytes rather than the writer's output, so a writer error cannot hide or
    // cause a reader error.
    TReader r(c.bytes);
    c.check(r);
    // Catches a read that returns the right value but leaves part of it in the stream, such as the
    // end mark of a list.
    EXPECT_TRUE(r.AtEnd()) << c.name;
  }
}

TEST(ValueBytes, AnyStringKindReadsAsEitherWidth) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Four encodings of "hi". The wide one spends two bytes on each character, 68 00 69 00, yet has
  // the same length 2 as the others.
  const Case cases[] = {
      {"string", Hex("06 02 68 69")},
      {"long string", Hex("0C 02 00 00 00 68 69")},
      {"wide string", Hex("12 02 00 00 00 68 00 69 00")},
      {"UTF-8 string", Hex("14 02 00 00 00 68 69")},
  };
  for (const Case& c : cases) {
    // Reading moves the position, so each width gets a reader of its own.
    TReader narrow(c.bytes);
    EXPECT_EQ(narrow.ReadString(), "hi") << c.name;
    TReader wide(c.bytes);
    EXPECT_EQ(wide.ReadWideString(), AnsiToWide("hi")) << c.name;
  }
}

TEST(ValueBytes, ReadsRefuseWrongKindsAndShortDataWithTheOffset) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::function<void(TReader&)> read;
    // Only a part of the error text, so a row may leave out the offset.
    const char* message;
  };
  // A wrong type is reported at the type byte, offset 0, but missing data at the place where it
  // should start: in 04 01 02 the type byte has been read, so four bytes are expected at offset 1.
  // The length FF FF FF 7F claims 2147483647 bytes where one follows, and FF FF FF FF is -1 as a
  // signed number. The 64-bit row holds 2147483648, one above the largest 32-bit value. The last
  // row promises two wide characters, four bytes, and has three.
  const Case cases[] = {
      {"integer from string", Hex("06 01 41"), [](TReader& r) { r.ReadInteger(); },
       "Expected an integer but found string at offset 0"},
      {"truncated int32", Hex("04 01 02"), [](TReader& r) { r.ReadInteger(); },
       "Unexpected end of stream: 4 more bytes expected at offset 1"},
      {"long string past the end", Hex("0C FF FF FF 7F 41"), [](TReader& r) { r.ReadString(); },
       "Unexpected end of stream"},
      {"negative length", Hex("0A FF FF FF FF"), [](TReader& r) { r.ReadBinary(); },
       "Negative binary length"},
      {"unknown value type", Hex("2A"), [](TReader& r) { r.NextValue(); },
       "Unknown value type 42 at offset 0"},
      {"int64 into an integer", Hex("13 00 00 00 80 00 00 00 00"),
       [](TReader& r) { r.ReadInteger(); }, "out of the 32-bit range"},
      {"set element unknown", Concat(Hex("0B 03"), Concat(Bytes("shX"), Hex("00"))),
       [](TReader& r) { r.ReadSet(ShadesType); }, "shX is not an element of TShades"},
      {"boolean from integer", Hex("02 01"), [](TReader& r) { r.ReadBoolean(); },
       "Expected True or False"},
      {"wide string odd end", Hex("12 02 00 00 00 41 00 42"), [](TReader& r) { r.ReadUtf16(); },
       "Unexpected end of stream"},
  };
  for (const Case& c : cases) {
    TReader r(c.bytes);
    try {
      c.read(r);
      // Reached only when the read did not throw. It records the failure and lets the remaining
      // rows run.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

TEST(ValueBytes, SkipValueStepsOverEveryKind) {
  std::vector<uint8_t> out;
  TWriter w(out);
  // The outer list makes everything up to its end mark one value, so a single SkipValue has to
  // step over each kind inside it, nested lists included.
  w.WriteListBegin();
  w.WriteInteger(70000);
  w.WriteString("x");
  w.WriteUtf16(u"\u20ac");
  w.WriteFloat(2.0L);
  w.WriteSet(1, ShadesType);
  const uint8_t b[] = {9};
  w.WriteBinary(b);
  // A collection is written by hand: its type byte, an order number for the item, then the item's
  // properties as a list of names and values.
  w.WriteValue(TValueType::vaCollection);
  w.WriteInteger(4);  // an order number
  w.WriteListBegin();
  // A property name is stored without a type byte, so skipping must treat it differently from the
  // value after it.
  w.WriteStr("Value");
  w.WriteInteger(1);
  // Three end marks in a row close the item, the collection and the outer list.
  w.WriteListEnd();
  w.WriteListEnd();
  w.WriteListEnd();
  // A marker behind the skipped value: one byte too many or too few in the skip, and 7 would not
  // be read here.
  w.WriteInteger(7);
  TReader r(out);
  r.SkipValue();
  EXPECT_EQ(r.ReadInteger(), 7);
  EXPECT_TRUE(r.AtEnd());
}

}  // namespace
}  // namespace mev::vcl::test
