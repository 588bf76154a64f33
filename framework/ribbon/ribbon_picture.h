#pragma once
// A glyph as the picture (IPictureDisp) that the Ribbon's image callbacks answer.
#include "platform/ole/com_ptr.h"
#include "platform/vcl/graphics.h"

namespace mev {

// A bitmap picture owning a handle of its own, valid for as long as the host keeps it; the
// glyph's transparent colour is left to the host, as for Office's own glyphs.
ComPtr<IDispatch> RibbonPictureOf(const vcl::TBitmap& Glyph);

}  // namespace mev
