#pragma once
// A registry value as the registry and the .reg text format carry it: a type code and its data.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mev::os {

// Type codes of registry values (the numbers that the Windows registry uses).
inline constexpr uint32_t kRegNone = 0;
inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegMultiSz = 7;
inline constexpr uint32_t kRegQword = 11;

// Data of a value. For the string types (kRegSz, kRegExpandSz) Data holds the 8-bit text without
// a terminator; for kRegMultiSz every item followed by one NUL. 8-bit text is UTF-8 on POSIX and
// the system code page on Windows. Every other type holds its bytes as stored (a kRegDword is
// four bytes, little endian).
struct TRegValue {
  uint32_t Type = kRegNone;
  std::vector<uint8_t> Data;

  static TRegValue String(std::string_view text, uint32_t type = kRegSz);
  static TRegValue Dword(uint32_t value);
  static TRegValue Binary(const void* data, size_t size, uint32_t type = kRegBinary);

  bool IsText() const { return Type == kRegSz || Type == kRegExpandSz || Type == kRegMultiSz; }
  std::string Text() const { return std::string(Data.begin(), Data.end()); }
  friend bool operator==(const TRegValue&, const TRegValue&) = default;
};

// The name that the registry shows for a type code ("REG_SZ", "REG_DWORD", ...).
std::string RegTypeName(uint32_t type);

}  // namespace mev::os
