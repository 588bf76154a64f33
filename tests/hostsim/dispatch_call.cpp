/*
 * Lets tests use an IDispatch object by member name, as a late-bound client does. Call does the
 * work: it resolves the member and parameter names, packs the arguments and invokes, while Get and
 * Put only choose the flags. hr holds the outcome of the lookup or of Invoke; scode and error are
 * filled only when Invoke reports DISP_E_EXCEPTION.
 */
#include "tests/hostsim/dispatch_call.h"

#include <algorithm>

namespace mev::hostsim::testing {

DISPID IdOf(IDispatch* object, const char* name) {
  WString w = Widen(name);
  LPOLESTR names[] = {w.data()};
  DISPID id = DISPID_UNKNOWN;
  object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  return id;
}

CallResult Call(IDispatch* object, const char* name, std::vector<Arg> args, WORD flags,
                std::vector<std::string> named) {
  CallResult out;
  std::vector<WString> wnames{Widen(name)};
  for (const auto& n : named) wnames.push_back(Widen(n));
  std::vector<LPOLESTR> ptrs;
  for (auto& w : wnames) ptrs.push_back(w.data());
  std::vector<DISPID> ids(ptrs.size(), DISPID_UNKNOWN);
  out.hr =
      object->GetIDsOfNames(IID_NULL, ptrs.data(), static_cast<UINT>(ptrs.size()), 0, ids.data());
  if (FAILED(out.hr)) return out;
  std::vector<VARIANT> rg(args.size());
  // Invoke expects arguments last first: a, b, c is stored as c, b, a. These are shallow copies
  // that args still owns, so they are not cleared here.
  for (size_t i = 0; i < args.size(); ++i) rg[args.size() - 1 - i] = args[i].get();
  std::vector<DISPID> namedIds(ids.begin() + 1, ids.end());
  const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
  // Automation requires the value of a property put to be named DISPID_PROPERTYPUT.
  if (put) namedIds = {DISPID_PROPERTYPUT};
  // Named arguments are the last ones given, and come first in rgvarg.
  DISPPARAMS dp{rg.data(), namedIds.empty() ? nullptr : namedIds.data(),
                static_cast<UINT>(rg.size()), static_cast<UINT>(namedIds.size())};
  if (!put && !named.empty()) {
    // rgvarg[k] for k < cNamedArgs belongs to rgdispidNamedArgs[k]: reverse the named tail.
    std::reverse(namedIds.begin(), namedIds.end());
    dp.rgdispidNamedArgs = namedIds.data();
  }
  EXCEPINFO ex{};
  UINT argErr = 0;
  out.hr = object->Invoke(ids[0], IID_NULL, 0, flags, &dp, put ? nullptr : out.value.get(), &ex,
                          &argErr);
  if (out.hr == DISP_E_EXCEPTION) {
    out.scode = ex.scode;
    out.error = Narrow(ex.bstrDescription);
  }
  // The caller owns these strings; freeing a null one does nothing.
  SysFreeString(ex.bstrSource);
  SysFreeString(ex.bstrDescription);
  SysFreeString(ex.bstrHelpFile);
  return out;
}

CallResult Get(IDispatch* object, const char* name, std::vector<Arg> args) {
  return Call(object, name, std::move(args), DISPATCH_PROPERTYGET);
}

CallResult Put(IDispatch* object, const char* name, Arg value) {
  return Call(object, name, {value}, DISPATCH_PROPERTYPUT);
}

}  // namespace mev::hostsim::testing
