#include "framework/buildup/position_slots.h"

#include <type_traits>

namespace mev {

namespace {

// 64 bits on every platform, over the code units four at a time (one 64-bit word of four
// 16-bit units, whichever form the text is in), then mixed: the slot keeps the high half,
// which also picks the slot. A tag is some forty units, hashed once per lookup.
constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;

std::uint64_t Mixed(std::uint64_t h) noexcept {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

template <class TUnit>
std::uint64_t UnitsHash(const TUnit* units, std::size_t size) noexcept {
  const auto unit = [&](std::size_t i) {
    return static_cast<std::uint64_t>(
        static_cast<std::uint16_t>(static_cast<std::make_unsigned_t<TUnit>>(units[i])));
  };
  std::uint64_t h = kMultiplier ^ static_cast<std::uint64_t>(size);
  std::size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    const std::uint64_t word =
        unit(i) | (unit(i + 1) << 16) | (unit(i + 2) << 32) | (unit(i + 3) << 48);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  std::uint64_t tail = 0;
  for (std::size_t shift = 0; i < size; ++i, shift += 16) tail |= unit(i) << shift;
  return Mixed((h ^ tail) * kMultiplier);
}

}  // namespace

std::uint64_t TmevPositionSlots::HashOf(std::string_view Text) noexcept {
  return UnitsHash(Text.data(), Text.size());
}

std::uint64_t TmevPositionSlots::HashOf(WideStringView Text) noexcept {
  return UnitsHash(Text.data(), Text.size());
}

void TmevPositionSlots::Reserve(std::size_t Count) {
  if (Count * 4 > FSlots.size() * 3) Grow(Count);
}

// Room for twice the positions, so that runs of slots stay short.
void TmevPositionSlots::Grow(std::size_t Count) {
  std::size_t size = 16;
  while (size < Count * 2) size *= 2;
  std::vector<std::uint64_t> slots(size, 0);
  const std::size_t mask = size - 1;
  for (const std::uint64_t slot : FSlots) {
    if (slot == 0) continue;
    std::size_t i = Pick(slot & kHighMask, mask);
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = slot;
  }
  FSlots.swap(slots);
}

void TmevPositionSlots::Add(std::uint64_t Hash, std::size_t Position) {
  Reserve(FCount + 1);
  const std::size_t mask = FSlots.size() - 1;
  std::size_t i = Pick(Hash & kHighMask, mask);
  while (FSlots[i] != 0) i = (i + 1) & mask;
  FSlots[i] = (Hash & kHighMask) | static_cast<std::uint64_t>(Position + 1);
  ++FCount;
}

}  // namespace mev
