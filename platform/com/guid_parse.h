#pragma once
// GUIDs from text at compile time, and the IID of an interface type (both platforms).
//
//   MEV_DEFINE_IID(IFoo, "12345678-1234-1234-1234-123456789abc");   // beside IFoo
//   const IID& iid = mev::IidOf<IFoo>();
//
// MEV_DEFINE_IID declares an overload found by argument-dependent lookup, so it belongs in the
// namespace of the interface (or the global namespace for global interfaces). Interfaces that
// derive from each other never share an IID by accident: the lookup is on an exact tag type.
#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <guiddef.h>
#else
#include "platform/com/posix/guid.h"
#endif

namespace mev {
namespace guid_detail {
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr std::uint32_t Hex(const char* s, std::size_t first, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    const int d = HexDigit(s[i]);
    if (d < 0) throw "a GUID holds hexadecimal digits only";
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return value;
}
}  // namespace guid_detail

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", with or without braces. In a constant expression a
// malformed text is a compile error.
template <std::size_t N>
constexpr GUID ParseGuid(const char (&text)[N]) {
  static_assert(N == 37 || N == 39, "a GUID text has 36 characters, or 38 with braces");
  const char* s = text;
  if constexpr (N == 39) {
    if (text[0] != '{' || text[37] != '}') throw "a GUID in braces needs both braces";
    s = text + 1;
  }
  if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') {
    throw "a GUID has dashes after the 8th, 12th, 16th and 20th digits";
  }
  GUID g{};
  g.Data1 = guid_detail::Hex(s, 0, 8);
  g.Data2 = static_cast<std::uint16_t>(guid_detail::Hex(s, 9, 4));
  g.Data3 = static_cast<std::uint16_t>(guid_detail::Hex(s, 14, 4));
  g.Data4[0] = static_cast<std::uint8_t>(guid_detail::Hex(s, 19, 2));
  g.Data4[1] = static_cast<std::uint8_t>(guid_detail::Hex(s, 21, 2));
  for (int i = 0; i < 6; ++i) {
    g.Data4[2 + i] = static_cast<std::uint8_t>(guid_detail::Hex(s, 24 + 2 * i, 2));
  }
  return g;
}

template <class I>
struct IidTag {};

template <class I>
inline constexpr GUID kIidOf = MevIidLookup(IidTag<I>{});

// The IID of interface I, declared with MEV_DEFINE_IID.
template <class I>
constexpr const IID& IidOf() noexcept {
  return kIidOf<I>;
}

// Ordering and hashing for GUIDs as keys of standard containers.
struct GuidLess {
  constexpr bool operator()(const GUID& a, const GUID& b) const noexcept {
    if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
    for (int i = 0; i < 8; ++i) {
      if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i];
    }
    return false;
  }
};
struct GuidHash {
  std::size_t operator()(const GUID& g) const noexcept {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<std::uint32_t>(g.Data1));
    mix(g.Data2);
    mix(g.Data3);
    for (auto b : g.Data4) mix(b);
    return static_cast<std::size_t>(h);
  }
};
struct GuidEqual {
  bool operator()(const GUID& a, const GUID& b) const noexcept {
    return !GuidLess{}(a, b) && !GuidLess{}(b, a);
  }
};
}  // namespace mev

#define MEV_DEFINE_IID(Interface, text)                                             \
  [[maybe_unused]] constexpr GUID MevIidLookup(::mev::IidTag<Interface>) noexcept { \
    return ::mev::ParseGuid(text);                                                  \
  }
