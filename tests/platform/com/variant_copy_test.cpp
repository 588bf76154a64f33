// VariantInit, VariantClear, VariantCopy and VariantCopyInd: strings are copied deeply,
// interfaces are counted, references are followed only by VariantCopyInd.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/com.h"
#include "tests/platform/com/com_test_support.h"

namespace {
using namespace comtest;

// Taking the length explicitly lets a text with zeros inside it survive. The variant comes back
// owning the string, and returning it copies only the pointer, so exactly one holder must clear
// it.
VARIANT StringVariant(const OLECHAR* text, UINT length) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(text, length);
  return v;
}

// Lengths are compared in bytes, not characters: a three-byte string counts as one whole
// character, so a character count would miss its last byte. The memory compare also looks past
// embedded zeros, where a text compare would stop. Pass allocated strings, since the pointers
// reach memcmp even when the length is zero.
bool SameBytes(BSTR a, BSTR b) {
  return SysStringByteLen(a) == SysStringByteLen(b) && std::memcmp(a, b, SysStringByteLen(a)) == 0;
}

// The maker allocates a fresh string at each call, and the variant it is stored in becomes the
// owner. A plain function pointer is enough because the lambdas in the table capture nothing.
struct StringCase {
  const char* name;
  BSTR (*make)();
};

TEST(VariantCopy, CopiesStringsDeeply) {
  const StringCase cases[] = {
      {"plain", [] { return SysAllocString(OLESTR("copy me")); }},
      {"embedded zero", [] { return SysAllocStringLen(OLESTR("a\0b"), 3); }},
      {"odd byte length", [] { return SysAllocStringByteLen("abc", 3); }},
      {"empty", [] { return SysAllocString(OLESTR("")); }},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.name);
    VARIANT src, dst;
    VariantInit(&src);
    VariantInit(&dst);
    src.vt = VT_BSTR;
    src.bstrVal = c.make();
    ASSERT_EQ(VariantCopy(&dst, &src), S_OK);
    EXPECT_EQ(dst.vt, VT_BSTR);
    // Distinct pointers matter as much as equal contents: with a shared string, the two clears
    // below would free it twice.
    EXPECT_NE(dst.bstrVal, src.bstrVal);
    EXPECT_TRUE(SameBytes(dst.bstrVal, src.bstrVal));
    EXPECT_EQ(VariantClear(&dst), S_OK);
    EXPECT_EQ(dst.vt, VT_EMPTY);
    EXPECT_EQ(VariantClear(&src), S_OK);
  }
}

// A null BSTR is the empty string; its copies are allocated empty strings.
TEST(VariantCopy, NullStringCopiesAsEmpty) {
  VARIANT src, dst;
  VariantInit(&src);
  VariantInit(&dst);
  src.vt = VT_BSTR;
  src.bstrVal = nullptr;
  ASSERT_EQ(VariantCopy(&dst, &src), S_OK);
  EXPECT_EQ(dst.vt, VT_BSTR);
  EXPECT_NE(dst.bstrVal, nullptr);
  EXPECT_EQ(SysStringLen(dst.bstrVal), 0u);
  VariantClear(&dst);

  BSTR none = nullptr;
  // The source can be retyped without a clear because it held a null string, and from here on it
  // only points at a local.
  src.vt = VT_BSTR | VT_BYREF;
  src.pbstrVal = &none;
  ASSERT_EQ(VariantCopyInd(&dst, &src), S_OK);
  EXPECT_EQ(dst.vt, VT_BSTR);
  EXPECT_NE(dst.bstrVal, nullptr);
  EXPECT_EQ(SysStringLen(dst.bstrVal), 0u);
  VariantClear(&dst);

  // The array behaves differently from the two copy functions: an element that was never set is
  // handed out as null, not as an allocated empty string.
  SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 0, 1);
  ASSERT_NE(psa, nullptr);
  LONG index = 0;
  // Starting from a non-null value gives the check below its force; a call that left the variable
  // alone would otherwise pass as null.
  BSTR element = reinterpret_cast<BSTR>(&index);  // overwritten, never freed
  ASSERT_EQ(SafeArrayGetElement(psa, &index, &element), S_OK);
  EXPECT_EQ(element, nullptr) << "an unset string element reads as a null BSTR";
  SafeArrayDestroy(psa);
}

TEST(VariantCopy, ReplacesAndReleasesTheOldTarget) {
  FakeObject old;
  FakeObject fresh;
  VARIANT dst, src;
  VariantInit(&dst);
  VariantInit(&src);
  dst.vt = VT_DISPATCH;
  dst.pdispVal = &old;
  // The object starts at one reference, its own. This second one belongs to the variant, which
  // will release it, so the count goes 1, 2 and back to 1.
  old.AddRef();
  src.vt = VT_UNKNOWN;
  // The source only borrows the interface: no reference is added for it, and it is not cleared
  // later. The count of 2 after the copy is therefore the object's own reference plus the one held
  // by dst.
  src.punkVal = fresh.unknown();

  ASSERT_EQ(VariantCopy(&dst, &src), S_OK);
  EXPECT_EQ(old.refs(), 1u) << "the old target was released";
  EXPECT_EQ(fresh.refs(), 2u) << "the copy holds a reference";
  EXPECT_EQ(dst.vt, VT_UNKNOWN);
  EXPECT_EQ(dst.punkVal, fresh.unknown());

  // A string target is freed (the sanitizers would see a leak) and replaced by a copy.
  VARIANT text = StringVariant(OLESTR("x"), 1);
  // Here dst is the source, so the copy adds a third reference next to the object's own and the
  // one in dst. The two clears that follow take the count back to 1.
  ASSERT_EQ(VariantCopy(&text, &dst), S_OK);
  EXPECT_EQ(fresh.refs(), 3u);
  VariantClear(&text);
  VariantClear(&dst);
  EXPECT_EQ(fresh.refs(), 1u);

  // Copying a variant onto itself changes nothing.
  VARIANT self = StringVariant(OLESTR("same"), 4);
  BSTR before = self.bstrVal;
  // Clearing the target before reading the source would destroy the only string here, so the
  // unchanged pointer shows that the self-copy neither freed nor reallocated it.
  ASSERT_EQ(VariantCopy(&self, &self), S_OK);
  EXPECT_EQ(self.bstrVal, before);
  VariantClear(&self);
}

TEST(VariantCopy, ReferencesAreCopiedAsReferences) {
  BSTR text = SysAllocString(OLESTR("shared"));
  VARIANT src, dst;
  VariantInit(&src);
  VariantInit(&dst);
  src.vt = VT_BSTR | VT_BYREF;
  // Both variants end up pointing at this local, so it has to outlive them and is freed by the
  // test itself.
  src.pbstrVal = &text;
  ASSERT_EQ(VariantCopy(&dst, &src), S_OK);
  EXPECT_EQ(dst.vt, VT_BSTR | VT_BYREF);
  EXPECT_EQ(dst.pbstrVal, &text);
  EXPECT_EQ(VariantClear(&dst), S_OK);  // frees nothing: the string is not the variant's
  EXPECT_EQ(comtest::Narrow(text), "shared");
  SysFreeString(text);
}

TEST(VariantCopy, RejectsBadTypesAndLeavesTheTarget) {
  const VARTYPE bad[] = {15,   VT_VECTOR | VT_I4,  VT_BYREF | VT_EMPTY, VT_ARRAY | VT_NULL,
                         0x7f, VT_RESERVED | VT_I4};
  for (VARTYPE vt : bad) {
    SCOPED_TRACE(vt);
    VARIANT src, dst;
    VariantInit(&src);
    // Only the type is set and no usable value goes with it, so the calls have to decide from vt
    // alone.
    src.vt = vt;
    // A known value in the target shows that the type is checked before the target is cleared. An
    // integer owns nothing, so no clean-up is needed afterwards.
    Fill(dst, I4(42));
    EXPECT_EQ(VariantCopy(&dst, &src), DISP_E_BADVARTYPE);
    EXPECT_TRUE(Holds(dst, I4(42)));
    EXPECT_EQ(VariantClear(&src), DISP_E_BADVARTYPE);
  }
}

// One source variant is pointed at one local after another. It needs no clear in between because a
// by-reference variant owns nothing, while each string or interface copied into dst has to be
// cleared.
TEST(VariantCopyInd, FollowsReferences) {
  // The length of 6 counts the zero in the middle: b, y, zero, r, e, f.
  BSTR text = SysAllocStringLen(OLESTR("by\0ref"), 6);
  LONG number = 77;
  FakeObject object;
  IDispatch* dispatch = &object;

  VARIANT src, dst;
  VariantInit(&src);
  VariantInit(&dst);

  src.vt = VT_BSTR | VT_BYREF;
  src.pbstrVal = &text;
  ASSERT_EQ(VariantCopyInd(&dst, &src), S_OK);
  EXPECT_EQ(dst.vt, VT_BSTR);
  EXPECT_NE(dst.bstrVal, text);
  EXPECT_TRUE(SameBytes(dst.bstrVal, text));
  VariantClear(&dst);

  src.vt = VT_I4 | VT_BYREF;
  src.plVal = &number;
  ASSERT_EQ(VariantCopyInd(&dst, &src), S_OK);
  EXPECT_TRUE(Holds(dst, I4(77)));

  src.vt = VT_DISPATCH | VT_BYREF;
  src.ppdispVal = &dispatch;
  ASSERT_EQ(VariantCopyInd(&dst, &src), S_OK);
  EXPECT_EQ(dst.vt, VT_DISPATCH);
  EXPECT_EQ(dst.pdispVal, dispatch);
  // The pointer was read through a reference, yet the copy holds a counted reference of its own,
  // taking the object from 1 to 2 until the clear.
  EXPECT_EQ(object.refs(), 2u);
  VariantClear(&dst);
  EXPECT_EQ(object.refs(), 1u);

  // A reference to a variant gives a copy of that variant.
  VARIANT inner;
  Fill(inner, Str(u"inner"));
  src.vt = VT_VARIANT | VT_BYREF;
  src.pvarVal = &inner;
  ASSERT_EQ(VariantCopyInd(&dst, &src), S_OK);
  EXPECT_TRUE(Holds(dst, Str(u"inner")));
  EXPECT_NE(dst.bstrVal, inner.bstrVal);
  VariantClear(&dst);

  // ... but a reference to a reference to a variant is refused.
  VARIANT middle;
  VariantInit(&middle);
  middle.vt = VT_VARIANT | VT_BYREF;
  middle.pvarVal = &inner;
  // The chain is now src to middle to inner. One level is followed; the second makes the call
  // fail.
  src.pvarVal = &middle;
  EXPECT_EQ(VariantCopyInd(&dst, &src), E_INVALIDARG);
  VariantClear(&inner);

  // In place: the variant ends up holding its own copy of the string.
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR | VT_BYREF;
  v.pbstrVal = &text;
  // The pointer to the string and the resulting string share the same storage in the variant, so
  // the reference has to be read before the result is written over it. The original text stays
  // with the test, which frees it below.
  ASSERT_EQ(VariantCopyInd(&v, &v), S_OK);
  EXPECT_EQ(v.vt, VT_BSTR);
  EXPECT_NE(v.bstrVal, text);
  EXPECT_TRUE(SameBytes(v.bstrVal, text));
  VariantClear(&v);
  SysFreeString(text);

  // Without a reference it is VariantCopy.
  VARIANT plain = StringVariant(OLESTR("plain"), 5);
  ASSERT_EQ(VariantCopyInd(&dst, &plain), S_OK);
  EXPECT_TRUE(Holds(dst, Str(u"plain")));
  VariantClear(&dst);
  VariantClear(&plain);
}

TEST(VariantClear, ReleasesWhatTheVariantOwns) {
  FakeObject object;
  VARIANT v;
  VariantInit(&v);
  EXPECT_EQ(v.vt, VT_EMPTY);
  v.vt = VT_UNKNOWN;
  v.punkVal = object.unknown();
  // This reference is the one VariantClear gives back, which leaves the object's own count of 1.
  object.AddRef();
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(object.refs(), 1u);
  EXPECT_EQ(v.vt, VT_EMPTY);

  IUnknown* held = object.unknown();
  v.vt = VT_UNKNOWN | VT_BYREF;
  v.ppunkVal = &held;
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(object.refs(), 1u) << "a reference owns nothing";

  v.vt = VT_UNKNOWN;
  // A null interface is a valid value for the type, so clearing must succeed without calling
  // Release through it.
  v.punkVal = nullptr;
  EXPECT_EQ(VariantClear(&v), S_OK);
}
}  // namespace
