/*
 * Checks the text conversions between UTF-16 and UTF-8, and between UTF-16 and the system's narrow
 * encoding. Tables of valid and broken input fix the exact output, and two wide sweeps then cover
 * all code points except U+0000 and random bytes. Broken input is replaced and does not fail, so
 * the sweeps test for stable text after one pass and not for recovery of the original bytes. The
 * expectations for the system encoding depend on the platform and, on Windows, on the active code
 * page.
 */
#include "platform/ole/strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/ole/test_support.h"

namespace mev {
namespace {

// Text is compared as numbers so that a failure prints code units, including unpaired surrogates
// and NULs that would not print as characters.
std::vector<unsigned> Units(const WideString& text) {
  return std::vector<unsigned>(text.begin(), text.end());
}

// Takes UTF-16 code units, not code points: a character above 0xFFFF has to be given as its two
// surrogates.
WideString FromUnits(std::initializer_list<unsigned> units) {
  WideString text;
  for (unsigned unit : units) text.push_back(static_cast<OLECHAR>(unit));
  return text;
}

struct DecodeCase {
  const char* name;
  std::string utf8;
  WideString utf16;
};

class Utf8DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesOrReplacesEachMaximalInvalidSubpart) {
  EXPECT_EQ(Units(Utf8ToWide(GetParam().utf8)), Units(GetParam().utf16));
}

// U+FFFD, the replacement character expected wherever the input is invalid.
constexpr unsigned R = 0xFFFD;

// The number of R's is the point of the invalid cases. E2 82 is a correct beginning that breaks
// off, so it gives one R; in E0 80 AF the 80 may not follow E0, so the three bytes give one R
// each. The NUL case passes a length because the literal alone would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    testing::Values(DecodeCase{"Ascii", "Click", FromUnits({'C', 'l', 'i', 'c', 'k'})},
                    DecodeCase{"TwoBytes", "\xC3\xA9", FromUnits({0xE9})},
                    DecodeCase{"ThreeBytes", "\xE2\x82\xAC", FromUnits({0x20AC})},
                    DecodeCase{"FourBytesBecomeASurrogatePair", "\xF0\x9F\x98\x80",
                               FromUnits({0xD83D, 0xDE00})},
                    DecodeCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", FromUnits({0xDBFF, 0xDFFF})},
                    DecodeCase{"EmbeddedNul", std::string("a\0b", 3), FromUnits({'a', 0, 'b'})},
                    DecodeCase{"LoneContinuation", "a\x80z", FromUnits({'a', R, 'z'})},
                    DecodeCase{"OverlongTwoBytes", "\xC0\xAF", FromUnits({R, R})},
                    DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", FromUnits({R, R, R})},
                    DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", FromUnits({R, R, R})},
                    DecodeCase{"AboveTheHighestCodePoint", "\xF4\x90\x80\x80",
                               FromUnits({R, R, R, R})},
                    DecodeCase{"InvalidLeadBytes", "\xF5\xFF\xFE", FromUnits({R, R, R})},
                    DecodeCase{"TruncatedAtTheEnd", "a\xE2\x82", FromUnits({'a', R})},
                    DecodeCase{"TruncatedFourBytesAtTheEnd", "\xF0\x9F\x98", FromUnits({R})},
                    DecodeCase{"TruncatedBeforeAscii", "\xE2\x82z", FromUnits({R, 'z'})},
                    DecodeCase{"TruncatedBeforeALead", "\xC3\xC3\xA9", FromUnits({R, 0xE9})}),
    [](const testing::TestParamInfo<DecodeCase>& test) { return std::string(test.param.name); });

struct EncodeCase {
  const char* name;
  WideString utf16;
  std::string utf8;
};

class Utf8EncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8EncodeTest, EncodesPairsAndReplacesUnpairedSurrogates) {
  EXPECT_EQ(WideToUtf8(GetParam().utf16), GetParam().utf8);
}

// In "HighSurrogateBeforeAscii" the literal is split before the "a"; otherwise the hex escape
// would take the letter in as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8EncodeTest,
    testing::Values(EncodeCase{"Ascii", FromUnits({'O', 'K'}), "OK"},
                    EncodeCase{"Latin", FromUnits({0xE9}), "\xC3\xA9"},
                    EncodeCase{"Bmp", FromUnits({0xFFFC}), "\xEF\xBF\xBC"},
                    EncodeCase{"SurrogatePair", FromUnits({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"},
                    EncodeCase{"HighSurrogateAtTheEnd", FromUnits({'a', 0xD83D}), "a\xEF\xBF\xBD"},
                    EncodeCase{"HighSurrogateBeforeAscii", FromUnits({0xD83D, 'a'}),
                               "\xEF\xBF\xBD"
                               "a"},
                    EncodeCase{"LoneLowSurrogate", FromUnits({0xDE00}), "\xEF\xBF\xBD"},
                    EncodeCase{"ReversedPair", FromUnits({0xDE00, 0xD83D}),
                               "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    EncodeCase{"EmbeddedNul", FromUnits({'a', 0, 'b'}), std::string("a\0b", 3)}),
    [](const testing::TestParamInfo<EncodeCase>& test) { return std::string(test.param.name); });

TEST(Utf8Test, EveryCodePointSurvivesTheRoundTrip) {
  WideString all;
  for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
    // Surrogates are not characters and would be replaced on encoding, so they cannot survive a
    // round trip.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x10000) {
      all.push_back(static_cast<OLECHAR>(cp));
    } else {
      // U+1F600 less 0x10000 is 0xF600: its upper bits give 0xD83D and its low ten bits 0xDE00.
      all.push_back(static_cast<OLECHAR>(0xD800 + ((cp - 0x10000) >> 10)));
      all.push_back(static_cast<OLECHAR>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  const std::string utf8 = WideToUtf8(all);
  // Compares to a bool so that a failure does not print more than two million code units.
  EXPECT_EQ(Utf8ToWide(utf8) == all, true);
  EXPECT_EQ(WideToUtf8(Utf8ToWide(utf8)), utf8);
}

TEST(Utf8Test, ArbitraryBytesDecodeToTextThatIsStableFromThenOn) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(20261222);
  std::string bytes(1 << 16, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  const WideString decoded = Utf8ToWide(bytes);
  // A byte yields at most one unit: an invalid byte gives one replacement at most, and a four-byte
  // character gives two units.
  EXPECT_LE(decoded.size(), bytes.size());
  const std::string reencoded = WideToUtf8(decoded);
  EXPECT_EQ(Utf8ToWide(reencoded) == decoded, true);
}

TEST(SystemCodePageTest, NullPointersAreEmptyText) {
  EXPECT_TRUE(ToWide(static_cast<const char*>(nullptr)).empty());
  EXPECT_TRUE(ToAnsi(static_cast<const OLECHAR*>(nullptr)).empty());
  EXPECT_TRUE(ToWide(std::string_view()).empty());
  EXPECT_TRUE(ToAnsi(WideStringView()).empty());
}

TEST(SystemCodePageTest, AsciiRoundTripsAndEmbeddedNulIsKept) {
  // The length 13 covers the eight characters of "Custom 2", the NUL and "tail"; without it the
  // text would stop at the NUL.
  const std::string text("Custom 2\0tail", 13);
  const WideString wide = ToWide(text);
  ASSERT_EQ(wide.size(), text.size());
  EXPECT_EQ(ToAnsi(wide), text);
  EXPECT_EQ(ToAnsi(OLESTR("Standard")), "Standard");
}

#ifdef _WIN32
TEST(SystemCodePageTest, UsesTheActiveCodePage) {
  // Whatever the code page is, its own characters come back unchanged and a character it
  // lacks becomes something printable, never a failure.
  const UINT codePage = GetACP();
  // In both of these code pages the byte E9 is U+00E9, so the expected result can be written down.
  // Other code pages get just the general checks below.
  if (codePage == 1252 || codePage == 28591) {
    EXPECT_EQ(Units(ToWide("\xE9")), std::vector<unsigned>({0xE9}));
    EXPECT_EQ(ToAnsi(FromUnits({0xE9})), "\xE9");
  } else if (codePage == CP_UTF8) {
    EXPECT_EQ(Units(ToWide("\xC3\xA9")), std::vector<unsigned>({0xE9}));
  }
  EXPECT_FALSE(ToAnsi(FromUnits({0xD83D, 0xDE00, 'x'})).empty());
  EXPECT_FALSE(ToWide("\xFF\x80 ok").empty());
}
#else
TEST(SystemCodePageTest, IsUtf8OnPosix) {
  EXPECT_EQ(Units(ToWide("\xC3\xA9\xF0\x9F\x98\x80")),
            std::vector<unsigned>({0xE9, 0xD83D, 0xDE00}));
  EXPECT_EQ(ToAnsi(FromUnits({0xE9, 0xD83D, 0xDE00})), "\xC3\xA9\xF0\x9F\x98\x80");
  // A lead byte with nothing after it is replaced, just as in the UTF-8 decoding tests.
  EXPECT_EQ(Units(ToWide("\xC3")), std::vector<unsigned>({0xFFFD}));
}
#endif

}  // namespace
}  // namespace mev
