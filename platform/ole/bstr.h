#pragma once
// Bstr: one owned BSTR (SysAllocString / SysFreeString).
#include <string_view>
#include <utility>

#include "platform/com/com.h"
#include "platform/ole/strings.h"

namespace mev {

class Bstr {
 public:
  Bstr() noexcept = default;
  // Allocation failures raise EOleSysError(E_OUTOFMEMORY).
  explicit Bstr(WideStringView text);
  explicit Bstr(const OLECHAR* text) : Bstr(text ? WideStringView(text) : WideStringView()) {}
  explicit Bstr(const WideString& text) : Bstr(WideStringView(text)) {}
  // From 8-bit text in the system code page.
  explicit Bstr(std::string_view ansi) : Bstr(WideStringView(ToWide(ansi))) {}
  explicit Bstr(const char* ansi) : Bstr(WideStringView(ToWide(ansi))) {}
  Bstr(const Bstr& other);
  Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
  ~Bstr() { Reset(); }

  Bstr& operator=(const Bstr& other);
  Bstr& operator=(Bstr&& other) noexcept {
    if (this != &other) Attach(std::exchange(other.b_, nullptr));
    return *this;
  }

  // A copy of a BSTR that someone else owns (embedded NULs kept).
  static Bstr Copy(BSTR other);

  BSTR get() const noexcept { return b_; }
  // For out parameters: frees the current string first.
  BSTR* put() noexcept {
    Reset();
    return &b_;
  }
  void Attach(BSTR b) noexcept {
    BSTR old = std::exchange(b_, b);
    if (old) SysFreeString(old);
  }
  [[nodiscard]] BSTR Detach() noexcept { return std::exchange(b_, nullptr); }
  void Reset() noexcept { Attach(nullptr); }

  // A null BSTR is the empty string.
  UINT Length() const noexcept { return b_ ? SysStringLen(b_) : 0; }
  bool Empty() const noexcept { return Length() == 0; }
  WideStringView View() const noexcept { return WideStringView(b_ ? b_ : OLESTR(""), Length()); }
  WideString ToWideString() const { return WideString(View()); }
  AnsiString ToAnsiString() const { return ToAnsi(View()); }

 private:
  BSTR b_ = nullptr;
};

inline bool operator==(const Bstr& a, const Bstr& b) noexcept {
  return a.View() == b.View();
}
inline bool operator==(const Bstr& a, WideStringView b) noexcept {
  return a.View() == b;
}

// Texts of a BSTR owned elsewhere; a null BSTR is the empty string, embedded NULs are kept.
WideString BstrToWide(BSTR text);
AnsiString BstrToAnsi(BSTR text);

}  // namespace mev
