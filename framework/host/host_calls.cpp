/*
 * Late-bound access to host objects by member name: property reads, property writes and method
 * calls differ only in the dispatch flag and all go through one helper, which refuses a null
 * object by throwing.
 */
#include "framework/host/host_calls.h"

#include <vector>

#include "platform/ole/exceptions.h"
#include "platform/ole/late_binding.h"

namespace mev::host_calls {

namespace {

IDispatch* Require(IDispatch* object) {
  // A missing host object is a failing host call, never a crash.
  if (object == nullptr) throw EOleSysError(E_POINTER);
  return object;
}

OleVariant Invoke(IDispatch* object, std::string_view name, WORD flags,
                  std::initializer_list<OleVariant> args, bool valueLast) {
  std::vector<DispatchArgument> list(args.begin(), args.end());
  return Dispatch(Require(object)).Invoke(MemberName(name), flags, list, valueLast);
}

}  // namespace

OleVariant Get(IDispatch* object, std::string_view name, std::initializer_list<OleVariant> args) {
  return Invoke(object, name, DISPATCH_PROPERTYGET, args, false);
}

void Put(IDispatch* object, std::string_view name, const OleVariant& value) {
  // The value is the sole argument, and the final true marks it as the one being assigned; the
  // result is dropped.
  Invoke(object, name, DISPATCH_PROPERTYPUT, {value}, true);
}

OleVariant Call(IDispatch* object, std::string_view name, std::initializer_list<OleVariant> args) {
  return Invoke(object, name, DISPATCH_METHOD, args, false);
}

ComPtr<IDispatch> DispatchOf(const OleVariant& value) {
  const VARTYPE type = value.ValueType();
  // Empty, missing or plain values give a null pointer here instead of an error, so callers can
  // test the result of a search directly.
  if (type != VT_DISPATCH && type != VT_UNKNOWN) return {};
  try {
    return value.ToDispatch();
  } catch (const EOleSysError&) {
    return {};
  }
}

void RaiseNoInterface() {
  throw EOleSysError("Interface not supported", E_NOINTERFACE);
}

}  // namespace mev::host_calls
