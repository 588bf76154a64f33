// Tags, each once, one after another in one buffer, and their positions by hash: what a build
// pass learns per control (the host's tags, the records' names) costs no allocation per tag,
// and freeing it at the end of the build frees three blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/buildup/position_slots.h"
#include "platform/ole/strings.h"

namespace mev {

class TmevTagSet {
 public:
  static constexpr std::size_t kNone = TmevPositionSlots::kNone;

  // The position of the tag, which is added when it is new (Added tells).
  std::size_t Add(WideStringView Tag, bool* Added = nullptr);
  // The position of the tag, or kNone; exact comparison.
  std::size_t Find(WideStringView Tag) const;
  bool Contains(WideStringView Tag) const { return Find(Tag) != kNone; }
  std::size_t Count() const noexcept { return FSpans.size(); }
  WideStringView At(std::size_t Position) const noexcept {
    const TSpan& span = FSpans[Position];
    return WideStringView(FText.data() + span.at, span.size);
  }

 private:
  struct TSpan {
    std::size_t at;
    std::size_t size;
  };
  WideString FText;
  std::vector<TSpan> FSpans;
  TmevPositionSlots FSlots;
};

}  // namespace mev
