// Safe arrays of one dimension (and two, for the order of indices): bounds, element access,
// copies and the references their elements hold.
#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "tests/platform/com/com_test_support.h"

namespace {
using namespace comtest;

TEST(SafeArray, VectorOfVariantsHasItsBounds) {
  // Three elements from lower bound 1 give the indices 1 to 3.
  SAFEARRAY* psa = SafeArrayCreateVector(VT_VARIANT, 1, 3);
  ASSERT_NE(psa, nullptr);
  EXPECT_EQ(SafeArrayGetDim(psa), 1u);
  EXPECT_EQ(SafeArrayGetElemsize(psa), sizeof(VARIANT));
  LONG bound = 0;
  EXPECT_EQ(SafeArrayGetLBound(psa, 1, &bound), S_OK);
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(SafeArrayGetUBound(psa, 1, &bound), S_OK);
  EXPECT_EQ(bound, 3);
  // Dimensions are numbered from 1, so for a vector both 2 and 0 lie outside.
  EXPECT_EQ(SafeArrayGetLBound(psa, 2, &bound), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetUBound(psa, 0, &bound), DISP_E_BADINDEX);
  VARTYPE vt = VT_EMPTY;
  EXPECT_EQ(SafeArrayGetVartype(psa, &vt), S_OK);
  EXPECT_EQ(vt, VT_VARIANT);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);

  // An empty array is valid. Its upper bound is lower + count - 1 = 0 + 0 - 1 = -1, so a loop from
  // lower to upper runs zero times.
  SAFEARRAY* none = SafeArrayCreateVector(VT_BSTR, 0, 0);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(SafeArrayGetUBound(none, 1, &bound), S_OK);
  EXPECT_EQ(bound, -1);
  EXPECT_EQ(SafeArrayDestroy(none), S_OK);
}

TEST(SafeArray, ElementsAreCopiedInAndOut) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  ASSERT_NE(psa, nullptr);
  VARIANT in;
  Fill(in, Str(u"first"));
  LONG index = 0;
  ASSERT_EQ(SafeArrayPutElement(psa, &index, &in), S_OK);
  VariantClear(&in);  // the array holds its own copy

  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(SafeArrayGetElement(psa, &index, &out), S_OK);
  EXPECT_TRUE(Holds(out, Str(u"first")));
  // Reading an element gives the caller its own copy of the string, which must be cleared before
  // the variable is used again.
  VariantClear(&out);

  index = 1;
  ASSERT_EQ(SafeArrayGetElement(psa, &index, &out), S_OK);
  EXPECT_EQ(out.vt, VT_EMPTY) << "new elements are empty";

  // The valid indices are 0 and 1, so this tries one below, one just past the end and one far
  // beyond.
  const LONG outside[] = {-1, 2, 1000};
  for (LONG i : outside) {
    SCOPED_TRACE(i);
    index = i;
    // An integer variant owns nothing, so it can be refilled on each pass without being cleared.
    Fill(in, I4(1));
    EXPECT_EQ(SafeArrayPutElement(psa, &index, &in), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetElement(psa, &index, &out), DISP_E_BADINDEX);
  }
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, StringAndInterfaceElementsAreOwned) {
  SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, 1);
  ASSERT_NE(strings, nullptr);
  BSTR text = SysAllocString(OLESTR("owned"));
  LONG index = 0;
  ASSERT_EQ(SafeArrayPutElement(strings, &index, text), S_OK) << "a BSTR is passed as itself";
  // The array made its own copy of the text, so freeing the original must not affect the element
  // read back below.
  SysFreeString(text);
  BSTR back = nullptr;
  ASSERT_EQ(SafeArrayGetElement(strings, &index, &back), S_OK);
  EXPECT_EQ(Narrow(back), "owned");
  SysFreeString(back);
  EXPECT_EQ(SafeArrayDestroy(strings), S_OK);

  FakeObject object;
  SAFEARRAY* objects = SafeArrayCreateVector(VT_UNKNOWN, 0, 2);
  ASSERT_NE(objects, nullptr);
  ASSERT_EQ(SafeArrayPutElement(objects, &index, object.unknown()), S_OK);
  // One reference is the test's and one the array's. Reading the element adds a third, which the
  // caller must release.
  EXPECT_EQ(object.refs(), 2u);
  IUnknown* got = nullptr;
  ASSERT_EQ(SafeArrayGetElement(objects, &index, &got), S_OK);
  EXPECT_EQ(got, object.unknown());
  EXPECT_EQ(object.refs(), 3u);
  got->Release();

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(objects, &copy), S_OK);
  // The release above brought the count to 2 and the copy raised it to 3. The second slot stays
  // null throughout, so copying and destroying must also cope with an empty interface element.
  EXPECT_EQ(object.refs(), 3u) << "the copy holds its own reference";
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
  EXPECT_EQ(SafeArrayDestroy(objects), S_OK);
  // Each array gave back one reference, which leaves the test's own.
  EXPECT_EQ(object.refs(), 1u);
}

TEST(SafeArray, LockedArraysStay) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_I4, 0, 4);
  ASSERT_NE(psa, nullptr);
  void* data = nullptr;
  // Access takes a lock along with the pointer, and the pointer may be used only until the
  // matching SafeArrayUnaccessData.
  ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
  static_cast<LONG*>(data)[2] = 42;
  // The refused call must leave the array intact, since the value written above is read back after
  // unlocking.
  EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
  // Ending the access already brought the lock count to zero, so one more unlock is an error.
  EXPECT_EQ(SafeArrayUnlock(psa), E_UNEXPECTED) << "not locked any more";
  LONG index = 2, value = 0;
  ASSERT_EQ(SafeArrayGetElement(psa, &index, &value), S_OK);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
  EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArray, FirstIndexVariesFastest) {
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 10}};  // [0..1, 10..12]
  SAFEARRAY* psa = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(psa, nullptr);
  LONG bound = 0;
  EXPECT_EQ(SafeArrayGetLBound(psa, 1, &bound), S_OK);
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(SafeArrayGetUBound(psa, 1, &bound), S_OK);
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(SafeArrayGetLBound(psa, 2, &bound), S_OK);
  EXPECT_EQ(bound, 10);
  EXPECT_EQ(SafeArrayGetUBound(psa, 2, &bound), S_OK);
  EXPECT_EQ(bound, 12);
  for (LONG i = 0; i < 2; ++i) {
    for (LONG j = 10; j < 13; ++j) {
      LONG at[2] = {i, j};
      // Each value encodes its own indices, so i = 1 and j = 12 store 112 and the memory order can
      // be read from the data below.
      LONG value = i * 100 + j;
      ASSERT_EQ(SafeArrayPutElement(psa, at, &value), S_OK);
    }
  }
  LONG* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(psa, reinterpret_cast<void**>(&data)), S_OK);
  // An element lies at i + 2 * (j - 10): data[1] is (1, 10), data[2] is (0, 11) and data[5] is (1,
  // 12).
  EXPECT_EQ(data[0], 10);
  EXPECT_EQ(data[1], 110);
  EXPECT_EQ(data[2], 11);
  EXPECT_EQ(data[5], 112);
  SafeArrayUnaccessData(psa);
  // The first index is one past its upper bound, although the offset 2 + 2 * 0 = 2 would fall
  // inside the six elements. Each index must therefore be checked against its own dimension.
  LONG outside[2] = {2, 10};
  LONG value = 0;
  EXPECT_EQ(SafeArrayGetElement(psa, outside, &value), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, RefusesWhatCannotExist) {
#ifndef _WIN32
  // More bytes than memory has. The system's oleaut32 under Wine works the size out in 32 bits
  // and hands out an array far smaller than its bounds; ours refuses it.
  SAFEARRAYBOUND huge[2] = {{0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, huge), nullptr);
#endif
  SAFEARRAYBOUND one = {1, 0};
  // VT_EMPTY and VT_NULL have no data, so they cannot be element types.
  EXPECT_EQ(SafeArrayCreate(VT_EMPTY, 1, &one), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_NULL, 1, &one), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4, 0, &one), nullptr) << "no dimensions";

  LONG bound = 0;
  EXPECT_EQ(SafeArrayGetLBound(nullptr, 1, &bound), E_INVALIDARG);
  VARTYPE vt;
  EXPECT_EQ(SafeArrayGetVartype(nullptr, &vt), E_INVALIDARG);
  LONG index = 0;
  LONG value = 0;
  EXPECT_EQ(SafeArrayGetElement(nullptr, &index, &value), E_INVALIDARG);
  // Starts non-null so that the check can see it cleared: copying a null array succeeds and yields
  // null.
  SAFEARRAY* copy = reinterpret_cast<SAFEARRAY*>(&value);
  EXPECT_EQ(SafeArrayCopy(nullptr, &copy), S_OK);
  EXPECT_EQ(copy, nullptr);
}

TEST(SafeArray, VariantsOwnTheirArrays) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  ASSERT_NE(psa, nullptr);
  VARIANT element;
  Fill(element, Str(u"inside"));
  LONG index = 0;
  ASSERT_EQ(SafeArrayPutElement(psa, &index, &element), S_OK);
  // The array keeps its own copy of the variant and its string, so the local one is cleared here.
  VariantClear(&element);

  VARIANT v, copy;
  VariantInit(&v);
  VariantInit(&copy);
  v.vt = VT_ARRAY | VT_VARIANT;
  // From here the variant owns the array, so clearing the variant frees it; a separate
  // SafeArrayDestroy would free it twice.
  v.parray = psa;
  ASSERT_EQ(VariantCopy(&copy, &v), S_OK);
  EXPECT_EQ(copy.vt, VT_ARRAY | VT_VARIANT);
  EXPECT_NE(copy.parray, psa) << "the array is copied";
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &out), S_OK);
  // The copy goes down to the elements: the string is read from the new array, not the original.
  EXPECT_TRUE(Holds(out, Str(u"inside")));
  VariantClear(&out);
  // Clearing the copy destroys only its own array, so the original can still be cleared
  // afterwards.
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(VariantClear(&v), S_OK);  // destroys the array
}
}  // namespace
