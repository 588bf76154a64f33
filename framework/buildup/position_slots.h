// Positions in a list of names, by the names' hash, in one array of slots (open addressing):
// the index that the build's tables of tags and records share. A slot holds the high half of
// the hash and the position, so that growing reads no name again, and a search for a name that
// is not there reads one run of slots. The list itself (and the names' comparison) is the
// owner's; a node-based map missed the cache several times per lookup once it outgrew it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/ole/strings.h"

namespace mev {

class TmevPositionSlots {
 public:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  // Text of ASCII letters hashes alike in its 8-bit and its UTF-16 form: a record's name and
  // the tag it stands for are looked up in each other's tables without a conversion.
  static std::uint64_t HashOf(std::string_view Text) noexcept;
  static std::uint64_t HashOf(WideStringView Text) noexcept;

  // Makes room for Count positions, so that adding them grows nothing.
  void Reserve(std::size_t Count);
  // Lists a position that is not listed yet.
  void Add(std::uint64_t Hash, std::size_t Position);
  // The first position listed under the hash for which Same(position) holds, or kNone.
  template <class TSame>
  std::size_t Find(std::uint64_t Hash, TSame Same) const {
    if (FCount == 0) return kNone;
    const std::size_t mask = FSlots.size() - 1;
    const std::uint64_t high = Hash & kHighMask;
    for (std::size_t i = Pick(high, mask);; i = (i + 1) & mask) {
      const std::uint64_t slot = FSlots[i];
      if (slot == 0) return kNone;
      if ((slot & kHighMask) == high) {
        const std::size_t position = static_cast<std::size_t>(slot & ~kHighMask) - 1;
        if (Same(position)) return position;
      }
    }
  }
  std::size_t Count() const noexcept { return FCount; }

 private:
  static constexpr std::uint64_t kHighMask = 0xffffffff00000000ull;
  static std::size_t Pick(std::uint64_t High, std::size_t Mask) noexcept {
    return static_cast<std::size_t>(High >> 32) & Mask;
  }
  void Grow(std::size_t Count);

  std::vector<std::uint64_t> FSlots;  // a power of two long, or empty; 0 is an empty slot
  std::size_t FCount = 0;
};

}  // namespace mev
