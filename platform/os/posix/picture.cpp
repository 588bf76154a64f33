// OleCreatePictureIndirect for bitmap pictures: an object with IPicture and IPictureDisp
// over a bitmap handle, which it deletes at the end when it owns it. The dispatch interface
// answers the properties by their standard DISPIDs (and names), so that a host reading a
// button's picture late-bound gets the same values as through IPicture. Drawing (Render,
// SelectPicture) and saving need a device context and are not available here.
#include <cstring>

#include "platform/ole/com_object.h"
#include "platform/ole/strings.h"
#include "platform/os/bitmap_handle.h"
#include "platform/os/win_api.h"

namespace {

// Wraps a bitmap handle in a reference-counted COM object and reports its handle, type and size in
// HIMETRIC units. OleCreatePictureIndirect checks the description, builds the Picture and obtains
// the requested interface; the constructor measures the bitmap once, and later size queries return
// those stored values. Late-bound callers turn a name into a DISPID with GetIDsOfNames and pass it
// to Invoke, which reads the same fields as the IPicture getters. The ownership flag decides
// whether the last release also deletes the bitmap.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kPixelsPerInch = 96;

// Adding half the divisor rounds to the nearest unit for the positive sizes a bitmap has: 96
// pixels give 2540, and 100 give 254048 / 96 = 2646 where the exact value is 2645.83. The product
// is 64-bit because 2540 times a large pixel count would not fit in 32 bits.
LONG toHimetric(LONG pixels) {
  return static_cast<LONG>(
      (static_cast<long long>(pixels) * kHimetricPerInch + kPixelsPerInch / 2) / kPixelsPerInch);
}

struct Property {
  const char* name;
  DISPID id;
};
constexpr Property kProperties[] = {{"Handle", DISPID_PICT_HANDLE},
                                    {"hPal", DISPID_PICT_HPAL},
                                    {"Type", DISPID_PICT_TYPE},
                                    {"Width", DISPID_PICT_WIDTH},
                                    {"Height", DISPID_PICT_HEIGHT}};

// Ignores case for ASCII letters only. Both strings must end together, so "handle" matches
// "Handle" but "Hand" does not.
bool sameName(const OLECHAR* name, const char* ascii) {
  for (; *name && *ascii; ++name, ++ascii) {
    auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (lower(static_cast<unsigned>(*name)) != lower(static_cast<unsigned char>(*ascii)))
      return false;
  }
  return *name == 0 && *ascii == 0;
}

class Picture final : public mev::ComObject<Picture, IPicture, IPictureDisp> {
 public:
  Picture(SHORT type, HBITMAP bitmap, HPALETTE palette, bool owns)
      : type_(type), bitmap_(bitmap), palette_(palette), owns_(owns) {
    // A handle that cannot be read, null included, leaves the size at 0 by 0, and the picture is
    // still created.
    if (auto pixels = mev::os::ReadBitmapHandle(bitmap)) {
      width_ = toHimetric(pixels->width);
      height_ = toHimetric(pixels->height);
    }
  }
  ~Picture() override {
    if (owns_ && bitmap_) DeleteObject(bitmap_);
  }
  // Makes the destructor leave the bitmap alone; it must be called before the last Release to have
  // an effect.
  void Disown() { owns_ = false; }

  // IPicture
  HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) noexcept override {
    // The narrowing cast loses nothing for bitmaps of this runtime while their handles fit in 32
    // bits: 0x1C comes out as 0x1C.
    if (!handle) return E_POINTER;
    *handle = static_cast<OLE_HANDLE>(reinterpret_cast<uintptr_t>(bitmap_));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* palette) noexcept override {
    if (!palette) return E_POINTER;
    *palette = static_cast<OLE_HANDLE>(reinterpret_cast<uintptr_t>(palette_));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) noexcept override {
    if (!type) return E_POINTER;
    *type = type_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) noexcept override {
    if (!width) return E_POINTER;
    *width = width_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) noexcept override {
    if (!height) return E_POINTER;
    *height = height_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC,
                                   OLE_YPOS_HIMETRIC, OLE_XSIZE_HIMETRIC, OLE_YSIZE_HIMETRIC,
                                   LPCRECT) noexcept override {
    return E_NOTIMPL;
  }
  // Stores the number as it is, without checking that it names a palette.
  HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE palette) noexcept override {
    palette_ = reinterpret_cast<HPALETTE>(static_cast<uintptr_t>(palette));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CurDC(HDC* dc) noexcept override {
    if (!dc) return E_POINTER;
    *dc = nullptr;  // never selected into a device context
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SelectPicture(HDC, HDC*, OLE_HANDLE*) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* keep) noexcept override {
    if (!keep) return E_POINTER;
    *keep = keepOriginalFormat_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) noexcept override {
    // Only remembered for get_KeepOriginalFormat; nothing else in this class reads it.
    keepOriginalFormat_ = keep;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PictureChanged() noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SaveAsFile(LPSTREAM, BOOL, LONG*) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* attributes) noexcept override {
    if (!attributes) return E_POINTER;
    *attributes = 0;  // a bitmap is neither scalable nor transparent
    return S_OK;
  }

  // IDispatch of IPictureDisp
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    // A count of 0 tells callers there is no type information, which agrees with GetTypeInfo
    // failing; they have to work through names and DISPIDs.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) noexcept override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    // Every entry of ids is filled even on failure. Only the first name can be a property, the
    // rest being argument names: {"Width", "x"} gives DISPID_PICT_WIDTH, DISPID_UNKNOWN and the
    // result DISP_E_UNKNOWNNAME.
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      if (i == 0 && names[0]) {
        for (const Property& p : kProperties)
          if (sameName(names[0], p.name)) ids[0] = p.id;
      }
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;  // properties take no named args
    }
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) noexcept override {
    if (!params) return E_INVALIDARG;
    // Puts are handled first, so flags that combine a put with a get count as a put. The palette
    // is the one property that can be written.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      if (id != DISPID_PICT_HPAL) return DISP_E_MEMBERNOTFOUND;
      if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      VARIANT value;
      VariantInit(&value);
      // Converts whatever type the caller sent into a local 32-bit integer, leaving the caller's
      // argument unchanged. A VT_I4 value owns nothing, so it needs no VariantClear.
      if (FAILED(VariantChangeType(&value, &params->rgvarg[0], 0, VT_I4)))
        return DISP_E_TYPEMISMATCH;
      return set_hPal(static_cast<OLE_HANDLE>(V_I4(&value)));
    }
    // DISPATCH_METHOD is accepted as a read too, because late-bound callers often cannot tell a
    // property read from a call without arguments and set both flags.
    if (!(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) return DISP_E_MEMBERNOTFOUND;
    if (params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
    VARIANT value;
    VariantInit(&value);
    switch (id) {
      case DISPID_PICT_HANDLE:
      case DISPID_PICT_HPAL: {
        OLE_HANDLE handle = 0;
        id == DISPID_PICT_HANDLE ? get_Handle(&handle) : get_hPal(&handle);
        V_VT(&value) = VT_I4;
        // VT_I4 is signed, so a handle above 0x7FFFFFFF shows as negative; the bits are kept, and
        // the cast in the put branch above turns them back.
        V_I4(&value) = static_cast<LONG>(handle);
        break;
      }
      case DISPID_PICT_TYPE:
        V_VT(&value) = VT_I2;
        V_I2(&value) = type_;
        break;
      case DISPID_PICT_WIDTH:
        V_VT(&value) = VT_I4;
        V_I4(&value) = width_;
        break;
      case DISPID_PICT_HEIGHT:
        V_VT(&value) = VT_I4;
        V_I4(&value) = height_;
        break;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
    // A plain copy suffices, as the values built above are integers with nothing to share or free.
    // A caller passing no result still gets S_OK.
    if (result) *result = value;
    return S_OK;
  }

 private:
  SHORT type_;
  HBITMAP bitmap_;
  HPALETTE palette_;
  bool owns_;
  BOOL keepOriginalFormat_ = TRUE;
  // In HIMETRIC units, set only by the constructor.
  LONG width_ = 0;
  LONG height_ = 0;
};

}  // namespace

HRESULT OleCreatePictureIndirect(LPPICTDESC lpPictDesc, REFIID riid, BOOL fOwn, LPVOID* lplpvObj) {
  if (!lplpvObj) return E_POINTER;
  *lplpvObj = nullptr;
  Picture* picture = nullptr;
  if (!lpPictDesc) {
    // With no description the caller gets an empty picture that owns nothing.
    picture = new (std::nothrow) Picture(PICTYPE_UNINITIALIZED, nullptr, nullptr, false);
  } else {
    // The bitmap part must be there; a description may be larger than ours, never smaller.
    const size_t needed = offsetof(PICTDESC, bmp) + sizeof(lpPictDesc->bmp);
    // Checked before any picture exists, so on this failure the bitmap stays with the caller
    // whatever fOwn says.
    if (lpPictDesc->cbSizeofstruct < needed) return E_INVALIDARG;
    // picType is unsigned while PICTYPE_UNINITIALIZED is -1, so the constant is cast to 0xFFFFFFFF
    // for the comparison; the cast to SHORT below makes it -1 again.
    if (lpPictDesc->picType == static_cast<UINT>(PICTYPE_NONE) ||
        lpPictDesc->picType == static_cast<UINT>(PICTYPE_UNINITIALIZED)) {
      picture = new (std::nothrow)
          Picture(static_cast<SHORT>(lpPictDesc->picType), nullptr, nullptr, false);
    } else if (lpPictDesc->picType == PICTYPE_BITMAP) {
      picture = new (std::nothrow)
          Picture(PICTYPE_BITMAP, lpPictDesc->bmp.hbitmap, lpPictDesc->bmp.hpal, fOwn != FALSE);
    } else {
      return E_NOTIMPL;  // metafile, icon and enhanced metafile pictures
    }
  }
  if (!picture) return E_OUTOFMEMORY;
  const HRESULT hr = picture->QueryInterface(riid, lplpvObj);
  // A picture that is not handed out never takes the caller's bitmap with it.
  if (FAILED(hr)) picture->Disown();
  // Drops the reference held since creation. After a successful QueryInterface the caller's
  // reference keeps the picture alive; after a failed one this destroys it, which is why Disown
  // has to come first.
  picture->Release();
  return hr;
}
