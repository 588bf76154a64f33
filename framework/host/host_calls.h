// The late-bound calls the framework makes on host objects, by name through IDispatch.
// Failures raise (EOleException with the host's error information, or EOleSysError).
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/ole_variant.h"

namespace mev::host_calls {

// Reads a property, with index arguments when the property takes them (in declaration order).
OleVariant Get(IDispatch* object, std::string_view name,
               std::initializer_list<OleVariant> args = {});
// Writes a property.
void Put(IDispatch* object, std::string_view name, const OleVariant& value);
// Calls a method with its arguments in declaration order; omitted ones as OleVariant::Missing().
OleVariant Call(IDispatch* object, std::string_view name,
                std::initializer_list<OleVariant> args = {});

// The dispatch interface a variant holds (also by reference); null for anything else.
ComPtr<IDispatch> DispatchOf(const OleVariant& value);

// The interface I of an object; null when the object does not support it.
template <class I>
ComPtr<I> Query(IUnknown* object) {
  ComPtr<I> result;
  if (object != nullptr) {
    object->QueryInterface(IidOf<I>(), reinterpret_cast<void**>(result.put()));
  }
  return result;
}

// The interface I of an object; raises EOleSysError (E_NOINTERFACE) when it is not supported.
[[noreturn]] void RaiseNoInterface();
template <class I>
ComPtr<I> Cast(IUnknown* object) {
  ComPtr<I> result = Query<I>(object);
  if (!result) RaiseNoInterface();
  return result;
}

}  // namespace mev::host_calls
