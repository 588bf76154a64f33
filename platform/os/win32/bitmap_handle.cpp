// Bitmap handles over GDI: new bitmaps are top-down 32-bit DIB sections, whose memory
// layout (B, G, R, unused) is exactly a little-endian 0x00RRGGBB.
#include "platform/os/bitmap_handle.h"

#include <cstring>

namespace mev::os {
namespace {

BITMAPINFO topDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

// Rows of 32-bit pixels need no padding, so the span maps one to one onto the section: pixel (x,
// y) is out[y * width + x]. The caller owns the returned handle.
HBITMAP CreateBitmapHandle(int width, int height, std::span<const uint32_t> pixels) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return nullptr;
  BITMAPINFO info = topDownInfo(width, height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return nullptr;
  auto* out = static_cast<uint32_t*>(bits);
  // The unused top byte is cleared, so 0xFF102030 is stored as 0x00102030.
  for (size_t i = 0; i < pixels.size(); ++i) out[i] = pixels[i] & 0x00FFFFFFu;
  GdiFlush();
  return bitmap;
}

std::optional<BitmapPixels> ReadBitmapHandle(HBITMAP bitmap) {
  // The type check turns away other GDI objects, such as a brush or a font, before GetObjectW
  // fills a BITMAP.
  if (!bitmap || GetObjectType(bitmap) != OBJ_BITMAP) return std::nullopt;
  BITMAP description{};
  if (GetObjectW(bitmap, sizeof description, &description) == 0) return std::nullopt;
  const int width = description.bmWidth;
  const int height = description.bmHeight < 0 ? -description.bmHeight : description.bmHeight;
  if (width <= 0 || height <= 0) return std::nullopt;
  BitmapPixels result{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  // Asking for 32-bit top-down rows makes GDI convert from whatever depth and row order the bitmap
  // has.
  BITMAPINFO info = topDownInfo(width, height);
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return std::nullopt;
  const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), result.pixels.data(), &info,
                             DIB_RGB_COLORS);
  // Released before the result is tested, so that a failed read leaks no device context.
  DeleteDC(dc);
  if (rows != height) return std::nullopt;
  for (auto& p : result.pixels) p &= 0x00FFFFFFu;
  return result;
}

// Copying through the pixels makes the result a 32-bit section whatever the source was. An
// unreadable source gives null.
HBITMAP CopyBitmapHandle(HBITMAP bitmap) {
  auto pixels = ReadBitmapHandle(bitmap);
  return pixels ? CreateBitmapHandle(pixels->width, pixels->height, pixels->pixels) : nullptr;
}

bool DeleteBitmapHandle(HBITMAP bitmap) {
  if (!bitmap || GetObjectType(bitmap) != OBJ_BITMAP) return false;
  return DeleteObject(bitmap) != FALSE;
}

}  // namespace mev::os
