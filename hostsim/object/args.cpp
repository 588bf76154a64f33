/*
 * The constructor sorts the caller's VARIANTs into declaration order and sets the value of a put
 * apart; the accessors then check presence and convert on each call. Only pointers into the
 * caller's rgvarg are kept, so an Args must not outlive the call it describes. A named argument
 * that is unknown or given twice raises HostError.
 */
#include "hostsim/object/args.h"

#include "hostsim/object/host_error.h"
#include "hostsim/object/variant.h"

namespace mev::hostsim {
namespace {

[[noreturn]] void NotOptional() {
  throw HostError(DISP_E_PARAMNOTFOUND, "Argument not optional");
}

}  // namespace

Args::Args(const DISPPARAMS* params, std::span<const std::string_view> names, bool isPut) {
  if (params == nullptr) return;
  const UINT total = params->cArgs;
  const UINT named = params->cNamedArgs;
  if (named > total) throw HostError(E_INVALIDARG, "Invalid argument list");
  // Named arguments come first in rgvarg, the positional ones follow last first.
  const UINT positional = total - named;
  // Positional arguments beyond the known parameters keep a slot of their own instead of being
  // refused.
  args_.resize(std::max<size_t>(names.size(), positional), nullptr);
  // With positional arguments 1 and 2 and a named 3, rgvarg holds 3, 2, 1: total is 3 and
  // positional 2, so args_[0] takes rgvarg[2] and args_[1] takes rgvarg[1].
  for (UINT k = 0; k < positional; ++k) {
    args_[k] = &params->rgvarg[total - 1 - k];
  }
  for (UINT k = 0; k < named; ++k) {
    const DISPID id = params->rgdispidNamedArgs[k];
    const VARIANT* v = &params->rgvarg[k];
    // This marker is a negative DISPID, so it must be tested before the range check below.
    if (id == DISPID_PROPERTYPUT) {
      value_ = v;
      continue;
    }
    if (id < 0 || static_cast<size_t>(id) >= names.size()) {
      throw HostError(DISP_E_PARAMNOTFOUND, "Named argument not found");
    }
    if (args_[static_cast<size_t>(id)] != nullptr) {
      throw HostError(DISP_E_PARAMNOTFOUND, "Argument given twice");
    }
    args_[static_cast<size_t>(id)] = v;
  }
  // A put without the named marker carries its value as the last positional argument.
  if (isPut && value_ == nullptr && positional > 0) {
    value_ = args_[positional - 1];
    args_[positional - 1] = nullptr;
  }
  // Drops the slot emptied above when it lay beyond the parameters: a put with no parameters and
  // one unmarked value ends with no arguments, and Describe shows just the value.
  while (!args_.empty() && args_.back() == nullptr && args_.size() > names.size()) {
    args_.pop_back();
  }
}

bool Args::Has(size_t i) const noexcept {
  return !IsMissing(At(i));
}

int32_t Args::Int(size_t i) const {
  if (!Has(i)) NotOptional();
  return VariantToInt(*At(i));
}

bool Args::Bool(size_t i) const {
  if (!Has(i)) NotOptional();
  return VariantToBool(*At(i));
}

WString Args::String(size_t i) const {
  if (!Has(i)) NotOptional();
  return VariantToString(*At(i));
}

IDispatch* Args::Dispatch(size_t i) const {
  if (!Has(i)) NotOptional();
  return VariantToDispatch(*At(i));
}

const VARIANT& Args::Value() const {
  if (value_ == nullptr) NotOptional();
  return *value_;
}

int32_t Args::IntValue() const {
  return VariantToInt(Value());
}
bool Args::BoolValue() const {
  return VariantToBool(Value());
}
WString Args::StringValue() const {
  return VariantToString(Value());
}

VARIANT* Args::ByRef(size_t i) const noexcept {
  const VARIANT* v = At(i);
  if (v == nullptr || (V_VT(v) & VT_BYREF) == 0) return nullptr;
  return const_cast<VARIANT*>(v);
}

std::string Args::Describe() const {
  std::string out;
  if (!args_.empty()) {
    out.push_back('(');
    for (size_t i = 0; i < args_.size(); ++i) {
      if (i) out.append(", ");
      out.append(DescribeVariant(args_[i]));
    }
    out.push_back(')');
  }
  if (value_ != nullptr) {
    out.append(" = ");
    out.append(DescribeVariant(value_));
  }
  return out;
}

}  // namespace mev::hostsim
