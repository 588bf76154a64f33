/*
 * Defines the 16-byte GUID value with its aliases and comparisons. IID, CLSID and FMTID are the
 * same type, so the compiler does not catch one passed for another.
 */
#pragma once
// GUID and its aliases with the Windows layout (POSIX build).
#include "platform/com/posix/win_types.h"

typedef struct _GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;
typedef GUID FMTID;
typedef GUID* LPGUID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef const FMTID& REFFMTID;

// Compares field by field, which works in constant expressions, where memcmp does not.
inline constexpr bool IsEqualGUID(REFGUID a, REFGUID b) noexcept {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}
#define IsEqualIID(riid1, riid2) IsEqualGUID(riid1, riid2)
#define IsEqualCLSID(rclsid1, rclsid2) IsEqualGUID(rclsid1, rclsid2)
inline constexpr bool operator==(REFGUID a, REFGUID b) noexcept {
  return IsEqualGUID(a, b);
}
inline constexpr bool operator!=(REFGUID a, REFGUID b) noexcept {
  return !IsEqualGUID(a, b);
}

// One object for the whole program; IID_NULL and CLSID_NULL are macros for it.
inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
#define IID_NULL GUID_NULL
#define CLSID_NULL GUID_NULL
