// A button's glyph as the face of its host button: as bitmap pictures where the host button
// takes them, else pasted from the clipboard with the transparent colour in the button-face
// colour.
#include <exception>
#include <vector>

#include "framework/bars/command_bar_button.h"
#include "framework/bars/save_clipboard.h"
#include "framework/host/glyph_picture.h"
#include "framework/host/host_calls.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/scope_exit.h"
#include "platform/os/bitmap_handle.h"
#include "platform/os/win_api.h"

namespace mev {

namespace {

// Puts a bitmap on the clipboard in place of its contents.
void PutBitmapOnClipboard(const vcl::TBitmap& bitmap) {
  // The handle is made before the clipboard is opened, so a failure here leaves the user's
  // clipboard as it was. When opening fails, the exception unwinds through UniqueBitmap, which
  // still owns the handle.
  os::UniqueBitmap handle = GlyphHandle(bitmap);
  if (!OpenClipboard(nullptr)) throw EOleSysError("Cannot open the clipboard.", E_ACCESSDENIED);
  EmptyClipboard();
  // After a successful SetClipboardData the system owns the bitmap, so the wrapper must let go of
  // it. On a null result ownership stays here.
  if (SetClipboardData(CF_BITMAP, handle.Get()) != nullptr) handle.Release();
  CloseClipboard();
}

}  // namespace

void TmevCommandBarButton::TransferFace(bool KeepClipboard) {
  if (!FHostButton) return;
  if (TransferPicture()) return;
  TransferThroughClipboard(KeepClipboard);
}

bool TmevCommandBarButton::TransferPicture() {
  try {
    // The control held by the base is preferred, with the typed button reference as the fallback
    // when there is none.
    ComPtr<IDispatch> button = host_calls::Cast<hostmodel::_CommandBarButton>(
        FHostControl ? static_cast<IUnknown*>(FHostControl.get())
                     : static_cast<IUnknown*>(FHostButton.get()));
    host_calls::Get(button.get(), "Picture");  // proves that the host knows pictures
    Glyph()->SetTransparentColor(FGlyphTransparentColor);
    ComPtr<IDispatch> picture = GlyphPicture(*Glyph());
    host_calls::Put(button.get(), "Picture", OleVariant(picture.get()));
    const std::unique_ptr<vcl::TBitmap> mask = Glyph()->CreateMask();
    ComPtr<IDispatch> maskPicture = GlyphPicture(*mask);
    // Picture and mask go over as two separate puts. If this one fails the picture is already set,
    // yet the result is false and the clipboard route still runs.
    host_calls::Put(button.get(), "Mask", OleVariant(maskPicture.get()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TmevCommandBarButton::TransferThroughClipboard(bool KeepClipboard) {
  std::unique_ptr<TSaveClipboard> keeper;
  try {
    if (KeepClipboard) {
      keeper = std::make_unique<TSaveClipboard>();
      keeper->Save();
    }
    vcl::TBitmap face(Glyph()->Width(), Glyph()->Height());
    face.Canvas()->Brush.Color = vcl::clBtnFace;
    vcl::TColor transparent = FGlyphTransparentColor;
    if (transparent == vcl::clDefault) {
      // clDefault means that the glyph's bottom-left pixel names the transparent colour: in a
      // glyph 16 pixels high that is pixel (0, 15).
      transparent = Glyph()->Canvas()->Pixel(0, Glyph()->Height() - 1);
    }
    const vcl::TRect whole{0, 0, Glyph()->Width(), Glyph()->Height()};
    {
      vcl::TCanvas* canvas = face.Canvas();
      canvas->Lock();
      const auto unlock = MakeScopeExit([canvas]() noexcept { canvas->Unlock(); });
      canvas->BrushCopy(whole, *Glyph(), whole, transparent);
    }
    // The canvas was unlocked at the end of the block above, before the bitmap is handed on.
    // PasteFace takes its image from the clipboard, so the user's contents come back only after
    // that call.
    PutBitmapOnClipboard(face);
    host_calls::Call(FHostButton.get(), "PasteFace");
  } catch (const std::exception& e) {
    // Both ways out restore the saved contents, and the error is reported here instead of reaching
    // the caller.
    if (keeper) keeper->Restore();
    ReportError(e);
    return;
  }
  if (keeper) keeper->Restore();
}

}  // namespace mev
