// The lists that chain the control event sinks through the sinks themselves: a module's sinks
// in the order they were attached, and the sinks serving one component (its current one and
// any it dropped that the host still holds). Neither allocates per sink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/bars/intrusive_list.h"

namespace mev {

class TmevEventSink;

// Which of a sink's links each list uses.
struct TmevModuleSinkLinks {
  static TmevListLinks<TmevEventSink>& Of(TmevEventSink& Sink) noexcept;
};
struct TmevServedSinkLinks {
  static TmevListLinks<TmevEventSink>& Of(TmevEventSink& Sink) noexcept;
};

// A module's sinks. Ending it, as its module goes, takes constant time: every sink made for the
// module holds the list's stamp, and a stamp that no longer stands tells the sink that the module
// is gone without anyone walking the sinks (which at that point are cold in memory).
class TmevModuleSinks : public TmevIntrusiveList<TmevEventSink, TmevModuleSinkLinks> {
 public:
  struct TStamp {
    std::uint32_t FSlot = 0;
    std::uint32_t FGeneration = 0;  // 0 never stands
    friend bool operator==(TStamp, TStamp) = default;
  };

  TmevModuleSinks();
  ~TmevModuleSinks();

  TStamp Stamp() const noexcept { return FStamp; }
  // Whether the list that gave the stamp stands and has not ended since. Inline: every control
  // that goes asks it.
  static bool Stands(TStamp Stamp) noexcept {
    return Stamp.FSlot < FSlotCount && FGenerations[Stamp.FSlot] == Stamp.FGeneration &&
           Stamp.FGeneration != 0;
  }
  // Every sink stamped so far forgets the module; the list starts again empty, with a new stamp.
  void End() noexcept;

 private:
  friend struct TmevStampSlots;
  // The current generation of each slot (kept by sink_lists.cpp); no slot once the table is
  // gone at the program's end, so that no stamp stands then.
  static inline constinit const std::uint32_t* FGenerations = nullptr;
  static inline constinit std::size_t FSlotCount = 0;

  TStamp FStamp;
};

// Kept by the component; every sink still on it when it goes is orphaned, so that no sink
// outlives its component holding its address. While all its sinks serve a command bar control,
// were made for one module and none holds itself, the list need not be walked once that module
// has ended: such sinks then leave their control alone, so a module's end frees its controls
// without touching a sink.
class TmevServedSinks : public TmevIntrusiveList<TmevEventSink, TmevServedSinkLinks> {
 public:
  TmevServedSinks() = default;
  ~TmevServedSinks() {
    if (!empty()) OrphanAll();
  }

 private:
  friend class TmevEventSink;
  void OrphanAll() noexcept;

  TmevModuleSinks::TStamp FCommonStamp;  // the module list of every sink listed so far
  bool FWalkedAtEnd = false;             // its sinks are orphaned one by one when it goes
};

}  // namespace mev
