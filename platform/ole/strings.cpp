/*
 * Converts between UTF-16 and 8-bit text. The two UTF-8 routines work one code point at a time,
 * emit it through the Append helpers and put U+FFFD where the input is malformed. The system code
 * page functions measure and then fill through the Windows API, or forward to the UTF-8 routines
 * on other platforms. The pointer overloads turn null into empty text and otherwise forward to the
 * view overloads.
 */
#include "platform/ole/strings.h"

#include <climits>
#include <cstdint>
#include <stdexcept>

namespace mev {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(WideString& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<OLECHAR>(cp));
  } else {
    // Above U+FFFF the code point is split into two 10-bit halves: U+1F600 less 0x10000 is 0xF600,
    // which gives D83D and DE00.
    cp -= 0x10000;
    out.push_back(static_cast<OLECHAR>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<OLECHAR>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsContinuation(std::uint8_t b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

WideString Utf8ToWide(std::string_view text) {
  WideString out;
  // No input byte yields more than one unit (four bytes give two), so the string never has to
  // grow.
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t lead = p[i];
    if (lead < 0x80) {
      out.push_back(static_cast<OLECHAR>(lead));
      ++i;
      continue;
    }
    // Length and the allowed range of the first continuation byte, which excludes overlong
    // forms, encoded surrogates and values above U+10FFFF.
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    char32_t cp = 0;
    // C0 and C1 could only begin overlong ASCII and fall to the last branch, as do stray
    // continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      AppendUtf16(out, kReplacement);
      ++i;
      continue;
    }
    // Counts the bytes consumed, lead included. E2 82 41 stops at 41 with used at 2: one U+FFFD is
    // written and 41 is then decoded as A.
    std::size_t used = 1;
    bool valid = true;
    for (; used < length; ++used) {
      if (i + used >= n) {
        valid = false;
        break;
      }
      const std::uint8_t b = p[i + used];
      const bool inRange = used == 1 ? (b >= low && b <= high) : IsContinuation(b);
      if (!inRange) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    // A broken sequence is replaced once and decoding resumes at the byte that broke it.
    AppendUtf16(out, valid ? cp : kReplacement);
    i += used;
  }
  return out;
}

std::string WideToUtf8(WideStringView text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t unit = static_cast<char16_t>(text[i]);
    // A high surrogate counts only with a low one after it: D83D DE00 gives 0x10000 + 0xF400 +
    // 0x200 = 0x1F600. A lone one falls through to the replacement.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n) {
      const char32_t next = static_cast<char16_t>(text[i + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : unit);
  }
  return out;
}

#ifdef _WIN32

namespace {
// The conversion API counts in int.
int CheckedLength(std::size_t size) {
  // A larger size could turn negative in the cast, and the API reads -1 as NUL-terminated input.
  if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long to convert");
  return static_cast<int>(size);
}
}  // namespace

WideString ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int length = CheckedLength(text.size());
  // The first call measures and the second fills. The explicit length makes embedded NULs convert
  // like other characters and keeps a terminator out of the count.
  const int count = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (count <= 0) return {};
  WideString out(static_cast<std::size_t>(count), OLECHAR{});
  MultiByteToWideChar(CP_ACP, 0, text.data(), length, out.data(), count);
  return out;
}

AnsiString ToAnsi(WideStringView text) {
  if (text.empty()) return {};
  const int length = CheckedLength(text.size());
  const int count =
      WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  AnsiString out(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), length, out.data(), count, nullptr, nullptr);
  return out;
}

#else

WideString ToWide(std::string_view text) {
  return Utf8ToWide(text);
}
AnsiString ToAnsi(WideStringView text) {
  return WideToUtf8(text);
}

#endif

WideString ToWide(const char* text) {
  // A string_view must not be built from a null pointer, so null is answered first.
  return text ? ToWide(std::string_view(text)) : WideString();
}

AnsiString ToAnsi(const OLECHAR* text) {
  return text ? ToAnsi(WideStringView(text)) : AnsiString();
}

}  // namespace mev
