#include "framework/bars/sink_lists.h"

#include <vector>

namespace mev {

namespace {

// Set once the table below is destroyed (at exit, or when the add-in's library is unloaded):
// a list that goes after it stands for nothing, so its sinks take their module as gone.
constinit bool gSlotsGone = false;

// The current generation of each slot, and the slots of lists gone; the add-in runs on the
// host's one user-interface thread. Made at the first list, so it outlives every list made
// before the program's end.
struct StampSlots {
  std::vector<std::uint32_t> generations;
  std::vector<std::uint32_t> unused;
  ~StampSlots() { gSlotsGone = true; }
};

StampSlots& Slots() {
  static StampSlots slots;
  return slots;
}

// The slot's next generation; 0 is skipped, as no list's stamp has it.
std::uint32_t NextGeneration(std::uint32_t& Generation) {
  if (++Generation == 0) ++Generation;
  return Generation;
}

}  // namespace

TmevModuleSinks::TmevModuleSinks() {
  if (gSlotsGone) return;  // a stamp of generation 0, which never stands
  StampSlots& slots = Slots();
  if (slots.unused.empty()) {
    // Room for every slot to come back, so that giving one back cannot fail.
    slots.unused.reserve(slots.generations.size() + 1);
    slots.generations.push_back(1);
    FStamp = {static_cast<std::uint32_t>(slots.generations.size() - 1), 1};
    return;
  }
  FStamp.FSlot = slots.unused.back();
  slots.unused.pop_back();
  FStamp.FGeneration = NextGeneration(slots.generations[FStamp.FSlot]);
}

TmevModuleSinks::~TmevModuleSinks() {
  if (gSlotsGone || FStamp.FGeneration == 0) return;
  StampSlots& slots = Slots();
  NextGeneration(slots.generations[FStamp.FSlot]);
  slots.unused.push_back(FStamp.FSlot);
}

bool TmevModuleSinks::Stands(TStamp Stamp) noexcept {
  if (gSlotsGone || Stamp.FGeneration == 0) return false;
  const StampSlots& slots = Slots();
  return Stamp.FSlot < slots.generations.size() &&
         slots.generations[Stamp.FSlot] == Stamp.FGeneration;
}

void TmevModuleSinks::End() noexcept {
  Forget();
  if (gSlotsGone || FStamp.FGeneration == 0) return;
  FStamp.FGeneration = NextGeneration(Slots().generations[FStamp.FSlot]);
}

}  // namespace mev
