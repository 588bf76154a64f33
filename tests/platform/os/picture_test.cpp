// Bitmap pictures as a host reads a button's picture: through IPicture and late-bound
// through IPictureDisp; and who deletes the bitmap.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ole/strings.h"
#include "platform/os/bitmap_handle.h"
#include "platform/os/win_api.h"

namespace {

// Builds small bitmaps, wraps them in pictures with OleCreatePictureIndirect and checks what a
// host would see. The first test reads handle, type and size through the interface's own methods
// and then again by name and id through Invoke, expecting the same answers. The ownership flag
// decides who frees the bitmap: with FALSE the test deletes it, with TRUE the last Release does.
// ReadBitmapHandle serves as the probe for whether a bitmap still exists.
PICTDESC bitmapDescription(HBITMAP bitmap) {
  PICTDESC description{};
  description.cbSizeofstruct = sizeof(PICTDESC);
  description.picType = PICTYPE_BITMAP;
  description.bmp.hbitmap = bitmap;
  description.bmp.hpal = nullptr;
  return description;
}

HBITMAP newBitmap(int width, int height) {
  // The cast comes before the multiplication so that the product is computed in size_t and not in
  // int.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF00FF);
  return mev::os::CreateBitmapHandle(width, height, pixels);
}

// The caller owns the returned VARIANT and clears it. A failed Invoke is recorded without ending
// the test, and the result was initialised first, so it can still be inspected.
VARIANT property(IDispatch* dispatch, DISPID id) {
  DISPPARAMS none{};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(
      dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
      S_OK)
      << id;
  return result;
}

class PictureTest : public ::testing::Test {
 protected:
  // SUCCEEDED also accepts S_FALSE, which CoInitialize returns when COM is already initialised on
  // this thread; that result needs its CoUninitialize too.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(PictureTest, BitmapPictureShowsItsHandleTypeAndSize) {
  HBITMAP bitmap = newBitmap(16, 32);
  PICTDESC description = bitmapDescription(bitmap);
  IPicture* picture = nullptr;
  ASSERT_EQ(OleCreatePictureIndirect(&description, IID_IPicture, FALSE,
                                     reinterpret_cast<void**>(&picture)),
            S_OK);
  OLE_HANDLE handle = 0;
  SHORT type = 0;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  EXPECT_EQ(picture->get_Handle(&handle), S_OK);
  // OLE_HANDLE is a 32-bit integer, so it is widened to pointer size before it is turned back into
  // a handle.
  EXPECT_EQ(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle)), bitmap);
  EXPECT_EQ(picture->get_Type(&type), S_OK);
  EXPECT_EQ(type, PICTYPE_BITMAP);
  EXPECT_EQ(picture->get_Width(&width), S_OK);
  EXPECT_EQ(picture->get_Height(&height), S_OK);
  // HIMETRIC counts 2540 units to the inch: 16 * 2540 / 96 = 423.3 gives 423, and 32 * 2540 / 96 =
  // 846.7 rounds up to 847.
  EXPECT_EQ(width, 423) << "16 pixels at 96 per inch in HIMETRIC";
  EXPECT_EQ(height, 847);

  IDispatch* dispatch = nullptr;
  ASSERT_EQ(picture->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(&dispatch)), S_OK);
  struct Case {
    const char* name;
    DISPID id;
    VARTYPE vt;
    LONG value;
  };
  const Case cases[] = {
      {"Handle", DISPID_PICT_HANDLE, VT_I4, static_cast<LONG>(handle)},
      {"Type", DISPID_PICT_TYPE, VT_I2, PICTYPE_BITMAP},
      {"Width", DISPID_PICT_WIDTH, VT_I4, 423},
      {"Height", DISPID_PICT_HEIGHT, VT_I4, 847},
  };
  for (const Case& c : cases) {
    mev::WideString name = mev::ToWide(c.name);
    LPOLESTR names[] = {name.data()};
    // No property has this id. DISPID_PICT_HANDLE is 0, so starting from 0 would hide a lookup
    // that wrote nothing.
    DISPID id = -99;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
    VARIANT value = property(dispatch, c.id);
    EXPECT_EQ(V_VT(&value), c.vt) << c.name;
    EXPECT_EQ(c.vt == VT_I2 ? V_I2(&value) : V_I4(&value), c.value) << c.name;
    VariantClear(&value);
  }
  mev::WideString unknown = mev::ToWide("NoSuchProperty");
  LPOLESTR names[] = {unknown.data()};
  // Starts at a value other than DISPID_UNKNOWN (-1), so the check below proves that the failing
  // call wrote it.
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
  dispatch->Release();
  picture->Release();

  EXPECT_TRUE(mev::os::ReadBitmapHandle(bitmap).has_value()) << "not owned: still there";
  EXPECT_TRUE(mev::os::DeleteBitmapHandle(bitmap));
}

TEST_F(PictureTest, OwningPictureDeletesItsBitmapWhenReleased) {
  HBITMAP bitmap = newBitmap(4, 4);
  PICTDESC description = bitmapDescription(bitmap);
  IPictureDisp* picture = nullptr;
  ASSERT_EQ(OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE,
                                     reinterpret_cast<void**>(&picture)),
            S_OK);
  // Shows that the handle was readable before the release, so the failure afterwards comes from
  // the release.
  EXPECT_TRUE(mev::os::ReadBitmapHandle(bitmap).has_value());
  picture->Release();
  EXPECT_FALSE(mev::os::ReadBitmapHandle(bitmap).has_value());
}

TEST_F(PictureTest, RefusedRequestsCreateNothing) {
  HBITMAP bitmap = newBitmap(2, 2);
  PICTDESC description = bitmapDescription(bitmap);
  // A non-null start value shows that the refused call itself clears the output.
  void* object = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(OleCreatePictureIndirect(&description, IID_IClassFactory, FALSE, &object),
            E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
#ifndef _WIN32
  // Windows writes through the pointer unchecked; here a null one is refused.
  EXPECT_EQ(OleCreatePictureIndirect(&description, IID_IPicture, FALSE, nullptr), E_POINTER);
#endif
  // The deletion succeeds because a refused request has not taken the bitmap over.
  EXPECT_TRUE(mev::os::DeleteBitmapHandle(bitmap));
}

}  // namespace
