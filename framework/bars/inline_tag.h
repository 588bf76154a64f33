// A control's OfficeTag: the tags that the framework makes (a GUID in its 38-character brace
// form) are held inside the control, so that a control owns no heap block for its tag; a longer
// tag, which users may set, goes to the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/ole/strings.h"

namespace mev {

class TmevInlineTag {
 public:
  static constexpr std::size_t kInlineUnits = 38;

  TmevInlineTag() noexcept = default;
  explicit TmevInlineTag(WideStringView Value) { *this = Value; }
  TmevInlineTag(const TmevInlineTag& Other) { *this = Other.View(); }
  TmevInlineTag& operator=(const TmevInlineTag& Other) {
    if (this != &Other) *this = Other.View();
    return *this;
  }
  ~TmevInlineTag() { delete Long(); }

  TmevInlineTag& operator=(WideStringView Value) {
    WideString* held = Long();
    if (held != nullptr) {
      if (Value.size() > kInlineUnits) {
        held->assign(Value);  // Value may lie in *held: assign copes
        return *this;
      }
      // Value may lie in *held: copied in before that string goes.
      std::memmove(FUnits, Value.data(), Value.size() * sizeof(OLECHAR));
      FLength = static_cast<std::uint8_t>(Value.size());
      delete held;
      return *this;
    }
    if (Value.size() > kInlineUnits) {
      SetLong(std::make_unique<WideString>(Value).release());
      return *this;
    }
    std::memmove(FUnits, Value.data(), Value.size() * sizeof(OLECHAR));
    FLength = static_cast<std::uint8_t>(Value.size());
    return *this;
  }

  WideStringView View() const noexcept {
    if (const WideString* held = Long()) return *held;
    return WideStringView(FUnits, FLength);
  }
  bool empty() const noexcept { return FLength == 0; }

 private:
  static constexpr std::uint8_t kOnHeap = 0xFF;

  // The heap string of a long tag, whose address is kept in the place of the units.
  WideString* Long() const noexcept {
    if (FLength != kOnHeap) return nullptr;
    WideString* held = nullptr;
    std::memcpy(&held, FUnits, sizeof held);
    return held;
  }
  void SetLong(WideString* Held) noexcept {
    std::memcpy(FUnits, &Held, sizeof Held);
    FLength = kOnHeap;
  }

  OLECHAR FUnits[kInlineUnits];  // only the first FLength are set
  // Last, so that it lies next to what follows the tag in its owner.
  std::uint8_t FLength = 0;  // the units held inline, or kOnHeap
};

}  // namespace mev
