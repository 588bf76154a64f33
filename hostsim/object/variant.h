#pragma once
// Reading the arguments of a host member and writing its result. Host objects are called
// late-bound, so every argument comes as a VARIANT, maybe by reference, maybe omitted.
#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/object/text.h"
#include "platform/com/com.h"

namespace mev::hostsim {

class HostObject;

// The value behind a VARIANT, following VT_BYREF and VT_VARIANT|VT_BYREF.
const VARIANT* Deref(const VARIANT* v) noexcept;

// An argument that was not given: absent, or VT_ERROR DISP_E_PARAMNOTFOUND as callers pass
// omitted optional arguments.
bool IsMissing(const VARIANT* v) noexcept;

// Coercions as Automation does them for the types that callers pass; a value that does not
// convert raises HostError(DISP_E_TYPEMISMATCH).
int32_t VariantToInt(const VARIANT& v);
bool VariantToBool(const VARIANT& v);
double VariantToDouble(const VARIANT& v);
WString VariantToString(const VARIANT& v);
// The dispatch interface held (not AddRef'd), nullptr for Nothing/Empty; raises otherwise.
IDispatch* VariantToDispatch(const VARIANT& v);

// A short text of a value for the call trace ("3", "\"Tag\"", "True", "<CommandBar>").
std::string DescribeVariant(const VARIANT* v);

// Owning VARIANT for the host's own use (event arguments, results held for a moment).
class Variant {
 public:
  Variant() noexcept { VariantInit(&v_); }
  ~Variant() { VariantClear(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  Variant(Variant&& o) noexcept : v_(o.v_) { VariantInit(&o.v_); }
  VARIANT* get() noexcept { return &v_; }
  const VARIANT* get() const noexcept { return &v_; }
  void Clear() noexcept { VariantClear(&v_); }

 private:
  VARIANT v_;
};

// Fills a VARIANT that the caller owns (a result slot). Null slots are allowed and ignored:
// a caller that does not want the result passes none.
class Result {
 public:
  explicit Result(VARIANT* slot) noexcept : slot_(slot) {}
  void SetInt(int32_t value);
  void SetBool(bool value);
  void SetDouble(double value);
  void SetString(WStringView value);
  // The object with a reference for the caller (counted in the ledger); nullptr gives Nothing.
  void SetObject(HostObject* object);
  void SetDispatch(IDispatch* object);  // AddRef'd for the caller; nullptr gives Nothing
  void SetEmpty();
  // Copies a variant (the caller gets its own copy).
  void SetVariant(const VARIANT& value);
  bool Wanted() const noexcept { return slot_ != nullptr; }
  const VARIANT* Slot() const noexcept { return slot_; }

 private:
  VARIANT* slot_;
};

}  // namespace mev::hostsim
