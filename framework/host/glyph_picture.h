#pragma once
// A glyph of the component framework as the host takes it: a bitmap handle of its own, and a
// bitmap picture that owns its handle, so that it stays valid as long as the host keeps the
// picture (a button's face, a Ribbon control's image).
#include "platform/ole/com_ptr.h"
#include "platform/os/bitmap_handle.h"
#include "platform/vcl/graphics.h"

namespace mev {

os::UniqueBitmap GlyphHandle(const vcl::TBitmap& Glyph);
ComPtr<IDispatch> GlyphPicture(const vcl::TBitmap& Glyph);

}  // namespace mev
