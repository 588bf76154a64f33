/*
 * Gives Bstr its allocating operations, which share one helper that raises when there is no
 * memory, so a null BSTR only ever stands for empty text.
 */
#include "platform/ole/bstr.h"

#include <climits>

#include "platform/ole/exceptions.h"

namespace mev {
namespace {

BSTR Allocate(const OLECHAR* text, std::size_t length) {
  // Keeps the size in bytes within a UINT, with some room left over: 2-byte characters allow at
  // most 2147483639 of them.
  if (length > static_cast<std::size_t>(UINT_MAX / sizeof(OLECHAR)) - 8)
    throw EOleSysError(E_OUTOFMEMORY);
  BSTR b = SysAllocStringLen(text, static_cast<UINT>(length));
  if (!b) throw EOleSysError(E_OUTOFMEMORY);
  return b;
}

}  // namespace

Bstr::Bstr(WideStringView text) : b_(Allocate(text.data(), text.size())) {}

Bstr::Bstr(const Bstr& other) : b_(other.b_ ? Allocate(other.b_, other.Length()) : nullptr) {}

Bstr& Bstr::operator=(const Bstr& other) {
  // The copy is made before Attach frees the old string, so a failed allocation leaves this object
  // unchanged.
  if (this != &other) Attach(other.b_ ? Allocate(other.b_, other.Length()) : nullptr);
  return *this;
}

Bstr Bstr::Copy(BSTR other) {
  Bstr result;
  if (other) result.b_ = Allocate(other, SysStringLen(other));
  return result;
}

WideString BstrToWide(BSTR text) {
  return text ? WideString(text, SysStringLen(text)) : WideString();
}

AnsiString BstrToAnsi(BSTR text) {
  return ToAnsi(WideStringView(BstrToWide(text)));
}

}  // namespace mev
