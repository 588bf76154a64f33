// The COM types have the sizes and offsets that Windows gives them.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/com/com.h"

namespace {
TEST(ComLayout, SizesMatchTheWindowsAbi) {
  EXPECT_EQ(sizeof(GUID), 16u);
  EXPECT_EQ(sizeof(HRESULT), 4u);
  EXPECT_EQ(sizeof(LONG), 4u);
  EXPECT_EQ(sizeof(ULONG), 4u);
  EXPECT_EQ(sizeof(DWORD), 4u);
  EXPECT_EQ(sizeof(OLECHAR), 2u);
  EXPECT_EQ(sizeof(VARIANT_BOOL), 2u);
  EXPECT_EQ(sizeof(CY), 8u);
  EXPECT_EQ(sizeof(DECIMAL), 16u);
  // The value starts after an 8-byte header. Its largest member is a pair of pointers on 64-bit
  // targets, giving 8 + 16 = 24, and 8 bytes on 32-bit ones, giving 16.
  EXPECT_EQ(sizeof(VARIANT), sizeof(void*) == 8 ? 24u : 16u);
  EXPECT_EQ(offsetof(VARIANT, lVal), 8u);
  EXPECT_EQ(offsetof(VARIANT, bstrVal), 8u);
  EXPECT_EQ(sizeof(SAFEARRAYBOUND), 8u);
  // The fields before the data pointer take 12 bytes, which 64-bit alignment pads to 16.
  EXPECT_EQ(offsetof(SAFEARRAY, pvData), sizeof(void*) == 8 ? 16u : 12u);
  EXPECT_EQ(offsetof(DISPPARAMS, cArgs), 2 * sizeof(void*));
  // True has all 16 bits set, so code that compares with 1 would miss it.
  EXPECT_EQ(VARIANT_TRUE, -1);
  EXPECT_EQ(VARIANT_FALSE, 0);
}

TEST(ComLayout, IidOfGivesTheStandardIids) {
  EXPECT_TRUE(IsEqualGUID(mev::IidOf<IUnknown>(), IID_IUnknown));
  EXPECT_TRUE(IsEqualGUID(mev::IidOf<IDispatch>(), IID_IDispatch));
  EXPECT_TRUE(IsEqualGUID(mev::IidOf<IConnectionPoint>(), IID_IConnectionPoint));
  EXPECT_TRUE(IsEqualGUID(mev::IidOf<IPictureDisp>(), IID_IPictureDisp));
}
}  // namespace
