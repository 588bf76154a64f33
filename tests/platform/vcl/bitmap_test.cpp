/*
 * Checks bitmaps from pixel level up to form streams: transparent colours and masks, brush copies,
 * resizing, assignment, BMP files and storage inside a component. Make fills a small bitmap from a
 * flat list of colours and PixelsOf reads one back in the same row order, so expectations are
 * written as flat lists too. The file tests start from bytes that SaveToBytes produced or that are
 * spelled out in hex, then damage copies of them to reach the error paths. The last test sends a
 * widget's glyph through the component writer and reader.
 */
#include <gtest/gtest.h>

#include "tests/platform/vcl/test_classes.h"
#include "tests/platform/vcl/test_util.h"

namespace mev::vcl::test {
namespace {

// Rows top-down.
std::unique_ptr<TBitmap> Make(int w, int h, std::initializer_list<TColor> pixels) {
  auto b = std::make_unique<TBitmap>(w, h);
  int i = 0;
  for (TColor c : pixels) {
    // Turns the running number into a column and a row: with w = 3, pixel 4 lands at (1, 1). A
    // list shorter than w * h leaves the remaining pixels as the constructor made them.
    b->Canvas()->SetPixel(i % w, i / w, c);
    ++i;
  }
  return b;
}

std::vector<TColor> PixelsOf(const TBitmap& b) {
  return b.Pixels();
}

TEST(Bitmap, TransparentColourAndMask) {
  // The bottom-left pixel is magenta.
  auto glyph = Make(3, 2,
                    {clRed, clFuchsia, clWhite,  //
                     clFuchsia, clBlue, clWhite});
  EXPECT_EQ(glyph->TransparentColor(), clFuchsia);
  EXPECT_EQ(glyph->TransparentMode(), TTransparentMode::tmAuto);
  auto mask = glyph->CreateMask();
  EXPECT_EQ(mask->PixelFormat(), TPixelFormat::pf1bit);
  // The mask is white where the source has the transparent colour and black elsewhere; magenta is
  // at positions 1 and 3.
  EXPECT_EQ(PixelsOf(*mask),
            (std::vector<TColor>{clBlack, clWhite, clBlack, clWhite, clBlack, clBlack}));

  // Setting a colour explicitly leaves automatic mode, and the mask now follows white, at
  // positions 2 and 5.
  glyph->SetTransparentColor(clWhite);
  EXPECT_EQ(glyph->TransparentMode(), TTransparentMode::tmFixed);
  EXPECT_EQ(PixelsOf(*glyph->CreateMask()),
            (std::vector<TColor>{clBlack, clBlack, clWhite, clBlack, clBlack, clWhite}));
  // clDefault gives up the fixed colour, so the bottom-left pixel decides again.
  glyph->SetTransparentColor(clDefault);
  EXPECT_EQ(glyph->TransparentColor(), clFuchsia);

  TBitmap empty;
  EXPECT_TRUE(empty.Empty());
  // Without pixels there is no bottom-left one to ask, so the answer is clDefault and the mask is
  // empty too.
  EXPECT_EQ(empty.TransparentColor(), clDefault);
  EXPECT_TRUE(empty.CreateMask()->Empty());
}

TEST(Bitmap, BrushCopyReplacesOneColourByTheBrush) {
  auto glyph = Make(3, 2,
                    {clRed, clFuchsia, clWhite,  //
                     clFuchsia, clBlue, clWhite});
  // clBtnFace is a system colour, not an RGB value. Pixels read back hold the resolved colour, so
  // expectations must use that, and its top byte has to be zero for the comparison to work.
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(face & 0xFF000000, 0);
  struct Case {
    const char* name;
    TColor colour;
    std::vector<TColor> expected;
  };
  const Case cases[] = {
      {"bottom-left colour",
       glyph->TransparentColor(),
       {clRed, face, clWhite, face, clBlue, clWhite}},
      {"white", clWhite, {clRed, clFuchsia, face, clFuchsia, clBlue, face}},
      {"a colour that is not there",
       clLime,
       {clRed, clFuchsia, clWhite, clFuchsia, clBlue, clWhite}},
  };
  for (const Case& c : cases) {
    // A new target for each case, so no pixels carry over. The brush gets the unresolved system
    // colour, which the copy has to resolve.
    TBitmap face_bitmap(3, 2);
    face_bitmap.Canvas()->Brush.Color = clBtnFace;
    face_bitmap.Canvas()->Lock();
    face_bitmap.Canvas()->BrushCopy(Rect(0, 0, 3, 2), *glyph, Rect(0, 0, 3, 2), c.colour);
    face_bitmap.Canvas()->Unlock();
    EXPECT_EQ(PixelsOf(face_bitmap), c.expected) << c.name;
  }
  // A part of the source, scaled up onto a larger target.
  TBitmap big(4, 2);
  big.Canvas()->Brush.Color = clBlack;
  // The source rectangle covers two pixels of the top row, magenta and white. Stretched to 4 by 2,
  // each becomes a block of 2 by 2, and the white block takes the black brush.
  big.Canvas()->BrushCopy(Rect(0, 0, 4, 2), *glyph, Rect(1, 0, 3, 1), clWhite);
  EXPECT_EQ(PixelsOf(big), (std::vector<TColor>{clFuchsia, clFuchsia, clBlack, clBlack, clFuchsia,
                                                clFuchsia, clBlack, clBlack}));
}

TEST(Bitmap, SizeAssignAndPixelFormats) {
  auto b = Make(2, 2, {clRed, clLime, clBlue, clWhite});
  // Resizing keeps the part common to both sizes: red and lime of the first row stay, the second
  // row is dropped and the new third column is black.
  b->SetSize(3, 1);
  EXPECT_EQ(PixelsOf(*b), (std::vector<TColor>{clRed, clLime, clBlack}));
  // Reading outside the bitmap answers -1 instead of throwing.
  EXPECT_EQ(b->Canvas()->Pixel(5, 0), -1);
  b->Canvas()->SetPixel(-1, 0, clWhite);  // ignored

  TBitmap copy;
  copy.Assign(b.get());
  EXPECT_TRUE(copy.Equals(*b));
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  TStringList notABitmap;
  EXPECT_THROW(copy.Assign(&notABitmap), EConvertError);
  // A negative width empties the bitmap even though the height is valid.
  b->SetSize(-4, 2);
  EXPECT_TRUE(b->Empty());
}

TEST(Bitmap, BmpFilesRoundTripAndForeignDepthsRead) {
  // 0x123456 has three different channel bytes, so a mix-up in their order would show. Three
  // pixels of 24 bits make 9 bytes, which BMP pads to 12, so row padding is covered as well.
  auto b = Make(3, 2, {clRed, clLime, clBlue, 0x123456, clWhite, clBlack});
  for (TPixelFormat f : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
    b->SetPixelFormat(f);
    TBitmap back;
    back.LoadFromBytes(b->SaveToBytes());
    EXPECT_TRUE(back.Equals(*b));
    EXPECT_EQ(back.PixelFormat(), f);
  }
  // A 4-bit file, top-down, 3x1: palette black, red, green; pixels 1 2 0.
  const std::vector<uint8_t> four =
      Hex("42 4D 4A 00 00 00 00 00 00 00 42 00 00 00"
          "28 00 00 00 03 00 00 00 FF FF FF FF 01 00 04 00 00 00 00 00 04 00 00 00"
          "00 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00"
          "00 00 00 00 00 00 FF 00 00 FF 00 00"
          "12 00 00 00");
  TBitmap fourBit;
  fourBit.LoadFromBytes(four);
  // Indexes 1, 2 and 0 go through the palette of black, red and green, which gives red, lime and
  // black.
  EXPECT_EQ(PixelsOf(fourBit), (std::vector<TColor>{clRed, clLime, clBlack}));

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> huge = b->SaveToBytes();
  huge[18] = 0xFF;
  huge[19] = 0xFF;  // width 65535 with the same few bytes of pixels
  std::vector<uint8_t> rle = b->SaveToBytes();
  rle[30] = 1;
  // The text that is not a BMP is longer than 54 bytes, so its length alone can't be the reason
  // for the refusal. The truncated case is the valid 4-bit file without its last two bytes.
  const Case cases[] = {
      {"empty", {}},
      {"not BMP", Bytes("GIF89a and more than fifty-four bytes of data to look at here.")},
      {"truncated", std::vector<uint8_t>(four.begin(), four.end() - 2)},
      {"huge", huge},
      {"compressed", rle},
  };
  for (const Case& c : cases)
    EXPECT_THROW(TBitmap().LoadFromBytes(c.bytes), EInvalidGraphic) << c.name;
}

TEST(Bitmap, StreamedAsItsDataASizeThenABmpFile) {
  TTestModule m(nullptr);
  m.SetName("M");
  auto* w = new TWidget(&m);
  w->SetName("W");
  w->Glyph()->SetSize(1, 1);
  w->Glyph()->Canvas()->SetPixel(0, 0, clRed);
  const std::vector<uint8_t> bin = WriteComponentToBytes(&m);
  // The expected bytes are the property name with its length in front (0A is 10, for
  // "Glyph.Data"), then the value. Its length 3E (62) covers a four-byte size and the BMP file of
  // 3A (58) bytes.
  const std::vector<uint8_t> data =
      Concat(Concat(Bytes("\x0AGlyph.Data"), Hex("0A 3E 00 00 00 3A 00 00 00")),
             w->Glyph()->SaveToBytes());
  EXPECT_NE(std::search(bin.begin(), bin.end(), data.begin(), data.end()), bin.end());

  TTestModule back(nullptr);
  ReadComponentFromBytes(bin, &back);
  auto* w2 = static_cast<TWidget*>(back.FindComponent("W"));
  ASSERT_NE(w2, nullptr);
  EXPECT_TRUE(w2->Glyph()->Equals(*w->Glyph()));

  // An empty bitmap writes no data; damaged data is a read error naming the property.
  w->Glyph()->SetSize(0, 0);
  EXPECT_EQ(ObjectBinaryToText(WriteComponentToBytes(&m)).find("Glyph"), std::string::npos);
  std::vector<uint8_t> damaged = bin;
  auto at = std::search(damaged.begin(), damaged.end(), data.begin(), data.end());
  // The name takes 11 bytes with its length byte and the hex part takes 9, so index 20 is the
  // first byte of the BMP file. The offset must change if anything in front of it does.
  at[20] = 'X';  // the BMP signature
  TTestModule none(nullptr);
  // Caught by hand because the message is checked as well as the type.
  try {
    ReadComponentFromBytes(damaged, &none);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("W.Glyph.Data"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace mev::vcl::test
