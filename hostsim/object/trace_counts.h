#pragma once
// The calls of one member counted per object name, for a trace that keeps no entries. The
// names lie in one list indexed by one array of slots (open addressing): counting a call reads
// one run of slots and, when the name is there, that name, whether the run has met ten objects
// or a hundred thousand. A map of nodes missed the cache several times per call once it held
// the names of many controls.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mev::hostsim {

class TraceCounts {
 public:
  void Add(std::string_view object);
  // fn(name, calls) for every object name counted, in the order they came.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const Entry& e : entries_) fn(std::string_view(e.name), e.calls);
  }

 private:
  struct Entry {
    std::string name;
    std::uint64_t hash;
    size_t calls;
  };
  void Grow();

  std::vector<Entry> entries_;
  // The high half of a name's hash and its entry's position plus one; 0 is empty.
  std::vector<std::uint64_t> slots_;  // a power of two long, or empty
};

}  // namespace mev::hostsim
