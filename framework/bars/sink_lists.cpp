#include "framework/bars/sink_lists.h"

#include <vector>

namespace mev {

namespace {

// The current generation of each slot, and the slots of lists gone; the add-in runs on the
// host's one user-interface thread. Never freed: a module may end after static destruction.
struct StampSlots {
  std::vector<std::uint32_t> generations;
  std::vector<std::uint32_t> unused;
};

StampSlots& Slots() {
  static StampSlots* slots = new StampSlots;
  return *slots;
}

// The slot's next generation; 0 is skipped, as no list's stamp has it.
std::uint32_t NextGeneration(std::uint32_t& Generation) {
  if (++Generation == 0) ++Generation;
  return Generation;
}

}  // namespace

TmevModuleSinks::TmevModuleSinks() {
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
  StampSlots& slots = Slots();
  NextGeneration(slots.generations[FStamp.FSlot]);
  slots.unused.push_back(FStamp.FSlot);
}

bool TmevModuleSinks::Stands(TStamp Stamp) noexcept {
  const StampSlots& slots = Slots();
  return Stamp.FSlot < slots.generations.size() &&
         slots.generations[Stamp.FSlot] == Stamp.FGeneration;
}

void TmevModuleSinks::End() noexcept {
  Forget();
  FStamp.FGeneration = NextGeneration(Slots().generations[FStamp.FSlot]);
}

}  // namespace mev
