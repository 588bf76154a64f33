// The add-in's own controls of one type in a command bar collection, by tag, as a build pass
// learns them: the entries in one list and their index in one array of slots (open
// addressing). A search for a tag that is not there reads one run of slots, and adding a
// control allocates nothing but its tag, so that the index costs the same per control at a
// hundred controls as at a hundred thousand; a map of nodes missed the cache several times
// per control and per rehash once it outgrew it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev {

class TmevLearntControls {
 public:
  // The first control of a tag stays: a later one of the same tag is not kept (false), unless
  // the first was forgotten.
  bool Add(const WideString& Tag, IDispatch* Control);
  // The control of the tag, or null.
  IDispatch* Find(const WideString& Tag) const;
  // Forgets the control of the tag (its slot stays, empty); false when there was none.
  bool Erase(const WideString& Tag);
  std::size_t Count() const noexcept { return FEntries.size(); }

 private:
  struct TEntry {
    WideString tag;
    std::uint64_t hash;  // kept, so that growing reads no tag again
    ComPtr<IDispatch> control;
  };
  // A slot holds the high half of the tag's hash and the entry's position plus one; 0 is empty.
  static std::uint64_t SlotOf(std::uint64_t Hash, std::size_t Entry) noexcept;
  std::size_t FindSlot(const WideString& Tag, std::uint64_t Hash) const;
  void Grow();

  std::vector<TEntry> FEntries;
  std::vector<std::uint64_t> FSlots;  // a power of two long, or empty
};

}  // namespace mev
