#include "framework/buildup/position_slots.h"

namespace mev {

namespace {

// 64 bits on every platform (FNV-1a over the code units, then mixed): the slot keeps the high
// half, which also picks the slot.
constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

std::uint64_t Mixed(std::uint64_t h) noexcept {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace

std::uint64_t TmevPositionSlots::HashOf(std::string_view Text) noexcept {
  std::uint64_t h = kOffset;
  for (const char c : Text) h = (h ^ static_cast<unsigned char>(c)) * kPrime;
  return Mixed(h);
}

std::uint64_t TmevPositionSlots::HashOf(WideStringView Text) noexcept {
  std::uint64_t h = kOffset;
  for (const OLECHAR c : Text) h = (h ^ static_cast<std::uint16_t>(c)) * kPrime;
  return Mixed(h);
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
