// Bitmap and metafile handles: what goes in comes back out, independent copies, refused input.
#include <gtest/gtest.h>

#include <vector>

#include "platform/os/bitmap_handle.h"
#include "platform/os/metafile.h"
#include "tests/platform/os/small_metafile.h"

namespace {

using mev::os::CreateBitmapHandle;
using mev::os::ReadBitmapHandle;

// The eight values are all different and the first four are the top row, so a bottom-up result
// would come back with its halves exchanged.
TEST(BitmapHandleTest, PixelsComeBackTopDown) {
  const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF,
                                        0x010203, 0xFFFFFF, 0x000000, 0x808080};
  mev::os::UniqueBitmap bitmap(CreateBitmapHandle(4, 2, pixels));
  ASSERT_TRUE(bitmap);
  auto read = ReadBitmapHandle(bitmap.Get());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width, 4);
  EXPECT_EQ(read->height, 2);
  EXPECT_EQ(read->pixels, pixels);

  BITMAP description{};
  // GetObjectW returns the number of bytes it stored, so the full structure size means that every
  // field is filled.
  ASSERT_EQ(GetObjectW(bitmap.Get(), sizeof description, &description),
            static_cast<int>(sizeof description));
  EXPECT_EQ(description.bmWidth, 4);
  EXPECT_EQ(description.bmHeight, 2);
  EXPECT_EQ(description.bmBitsPixel, 32);
}

// Covers a zero width, a zero height, a negative width and a pixel count that does not fit: 2 x 2
// needs exactly 4 values, so both 3 and 5 are refused.
TEST(BitmapHandleTest, UnusableSizesAreRefused) {
  struct Case {
    int width, height;
    size_t pixels;
  };
  for (const Case& c :
       {Case{0, 1, 0}, Case{1, 0, 0}, Case{-2, 2, 4}, Case{2, 2, 3}, Case{2, 2, 5}}) {
    const std::vector<uint32_t> pixels(c.pixels, 0x112233);
    EXPECT_EQ(CreateBitmapHandle(c.width, c.height, pixels), nullptr)
        << c.width << "x" << c.height << " with " << c.pixels;
  }
}

TEST(BitmapHandleTest, CopyIsIndependentOfItsSource) {
  const std::vector<uint32_t> pixels = {0xABCDEF, 0x123456};
  // Held as a plain handle because the test deletes it halfway through; only the copy has an
  // automatic owner.
  HBITMAP source = CreateBitmapHandle(1, 2, pixels);
  mev::os::UniqueBitmap copy(mev::os::CopyBitmapHandle(source));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.Get(), source);
  // Deleted before the copy is read, so pixels shared between the two could not go unnoticed.
  EXPECT_TRUE(mev::os::DeleteBitmapHandle(source));
  auto read = ReadBitmapHandle(copy.Get());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->pixels, pixels);
  // A null handle gives an empty result instead of a bitmap of size 0.
  EXPECT_FALSE(ReadBitmapHandle(nullptr).has_value());
}

TEST(MetafileHandleTest, BitsComeBackAndCopiesAreIndependent) {
  const auto bits = mev::test::SmallMetafile();
  HMETAFILE metafile = mev::os::CreateMetafileHandle(bits);
  ASSERT_NE(metafile, nullptr);
  EXPECT_EQ(mev::os::MetafileBits(metafile), bits);
  HMETAFILE copy = mev::os::CopyMetafileHandle(metafile);
  ASSERT_NE(copy, nullptr);
  // The original goes first, so the copy's bits have to come from its own storage. Each handle
  // then needs its own DeleteMetaFile.
  EXPECT_TRUE(DeleteMetaFile(metafile));
  EXPECT_EQ(mev::os::MetafileBits(copy), bits);
  EXPECT_TRUE(DeleteMetaFile(copy));
}

TEST(MetafileHandleTest, BytesThatAreNotAMetafileAreRefused) {
  auto damaged = mev::test::SmallMetafile();
  // Bytes 2 and 3 are the second 16-bit word of the header, low byte first, so this turns the size
  // from 9 into 7.
  damaged[2] = std::byte{7};  // header size in words is 9
  EXPECT_EQ(mev::os::CreateMetafileHandle(damaged), nullptr);
  EXPECT_EQ(mev::os::CreateMetafileHandle({}), nullptr);
  // The same damaged bits are refused one level up as well: no block comes back, not one with a
  // null metafile inside.
  mev::os::MetafilePicture picture{MM_ANISOTROPIC, 10, 10, damaged};
  EXPECT_EQ(mev::os::CreateMetafilePictBlock(picture), nullptr);
}

}  // namespace
