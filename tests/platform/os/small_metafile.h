#pragma once
// The smallest valid metafile: its header and the end record (9 + 3 words).
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/os/win_api.h"

namespace mev::test {

inline std::vector<std::byte> SmallMetafile() {
  // mtType, mtHeaderSize, mtVersion, mtSize (2 words), mtNoObjects, mtMaxRecord (2 words),
  // mtNoParameters; then the end record: its size in words (2 words) and function 0.
  const WORD words[] = {1, 9, 0x0300, 12, 0, 0, 3, 0, 0, 3, 0, 0};
  std::vector<std::byte> bits(sizeof words);
  std::memcpy(bits.data(), words, sizeof words);
  return bits;
}

}  // namespace mev::test
