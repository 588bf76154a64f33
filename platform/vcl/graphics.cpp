/*
 * Keeps a bitmap as an array of colours held top row first, lets a canvas draw into it, and
 * converts it to and from BMP bytes. Colours pass through ColorToRGB and a 24-bit mask on their
 * way into the array, so a stored pixel has a zero top byte. Code that alters pixels ends in
 * Changed, which drops the cached handles made from the old ones. Stream and form-property access
 * both go through SaveToBytes and LoadFromBytes, and the latter replaces the bitmap only after the
 * whole input has been checked and decoded.
 */
#include "platform/vcl/graphics.h"

#include <algorithm>
#include <cstring>

#include "platform/vcl/class_builder.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/filer.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace mev::vcl {
namespace {

// Bitmaps larger than this are refused when read: a damaged header must not make the reader
// allocate gigabytes.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// Callers rely on this not returning: the checks in LoadFromBytes are plain statements, and the
// code after each one assumes that it held.
[[noreturn]] void Invalid(const std::string& what) {
  throw EInvalidGraphic("Invalid bitmap: " + what);
}

// Copies with memcpy because header fields need not be aligned in the buffer. The bytes are taken
// in the host's order, which matches the file on a little-endian machine.
uint32_t Get32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t Get16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
// Writes the lowest byte first whatever the host's order: 54 goes out as 36 00 00 00 in hex.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// BMP stores blue first while TColor keeps red in the low byte, so b=0xFF, g=0, r=0 gives
// 0xFF0000, which is clBlue.
TColor FromBGR(uint8_t b, uint8_t g, uint8_t r) {
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

}  // namespace

// The top bit marks a system colour and the low byte is its index: clBtnFace, 0x8000000F, gives
// index 15. clNone and clDefault lack that bit and come back unchanged.
TColor ColorToRGB(TColor Color) {
  if ((static_cast<uint32_t>(Color) & 0x80000000u) == 0) return Color;
  const int index = Color & 0xFF;
#ifdef _WIN32
  const DWORD c = GetSysColor(index);
  return static_cast<TColor>(c & 0xFFFFFF);
#else
  // The system colours of this runtime: the classic light scheme.
  switch (index) {
    case 5:   // window
    case 14:  // highlighted text
      return clWhite;
    case 8:   // window text
    case 18:  // button text
      return clBlack;
    case 15:  // button face
      return 0xF0F0F0;
    case 16:  // button shadow
      return 0xA0A0A0;
    case 20:  // button highlight
      return clWhite;
    default:
      return 0xC0C0C0;
  }
#endif
}

// Gives -1 outside the bitmap. No stored pixel can equal it, since stored colours fit in 24 bits;
// BrushCopy uses this to recognise places the source does not cover.
TColor TCanvas::Pixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= owner_.width_ || Y >= owner_.height_) return -1;
  return owner_.pixels_[static_cast<size_t>(Y) * owner_.width_ + X];
}

// System colours are resolved here, at the time of writing, so the array holds plain RGB and a
// later change of the system scheme does not alter the picture.
void TCanvas::SetPixel(int X, int Y, TColor Color) {
  if (X < 0 || Y < 0 || X >= owner_.width_ || Y >= owner_.height_) return;
  owner_.pixels_[static_cast<size_t>(Y) * owner_.width_ + X] = ColorToRGB(Color) & 0xFFFFFF;
  owner_.Changed();
}

// Clips the rectangle to the bitmap first, so the loops need no test per pixel. Right and Bottom
// are exclusive, and a rectangle that is inverted or wholly outside leaves the loops without a
// pass.
void TCanvas::FillRect(const TRect& R) {
  const TColor c = ColorToRGB(Brush.Color) & 0xFFFFFF;
  const int l = std::max(0, R.Left), t = std::max(0, R.Top);
  const int r = std::min(owner_.width_, R.Right), b = std::min(owner_.height_, R.Bottom);
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) owner_.pixels_[static_cast<size_t>(y) * owner_.width_ + x] = c;
  owner_.Changed();
}

// Scales by picking the nearest lower source pixel, without blending. Rectangles with no width or
// height, including inverted ones, copy nothing.
void TCanvas::BrushCopy(const TRect& DestRect, TBitmap& Source, const TRect& SourceRect,
                        TColor Color) {
  const int dw = DestRect.Width(), dh = DestRect.Height();
  const int sw = SourceRect.Width(), sh = SourceRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // The key is resolved and masked the same way as stored pixels; otherwise a system colour passed
  // as Color would never match one.
  const TColor key = ColorToRGB(Color) & 0xFFFFFF;
  const TColor brush = ColorToRGB(Brush.Color) & 0xFFFFFF;
  // The source is read before anything is written, so a copy onto itself works too.
  std::vector<TColor> src(static_cast<size_t>(sw) * sh, clNone);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      const TColor c = Source.canvas_.Pixel(SourceRect.Left + x, SourceRect.Top + y);
      src[static_cast<size_t>(y) * sw + x] = c;
    }
  for (int y = 0; y < dh; ++y) {
    const int ty = DestRect.Top + y;
    if (ty < 0 || ty >= owner_.height_) continue;
    // Maps a target row back to a source row: with sh = 2 and dh = 4, rows 0 to 3 read source rows
    // 0, 0, 1, 1. The result stays below sh because y is below dh, and the 64-bit product cannot
    // overflow.
    const int sy = static_cast<int>(static_cast<int64_t>(y) * sh / dh);
    for (int x = 0; x < dw; ++x) {
      const int tx = DestRect.Left + x;
      if (tx < 0 || tx >= owner_.width_) continue;
      const int sx = static_cast<int>(static_cast<int64_t>(x) * sw / dw);
      const TColor c = src[static_cast<size_t>(sy) * sw + sx];
      // Target pixels whose source lies outside the source bitmap keep their old colour instead of
      // being painted.
      if (c == clNone || c == -1) continue;  // outside the source
      owner_.pixels_[static_cast<size_t>(ty) * owner_.width_ + tx] = c == key ? brush : c;
    }
  }
  owner_.Changed();
}

const TClassInfo& TBitmap::StaticClass() {
  static const TClassInfo info = TClassBuilder<TBitmap, TPersistent>("TBitmap").Build();
  return info;
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int Width, int Height) {
  SetSize(Width, Height);
}

TBitmap::~TBitmap() = default;

// Must follow any change to size or pixels. The mask goes as well, because it depends on the
// pixels and, by default, on the colour of the bottom-left one.
void TBitmap::Changed() {
  handle_.Reset();
  mask_.Reset();
}

void TBitmap::SetSize(int Width, int Height) {
  Width = std::max(0, Width);
  Height = std::max(0, Height);
  // The product is formed in 64 bits and checked before anything is altered, so a refused size
  // leaves the bitmap as it was.
  if (static_cast<int64_t>(Width) * Height > kMaxPixels) Invalid("too large");
  // An unchanged size keeps the pixels and also the handles already given out.
  if (Width == width_ && Height == height_) return;
  // Rows are copied one by one because the index of a pixel depends on the width. Added rows are
  // black, so growing the height also turns the automatic transparent colour black.
  std::vector<TColor> p(static_cast<size_t>(Width) * Height, clBlack);
  for (int y = 0; y < std::min(Height, height_); ++y)
    for (int x = 0; x < std::min(Width, width_); ++x)
      p[static_cast<size_t>(y) * Width + x] = pixels_[static_cast<size_t>(y) * width_ + x];
  pixels_.swap(p);
  width_ = Width;
  height_ = Height;
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (format_ == Value) return;
  format_ = Value;
  // Going to one bit turns everything but pure white black in the array itself, so switching back
  // later does not bring the colours back.
  if (Value == TPixelFormat::pf1bit)
    for (TColor& c : pixels_) c = (c & 0xFFFFFF) == clWhite ? clWhite : clBlack;
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (transparentColor_ == clDefault) {
    if (Empty()) return clDefault;
    // Rows run top-down, so the bottom-left pixel starts the last row: index 3 in a bitmap 3 wide
    // and 2 high.
    return pixels_[static_cast<size_t>(height_ - 1) * width_];
  }
  return ColorToRGB(transparentColor_) & 0xFFFFFF;
}

// Keeps colour and mode in step: clDefault means automatic, anything else fixed. Only the mask
// depends on this colour, so the picture's own handle stays.
void TBitmap::SetTransparentColor(TColor Value) {
  transparentColor_ = Value;
  mask_.Reset();
  mode_ = Value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  mode_ = Value;
  mask_.Reset();
  if (Value == TTransparentMode::tmAuto) transparentColor_ = clDefault;
}

// Compares with the resolved key once per pixel. The format is set directly since the new bitmap
// is still all black and has nothing to convert.
std::unique_ptr<TBitmap> TBitmap::CreateMask() const {
  auto mask = std::make_unique<TBitmap>(width_, height_);
  mask->format_ = TPixelFormat::pf1bit;
  const TColor key = TransparentColor();
  for (size_t i = 0; i < pixels_.size(); ++i)
    mask->pixels_[i] = pixels_[i] == key ? clWhite : clBlack;
  return mask;
}

void TBitmap::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    SetSize(0, 0);
    return;
  }
  auto* b = dynamic_cast<TBitmap*>(Source);
  if (b == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Assigning a bitmap to itself must stop here, or Changed would drop its handles for nothing.
  if (b == this) return;
  width_ = b->width_;
  height_ = b->height_;
  pixels_ = b->pixels_;
  format_ = b->format_;
  transparentColor_ = b->transparentColor_;
  mode_ = b->mode_;
  transparent_ = b->transparent_;
  // Handles are not copied: each bitmap owns its own and makes them again on demand. The canvas
  // with its brush also stays as it was.
  Changed();
}

void TBitmap::AssignTo(TPersistent* Dest) {
  TPersistent::AssignTo(Dest);
}

// Pixel format and transparency settings do not count, so a 24-bit and a 32-bit bitmap with the
// same colours are equal.
bool TBitmap::Equals(const TBitmap& Other) const {
  return width_ == Other.width_ && height_ == Other.height_ && pixels_ == Other.pixels_;
}

std::vector<uint8_t> TBitmap::SaveToBytes() const {
  const int bits = format_ == TPixelFormat::pf1bit ? 1 : format_ == TPixelFormat::pf32bit ? 32 : 24;
  // BMP rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits need 9 bytes and take 12, 10
  // pixels at 1 bit need 2 and take 4.
  const uint32_t stride = ((static_cast<uint32_t>(width_) * bits + 31) / 32) * 4;
  const uint32_t palette = bits == 1 ? 8 : 0;
  // File header, info header and palette come before the pixels: 54 bytes, or 62 with the two
  // palette entries of a 1-bit file.
  const uint32_t offset = 14 + 40 + palette;
  const uint32_t image = stride * static_cast<uint32_t>(height_);
  std::vector<uint8_t> out;
  out.reserve(offset + image);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + image);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width_));
  Put32(out, static_cast<uint32_t>(height_));  // bottom-up
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(bits));
  Put32(out, 0);  // uncompressed
  Put32(out, image);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, bits == 1 ? 2 : 0);
  Put32(out, 0);
  if (bits == 1) {
    Put32(out, 0x00000000);  // black
    Put32(out, 0x00FFFFFF);  // white
  }
  // A positive height in the header promises bottom-up rows, so the last row goes out first.
  for (int y = height_ - 1; y >= 0; --y) {
    const size_t start = out.size();
    const TColor* row = pixels_.data() + static_cast<size_t>(y) * width_;
    if (bits == 1) {
      for (int x = 0; x < width_; x += 8) {
        // The leftmost pixel takes the highest bit. A set bit selects palette entry 1, white; any
        // other colour is written as black.
        uint8_t byte = 0;
        for (int k = 0; k < 8 && x + k < width_; ++k)
          if ((row[x + k] & 0xFFFFFF) == clWhite) byte |= static_cast<uint8_t>(0x80 >> k);
        out.push_back(byte);
      }
    } else {
      for (int x = 0; x < width_; ++x) {
        const uint32_t c = static_cast<uint32_t>(row[x]);
        out.push_back(static_cast<uint8_t>(c >> 16));  // blue
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c));
        if (bits == 32) out.push_back(0);
      }
    }
    while (out.size() - start < stride) out.push_back(0);
  }
  return out;
}

void TBitmap::LoadFromBytes(const std::vector<uint8_t>& Bmp) {
  const size_t n = Bmp.size();
  const uint8_t* d = Bmp.data();
  // Establishes that both fixed headers are present, which the reads at fixed offsets below and
  // the subtraction n - 14 depend on.
  if (n < 14 + 40 || d[0] != 'B' || d[1] != 'M') Invalid("not a BMP file");
  const uint32_t offset = Get32(d + 10);
  const uint32_t headerSize = Get32(d + 14);
  if (headerSize < 40 || headerSize > n - 14) Invalid("unsupported header");
  const auto width = static_cast<int32_t>(Get32(d + 18));
  const auto rawHeight = static_cast<int32_t>(Get32(d + 22));
  const uint16_t planes = Get16(d + 26);
  const uint16_t bits = Get16(d + 28);
  const uint32_t compression = Get32(d + 30);
  uint32_t colours = Get32(d + 46);
  // INT32_MIN is refused because it has no positive counterpart, and a negative height is negated
  // below.
  if (width < 0 || rawHeight == INT32_MIN || planes != 1) Invalid("bad size");
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  if (static_cast<int64_t>(width) * height > kMaxPixels) Invalid("too large");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) Invalid("unsupported depth");
  if (compression != 0 && !(compression == 3 && bits == 32)) Invalid("compressed");
  std::vector<TColor> palette;
  if (bits <= 8) {
    const uint32_t max = 1u << bits;
    // Zero means a full palette, 256 entries at 8 bits. A larger count than the depth can index is
    // cut to that number.
    if (colours == 0 || colours > max) colours = max;
    const size_t at = 14 + headerSize;
    if (at + size_t{colours} * 4 > n) Invalid("palette past the end");
    for (uint32_t i = 0; i < colours; ++i)
      palette.push_back(FromBGR(d[at + 4 * i], d[at + 4 * i + 1], d[at + 4 * i + 2]));
  }
  const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  // offset is tested first so that n - offset cannot wrap. Once this holds, the row pointers below
  // stay inside the buffer.
  if (offset > n || stride * static_cast<uint64_t>(height) > n - offset)
    Invalid("pixels past the end");
  std::vector<TColor> pixels(static_cast<size_t>(width) * height, clBlack);
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* row = d + offset + stride * static_cast<uint64_t>(r);
    // Bottom-up files hold the last row first: with height 3, file row 0 becomes y = 2.
    const int32_t y = topDown ? r : height - 1 - r;
    TColor* out = pixels.data() + static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width; ++x) {
      switch (bits) {
        case 32:
          out[x] = FromBGR(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
          break;
        case 24:
          out[x] = FromBGR(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
          break;
        default: {
          const int perByte = 8 / bits;
          const uint8_t byte = row[x / perByte];
          // Leftmost pixels sit in the high bits: at 4 bits, x = 2 reads byte 1 with shift 4 and x
          // = 3 the same byte with shift 0.
          const int shift = 8 - bits * (x % perByte + 1);
          const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
          // A short palette is allowed, so an index beyond it gives black rather than reading past
          // the end.
          out[x] = index < palette.size() ? palette[index] : clBlack;
        }
      }
    }
  }
  // Nothing of the bitmap has been touched up to here, so input refused above leaves the old
  // picture in place. Depths 4 and 8 become 24-bit, their palette being already resolved.
  width_ = width;
  height_ = height;
  pixels_.swap(pixels);
  format_ = bits == 32  ? TPixelFormat::pf32bit
            : bits == 1 ? TPixelFormat::pf1bit
                        : TPixelFormat::pf24bit;
  Changed();
}

void TBitmap::SaveToStream(TStream& Stream) const {
  const std::vector<uint8_t> bytes = SaveToBytes();
  Stream.WriteBuffer(bytes.data(), bytes.size());
}

void TBitmap::LoadFromStream(TStream& Stream) {
  // Takes everything from the current position to the end, so the BMP must be the last thing in
  // the stream. The "Data" property stores a size in front instead.
  const int64_t left = Stream.Size() - Stream.Position();
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(0, left)));
  Stream.ReadBuffer(bytes.data(), bytes.size());
  LoadFromBytes(bytes);
}

void TBitmap::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data",
      [this](TStream& s) {
        uint32_t size = 0;
        s.ReadBuffer(&size, 4);
        // Checked before the buffer is allocated, so that a damaged size cannot ask for up to 4
        // GB.
        if (size > s.Size() - s.Position()) Invalid("its size exceeds the data");
        std::vector<uint8_t> bytes(size);
        s.ReadBuffer(bytes.data(), bytes.size());
        LoadFromBytes(bytes);
      },
      [this](TStream& s) {
        const std::vector<uint8_t> bytes = SaveToBytes();
        const auto size = static_cast<uint32_t>(bytes.size());
        s.WriteBuffer(&size, 4);
        s.WriteBuffer(bytes.data(), bytes.size());
      },
      !Empty());
}

}  // namespace mev::vcl
