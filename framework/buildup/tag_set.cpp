/*
 * Looks tags up by hash and appends new ones to one text buffer, where a tag's position is its
 * index in the span list.
 */
#include "framework/buildup/tag_set.h"

namespace mev {

std::size_t TmevTagSet::Find(WideStringView Tag) const {
  return FSlots.Find(TmevPositionSlots::HashOf(Tag),
                     [&](std::size_t position) { return At(position) == Tag; });
}

std::size_t TmevTagSet::Add(WideStringView Tag, bool* Added) {
  const std::uint64_t hash = TmevPositionSlots::HashOf(Tag);
  std::size_t position =
      FSlots.Find(hash, [&](std::size_t candidate) { return At(candidate) == Tag; });
  if (Added != nullptr) *Added = position == kNone;
  if (position != kNone) return position;
  // Whatever allocates goes first: a failure leaves no span that the slots miss.
  position = FSpans.size();
  FSlots.Reserve(position + 1);
  const std::size_t at = FText.size();
  FText.append(Tag);
  // After "ab" and "cde" the spans are {0, 2} and {2, 3}.
  FSpans.push_back({at, Tag.size()});
  // Room was reserved above, so this allocates nothing.
  FSlots.Add(hash, position);
  return position;
}

}  // namespace mev
