#include "framework/buildup/learnt_controls.h"

namespace mev {

namespace {

constexpr std::uint64_t kEntryMask = 0xffffffffull;

// 64 bits on every platform: the high half goes into the slot, the low bits pick it.
std::uint64_t HashOf(const WideString& tag) {
  std::uint64_t h = 14695981039346656037ull;
  for (const OLECHAR c : tag) h = (h ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace

std::uint64_t TmevLearntControls::SlotOf(std::uint64_t Hash, std::size_t Entry) noexcept {
  return (Hash & ~kEntryMask) | static_cast<std::uint64_t>(Entry + 1);
}

// The slot of the tag, or the empty slot where it would go.
std::size_t TmevLearntControls::FindSlot(const WideString& Tag, std::uint64_t Hash) const {
  const std::size_t mask = FSlots.size() - 1;
  const std::uint64_t high = Hash & ~kEntryMask;
  for (std::size_t i = static_cast<std::size_t>(Hash) & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = FSlots[i];
    if (slot == 0) return i;
    if ((slot & ~kEntryMask) == high &&
        FEntries[static_cast<std::size_t>(slot & kEntryMask) - 1].tag == Tag) {
      return i;
    }
  }
}

void TmevLearntControls::Grow() {
  // Room for twice the entries, so that runs of slots stay short.
  std::size_t size = 16;
  while (size < (FEntries.size() + 1) * 2) size *= 2;
  FSlots.assign(size, 0);
  const std::size_t mask = size - 1;
  for (std::size_t e = 0; e < FEntries.size(); ++e) {
    const std::uint64_t hash = FEntries[e].hash;
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    while (FSlots[i] != 0) i = (i + 1) & mask;
    FSlots[i] = SlotOf(hash, e);
  }
}

bool TmevLearntControls::Add(const WideString& Tag, IDispatch* Control) {
  if ((FEntries.size() + 1) * 4 > FSlots.size() * 3) Grow();
  const std::uint64_t hash = HashOf(Tag);
  const std::size_t at = FindSlot(Tag, hash);
  if (FSlots[at] != 0) {
    TEntry& entry = FEntries[static_cast<std::size_t>(FSlots[at] & kEntryMask) - 1];
    if (entry.control) return false;
    entry.control = ComPtr<IDispatch>(Control);
    return true;
  }
  FEntries.push_back({Tag, hash, ComPtr<IDispatch>(Control)});
  FSlots[at] = SlotOf(hash, FEntries.size() - 1);
  return true;
}

bool TmevLearntControls::Erase(const WideString& Tag) {
  if (FEntries.empty()) return false;
  const std::uint64_t slot = FSlots[FindSlot(Tag, HashOf(Tag))];
  if (slot == 0) return false;
  ComPtr<IDispatch>& control = FEntries[static_cast<std::size_t>(slot & kEntryMask) - 1].control;
  if (!control) return false;
  control = nullptr;
  return true;
}

IDispatch* TmevLearntControls::Find(const WideString& Tag) const {
  if (FEntries.empty()) return nullptr;
  const std::uint64_t slot = FSlots[FindSlot(Tag, HashOf(Tag))];
  return slot == 0 ? nullptr
                   : FEntries[static_cast<std::size_t>(slot & kEntryMask) - 1].control.get();
}

}  // namespace mev
