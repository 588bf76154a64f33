/*
 * Exercises Bstr, an owning wrapper round a BSTR: building it from narrow or wide text, treating
 * null as empty, copying deeply with embedded zeros kept, and handing the string on without a
 * copy. Pointer comparisons tell a moved string from a copied one, because equal text alone could
 * not.
 */
#include "platform/ole/bstr.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/platform/ole/test_support.h"

namespace mev {
namespace {

using test::U8;

TEST(BstrTest, BuildsFromEitherKindOfText) {
  EXPECT_EQ(Bstr(OLESTR("Standard")).ToAnsiString(), "Standard");
  EXPECT_EQ(Bstr("Custom 2").ToWideString(), WideString(OLESTR("Custom 2")));
  EXPECT_EQ(Bstr(WideString(OLESTR("x"))).Length(), 1u);
  EXPECT_EQ(Bstr(static_cast<const OLECHAR*>(nullptr)).Length(), 0u);
}

TEST(BstrTest, NullAndEmptyAreTheEmptyString) {
  Bstr none;
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_TRUE(none.Empty());
  EXPECT_TRUE(none.View().empty());
  EXPECT_TRUE(BstrToWide(nullptr).empty());
  EXPECT_TRUE(BstrToAnsi(nullptr).empty());
  Bstr copy = none;  // copying a null string stays null
  EXPECT_EQ(copy.get(), nullptr);
}

TEST(BstrTest, KeepsEmbeddedNulsThroughCopies) {
  // The length has to be given, or the text would end at the embedded zero and be just "a".
  const WideString text(OLESTR("a\0b"), 3);
  Bstr original(text);
  ASSERT_EQ(original.Length(), 3u);
  Bstr copy = original;
  EXPECT_NE(copy.get(), original.get());
  EXPECT_EQ(copy.ToWideString(), text);
  EXPECT_EQ(BstrToWide(original.get()), text);
  EXPECT_EQ(Bstr::Copy(original.get()).Length(), 3u);
}

TEST(BstrTest, OwnershipMovesWithAttachDetachAndMoves) {
  Bstr a(OLESTR("one"));
  // From here until Attach nothing owns the string. The same pointer then passes through b to c,
  // each former holder being left null.
  BSTR raw = a.Detach();
  EXPECT_EQ(a.get(), nullptr);
  Bstr b;
  b.Attach(raw);
  EXPECT_EQ(b.get(), raw);
  Bstr c = std::move(b);
  EXPECT_EQ(b.get(), nullptr);
  EXPECT_EQ(c.get(), raw);
  c = Bstr(OLESTR("two"));  // frees "one"
  EXPECT_EQ(U8(c.ToWideString()), "two");
  *c.put() = SysAllocString(OLESTR("three"));  // put frees "two" first
  EXPECT_EQ(U8(c.ToWideString()), "three");
  Bstr& same = c;  // a self-assignment the compiler cannot see
  // Assignment must not free the old string before copying it, since here both are the same one.
  c = same;
  EXPECT_EQ(U8(c.ToWideString()), "three");
}

}  // namespace
}  // namespace mev
