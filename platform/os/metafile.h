#pragma once
// Windows metafile handles (HMETAFILE) and the metafile-picture memory block of
// CF_METAFILEPICT, the same on every platform. A metafile is its bytes as the metafile format
// stores them (a 18-byte header, then records); SetMetaFileBitsEx checks the header.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/os/win_api.h"

namespace mev::os {

// A metafile from its bytes; null when they are not a metafile.
HMETAFILE CreateMetafileHandle(std::span<const std::byte> bits);

// The bytes of a metafile; empty for a handle that is not a live metafile.
std::vector<std::byte> MetafileBits(HMETAFILE metafile);

// An independent copy; null when the source is not a live metafile.
HMETAFILE CopyMetafileHandle(HMETAFILE metafile);

struct MetafilePicture {
  LONG mapMode = MM_ANISOTROPIC;
  LONG xExt = 0;  // HIMETRIC for the isotropic and anisotropic modes
  LONG yExt = 0;
  std::vector<std::byte> bits;
};

// A movable memory block holding a METAFILEPICT over a new metafile made from picture.bits,
// as CF_METAFILEPICT expects; the clipboard frees block and metafile when it owns them.
// Null when the bits are not a metafile or memory runs out.
HGLOBAL CreateMetafilePictBlock(const MetafilePicture& picture);

// Reads a CF_METAFILEPICT block (the metafile stays where it is); nullopt when the block or
// its metafile is not valid.
std::optional<MetafilePicture> ReadMetafilePictBlock(HGLOBAL block);

// Frees a CF_METAFILEPICT block that nobody else owns, with its metafile.
void FreeMetafilePictBlock(HGLOBAL block);

}  // namespace mev::os
