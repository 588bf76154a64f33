/*
 * Moves text, bitmaps and metafile pictures between the program and the system clipboard. Each
 * transfer opens the clipboard through a scope that closes it again, and a counter lets such
 * scopes nest inside a caller's own Open. Handles change owner on the way: what is put on the
 * clipboard belongs to it once accepted, and what is read from it stays its property.
 */
#include "platform/vcl/clipboard.h"

#include <cstring>

#include "platform/ole/scope_exit.h"
#include "platform/os/metafile.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/graphics.h"

namespace mev::vcl {
namespace {

// Opens the clipboard until the returned scope ends, on every way out.
[[nodiscard]] auto OpenForScope(TClipboard& clipboard) {
  // Open comes before the scope is made, so when it throws, no Close runs to unbalance the count.
  clipboard.Open();
  return MakeScopeExit([&clipboard]() noexcept { clipboard.Close(); });
}

// The way to free a handle depends on its format. A metafile picture block refers to a metafile of
// its own, which GlobalFree alone would leak.
void FreeData(UINT format, HANDLE data) {
  if (format == CF_BITMAP)
    os::DeleteBitmapHandle(static_cast<HBITMAP>(data));
  else if (format == CF_METAFILEPICT)
    os::FreeMetafilePictBlock(static_cast<HGLOBAL>(data));
  else
    GlobalFree(static_cast<HGLOBAL>(data));
}

}  // namespace

const TClassInfo& TClipboard::StaticClass() {
  static const TClassInfo info = TClassBuilder<TClipboard, TPersistent>("TClipboard").Build();
  return info;
}

void TClipboard::Open() {
  // The count rises only after the system call succeeds, so a failed Open needs no Close.
  if (opens_ == 0 && !OpenClipboard(nullptr)) throw EClipboardException("Cannot open clipboard");
  ++opens_;
}

void TClipboard::Close() noexcept {
  // A Close without a matching Open is ignored, which keeps the count from going negative.
  if (opens_ == 0) return;
  if (--opens_ == 0) CloseClipboard();
}

void TClipboard::Clear() {
  const auto open = OpenForScope(*this);
  EmptyClipboard();
}

bool TClipboard::HasFormat(UINT Format) const {
  return IsClipboardFormatAvailable(Format) != 0;
}

// Needs the clipboard open. The caller must not free Data afterwards, whether this returns or
// throws.
void TClipboard::SetHandle(UINT Format, HANDLE Data) {
  // The clipboard owns what it accepted; what it refused is freed here.
  if (SetClipboardData(Format, Data) == nullptr) {
    FreeData(Format, Data);
    throw EClipboardException("The clipboard refused the data");
  }
}

std::string TClipboard::AsText() {
  const auto open = OpenForScope(*this);
  HANDLE data = GetClipboardData(CF_TEXT);
  if (data == nullptr) return {};
  auto* block = static_cast<HGLOBAL>(data);
  const size_t size = GlobalSize(block);
  const auto* p = static_cast<const char*>(GlobalLock(block));
  if (p == nullptr) return {};
  // The search for the terminator stops at the block's size, which may exceed the text: "abc" in
  // an 8-byte block gives 3 characters. The text is copied because the block belongs to the
  // clipboard.
  std::string text(p, strnlen(p, size));
  GlobalUnlock(block);
  return text;
}

void TClipboard::SetAsText(const std::string& Value) {
  const auto open = OpenForScope(*this);
  EmptyClipboard();
  // One extra byte holds the terminator, so "abc" takes 4 bytes. SetClipboardData requires a
  // movable block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Value.size() + 1);
  if (block == nullptr) throw EClipboardException("Out of memory for the clipboard");
  auto* p = static_cast<char*>(GlobalLock(block));
  std::memcpy(p, Value.c_str(), Value.size() + 1);
  GlobalUnlock(block);
  SetHandle(CF_TEXT, block);
}

void TClipboard::Assign(TPersistent* Source) {
  UINT format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    // The data is produced before the clipboard is emptied, so a failure here leaves the old
    // contents in place.
    b->SaveToClipboardFormat(format, data, palette);
  } else if (auto* m = dynamic_cast<TMetafile*>(Source)) {
    m->SaveToClipboardFormat(format, data, palette);
  } else {
    TPersistent::Assign(Source);
    return;
  }
  // The data is ours to free until SetHandle takes it (which frees what the clipboard refuses).
  auto freeData = MakeScopeExit([format, data]() noexcept { FreeData(format, data); });
  const auto open = OpenForScope(*this);
  EmptyClipboard();
  // Must come before SetHandle, which frees refused data itself; otherwise the handle would be
  // freed twice.
  freeData.Release();
  SetHandle(format, data);
}

void TClipboard::AssignTo(TPersistent* Dest) {
  const auto open = OpenForScope(*this);
  if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
    HANDLE data = GetClipboardData(CF_BITMAP);
    if (data == nullptr) throw EClipboardException("The clipboard holds no bitmap");
    b->LoadFromClipboardFormat(CF_BITMAP, data, nullptr);
  } else if (auto* m = dynamic_cast<TMetafile*>(Dest)) {
    HANDLE data = GetClipboardData(CF_METAFILEPICT);
    if (data == nullptr) throw EClipboardException("The clipboard holds no metafile picture");
    m->LoadFromClipboardFormat(CF_METAFILEPICT, data, nullptr);
  } else {
    TPersistent::AssignTo(Dest);
  }
}

TClipboard& Clipboard() {
  static TClipboard c;
  return c;
}

}  // namespace mev::vcl
