#pragma once
// Small helpers shared by the platform/ole tests.
#include <cstring>
#include <string>

#include "platform/com/com.h"
#include "platform/ole/strings.h"

namespace mev::test {

inline bool SameGuid(const GUID& a, const GUID& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// UTF-8 form of a wide string, so that failures print readably.
inline std::string U8(const WideString& text) {
  return WideToUtf8(text);
}
inline std::string U8(const OLECHAR* text) {
  return text ? WideToUtf8(text) : std::string("<null>");
}

}  // namespace mev::test
