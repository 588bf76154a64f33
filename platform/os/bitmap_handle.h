#pragma once
// Bitmap handles (HBITMAP) from and to plain pixels, the same on every platform: the
// component framework's bitmaps, OLE pictures and the clipboard's CF_BITMAP all meet here.
// Pixels are 0x00RRGGBB, rows top-down. On Windows a handle is a DIB section; on POSIX an
// object of this runtime that DeleteObject and GetObjectW know.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/os/win_api.h"

namespace mev::os {

struct BitmapPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width * height, 0x00RRGGBB, top-down
};

// A new bitmap of the given size; pixels.size() must be width * height. Null when the size
// is not positive, the pixels do not match it, or the system refuses.
HBITMAP CreateBitmapHandle(int width, int height, std::span<const uint32_t> pixels);

// The size and pixels of any bitmap handle (also one that the clipboard handed out);
// nullopt for a handle that is not a live bitmap.
std::optional<BitmapPixels> ReadBitmapHandle(HBITMAP bitmap);

// An independent copy; null when the source is not a live bitmap.
HBITMAP CopyBitmapHandle(HBITMAP bitmap);

// DeleteObject; false for a handle that is not a live bitmap.
bool DeleteBitmapHandle(HBITMAP bitmap);

// Owns one bitmap handle.
class UniqueBitmap {
 public:
  UniqueBitmap() = default;
  explicit UniqueBitmap(HBITMAP bitmap) : handle_(bitmap) {}
  UniqueBitmap(const UniqueBitmap&) = delete;
  UniqueBitmap& operator=(const UniqueBitmap&) = delete;
  UniqueBitmap(UniqueBitmap&& other) noexcept : handle_(other.Release()) {}
  UniqueBitmap& operator=(UniqueBitmap&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~UniqueBitmap() { Reset(); }

  HBITMAP Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  HBITMAP Release() {
    HBITMAP h = handle_;
    handle_ = nullptr;
    return h;
  }
  void Reset(HBITMAP bitmap = nullptr) {
    if (handle_) DeleteBitmapHandle(handle_);
    handle_ = bitmap;
  }

 private:
  HBITMAP handle_ = nullptr;
};

}  // namespace mev::os
