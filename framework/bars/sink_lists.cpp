#include "framework/bars/sink_lists.h"

#include <vector>

namespace mev {

namespace {

// Set once the table below is destroyed (at exit, or when the add-in's library is unloaded):
// a list that goes after it stands for nothing, so its sinks take their module as gone.
constinit bool gSlotsGone = false;

}  // namespace

// The current generation of each slot, and the slots of lists gone; the add-in runs on the
// host's one user-interface thread. Made at the first list, so it outlives every list made
// before the program's end.
struct TmevStampSlots {
  std::vector<std::uint32_t> generations;
  std::vector<std::uint32_t> unused;

  // Tells the inline test of a stamp where the generations are now.
  void Publish() noexcept {
    TmevModuleSinks::FGenerations = generations.data();
    TmevModuleSinks::FSlotCount = generations.size();
  }
  ~TmevStampSlots() {
    gSlotsGone = true;
    TmevModuleSinks::FGenerations = nullptr;
    TmevModuleSinks::FSlotCount = 0;
  }
};

namespace {

TmevStampSlots& Slots() {
  static TmevStampSlots slots;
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
  TmevStampSlots& slots = Slots();
  if (slots.unused.empty()) {
    // Room for every slot to come back, so that giving one back cannot fail.
    slots.unused.reserve(slots.generations.size() + 1);
    slots.generations.push_back(1);
    slots.Publish();
    FStamp = {static_cast<std::uint32_t>(slots.generations.size() - 1), 1};
    return;
  }
  FStamp.FSlot = slots.unused.back();
  slots.unused.pop_back();
  FStamp.FGeneration = NextGeneration(slots.generations[FStamp.FSlot]);
}

TmevModuleSinks::~TmevModuleSinks() {
  if (gSlotsGone || FStamp.FGeneration == 0) return;
  TmevStampSlots& slots = Slots();
  NextGeneration(slots.generations[FStamp.FSlot]);
  slots.unused.push_back(FStamp.FSlot);
}

void TmevModuleSinks::End() noexcept {
  Forget();
  if (gSlotsGone || FStamp.FGeneration == 0) return;
  FStamp.FGeneration = NextGeneration(Slots().generations[FStamp.FSlot]);
}

}  // namespace mev
