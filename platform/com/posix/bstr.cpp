// BSTR: the 32-bit byte count before the characters, two zero bytes after them.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/com/com.h"

namespace {
constexpr std::size_t kPrefix = sizeof(DWORD);
// Room after the data for a zero byte and an aligned zero OLECHAR even when the byte length is
// odd.
constexpr std::size_t kSuffix = 2 * sizeof(OLECHAR);

DWORD* Header(BSTR s) {
  return reinterpret_cast<DWORD*>(reinterpret_cast<char*>(s) - kPrefix);
}

BSTR AllocateBytes(const void* data, std::size_t bytes) {
  if (bytes > static_cast<std::size_t>(UINT_MAX) - kPrefix - kSuffix - 16) return nullptr;
  auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + kSuffix));
  if (!block) return nullptr;
  const DWORD count = static_cast<DWORD>(bytes);
  std::memcpy(block, &count, kPrefix);
  char* text = block + kPrefix;
  if (data) {
    std::memcpy(text, data, bytes);
  } else {
    std::memset(text, 0, bytes);
  }
  std::memset(text + bytes, 0, kSuffix);
  return reinterpret_cast<BSTR>(text);
}

std::size_t Length(const OLECHAR* s) {
  std::size_t n = 0;
  while (s[n]) ++n;
  return n;
}
}  // namespace

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return AllocateBytes(psz, Length(psz) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  if (ui > (UINT_MAX - kPrefix - kSuffix - 16) / sizeof(OLECHAR)) return nullptr;
  return AllocateBytes(strIn, std::size_t{ui} * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) {
  return AllocateBytes(psz, len);
}

// The new string is made before the old one is freed, so that the source may lie inside it.
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (!pbstr) return FALSE;
  BSTR fresh = nullptr;
  if (psz) {
    fresh = SysAllocString(psz);
    if (!fresh) return FALSE;
  }
  SysFreeString(*pbstr);
  *pbstr = fresh;
  return TRUE;
}

// Without a source the old string's first len characters are kept (what lies beyond the old
// string is undefined, here zero).
INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
  if (!pbstr) return FALSE;
  BSTR fresh = SysAllocStringLen(psz, len);
  if (!fresh) return FALSE;
  if (!psz && *pbstr) {
    const UINT old = SysStringLen(*pbstr);
    std::memcpy(fresh, *pbstr, std::size_t{old < len ? old : len} * sizeof(OLECHAR));
  }
  SysFreeString(*pbstr);
  *pbstr = fresh;
  return TRUE;
}

void SysFreeString(BSTR bstrString) {
  if (bstrString) std::free(Header(bstrString));
}

UINT SysStringByteLen(BSTR bstr) {
  return bstr ? *Header(bstr) : 0;
}

UINT SysStringLen(BSTR pbstr) {
  return SysStringByteLen(pbstr) / sizeof(OLECHAR);
}
