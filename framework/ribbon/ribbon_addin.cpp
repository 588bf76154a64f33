// The add-in object's Ribbon side: IRibbonExtensibility for hosts of version 12 and later, and
// the callbacks of the customUI XML through the object's IDispatch.
#include "framework/addin/addin.h"
#include "framework/host/host_calls.h"
#include "framework/ribbon/ribbon.h"
#include "platform/ole/bstr.h"
#include "platform/ole/com_boundary.h"

namespace mev {

namespace {

// "12.0" as 12; -1 when the host does not say.
int MajorVersionOf(const OleVariant& app) {
  // Digits are read up to the first other character, so "12.0" gives 1, then 12, and stops at the
  // point. The test on 1000 comes before the multiplication, which keeps the number at 10009 or
  // below however long the text is.
  try {
    ComPtr<IDispatch> application = host_calls::DispatchOf(app);
    if (!application) return -1;
    const WideString text = host_calls::Get(application.get(), "Version").ToWideString();
    int major = 0;
    for (OLECHAR c : text) {
      if (c < '0' || c > '9' || major > 1000) break;
      major = major * 10 + (c - '0');
    }
    // Text without a leading number leaves 0 here and becomes -1. The result is therefore never 0,
    // which FindInterface relies on.
    return major > 0 ? major : -1;
  } catch (const std::exception&) {
    return -1;  // a host that cannot say its version is taken for one without the Ribbon
  }
}

}  // namespace

void* TmevAddin::FindInterface(REFIID iid) noexcept {
  if (detail::SameIid(iid, IidOf<hostmodel::IRibbonExtensibility>())) {
    if (!FModule) return nullptr;
    // Zero means the host has not been asked yet. A failed reading is stored as -1 and not tried
    // again, while a query made before there is a module stores nothing.
    if (FHostVersion == 0) FHostVersion = MajorVersionOf(FModule->HostApp);
    if (FHostVersion < hostmodel::kFirstRibbonVersion) return nullptr;
  }
  return TAutoInterfaces::FindInterface(iid);
}

HRESULT TmevAddin::GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) noexcept {
  return GuardedCall([this] { return ErrorSource(); },
                     [&]() -> HRESULT {
                       // The out parameter is cleared before anything can fail, so the host does
                       // not find a stray pointer there after an error.
                       if (RibbonXml == nullptr) return E_POINTER;
                       *RibbonXml = nullptr;
                       // A null BSTR stands for an empty string by COM convention.
                       const WideString id =
                           RibbonID != nullptr ? WideString(RibbonID) : WideString();
                       WideString xml;
                       if (FModule) {
                         for (int i = 0; i < FModule->ComponentCount(); ++i) {
                           // Other kinds of component give null from the cast and are passed over.
                           // The first ribbon in component order that serves the id wins, even
                           // when its text is empty.
                           auto* ribbon = dynamic_cast<TmevRibbon*>(FModule->Components(i));
                           if (ribbon != nullptr && ribbon->Serves(id)) {
                             xml = ribbon->CustomUIText();
                             break;
                           }
                         }
                       }
                       // An empty string tells the host that the add-in has nothing for this
                       // ribbon.
                       *RibbonXml = Bstr(xml).Detach();
                       return S_OK;
                     });
}

HRESULT TmevAddin::InternalGetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                         DISPID* ids) noexcept {
  // The object's own names come first, so a module handler of the same name cannot hide them. Only
  // an unknown name, asked for alone, is looked up among the handlers; a request that also names
  // parameters keeps the base class's answer.
  const HRESULT own = TAutoObject::InternalGetIDsOfNames(riid, names, count, lcid, ids);
  if (own != DISP_E_UNKNOWNNAME || !FModule || count != 1 || names == nullptr) return own;
  return GuardedCall([this] { return ErrorSource(); },
                     [&]() -> HRESULT {
                       ids[0] = FRibbon.IdOfName(*FModule, names[0]);
                       return ids[0] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
                     });
}

HRESULT TmevAddin::InternalInvoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO* excep, UINT* argErr) noexcept {
  // The two ranges of DISPIDs are told apart here: ids that FRibbon gave out in
  // InternalGetIDsOfNames run a handler, and the rest belong to the object's own interface.
  if (!FRibbon.Owns(id)) {
    return TAutoObject::InternalInvoke(id, riid, lcid, flags, params, result, excep, argErr);
  }
  return GuardedInvoke([this] { return ErrorSource(); }, excep,
                       [&]() -> HRESULT {
                         // Only the method bit is tested, so a call that combines it with a
                         // property get is accepted too.
                         if ((flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
                         if (!FModule) return E_UNEXPECTED;  // a callback after the disconnection
                         DISPPARAMS none{nullptr, nullptr, 0, 0};
                         return FRibbon.Invoke(*FModule, id, params != nullptr ? *params : none,
                                               result);
                       });
}

}  // namespace mev
