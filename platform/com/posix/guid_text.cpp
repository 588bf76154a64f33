// GUIDs as text ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}") and random GUIDs.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <random>

#include "platform/com/com.h"

namespace {
// Two braces, four dashes and 32 hex digits: 2 + 4 + 32 = 38.
constexpr int kTextLength = 38;  // without the terminator

int Digit(OLECHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads exactly count digits, highest first: "1F" gives 1 * 16 + 15 = 31. Callers ask for at most
// 8 digits, which just fill 32 bits. After a failure value holds a partial result.
bool Hex(const OLECHAR* s, int count, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < count; ++i) {
    const int d = Digit(s[i]);
    if (d < 0) return false;
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return true;
}

// The braced form, exactly kTextLength characters.
bool Parse(const OLECHAR* s, GUID& g) {
  // Looks for an early terminator first, so the fixed indexes below never read past the end of a
  // shorter string.
  for (int i = 0; i < kTextLength; ++i) {
    if (!s[i]) return false;
  }
  if (s[kTextLength] != 0) return false;
  if (s[0] != u'{' || s[9] != u'-' || s[14] != u'-' || s[19] != u'-' || s[24] != u'-' ||
      s[37] != u'}') {
    return false;
  }
  std::uint32_t v = 0;
  // Filled aside and copied at the end, so g keeps its old value when a group fails.
  GUID out{};
  if (!Hex(s + 1, 8, v)) return false;
  out.Data1 = v;
  if (!Hex(s + 10, 4, v)) return false;
  out.Data2 = static_cast<std::uint16_t>(v);
  if (!Hex(s + 15, 4, v)) return false;
  out.Data3 = static_cast<std::uint16_t>(v);
  // Where each byte's two digits start. The step from 22 to 25 passes over the dash at 24.
  const int bytes[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!Hex(s + bytes[i], 2, v)) return false;
    out.Data4[i] = static_cast<std::uint8_t>(v);
  }
  g = out;
  return true;
}

// Writes 39 characters with the terminator and checks no size; callers provide the room.
void Format(REFGUID g, OLECHAR* out) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  int at = 0;
  // Goes from the highest nibble down with a fixed width, so leading zeros stay: put(0x1F, 4)
  // writes "001F".
  auto put = [&](std::uint32_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) out[at++] = kDigits[(value >> (4 * i)) & 0xf];
  };
  out[at++] = u'{';
  put(g.Data1, 8);
  out[at++] = u'-';
  put(g.Data2, 4);
  out[at++] = u'-';
  put(g.Data3, 4);
  out[at++] = u'-';
  put(g.Data4[0], 2);
  put(g.Data4[1], 2);
  out[at++] = u'-';
  for (int i = 2; i < 8; ++i) put(g.Data4[i], 2);
  out[at++] = u'}';
  out[at] = 0;
}

// On success the caller owns the text and frees it with CoTaskMemFree.
HRESULT FormatAllocated(REFGUID g, LPOLESTR* out) {
  if (!out) return E_INVALIDARG;
  *out = static_cast<LPOLESTR>(CoTaskMemAlloc((kTextLength + 1) * sizeof(OLECHAR)));
  if (!*out) return E_OUTOFMEMORY;
  Format(g, *out);
  return S_OK;
}
}  // namespace

// Returns the characters written including the terminator (39), or 0 with the buffer untouched
// when it is too small.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
  if (!lpsz || cchMax < kTextLength + 1) return 0;
  Format(rguid, lpsz);
  return kTextLength + 1;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
  return FormatAllocated(rclsid, lplpsz);
}

HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz) {
  return FormatAllocated(rclsid, lplpsz);
}

// Null text succeeds with GUID_NULL. Other text is tried as a braced GUID first, then as a ProgID;
// if both fail, the result is GUID_NULL again.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  if (!pclsid) return E_INVALIDARG;
  if (!lpsz) {
    *pclsid = GUID_NULL;
    return S_OK;
  }
  if (Parse(lpsz, *pclsid)) return S_OK;
  *pclsid = GUID_NULL;
  // A ProgID is accepted too, as on Windows.
  if (SUCCEEDED(CLSIDFromProgID(lpsz, pclsid))) return S_OK;
  *pclsid = GUID_NULL;
  return CO_E_CLASSSTRING;
}

// Takes no ProgID, and unlike CLSIDFromString leaves the output unchanged when the text is
// rejected.
HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
  if (!lpiid) return E_INVALIDARG;
  if (!lpsz) {
    *lpiid = GUID_NULL;
    return S_OK;
  }
  if (Parse(lpsz, *lpiid)) return S_OK;
  // Text of the right length that is not a GUID is told apart from text of another shape.
  std::size_t n = 0;
  while (n <= kTextLength && lpsz[n]) ++n;
  // The count stops at 39, so the scan is bounded and longer text never passes for 38 characters.
  return n == kTextLength ? CO_E_IIDSTRING : E_INVALIDARG;
}

HRESULT CoCreateGuid(GUID* pguid) {
  if (!pguid) return E_INVALIDARG;
  try {
    // The system's entropy is slow to draw from: it seeds a generator once per thread (and
    // again in a forked child, which would otherwise repeat its parent's GUIDs).
    thread_local std::mt19937_64 generator;
    // No process sees 0 as its own id, so the first call on each thread seeds.
    thread_local pid_t seededIn = 0;
    if (seededIn != getpid()) {
      std::random_device device;
      std::array<std::uint32_t, 16> seed{};
      for (std::uint32_t& word : seed) word = device();
      std::seed_seq sequence(seed.begin(), seed.end());
      generator.seed(sequence);
      // Set last: if the entropy source throws, the next call seeds again.
      seededIn = getpid();
    }
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8) {
      const std::uint64_t r = generator();
      for (int k = 0; k < 8; ++k) bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // Version 4 (random), variant 1 (RFC 4122).
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    // The bytes go in highest first, so the text form shows them in order and the version nibble
    // of bytes[6] becomes the first digit of the third group.
    pguid->Data1 = static_cast<std::uint32_t>(bytes[0]) << 24 |
                   static_cast<std::uint32_t>(bytes[1]) << 16 |
                   static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    pguid->Data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
    pguid->Data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i) pguid->Data4[i] = bytes[8 + i];
    return S_OK;
  } catch (...) {
    // Exceptions must not cross a COM call, so they become an HRESULT.
    return E_FAIL;
  }
}
