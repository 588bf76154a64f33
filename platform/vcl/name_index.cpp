#include "platform/vcl/name_index.h"

#include "platform/vcl/component.h"
#include "platform/vcl/text_util.h"

namespace mev::vcl {

std::uint64_t TNameIndex::Hash(std::string_view Name) noexcept {
  // FNV-1a over the upper-cased letters, then a final mix so that the low bits, which pick
  // the slot, depend on every character.
  std::uint64_t h = 14695981039346656037ull;
  for (char c : Name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

void TNameIndex::Grow() {
  // Room for twice the listed ones; the taken-out slots go.
  std::size_t size = 16;
  while (size < (live_ + 1) * 2) size *= 2;
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(size);
  used_ = live_;
  const std::size_t mask = size - 1;
  for (const Slot& s : old) {
    if (s.order == 0 || s.order == kGone) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].order != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

void TNameIndex::Add(TComponent* Component, std::string_view Name) {
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  const std::uint64_t hash = Hash(Name);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].order != 0 && slots_[i].order != kGone) i = (i + 1) & mask;
  if (slots_[i].order == 0) ++used_;
  slots_[i] = {hash, nextOrder_++, Component};
  ++live_;
}

void TNameIndex::Remove(TComponent* Component, std::string_view Name) {
  if (live_ == 0) return;
  const std::uint64_t hash = Hash(Name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask; slots_[i].order != 0; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.order == kGone || s.hash != hash || s.component != Component) continue;
    s = {0, kGone, nullptr};
    --live_;
  }
  if (live_ == 0) {
    // The last one gone (an owner freeing its components): nothing is left to keep.
    slots_.clear();
    slots_.shrink_to_fit();
    used_ = 0;
  }
}

TComponent* TNameIndex::Find(std::string_view Name) const {
  if (live_ == 0) return nullptr;
  const std::uint64_t hash = Hash(Name);
  const std::size_t mask = slots_.size() - 1;
  const Slot* best = nullptr;
  for (std::size_t i = hash & mask; slots_[i].order != 0; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.order == kGone || s.hash != hash) continue;
    if ((best == nullptr || s.order < best->order) && SameText(s.component->Name(), Name)) {
      best = &s;
    }
  }
  return best != nullptr ? best->component : nullptr;
}

}  // namespace mev::vcl
