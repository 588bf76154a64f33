/*
 * Wraps four pixels in a bitmap handle and an OLE picture, whose one reference moves straight into
 * the returned Held; if creation fails, that Held stays empty.
 */
#include "tests/hostsim/face_picture.h"

#include "platform/os/bitmap_handle.h"

namespace mev::hostsim::testing {

Held FacePicture(const uint32_t (&pixels)[4]) {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = os::CreateBitmapHandle(2, 2, pixels);
  Held picture;
  void* p = nullptr;
  // The picture owns the bitmap from here on.
  if (SUCCEEDED(OleCreatePictureIndirect(&desc, IidOf<IPictureDisp>(), TRUE, &p))) {
    picture.p = static_cast<IDispatch*>(p);
  }
  return picture;
}

}  // namespace mev::hostsim::testing
