// Bitmap and metafile handles and the clipboard, as pictures and the clipboard keeper use them.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/vcl/test_classes.h"

namespace mev::vcl::test {
namespace {

// Checks that bitmaps and metafiles keep their content when turned into system handles, saved in
// clipboard formats, or assigned to the clipboard and back. SmallMetafile and Glyph supply the
// smallest useful pictures, and the os functions read the handles independently of the picture
// classes. Data returned by SaveToClipboardFormat belongs to the caller, so the tests free it
// themselves.
std::vector<std::byte> SmallMetafile() {
  // Header (9 words) and the end record (3 words).
  const WORD words[] = {1, 9, 0x0300, 12, 0, 0, 3, 0, 0, 3, 0, 0};
  std::vector<std::byte> bits(sizeof words);
  std::memcpy(bits.data(), words, sizeof words);
  return bits;
}

std::unique_ptr<TBitmap> Glyph() {
  // Bottom-left magenta: the default transparent colour.
  auto b = std::make_unique<TBitmap>(2, 2);
  b->Canvas()->SetPixel(0, 0, clRed);
  b->Canvas()->SetPixel(1, 0, clFuchsia);
  b->Canvas()->SetPixel(0, 1, clFuchsia);
  // Canvas colours keep red in the low byte: 0x123456 is red 56, green 34 and blue 12, and reads
  // as 0x563412 from a handle. Three different bytes make a swapped order visible.
  b->Canvas()->SetPixel(1, 1, 0x123456);
  return b;
}

TEST(GraphicsHandles, BitmapAndMaskHandlesCarryThePixels) {
  auto b = Glyph();
  HBITMAP h = b->Handle();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(b->Handle(), h);  // kept while nothing changes
  EXPECT_EQ(b->Palette(), nullptr);
  auto px = os::ReadBitmapHandle(h);
  ASSERT_TRUE(px.has_value());
  EXPECT_EQ(px->width, 2);
  EXPECT_EQ(px->height, 2);
  // Handles hold 0x00RRGGBB, rows top-down.
  EXPECT_EQ(px->pixels, (std::vector<uint32_t>{0xFF0000, 0xFF00FF, 0xFF00FF, 0x563412}));

  // The mask is white where a pixel has the transparent colour and black elsewhere, so the two
  // magenta pixels are white here. With red as the transparent colour only the first pixel is.
  auto mask = os::ReadBitmapHandle(b->MaskHandle());
  ASSERT_TRUE(mask.has_value());
  EXPECT_EQ(mask->pixels, (std::vector<uint32_t>{0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000}));
  // Another transparent colour gives another mask.
  b->SetTransparentColor(clRed);
  mask = os::ReadBitmapHandle(b->MaskHandle());
  ASSERT_TRUE(mask.has_value());
  EXPECT_EQ(mask->pixels, (std::vector<uint32_t>{0xFFFFFF, 0x000000, 0x000000, 0x000000}));

  // Changed pixels reach the next handle.
  b->Canvas()->SetPixel(1, 1, clWhite);
  // The handle is requested again because h was taken before the pixel changed.
  px = os::ReadBitmapHandle(b->Handle());
  ASSERT_TRUE(px.has_value());
  EXPECT_EQ(px->pixels[3], 0xFFFFFFu);

  TBitmap empty;
  EXPECT_THROW(empty.Handle(), EInvalidGraphic);
}

TEST(GraphicsHandles, ClipboardFormatsOfBitmapsAndMetafiles) {
  auto b = Glyph();
  UINT format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  b->SaveToClipboardFormat(format, data, palette);
  EXPECT_EQ(format, static_cast<UINT>(CF_BITMAP));
  TBitmap back;
  back.LoadFromClipboardFormat(format, data, palette);
  EXPECT_TRUE(back.Equals(*b));
  EXPECT_TRUE(os::DeleteBitmapHandle(static_cast<HBITMAP>(data)));
  EXPECT_THROW(back.LoadFromClipboardFormat(CF_TEXT, data, nullptr), EInvalidGraphic);

  TMetafile m;
  EXPECT_TRUE(m.Empty());
  // An empty metafile answers with a null handle, whereas an empty bitmap throws.
  EXPECT_EQ(m.Handle(), nullptr);
  m.SetPicture({MM_ANISOTROPIC, 2540, 1270, SmallMetafile()});
  EXPECT_NE(m.Handle(), nullptr);
  EXPECT_EQ(os::MetafileBits(m.Handle()), SmallMetafile());
  m.SaveToClipboardFormat(format, data, palette);
  EXPECT_EQ(format, static_cast<UINT>(CF_METAFILEPICT));
  TMetafile copy;
  copy.LoadFromClipboardFormat(format, data, palette);
  // Freed before the copy is examined, so the checks below also prove that loading took its own
  // copy of the bits.
  os::FreeMetafilePictBlock(static_cast<HGLOBAL>(data));
  EXPECT_EQ(copy.MMWidth(), 2540);
  EXPECT_EQ(copy.MMHeight(), 1270);
  EXPECT_EQ(copy.Picture().bits, SmallMetafile());
  // Two bytes are shorter than the 18-byte header, so they can't be a metafile.
  EXPECT_THROW(m.SetPicture({MM_ANISOTROPIC, 1, 1, {std::byte{1}, std::byte{2}}}), EInvalidGraphic);
  EXPECT_EQ(m.Picture().bits, SmallMetafile());  // a refused picture changes nothing
}

TEST(GraphicsHandles, AssignmentToAndFromTheClipboard) {
  // Kept open throughout, so that nothing else changes the clipboard in between.
  Clipboard().Open();
  auto b = Glyph();
  Clipboard().Assign(b.get());
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  TBitmap back;
  back.Assign(&Clipboard());
  EXPECT_TRUE(back.Equals(*b));

  TMetafile m;
  m.SetPicture({MM_ANISOTROPIC, 100, 200, SmallMetafile()});
  Clipboard().Assign(&m);
  EXPECT_TRUE(Clipboard().HasFormat(CF_METAFILEPICT));
  EXPECT_FALSE(Clipboard().HasFormat(CF_BITMAP));  // assignment replaces the contents
  TMetafile mback;
  mback.Assign(&Clipboard());
  EXPECT_EQ(mback.MMHeight(), 200);
  // The clipboard now holds only a metafile, which a bitmap can't be loaded from.
  EXPECT_THROW(back.Assign(&Clipboard()), EClipboardException);

  Clipboard().SetAsText("plain");
  EXPECT_EQ(Clipboard().AsText(), "plain");
  TStringList notAPicture;
  EXPECT_THROW(Clipboard().Assign(&notAPicture), EConvertError);
  Clipboard().Clear();
  EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT));
  // Balances Open, and until then other programs can't open the clipboard. The checks above are
  // EXPECT and not ASSERT, so a failed one still reaches this line.
  Clipboard().Close();
}

}  // namespace
}  // namespace mev::vcl::test
