#pragma once
// The arguments of one late-bound call, in declaration order. DISPPARAMS holds positional
// arguments last first and may add named ones (by parameter DISPID, or DISPID_PROPERTYPUT
// for the value of a property put); Args resolves both against the member's parameter list.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/object/text.h"
#include "platform/com/com.h"

namespace mev::hostsim {

class Args {
 public:
  // `params` names the member's parameters in declaration order; named arguments use their
  // index as DISPID (that is what GetIDsOfNames hands out for parameter names).
  Args(const DISPPARAMS* params, std::span<const std::string_view> names, bool isPut);

  // Argument i (declaration order), nullptr when it was not given.
  const VARIANT* At(size_t i) const noexcept { return i < args_.size() ? args_[i] : nullptr; }
  bool Has(size_t i) const noexcept;  // given and not the omitted marker

  // Required arguments: a missing one raises DISP_E_PARAMNOTFOUND ("Argument not optional").
  int32_t Int(size_t i) const;
  bool Bool(size_t i) const;
  WString String(size_t i) const;
  IDispatch* Dispatch(size_t i) const;
  // Optional arguments with their default.
  int32_t Int(size_t i, int32_t fallback) const { return Has(i) ? Int(i) : fallback; }
  bool Bool(size_t i, bool fallback) const { return Has(i) ? Bool(i) : fallback; }
  WString String(size_t i, WStringView fallback) const {
    return Has(i) ? String(i) : WString(fallback);
  }

  // The value of a property put.
  const VARIANT& Value() const;
  int32_t IntValue() const;
  bool BoolValue() const;
  WString StringValue() const;

  // A by-reference argument the member writes back, nullptr when it is not by reference.
  VARIANT* ByRef(size_t i) const noexcept;

  // "(1, \"Tag\", missing)" for the trace; a put shows "= value".
  std::string Describe() const;

 private:
  std::vector<const VARIANT*> args_;
  const VARIANT* value_ = nullptr;
};

}  // namespace mev::hostsim
