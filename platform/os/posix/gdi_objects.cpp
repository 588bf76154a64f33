// The GDI objects of this runtime: bitmaps (32-bit pixels) and metafiles (their bytes).
// A handle is a number that is never reused and, as on Windows, fits in 32 bits (an OLE
// picture hands its bitmap out as a 32-bit OLE_HANDLE); a process-wide table of live objects
// lets DeleteObject, GetObjectW and the readers refuse a stale or foreign handle.
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/os/bitmap_handle.h"
#include "platform/os/win_api.h"

namespace {

// Keeps bitmaps and metafiles as plain memory behind numeric handles, in one table guarded by one
// mutex. Creation checks its input and copies it into an object, which add() files under a fresh
// handle; readers and deleters look the handle up with find() under the lock, so a handle of the
// wrong kind fails like an unknown one. The mutex is not recursive, so a function holding it must
// not call another that locks.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

struct Metafile {
  std::vector<BYTE> bits;
};

using Object = std::variant<Bitmap, Metafile>;

struct Objects {
  std::mutex mutex;
  std::unordered_map<const void*, std::unique_ptr<Object>> live;
  uintptr_t next = 1;
};

Objects& objects() {
  static Objects* o = new Objects;  // never destroyed: the clipboard frees objects late
  return *o;
}

void* add(Object object) {
  // Allocated before the lock is taken, so the mutex covers only the numbering and the insertion.
  auto owned = std::make_unique<Object>(std::move(object));
  Objects& o = objects();
  std::lock_guard lock(o.mutex);
  // The counter sits above four tag bits: the first handle is 1 << 4 | 0xC = 0x1C, the next 0x2C.
  // The tag keeps a handle from being null and apart from the movable memory handles of
  // global_memory.cpp, which end in 4.
  void* handle = reinterpret_cast<void*>(o.next++ << 4 | 0xC);
  o.live.emplace(handle, std::move(owned));
  return handle;
}

// The caller must hold o.mutex, and may use the result only while holding it, since another thread
// can erase the object afterwards. Null means an unknown handle or an object of the other kind.
template <typename T>
T* find(Objects& o, const void* handle) {
  auto it = o.live.find(handle);
  return it == o.live.end() ? nullptr : std::get_if<T>(it->second.get());
}

template <typename T>
bool remove(const void* handle) {
  Objects& o = objects();
  std::lock_guard lock(o.mutex);
  if (!find<T>(o, handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  o.live.erase(handle);
  return true;
}

constexpr size_t kMetaHeaderSize = 18;

// Reads two little-endian words: the bytes 01 00 09 00 give type 1 and a header of 9 words, which
// is the required 18 bytes. The size test comes first so that short data is not read past its end.
bool isMetafileHeader(const BYTE* data, size_t size) {
  if (size < kMetaHeaderSize) return false;
  const WORD type = static_cast<WORD>(data[0] | data[1] << 8);
  const WORD headerWords = static_cast<WORD>(data[2] | data[3] << 8);
  return (type == 1 || type == 2) && headerWords == kMetaHeaderSize / 2;
}

}  // namespace

BOOL DeleteObject(HGDIOBJ object) {
  // Null fails without touching the last error, unlike an unknown handle.
  if (!object) return FALSE;
  Objects& o = objects();
  std::lock_guard lock(o.mutex);
  // Metafiles are not GDI objects for DeleteObject; DeleteMetaFile frees them.
  if (!find<Bitmap>(o, object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  o.live.erase(object);
  return TRUE;
}

int GetObjectW(HANDLE object, int size, void* buffer) {
  Objects& o = objects();
  std::lock_guard lock(o.mutex);
  Bitmap* bitmap = find<Bitmap>(o, object);
  if (!bitmap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A null buffer asks for the size needed, so the size argument is ignored here.
  if (!buffer) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  BITMAP info{};
  info.bmType = 0;
  info.bmWidth = bitmap->width;
  info.bmHeight = bitmap->height;
  info.bmWidthBytes = bitmap->width * 4;
  info.bmPlanes = 1;
  info.bmBitsPixel = 32;
  // Points into the stored object rather than at a copy, so it is valid only until the bitmap is
  // deleted.
  info.bmBits = bitmap->pixels.data();
  std::memcpy(buffer, &info, sizeof info);
  return sizeof(BITMAP);
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
  if (!data || !isMetafileHeader(data, size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HMETAFILE>(add(Metafile{std::vector<BYTE>(data, data + size)}));
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer) {
  Objects& o = objects();
  std::lock_guard lock(o.mutex);
  Metafile* m = find<Metafile>(o, metafile);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const UINT total = static_cast<UINT>(m->bits.size());
  if (!buffer) return total;
  // A short buffer gets the leading bytes: with 100 stored and size 40, 40 are copied and
  // returned.
  const UINT copied = size < total ? size : total;
  std::memcpy(buffer, m->bits.data(), copied);
  return copied;
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
  return remove<Metafile>(metafile) ? TRUE : FALSE;
}

namespace mev::os {

HBITMAP CreateBitmapHandle(int width, int height, std::span<const uint32_t> pixels) {
  // The product is taken in size_t, since two large int sides could overflow int.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return nullptr;
  Bitmap bitmap{width, height, {}};
  bitmap.pixels.reserve(pixels.size());
  // Clears the top byte of each pixel: 0xFF102030 is stored as 0x00102030.
  for (uint32_t p : pixels) bitmap.pixels.push_back(p & 0x00FFFFFFu);
  return static_cast<HBITMAP>(add(std::move(bitmap)));
}

std::optional<BitmapPixels> ReadBitmapHandle(HBITMAP bitmap) {
  Objects& o = objects();
  std::lock_guard lock(o.mutex);
  const Bitmap* b = find<Bitmap>(o, bitmap);
  if (!b) return std::nullopt;
  return BitmapPixels{b->width, b->height, b->pixels};
}

HBITMAP CopyBitmapHandle(HBITMAP bitmap) {
  // The read has released the lock by the time CreateBitmapHandle takes it again through add().
  auto pixels = ReadBitmapHandle(bitmap);
  return pixels ? CreateBitmapHandle(pixels->width, pixels->height, pixels->pixels) : nullptr;
}

bool DeleteBitmapHandle(HBITMAP bitmap) {
  return DeleteObject(bitmap) != FALSE;
}

}  // namespace mev::os
