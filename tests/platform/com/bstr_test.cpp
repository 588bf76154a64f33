// BSTR layout and lengths: the byte count before the text, the terminator after it, embedded
// zeros and null strings.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/com.h"
#include "tests/platform/com/com_test_support.h"

namespace {
// Reads the byte count stored in the four bytes before the first character. The string must not be
// null, since there would be nothing in front of it to read.
DWORD Prefix(BSTR s) {
  DWORD n;
  std::memcpy(&n, reinterpret_cast<const char*>(s) - sizeof(DWORD), sizeof n);
  return n;
}

struct LengthCase {
  const char* name;
  const OLECHAR* text;  // may be null: the string is then made of zeros
  UINT length;          // in characters
};

TEST(Bstr, AllocStringLenKeepsTheGivenCharacters) {
  // With a length of 3 the zero in the middle is part of the text and the last one is not; a copy
  // that stopped at the first zero would lose the b.
  static const OLECHAR withZero[] = {u'a', 0, u'b', 0};
  const LengthCase cases[] = {
      {"plain", OLESTR("abc"), 3},    {"prefix of a longer text", OLESTR("abcdef"), 2},
      {"embedded zero", withZero, 3}, {"empty", OLESTR(""), 0},
      {"no text", nullptr, 5},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    BSTR s = SysAllocStringLen(c.text, c.length);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), c.length);
    EXPECT_EQ(SysStringByteLen(s), c.length * sizeof(OLECHAR));
    EXPECT_EQ(Prefix(s), c.length * sizeof(OLECHAR));
    EXPECT_EQ(s[c.length], 0) << "terminated after the last character";
    // Without a source there is nothing to compare with, so only the lengths and the terminator
    // are checked.
    if (c.text) {
      EXPECT_EQ(std::memcmp(s, c.text, c.length * sizeof(OLECHAR)), 0);
    }
    SysFreeString(s);
  }
}

TEST(Bstr, AllocStringStopsAtTheFirstZero) {
  BSTR s = SysAllocString(OLESTR("hello"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 5u);
  // The prefix counts bytes, not characters: 5 * 2 = 10, without the terminator.
  EXPECT_EQ(Prefix(s), 10u);
  EXPECT_EQ(comtest::Narrow(s), "hello");
  SysFreeString(s);

  BSTR empty = SysAllocString(OLESTR(""));
  ASSERT_NE(empty, nullptr) << "an empty text is a string, not a null BSTR";
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
}

TEST(Bstr, NullIsTheEmptyString) {
  // A null result here is not an allocation failure, so a caller has to look at its input to tell
  // the two apart.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
}

struct ByteCase {
  const char* name;
  const char* bytes;
  UINT length;
};

TEST(Bstr, ByteLengthsMayBeOdd) {
  const ByteCase cases[] = {
      {"odd", "abc", 3}, {"even", "abcd", 4},   {"one byte", "x", 1}, {"embedded zero", "a\0b", 3},
      {"none", "", 0},   {"zeros", nullptr, 6},
  };
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(c.name);
    BSTR s = SysAllocStringByteLen(c.bytes, c.length);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringByteLen(s), c.length);
    // Integer division drops an odd last byte: 3 bytes count as 1 character.
    EXPECT_EQ(SysStringLen(s), c.length / 2);
    EXPECT_EQ(Prefix(s), c.length);
    const char* raw = reinterpret_cast<const char*>(s);
    if (c.bytes) {
      EXPECT_EQ(std::memcmp(raw, c.bytes, c.length), 0);
    } else {
      for (UINT i = 0; i < c.length; ++i) EXPECT_EQ(raw[i], 0) << "byte " << i;
    }
    EXPECT_EQ(raw[c.length], 0) << "a zero byte follows the data";
    // The index rounds up to the first character wholly past the data. For 3 bytes it is 2, so
    // bytes 4 and 5 must be zero as well as byte 3.
    EXPECT_EQ(s[(c.length + 1) / 2], 0) << "and a whole zero character";
    SysFreeString(s);
  }
}

TEST(Bstr, ReallocationReplacesTheString) {
  BSTR s = SysAllocString(OLESTR("abc"));
  EXPECT_TRUE(SysReAllocString(&s, OLESTR("hello world")));
  EXPECT_EQ(comtest::Narrow(s), "hello world");

  // The new text may come from the old string itself.
  EXPECT_TRUE(SysReAllocString(&s, s + 6));
  EXPECT_EQ(comtest::Narrow(s), "world");
  // The source lies inside the string being replaced, so its characters must be copied before the
  // old block is released.
  EXPECT_TRUE(SysReAllocStringLen(&s, s + 1, 3));
  EXPECT_EQ(comtest::Narrow(s), "orl");

  // Without a source the old characters stay, as many as the new length holds; beyond them
  // the content is undefined.
  EXPECT_TRUE(SysReAllocStringLen(&s, nullptr, 2));
  EXPECT_EQ(comtest::Narrow(s), "or");
  // Growing from 2 to 4 leaves characters 2 and 3 undefined, so only the kept ones and the
  // terminator are checked.
  EXPECT_TRUE(SysReAllocStringLen(&s, nullptr, 4));
  EXPECT_EQ(SysStringLen(s), 4u);
  EXPECT_EQ(s[0], u'o');
  EXPECT_EQ(s[1], u'r');
  EXPECT_EQ(s[4], 0);
  for (int again = 0; again < 3; ++again) {  // the second and third time alike
    EXPECT_TRUE(SysReAllocStringLen(&s, nullptr, 1));
    EXPECT_EQ(comtest::Narrow(s), "o");
  }
  BSTR empty = nullptr;
  // There is no old string to keep characters from, and that must still succeed.
  EXPECT_TRUE(SysReAllocStringLen(&empty, nullptr, 0));
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);

  static const OLECHAR withZero[] = {u'x', 0, u'y'};
  // The array has no terminator, so the copy must rely on the length alone, neither stopping at
  // the zero nor reading a fourth character.
  EXPECT_TRUE(SysReAllocStringLen(&s, withZero, 3));
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(s[2], u'y');
  SysFreeString(s);

  // A null BSTR is a valid starting point: the call then acts as a first allocation.
  BSTR none = nullptr;
  EXPECT_TRUE(SysReAllocString(&none, OLESTR("x")));
  EXPECT_EQ(comtest::Narrow(none), "x");
  SysFreeString(none);
}
}  // namespace
