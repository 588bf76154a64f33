// Bitmap and metafile handles, and their clipboard formats.
#include <cstring>

#include "platform/vcl/class_builder.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/graphics.h"

namespace mev::vcl {
namespace {

// TColor is 0x00BBGGRR; the handles take 0x00RRGGBB.
uint32_t ToRGB(TColor c) {
  // Swaps the red and blue bytes and leaves green: clRed, 0x0000FF, becomes 0xFF0000. FromRGB is
  // the same swap, so the two undo each other.
  const auto v = static_cast<uint32_t>(c);
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}
TColor FromRGB(uint32_t v) {
  return static_cast<TColor>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}

// Returns a new handle that belongs to the caller: Handle and MaskHandle keep it in the bitmap,
// SaveToClipboardFormat gives it away. It never returns null, since failure throws.
HBITMAP MakeHandle(const TBitmap& b) {
  if (b.Empty()) throw EInvalidGraphic("An empty bitmap has no handle");
  std::vector<uint32_t> rgb(b.Pixels().size());
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = ToRGB(b.Pixels()[i]);
  HBITMAP h = os::CreateBitmapHandle(b.Width(), b.Height(), rgb);
  if (h == nullptr) throw EInvalidGraphic("The system refused a bitmap handle");
  return h;
}

}  // namespace

HBITMAP TBitmap::Handle() {
  // Made on first use and kept until Changed resets it. If MakeHandle throws, nothing is cached
  // and the next call tries again.
  if (!handle_) handle_.Reset(MakeHandle(*this));
  return handle_.Get();
}

HBITMAP TBitmap::MaskHandle() {
  if (!mask_) mask_.Reset(MakeHandle(*CreateMask()));
  return mask_.Get();
}

void TBitmap::LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE) {
  if (Format != CF_BITMAP || Data == nullptr)
    throw EInvalidGraphic("Unsupported clipboard format for a bitmap");
  auto read = os::ReadBitmapHandle(static_cast<HBITMAP>(Data));
  if (!read) throw EInvalidGraphic("The clipboard's bitmap cannot be read");
  // Emptying first keeps SetSize from copying old pixels that are about to be overwritten.
  SetSize(0, 0);
  SetSize(read->width, read->height);
  for (size_t i = 0; i < read->pixels.size(); ++i) pixels_[i] = FromRGB(read->pixels[i]);
  // Needed after the loop because it writes to pixels_ directly.
  Changed();
}

void TBitmap::SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette) const {
  Format = CF_BITMAP;
  // A fresh handle rather than the cached one: the clipboard takes it over, while handle_ would
  // still be released by the bitmap.
  Data = MakeHandle(*this);
  Palette = nullptr;
}

const TClassInfo& TMetafile::StaticClass() {
  static const TClassInfo info = TClassBuilder<TMetafile, TPersistent>("TMetafile").Build();
  return info;
}

TMetafile::~TMetafile() {
  DropHandle();
}

void TMetafile::DropHandle() {
  if (handle_ != nullptr) DeleteMetaFile(handle_);
  handle_ = nullptr;
}

// Tries the bytes by making a handle and deleting it at once, so bytes that are refused leave the
// old picture and handle untouched. Empty bits skip the trial and clear the picture.
void TMetafile::SetPicture(const os::MetafilePicture& Picture) {
  if (!Picture.bits.empty()) {
    HMETAFILE probe = os::CreateMetafileHandle(Picture.bits);
    if (probe == nullptr) throw EInvalidGraphic("Not a metafile");
    DeleteMetaFile(probe);
  }
  DropHandle();
  picture_ = Picture;
}

// Gives null for an empty metafile, unlike the bitmap's Handle, which throws.
HMETAFILE TMetafile::Handle() {
  if (handle_ == nullptr && !Empty()) {
    handle_ = os::CreateMetafileHandle(picture_.bits);
    if (handle_ == nullptr) throw EInvalidGraphic("The system refused a metafile handle");
  }
  return handle_;
}

void TMetafile::LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE) {
  if (Format != CF_METAFILEPICT || Data == nullptr)
    throw EInvalidGraphic("Unsupported clipboard format for a metafile");
  auto read = os::ReadMetafilePictBlock(static_cast<HGLOBAL>(Data));
  if (!read) throw EInvalidGraphic("The clipboard's metafile picture cannot be read");
  // The cached handle shows the old picture, so it must go before the new one moves in.
  DropHandle();
  picture_ = std::move(*read);
}

void TMetafile::SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette) const {
  if (Empty()) throw EInvalidGraphic("An empty metafile cannot go to the clipboard");
  // The format, data and palette are set only after the block exists, so a failure leaves the
  // caller's variables unchanged.
  HGLOBAL block = os::CreateMetafilePictBlock(picture_);
  if (block == nullptr) throw EInvalidGraphic("The system refused a metafile picture");
  Format = CF_METAFILEPICT;
  Data = block;
  Palette = nullptr;
}

void TMetafile::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    DropHandle();
    picture_ = os::MetafilePicture();
    return;
  }
  if (auto* m = dynamic_cast<TMetafile*>(Source)) {
    if (m == this) return;
    // Only the picture is copied. Sharing the handle would make both objects delete it.
    DropHandle();
    picture_ = m->picture_;
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace mev::vcl
