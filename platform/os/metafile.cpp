// Metafile handles and CF_METAFILEPICT blocks over the Win32 metafile functions.
#include "platform/os/metafile.h"

#include <cstring>
#include <limits>

namespace mev::os {

HMETAFILE CreateMetafileHandle(std::span<const std::byte> bits) {
  // The size is passed on as a UINT; without the upper limit a larger span would be cut to its low
  // bits by the cast and read as a shorter metafile.
  if (bits.empty() || bits.size() > std::numeric_limits<UINT>::max()) return nullptr;
  return SetMetaFileBitsEx(static_cast<UINT>(bits.size()),
                           reinterpret_cast<const BYTE*>(bits.data()));
}

std::vector<std::byte> MetafileBits(HMETAFILE metafile) {
  if (!metafile) return {};
  // With no buffer the call returns just the size needed; the second call copies, and a count that
  // differs from it discards the whole result.
  const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
  if (size == 0) return {};
  std::vector<std::byte> bits(size);
  if (GetMetaFileBitsEx(metafile, size, bits.data()) != size) return {};
  return bits;
}

HMETAFILE CopyMetafileHandle(HMETAFILE metafile) {
  const auto bits = MetafileBits(metafile);
  return bits.empty() ? nullptr : CreateMetafileHandle(bits);
}

HGLOBAL CreateMetafilePictBlock(const MetafilePicture& picture) {
  HMETAFILE metafile = CreateMetafileHandle(picture.bits);
  if (!metafile) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
  auto* pict = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
  // Until the block holds the handle, this function is the metafile's sole owner, so a failure
  // here must delete it as well as the block.
  if (!pict) {
    if (block) GlobalFree(block);
    DeleteMetaFile(metafile);
    return nullptr;
  }
  pict->mm = picture.mapMode;
  pict->xExt = picture.xExt;
  pict->yExt = picture.yExt;
  // From here the metafile goes with the block: GlobalFree alone would leave it behind, which is
  // why FreeMetafilePictBlock exists.
  pict->hMF = metafile;
  GlobalUnlock(block);
  return block;
}

std::optional<MetafilePicture> ReadMetafilePictBlock(HGLOBAL block) {
  if (!block || GlobalSize(block) < sizeof(METAFILEPICT)) return std::nullopt;
  const auto* pict = static_cast<const METAFILEPICT*>(GlobalLock(block));
  if (!pict) return std::nullopt;
  MetafilePicture result;
  result.mapMode = pict->mm;
  result.xExt = pict->xExt;
  result.yExt = pict->yExt;
  HMETAFILE metafile = pict->hMF;
  GlobalUnlock(block);
  result.bits = MetafileBits(metafile);
  if (result.bits.empty()) return std::nullopt;
  return result;
}

void FreeMetafilePictBlock(HGLOBAL block) {
  if (!block) return;
  if (GlobalSize(block) >= sizeof(METAFILEPICT)) {
    if (const auto* pict = static_cast<const METAFILEPICT*>(GlobalLock(block))) {
      // The handle is taken out while the block is locked, because the block's memory is gone
      // after GlobalFree.
      HMETAFILE metafile = pict->hMF;
      GlobalUnlock(block);
      if (metafile) DeleteMetaFile(metafile);
    }
  }
  GlobalFree(block);
}

}  // namespace mev::os
