// A text property that most controls leave empty (description, help file, parameter, tooltip,
// shortcut): one pointer in the control, its characters on the heap only once it has some, so
// that a bar of many plain buttons stays small in memory and cheap to free.
#pragma once

#include <memory>

#include "platform/ole/strings.h"

namespace mev {

class TmevSparseText {
 public:
  TmevSparseText() = default;
  TmevSparseText(const TmevSparseText& Other) { *this = Other.Get(); }
  TmevSparseText& operator=(const TmevSparseText& Other) { return *this = Other.Get(); }
  TmevSparseText(TmevSparseText&&) noexcept = default;
  TmevSparseText& operator=(TmevSparseText&&) noexcept = default;

  TmevSparseText& operator=(const WideString& Value) {
    if (Value.empty()) {
      FText.reset();
    } else if (FText) {
      *FText = Value;
    } else {
      FText = std::make_unique<WideString>(Value);
    }
    return *this;
  }

  const WideString& Get() const noexcept { return FText ? *FText : Empty(); }
  bool empty() const noexcept { return !FText; }

 private:
  static const WideString& Empty() noexcept {
    static const WideString empty;
    return empty;
  }
  std::unique_ptr<WideString> FText;  // null while empty
};

}  // namespace mev
