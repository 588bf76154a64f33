// Text and binary forms converted both ways over the corpus of forms.
#include <gtest/gtest.h>

#include "tests/platform/vcl/test_classes.h"
#include "tests/platform/vcl/test_util.h"

namespace mev::vcl::test {
namespace {

// Converts forms between text and the TPF0 binary format and holds the results against exact
// texts, bytes and messages. ObjectTextToBinary parses and encodes, and ObjectBinaryToText decodes
// and prints in one fixed layout, so a text in that layout survives the round trip unchanged while
// other spellings are normalised to it. Further tests cover malformed and very deeply nested
// input, class names too long for the format, UTF-8 text and the offset dump.
const char* const kCorpus[] = {"module.dfm", "constructs.dfm", "bar.dfm"};

std::string Corpus(const std::string& name) {
  return ReadFile(std::string(MEV_VCL_FORMS_DIR) + "/" + name);
}

TEST(FormConversion, CorpusTextSurvivesTextToBinaryToText) {
  for (const char* name : kCorpus) {
    const std::string text = Corpus(name);
    // The parser refuses an empty text, so this stops earlier and names the file.
    ASSERT_FALSE(text.empty()) << name;
    const std::vector<uint8_t> bin = ObjectTextToBinary(text);
    EXPECT_TRUE(IsBinaryForm(bin));
    // Holds only for texts already in the layout the writer produces; a form added to the corpus
    // must use its indentation, number style and line ends.
    EXPECT_EQ(ObjectBinaryToText(bin), text) << name;
    // And the bytes survive the way back.
    EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(bin)), bin) << name;
  }
}

TEST(FormConversion, TextBecomesTheExactBytes) {
  const std::string text =
      "object M: TM\n"
      "  A = 1\n"
      "  S = [x]\n"
      "  C = <\n"
      "    item [3]\n"
      "      W = #8364\n"
      "    end>\n"
      "  object B: TB [1]\n"
      "  end\n"
      "end\n";
  // Names are length-prefixed, so 02 54 4D is TM. In C, 0E opens the collection, 02 03 is the
  // order number 3, 01 opens the item, and 12 with count 1 holds the wide character AC 20, which
  // is 0x20AC or 8364. F2 announces a child position, here 02 01 for [1].
  const std::vector<uint8_t> expected =
      Concat(Bytes("TPF0"),
             Concat(Hex("02 54 4D 01 4D"),                   // TM M
                    Concat(Hex("01 41 02 01"),               // A = int8 1
                           Concat(Hex("01 53 0B 01 78 00"),  // S = [x]
                                  Hex("01 43 0E 02 03 01 01 57 12 01 00 00 00 AC 20 00 00"  // C
                                      "00"                             // end of props
                                      "F2 02 01 02 54 42 01 42 00 00"  // child B [1]
                                      "00")))));                       // end of children
  EXPECT_EQ(ObjectTextToBinary(text), expected);
  EXPECT_EQ(ObjectBinaryToText(expected), text);
}

TEST(FormConversion, HandWrittenTextIsNormalised) {
  struct Case {
    const char* in;
    const char* out;
  };
  // $10 becomes 16, and 'a' + 'b'#65 joins into one string, with code 65 as A. 2E3 is printed as
  // 2000.0, the decimal point marking it as a float. Keywords are accepted in any letter case.
  const Case cases[] = {
      {"object A: TA X = $10 end", "object A: TA\n  X = 16\nend\n"},
      {"object A: TA\r\n  S = 'a' + 'b'#65\r\nend\r\n", "object A: TA\n  S = 'abA'\nend\n"},
      {"object A: TA F = 1.50 E = 2E3 end", "object A: TA\n  F = 1.5\n  E = 2000.0\nend\n"},
      {"OBJECT A: TA B = { 0a0B } END", "object A: TA\n  B = {\n    0A0B}\nend\n"},
      {"object A: TA S = #$41 end", "object A: TA\n  S = 'A'\nend\n"},
      {"object A: TA L = ( ) C = < > end", "object A: TA\n  L = ()\n  C = <>\nend\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(c.in)), c.out) << c.in;
}

TEST(FormConversion, MalformedTextIsRefusedWithItsLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "'object' expected on line 1"},
      {"object A: TA\n  X = \nend", "Property name expected on line 3"},
      {"object A: TA\n  X 1\nend", "'=' expected on line 2"},
      {"object A: TA\n  S = 'open\nend", "Unterminated string on line 2"},
      {"object A: TA\n  B = {0A1}\nend", "Odd number of hexadecimal digits"},
      {"object A: TA\n  B = {0AZZ}\nend", "Invalid binary value"},
      {"object A: TA\n  S = #99999\nend", "Invalid character code"},
      {"object A: TA\n  I = 99999999999999999999\nend", "Integer out of range"},
      {"object A: TA\n  C = 12.34567c\nend", "at most four decimals"},
      {"object A: TA\n  L = (1 2\nend", "')' expected on line 3"},
      {"object A: TA\n  C = <item X = 1>\nend", "Property name expected on line 2"},
      {"object A: TA\nend\nobject B: TB\nend", "End of text expected"},
      {"object A: TA\n  object B: TB\n  end\n  X = 1\nend", "'end' expected on line 4"},
      {"object : TA end", "Object name or class name expected"},
  };
  for (const Case& c : cases) {
    try {
      ObjectTextToBinary(c.text);
      ADD_FAILURE() << c.text << ": no error";
    } catch (const EParserError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << " -> " << e.what();
    }
  }
}

// Nested lists have to end in an ordinary exception at some depth, before 100000 levels can use up
// the stack. The binary input is class TA, name A and property L, followed by nothing but list
// markers.
TEST(FormConversion, DeepNestingIsRefusedNotOverflowed) {
  std::string text = "object A: TA\n  L = ";
  for (int i = 0; i < 100000; ++i) text += "(";
  EXPECT_THROW(ObjectTextToBinary(text), EParserError);
  std::vector<uint8_t> bin = Concat(Bytes("TPF0"), Hex("02 54 41 01 41 01 4C"));
  bin.insert(bin.end(), 100000, 0x01);
  EXPECT_THROW(ObjectBinaryToText(bin), EReadError);
}

// A first byte of 0xF0 or more is the prefix's filer flags: a class name of 240 characters or
// more cannot be told from one, so it is refused when written; 239 still reads back.
TEST(FormConversion, AClassNameThatWouldReadAsFilerFlagsIsRefusedWhenWritten) {
  // 239 is 0xEF, the last length byte below the flag range, and 240 is 0xF0, the first inside it.
  // 255 is the largest length one byte can hold.
  for (std::size_t length :
       {std::size_t{1}, std::size_t{239}, std::size_t{240}, std::size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string className = "T" + std::string(length - 1, 'x');
    const std::string text = "object A: " + className + "\nend\n";
    if (length < 240) {
      EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text);
      continue;
    }
    // The text itself is well formed, so the refusal comes from the writer as EWriteError and not
    // from the parser.
    try {
      ObjectTextToBinary(text);
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
      EXPECT_NE(std::string(e.what()).find("Class name too long"), std::string::npos) << e.what();
    }
  }
}

// Editors save text forms with a UTF-8 byte order mark: the form reads as without it, and its
// quoted text beyond ASCII is UTF-8. Without the mark quoted bytes stay 8-bit as they are.
TEST(FormConversion, ATextFormWithAByteOrderMarkIsUtf8) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string plain = "object A: TA\r\n  S = 'plain'\r\nend\r\n";
  EXPECT_EQ(ObjectTextToBinary(bom + plain), ObjectTextToBinary(plain));

  const std::string utf8 = "object A: TA\n  S = 'Документы 日本'#33\nend\n";
  // The code #33 is joined to the quoted part and ends the wide string as an exclamation mark.
  const TFormObject withMark = ParseTextForm(bom + utf8);
  ASSERT_EQ(withMark.Props.size(), 1u);
  EXPECT_EQ(withMark.Props[0].Value.Type, TValueType::vaWString);
  EXPECT_EQ(withMark.Props[0].Value.Wide, u"Документы 日本!");
  // Characters beyond ASCII are printed as decimal codes, so the output is plain ASCII and needs
  // no byte order mark to be read back.
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(bom + utf8)),
            "object A: TA\n  S = "
            "#1044#1086#1082#1091#1084#1077#1085#1090#1099' '#26085#26412'!'\nend\n");

  const TFormObject withoutMark = ParseTextForm(utf8);
  ASSERT_EQ(withoutMark.Props.size(), 1u);
  EXPECT_NE(withoutMark.Props[0].Value.Type, TValueType::vaWString);
  EXPECT_EQ(ParseTextForm(bom + "object A: TA\nend\n").ClassName, "TA");
}

TEST(FormConversion, DumpShowsObjectsPropertiesAndOffsets) {
  // Offsets follow from the encoded sizes: the signature takes 4 bytes, M's header 5 (up to 9) and
  // A 4 (up to 0D). L's name and list marker take 3, so 'x' stands at 10; its 3 bytes and the two
  // end marks lead to B at 15.
  const std::vector<uint8_t> bin =
      ObjectTextToBinary("object M: TM\n  A = 1\n  L = (\n    'x')\n  object B: TB\n  end\nend\n");
  EXPECT_EQ(DumpBinaryForm(bin),
            "00000000  TPF0\n"
            "00000004  object M: TM\n"
            "00000009    A = 1 (8-bit integer)\n"
            "0000000D    L = (1 values) (list)\n"
            "00000010      'x' (string)\n"
            "00000015    object B: TB\n");
}

}  // namespace
}  // namespace mev::vcl::test
