/*
 * Turns a glyph's pixels into a bitmap handle, and wraps such a handle in an OLE picture that
 * takes over its ownership.
 */
#include "framework/host/glyph_picture.h"

#include <cstdint>
#include <vector>

#include "framework/host/host_calls.h"
#include "platform/ole/exceptions.h"
#include "platform/os/win_api.h"

namespace mev {

os::UniqueBitmap GlyphHandle(const vcl::TBitmap& Glyph) {
  // TColor is 0x00BBGGRR, bitmap handles take 0x00RRGGBB.
  std::vector<std::uint32_t> pixels;
  pixels.reserve(Glyph.Pixels().size());
  for (vcl::TColor c : Glyph.Pixels()) {
    const auto v = static_cast<std::uint32_t>(c);
    // Red and blue change places and green stays: 0x00FF8000 becomes 0x000080FF. The top byte is
    // dropped.
    pixels.push_back(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
  }
  os::UniqueBitmap handle(os::CreateBitmapHandle(Glyph.Width(), Glyph.Height(), pixels));
  if (!handle) throw EOleSysError(E_OUTOFMEMORY);
  return handle;
}

ComPtr<IDispatch> GlyphPicture(const vcl::TBitmap& Glyph) {
  os::UniqueBitmap handle = GlyphHandle(Glyph);
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof(PICTDESC);
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = handle.Get();
  desc.bmp.hpal = nullptr;
  ComPtr<IPicture> picture;
  // TRUE lets the picture destroy the bitmap with itself. When OleCheck throws, the handle has not
  // been released yet, so its wrapper still frees it.
  OleCheck(OleCreatePictureIndirect(&desc, IidOf<IPicture>(), TRUE,
                                    reinterpret_cast<void**>(picture.put())));
  handle.Release();  // the picture owns it now
  return host_calls::Cast<IDispatch>(picture.get());
}

}  // namespace mev
