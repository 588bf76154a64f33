/*
 * Calls members of an automation object by name or DISPID through IDispatch. A name goes through
 * IdOf, which caches what GetIDsOfNames answers, and then to the Invoke that takes a DISPID. That
 * one lays out borrowed arguments, makes the call and turns a failure into an exception.
 */
#include "platform/ole/late_binding.h"

#include <vector>

#include "platform/ole/exceptions.h"

namespace mev {
namespace {

// Frees the strings a callee put into an exception record, whatever it answered.
struct ExcepInfoHolder {
  EXCEPINFO info{};
  ~ExcepInfoHolder() {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
};

// DISP_E_UNKNOWNNAME for Foo can read "Unknown name. (Foo)".
WideString WithMember(HRESULT hr, const WideString& name) {
  WideString message = SysErrorMessage(hr);
  if (!name.empty()) {
    message += ToWide(" (");
    message += name;
    message += ToWide(")");
  }
  return message;
}

}  // namespace

// The result is a bitwise copy that owns nothing: it must not be cleared, and this argument must
// outlive the call. A variant that is already by reference is passed as it is, not wrapped in a
// second reference.
VARIANTARG DispatchArgument::Borrowed() noexcept {
  if (!ref_) return *value_.get();
  if (ref_->IsByRef()) return *ref_->get();
  VARIANTARG arg;
  VariantInit(&arg);
  arg.vt = VT_BYREF | VT_VARIANT;
  arg.pvarVal = ref_->get();
  return arg;
}

DISPID Dispatch::IdOf(const MemberName& name) const {
  if (!object_) throw EOleSysError(E_POINTER);
  if (!ids_) ids_ = std::make_shared<IdCache>();
  if (auto found = ids_->find(name.Text()); found != ids_->end()) return found->second;
  OLECHAR* names[] = {const_cast<OLECHAR*>(name.Text().c_str())};
  DISPID id = DISPID_UNKNOWN;
  const IID nullIid{};
  const HRESULT hr = object_->GetIDsOfNames(nullIid, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) throw EOleSysError(WithMember(hr, name.Text()), hr);
  // Stored after success, so a name that failed is looked up again next time.
  ids_->emplace(name.Text(), id);
  return id;
}

OleVariant Dispatch::Invoke(const MemberName& name, WORD flags, std::span<DispatchArgument> args,
                            bool valueLast) const {
  return Invoke(IdOf(name), flags, args, valueLast, name.Text());
}

OleVariant Dispatch::Invoke(DISPID id, WORD flags, std::span<DispatchArgument> args, bool valueLast,
                            const WideString& nameForErrors) const {
  if (!object_) throw EOleSysError(E_POINTER);
  const std::size_t count = args.size();
  // IDispatch wants the positional arguments last first; a put's value, the named argument,
  // goes in front of them.
  std::vector<VARIANTARG> list(count);
  std::size_t positional = count;
  if (valueLast && count > 0) {
    // For arguments a, b and value v, list becomes v, b, a; without valueLast, a, b, c becomes c,
    // b, a.
    list[0] = args[count - 1].Borrowed();
    positional = count - 1;
    for (std::size_t i = 0; i < positional; ++i) list[count - 1 - i] = args[i].Borrowed();
  } else {
    for (std::size_t i = 0; i < count; ++i) list[count - 1 - i] = args[i].Borrowed();
  }
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{};
  params.rgvarg = count ? list.data() : nullptr;
  params.cArgs = static_cast<UINT>(count);
  if (valueLast && count > 0) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  // A property put has no result, so the callee gets null and the caller an untouched OleVariant.
  const bool isPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  OleVariant result;
  ExcepInfoHolder excep;
  UINT argError = 0;
  const IID nullIid{};
  const HRESULT hr = object_->Invoke(id, nullIid, LOCALE_USER_DEFAULT, flags, &params,
                                     isPut ? nullptr : result.put(), &excep.info, &argError);
  // The exception copies the texts before unwinding lets excep free the callee's strings.
  if (hr == DISP_E_EXCEPTION) throw EOleException(excep.info);
  if (FAILED(hr)) throw EOleSysError(WithMember(hr, nameForErrors), hr);
  return result;
}

}  // namespace mev
