// Colours, bitmaps with a pixel canvas, and metafile pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/os/bitmap_handle.h"
#include "platform/os/metafile.h"
#include "platform/os/win_api.h"
#include "platform/vcl/persistent.h"
#include "platform/vcl/stream.h"

namespace mev::vcl {

// 0x00BBGGRR; system colours are 0x80000000 | the system colour index.
using TColor = int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
// "The default": as a bitmap's transparent colour, the colour of its bottom-left pixel.
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);

// A system colour resolved to its RGB value; other colours pass unchanged.
TColor ColorToRGB(TColor Color);

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};
inline TRect Rect(int Left, int Top, int Right, int Bottom) {
  return {Left, Top, Right, Bottom};
}

enum class TPixelFormat { pf1bit, pf24bit, pf32bit };
enum class TTransparentMode { tmAuto, tmFixed };

class TBitmap;

struct TBrush {
  TColor Color = clWhite;
};

// Drawing on a bitmap: pixels, rectangles filled with the brush, the brush copy.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& Owner) : owner_(Owner) {}

  TBrush Brush;
  // Outside the bitmap: reads give clNone (-1 as the platform does not say more), writes
  // are ignored.
  TColor Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor Color);
  void FillRect(const TRect& R);
  // Copies Source's SourceRect onto DestRect (scaled to it), replacing every pixel of the
  // colour Color by the brush colour.
  void BrushCopy(const TRect& DestRect, TBitmap& Source, const TRect& SourceRect, TColor Color);
  // Marks use of the canvas that must not be interleaved (kept as a count).
  void Lock() { ++locks_; }
  void Unlock() {
    if (locks_ > 0) --locks_;
  }
  bool Locked() const { return locks_ > 0; }

 private:
  TBitmap& owner_;
  int locks_ = 0;
};

class TBitmap : public TPersistent {
  MEV_VCL_CLASS(TBitmap)

  TBitmap();
  TBitmap(int Width, int Height);
  ~TBitmap() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int Value) { SetSize(Value, height_); }
  void SetHeight(int Value) { SetSize(width_, Value); }
  // Keeps the pixels that stay inside; new ones are black. Sizes below 0 count as 0.
  void SetSize(int Width, int Height);
  bool Empty() const { return width_ == 0 || height_ == 0; }
  TPixelFormat PixelFormat() const { return format_; }
  void SetPixelFormat(TPixelFormat Value);

  TCanvas* Canvas() { return &canvas_; }
  // Rows top-down, TColor values.
  const std::vector<TColor>& Pixels() const { return pixels_; }

  // clDefault (the initial value) means the colour of the bottom-left pixel.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return mode_; }
  void SetTransparentMode(TTransparentMode Value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value) { transparent_ = Value; }
  // A monochrome bitmap of the same size: white where a pixel has the transparent colour,
  // black elsewhere.
  std::unique_ptr<TBitmap> CreateMask() const;

  // A bitmap copies another bitmap; null empties it.
  void Assign(TPersistent* Source) override;
  bool Equals(const TBitmap& Other) const;

  // A BMP file (24- or 32-bit, or 1-bit for a mask). Reading accepts uncompressed 1-, 4-,
  // 8-, 24- and 32-bit files and raises EInvalidGraphic for anything else.
  void SaveToStream(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);
  void LoadFromBytes(const std::vector<uint8_t>& Bmp);
  std::vector<uint8_t> SaveToBytes() const;

  // Handles for pictures and the clipboard. The bitmap owns them; they stay valid until its
  // pixels or its transparent colour change, or it goes. EInvalidGraphic when the system
  // refuses one (or the bitmap is empty).
  HBITMAP Handle();
  // The monochrome mask (CreateMask) as a handle: white where transparent, black elsewhere.
  HBITMAP MaskHandle();
  // True-colour bitmaps have no palette.
  HPALETTE Palette() const { return nullptr; }
  // Takes a copy of the pixels of a CF_BITMAP handle; the handle stays with its owner.
  void LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE Palette);
  // A new handle in CF_BITMAP, which the caller (SetClipboardData) takes over.
  void SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette) const;

 protected:
  // "Data": the size of the BMP file (4 bytes), then the file.
  void DefineProperties(TFiler& Filer) override;
  void AssignTo(TPersistent* Dest) override;

 private:
  friend class TCanvas;
  void Changed();

  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = TPixelFormat::pf24bit;
  std::vector<TColor> pixels_;
  TColor transparentColor_ = clDefault;
  TTransparentMode mode_ = TTransparentMode::tmAuto;
  bool transparent_ = false;
  TCanvas canvas_{*this};
  os::UniqueBitmap handle_;
  os::UniqueBitmap mask_;
};

// A Windows metafile picture: the metafile's bytes, its mapping mode and extent.
class TMetafile : public TPersistent {
  MEV_VCL_CLASS(TMetafile)

  TMetafile() = default;
  ~TMetafile() override;

  bool Empty() const { return picture_.bits.empty(); }
  const os::MetafilePicture& Picture() const { return picture_; }
  // EInvalidGraphic when the bytes are not a metafile.
  void SetPicture(const os::MetafilePicture& Picture);
  // Extent in HIMETRIC units.
  int MMWidth() const { return picture_.xExt; }
  int MMHeight() const { return picture_.yExt; }

  // A handle owned by the metafile, valid until its picture changes or it goes.
  HMETAFILE Handle();
  // Takes a copy of a CF_METAFILEPICT block; the block stays with its owner.
  void LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE Palette);
  // A new CF_METAFILEPICT block, which the caller (SetClipboardData) takes over.
  void SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette) const;

  void Assign(TPersistent* Source) override;

 private:
  void DropHandle();

  os::MetafilePicture picture_;
  HMETAFILE handle_ = nullptr;
};

}  // namespace mev::vcl
