/*
 * Counts calls per object name in an open-addressed hash table. Add finds the name's slot by
 * linear probing and raises its count, or appends a new entry; Grow rebuilds the slots from the
 * hashes stored in the entries.
 */
#include "hostsim/object/trace_counts.h"

namespace mev::hostsim {

namespace {

constexpr std::uint64_t kEntryMask = 0xffffffffull;

std::uint64_t HashOf(std::string_view name) noexcept {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  // The final mixing matters because the low bits choose the slot and the high half is the tag
  // compared in it.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace

void TraceCounts::Grow() {
  // Room for twice the names, so that runs of slots stay short.
  size_t size = 16;
  while (size < (entries_.size() + 1) * 2) size *= 2;
  slots_.assign(size, 0);
  const size_t mask = size - 1;
  for (size_t e = 0; e < entries_.size(); ++e) {
    size_t i = static_cast<size_t>(entries_[e].hash) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    // The position is stored plus one, so an occupied slot is never 0.
    slots_[i] = (entries_[e].hash & ~kEntryMask) | (e + 1);
  }
}

void TraceCounts::Add(std::string_view object) {
  // Keeps at least a quarter of the slots empty, so probing ends. With 12 names in 16 slots, 52 >
  // 48 and the table grows to 32; with no slots yet, it gets 16.
  if ((entries_.size() + 1) * 4 > slots_.size() * 3) Grow();
  const std::uint64_t hash = HashOf(object);
  const size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(hash) & mask;
  for (; slots_[i] != 0; i = (i + 1) & mask) {
    const std::uint64_t slot = slots_[i];
    // Differing tags rule out a name without reading its entry.
    if ((slot & ~kEntryMask) != (hash & ~kEntryMask)) continue;
    Entry& e = entries_[static_cast<size_t>(slot & kEntryMask) - 1];
    if (e.name == object) {
      ++e.calls;
      return;
    }
  }
  entries_.push_back({std::string(object), hash, 1});
  slots_[i] = (hash & ~kEntryMask) | entries_.size();
}

}  // namespace mev::hostsim
