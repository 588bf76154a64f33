/*
 * Turns variants a host returned into objects, and stops calls on an empty proxy with an
 * EOleSysError before they reach IDispatch.
 */
#include "hostmodel/proxy.h"

#include "platform/ole/exceptions.h"

namespace mev::hostmodel {

ComPtr<IDispatch> ObjectOf(const OleVariant& value) {
  const VARTYPE type = value.ValueType();
  if (type == VT_EMPTY || type == VT_NULL) return {};
  return value.ToDispatch();
}

Dispatch& Proxy::Late() {
  if (!late_) throw EOleSysError("The host object is not assigned.", E_POINTER);
  return late_;
}

}  // namespace mev::hostmodel
