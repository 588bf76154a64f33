#pragma once
// OleVariant: one owned VARIANT (VariantInit / VariantClear), with typed constructors,
// conversions and access through a by-reference variant.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/com/com.h"
#include "platform/ole/bstr.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev {

class OleVariant {
 public:
  OleVariant() noexcept { VariantInit(&v_); }
  OleVariant(const OleVariant& other);
  OleVariant(OleVariant&& other) noexcept : v_(other.v_) { VariantInit(&other.v_); }
  // A copy of a VARIANT owned elsewhere (a by-reference variant stays a reference).
  explicit OleVariant(const VARIANT& other);
  ~OleVariant() { Clear(); }

  OleVariant& operator=(const OleVariant& other);
  OleVariant& operator=(OleVariant&& other) noexcept;

  // Typed values. Assignment replaces the variant itself, also when it is a reference; use
  // SetValue to write through a reference.
  template <class B>
  requires std::same_as<B, bool> OleVariant(B value)
  noexcept {
    VariantInit(&v_);
    v_.vt = VT_BOOL;
    v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
  template <std::integral I>
  requires(!std::same_as<I, bool>) OleVariant(I value)
  noexcept {
    VariantInit(&v_);
    SetInteger(std::is_signed_v<I>, sizeof(I), static_cast<std::int64_t>(value));
  }
  OleVariant(double value) noexcept;
  OleVariant(float value) noexcept;
  OleVariant(WideStringView text);
  OleVariant(const WideString& text) : OleVariant(WideStringView(text)) {}
  OleVariant(const OLECHAR* text);
  OleVariant(std::string_view ansi);  // system code page
  OleVariant(const std::string& ansi) : OleVariant(std::string_view(ansi)) {}
  OleVariant(const char* ansi);
  OleVariant(Bstr&& text) noexcept;  // takes the string over
  OleVariant(const Bstr& text);
  OleVariant(IDispatch* object) noexcept;  // VT_DISPATCH, counted; null is "Nothing"
  OleVariant(IUnknown* object) noexcept;   // VT_UNKNOWN, counted
  template <class T>
  OleVariant(const ComPtr<T>& object) noexcept {
    VariantInit(&v_);
    if constexpr (std::is_convertible_v<T*, IDispatch*>) {
      SetInterface(VT_DISPATCH, static_cast<IDispatch*>(object.get()));
    } else {
      SetInterface(VT_UNKNOWN, static_cast<IUnknown*>(object.get()));
    }
  }

  // The value COM uses for an omitted optional argument: VT_ERROR, DISP_E_PARAMNOTFOUND.
  static OleVariant Missing() noexcept { return Error(DISP_E_PARAMNOTFOUND); }
  static OleVariant Null() noexcept;
  static OleVariant Error(SCODE code) noexcept;
  static OleVariant Date(double oleDate) noexcept;
  // A by-reference variant (VT_BYREF | VT_VARIANT) to a VARIANT owned elsewhere, which must
  // outlive it; writes through SetValue land there.
  static OleVariant RefTo(VARIANT& target) noexcept;

  // The raw type, VT_BYREF included.
  VARTYPE Type() const noexcept { return v_.vt; }
  bool IsByRef() const noexcept { return (v_.vt & VT_BYREF) != 0; }
  // The type of the value, a reference followed.
  VARTYPE ValueType() const noexcept;
  bool IsEmpty() const noexcept { return ValueType() == VT_EMPTY; }
  bool IsNull() const noexcept { return ValueType() == VT_NULL; }
  bool IsMissing() const noexcept;

  // Conversions of the value (a reference followed) through the system's variant coercion;
  // an impossible one raises EOleSysError (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW, ...).
  bool ToBool() const;
  std::int32_t ToInt32() const;
  std::int64_t ToInt64() const;
  double ToDouble() const;
  WideString ToWideString() const;
  AnsiString ToAnsiString() const;
  // Object values: VT_DISPATCH or VT_UNKNOWN (asked for IDispatch); VT_EMPTY gives an empty
  // pointer; anything else raises DISP_E_TYPEMISMATCH.
  ComPtr<IDispatch> ToDispatch() const;
  ComPtr<IUnknown> ToUnknown() const;
  template <class I>
  ComPtr<I> ToInterface() const {
    ComPtr<IUnknown> unknown = ToUnknown();
    return unknown ? unknown.template As<I>() : ComPtr<I>();
  }

  // A plain copy of the value with every reference resolved.
  OleVariant Value() const;
  // Sets the value this variant stands for: through the reference when it is by-reference
  // (converted to the referenced type; a VARIANT referent takes the value as it is), else the
  // variant itself.
  void SetValue(const OleVariant& value);

  const VARIANT* get() const noexcept { return &v_; }
  VARIANT* get() noexcept { return &v_; }
  // For out parameters: clears the current value first.
  VARIANT* put() noexcept {
    Clear();
    return &v_;
  }
  // Takes over a VARIANT (which is left VT_EMPTY) / gives the VARIANT up to the caller.
  void Attach(VARIANT& other) noexcept;
  [[nodiscard]] VARIANT Detach() noexcept;
  void Clear() noexcept;

 private:
  void SetInteger(bool isSigned, std::size_t size, std::int64_t value) noexcept;
  void SetInterface(VARTYPE type, IUnknown* object) noexcept;
  VARIANT ChangedTo(VARTYPE type) const;

  VARIANT v_;
};

}  // namespace mev
