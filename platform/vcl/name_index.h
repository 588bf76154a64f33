// The owned components of one owner by name, ASCII letter case ignored. The slots lie in one
// array (open addressing): a lookup of a name that is not there reads one run of slots, and
// one that is reads the names of the components whose hash matches. A node-based map missed
// the cache several times per lookup and per rehash once a form held many thousand components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mev::vcl {

class TComponent;

class TNameIndex {
 public:
  // A component may be listed under a name more than once (a derived owner may allow equal
  // names); Find answers the one listed first.
  void Add(TComponent* Component, std::string_view Name);
  // Takes out the component's listings under the name; nothing when it has none.
  void Remove(TComponent* Component, std::string_view Name);
  TComponent* Find(std::string_view Name) const;

 private:
  // order 0: empty; kGone: taken out (the run of slots goes on past it).
  struct Slot {
    std::uint64_t hash = 0;
    std::uint64_t order = 0;
    TComponent* component = nullptr;
  };
  static constexpr std::uint64_t kGone = ~std::uint64_t{0};

  static std::uint64_t Hash(std::string_view Name) noexcept;
  void Grow();

  std::vector<Slot> slots_;  // a power of two long, or empty
  std::size_t used_ = 0;     // slots not empty: listed or taken out
  std::size_t live_ = 0;
  std::uint64_t nextOrder_ = 1;
};

}  // namespace mev::vcl
