/*
 * Keeps copies of a few clipboard formats and puts them back later. Save copies the data out while
 * the clipboard is open, so the copies outlast a later change of its contents. Restore empties the
 * clipboard, hands the copies over and clears them, so a second Restore without a new Save does
 * nothing.
 */
#include "framework/bars/save_clipboard.h"

#include <cstring>

#include "platform/os/win_api.h"

namespace mev {

namespace {

// The characters of a clipboard memory block up to its first zero byte (or its end).
bool TakeText(UINT format, std::string& out) {
  // The handle stays the clipboard's property: it is locked and copied from, never freed here.
  HANDLE data = GetClipboardData(format);
  if (data == nullptr) return false;
  HGLOBAL block = static_cast<HGLOBAL>(data);
  const size_t size = GlobalSize(block);
  const auto* chars = static_cast<const char*>(GlobalLock(block));
  if (chars == nullptr) return false;
  // The block may be larger than its text, so the size alone is no length: 8 bytes starting with
  // "abc" and a zero give 3 characters.
  const void* zero = std::memchr(chars, 0, size);
  const size_t length =
      zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - chars) : size;
  out.assign(chars, length);
  GlobalUnlock(block);
  return true;
}

// Hands a zero-terminated copy of text to the open clipboard under the format.
void PutText(UINT format, const std::string& text) {
  // One byte more than the text, for the zero: "abc" takes 4.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
  if (block == nullptr) return;
  auto* chars = static_cast<char*>(GlobalLock(block));
  if (chars == nullptr) {
    GlobalFree(block);
    return;
  }
  std::memcpy(chars, text.data(), text.size());
  chars[text.size()] = '\0';
  GlobalUnlock(block);
  // The clipboard owns the block once it took it.
  if (SetClipboardData(format, block) == nullptr) GlobalFree(block);
}

}  // namespace

// Registration yields the same number wherever this name is registered; if it gives 0, both Save
// and Restore leave RTF out.
TSaveClipboard::TSaveClipboard() : FRtfFormat(RegisterClipboardFormatA("Rich Text Format")) {}

bool TSaveClipboard::Empty() const {
  return FText.empty() && FRtf.empty() && FOemText.empty() && !FBitmap && !FMetafile;
}

void TSaveClipboard::Clear() {
  FText.clear();
  FRtf.clear();
  FOemText.clear();
  FBitmap.Reset();
  FMetafile.reset();
}

void TSaveClipboard::Save() {
  // Cleared before opening, so a failed open leaves nothing old for Restore to put back.
  Clear();
  if (!OpenClipboard(nullptr)) return;
  if (IsClipboardFormatAvailable(CF_TEXT)) TakeText(CF_TEXT, FText);
  if (FRtfFormat != 0 && IsClipboardFormatAvailable(FRtfFormat)) TakeText(FRtfFormat, FRtf);
  if (IsClipboardFormatAvailable(CF_BITMAP)) {
    FBitmap.Reset(os::CopyBitmapHandle(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))));
  }
  if (IsClipboardFormatAvailable(CF_METAFILEPICT)) {
    FMetafile = os::ReadMetafilePictBlock(static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT)));
  }
  if (IsClipboardFormatAvailable(CF_OEMTEXT)) TakeText(CF_OEMTEXT, FOemText);
  CloseClipboard();
}

void TSaveClipboard::Restore() {
  // Without this check, an empty save would still wipe what the clipboard holds now.
  if (Empty()) return;
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    if (!FText.empty()) PutText(CF_TEXT, FText);
    if (!FRtf.empty() && FRtfFormat != 0) PutText(FRtfFormat, FRtf);
    if (FBitmap) {
      // Ownership leaves FBitmap first: the system owns the bitmap if it accepts it, otherwise it
      // is deleted here.
      HBITMAP bitmap = FBitmap.Release();
      if (SetClipboardData(CF_BITMAP, bitmap) == nullptr) os::DeleteBitmapHandle(bitmap);
    }
    // The picture goes back only when no plain text was saved; saved RTF or OEM text does not hold
    // it back.
    if (FMetafile && FText.empty()) {
      HGLOBAL block = os::CreateMetafilePictBlock(*FMetafile);
      if (block != nullptr && SetClipboardData(CF_METAFILEPICT, block) == nullptr) {
        os::FreeMetafilePictBlock(block);
      }
    }
    if (!FOemText.empty()) PutText(CF_OEMTEXT, FOemText);
    CloseClipboard();
  }
  Clear();
}

}  // namespace mev
