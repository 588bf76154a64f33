// A doubly linked list chained through its elements: joining and leaving it allocates nothing,
// and an element leaves in constant time wherever it stands. An element may stand in several
// such lists at once, one pair of links per list; Links names this list's pair (a type with
// `static TmevListLinks<T>& Of(T&) noexcept`). The list neither owns nor frees its elements.
#pragma once

#include <cstddef>
#include <iterator>

namespace mev {

template <class T>
struct TmevListLinks {
  T* FPrev = nullptr;
  T* FNext = nullptr;
};

template <class T, class Links>
class TmevIntrusiveList {
 public:
  using value_type = T*;
  using size_type = std::size_t;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T* const&;

    const_iterator() = default;
    explicit const_iterator(T* At) : FAt(At) {}
    reference operator*() const { return FAt; }
    const_iterator& operator++() {
      FAt = Links::Of(*FAt).FNext;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    T* FAt = nullptr;
  };
  using iterator = const_iterator;

  constexpr TmevIntrusiveList() = default;
  TmevIntrusiveList(const TmevIntrusiveList&) = delete;
  TmevIntrusiveList& operator=(const TmevIntrusiveList&) = delete;

  const_iterator begin() const { return const_iterator(FFirst); }
  const_iterator end() const { return const_iterator(); }
  bool empty() const noexcept { return FFirst == nullptr; }
  size_type size() const noexcept { return FCount; }
  T* front() const noexcept { return FFirst; }
  T* back() const noexcept { return FLast; }

  void PushBack(T& Item) noexcept {
    TmevListLinks<T>& links = Links::Of(Item);
    links.FPrev = FLast;
    links.FNext = nullptr;
    if (FLast != nullptr) {
      Links::Of(*FLast).FNext = &Item;
    } else {
      FFirst = &Item;
    }
    FLast = &Item;
    ++FCount;
  }
  // Item must stand in this list.
  void Erase(T& Item) noexcept {
    TmevListLinks<T>& links = Links::Of(Item);
    (links.FPrev != nullptr ? Links::Of(*links.FPrev).FNext : FFirst) = links.FNext;
    (links.FNext != nullptr ? Links::Of(*links.FNext).FPrev : FLast) = links.FPrev;
    links = {};
    --FCount;
  }
  // Empties the list without touching its elements: their links are stale afterwards, and
  // whoever calls this has told each element that it is no longer listed.
  void Forget() noexcept {
    FFirst = nullptr;
    FLast = nullptr;
    FCount = 0;
  }

 private:
  T* FFirst = nullptr;
  T* FLast = nullptr;
  size_type FCount = 0;
};

}  // namespace mev
