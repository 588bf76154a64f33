#include "hostsim/object/host_object.h"

#include <cstring>

#include "hostsim/object/boundary.h"
#include "hostsim/object/text.h"

namespace mev::hostsim {

bool SameIid(const IID& a, const IID& b) noexcept {
  return std::memcmp(&a, &b, sizeof(IID)) == 0;
}

HRESULT HostObject::QueryInterface(REFIID iid, void** out) noexcept {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (SameIid(iid, IidOf<IUnknown>()) || SameIid(iid, IidOf<IDispatch>()) ||
      SameIid(iid, IidOf<IHostObjectIdentity>())) {
    *out = static_cast<IDispatch*>(this);
  } else {
    for (const IID* own : Iids()) {
      if (SameIid(iid, *own)) {
        *out = static_cast<IDispatch*>(this);
        break;
      }
    }
    if (*out == nullptr) {
      if (IUnknown* extra = QueryExtra(iid)) *out = extra;
    }
  }
  if (*out == nullptr) return E_NOINTERFACE;
  ComAddRef();
  return S_OK;
}

HostObject* HostObject::FromUnknown(IUnknown* unknown) noexcept {
  if (unknown == nullptr) return nullptr;
  void* p = nullptr;
  if (FAILED(unknown->QueryInterface(IidOf<IHostObjectIdentity>(), &p)) || p == nullptr) {
    return nullptr;
  }
  auto* self = static_cast<HostObject*>(static_cast<IDispatch*>(p));
  // The caller holds `unknown`, so the object outlives this Release.
  self->ComRelease();
  return self;
}

HRESULT HostObject::GetTypeInfoCount(UINT* count) noexcept {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT HostObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT HostObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) noexcept {
  if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
  try {
    const MemberDef* member = Members().Find(Narrow(names[0]));
    HRESULT result = S_OK;
    ids[0] = member ? member->id : DISPID_UNKNOWN;
    if (!member) result = DISP_E_UNKNOWNNAME;
    // Parameter names map to their position, the DISPID that Args expects for named ones.
    for (UINT k = 1; k < count; ++k) {
      ids[k] = DISPID_UNKNOWN;
      if (!member) continue;
      const std::string name = Narrow(names[k]);
      for (size_t p = 0; p < member->params.size(); ++p) {
        if (EqualsNoCase(std::string_view(name), member->params[p])) {
          ids[k] = static_cast<DISPID>(p);
          break;
        }
      }
      if (ids[k] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    }
    return result;
  } catch (...) {
    return CurrentExceptionToHResult("GetIDsOfNames", nullptr);
  }
}

HRESULT HostObject::Fail(HRESULT code, const std::string& message,
                         EXCEPINFO* excep) const noexcept {
  if (excep == nullptr) return code;
  std::memset(excep, 0, sizeof(EXCEPINFO));
  excep->scode = code;
  excep->bstrSource = SysAllocString(Widen(GetSession().Source()).c_str());
  excep->bstrDescription = SysAllocString(Widen(message).c_str());
  return DISP_E_EXCEPTION;
}

HRESULT HostObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excep, UINT* argErr) noexcept {
  // The trace entry is filled step by step and written whatever the outcome.
  TraceEntry entry;
  Session& session = GetSession();
  try {
    entry.ordinal = session.NextOrdinal();
    entry.object = TraceName();
    if (argErr) *argErr = 0;
    const MemberDef* member = Members().Find(id);
    const bool wantsPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    enum { kNone, kGet, kPut, kCall } how = kNone;
    if (member) {
      if (wantsPut) {
        if (member->put) how = kPut;
      } else if ((flags & DISPATCH_PROPERTYGET) && member->get) {
        how = kGet;
      } else if ((flags & DISPATCH_METHOD) && member->call) {
        how = kCall;
      } else if ((flags & DISPATCH_METHOD) && member->get) {
        how = kGet;
      }
    }
    if (member) {
      entry.member = std::string(member->name);
    } else {
      entry.member.assign(1, '#').append(std::to_string(id));
    }
    entry.kind = how == kPut ? CallKind::kPut : how == kGet ? CallKind::kGet : CallKind::kMethod;
    if (how == kNone) {
      entry.result = DISP_E_MEMBERNOTFOUND;
      entry.outcome = "no such member";
      session.Trace().Add(std::move(entry));
      return DISP_E_MEMBERNOTFOUND;
    }
    Args args(params, member->params, how == kPut);
    entry.args = args.Describe();

    if (!session.Faults().Empty()) {
      if (auto rule =
              session.Faults().Match(entry.ordinal, ClassName(), entry.object, entry.member)) {
        entry.injected = true;
        entry.result = rule->code;
        HRESULT h = rule->code;
        if (rule->message) {
          entry.outcome = *rule->message;
          h = Fail(rule->code, *rule->message, excep);
        }
        session.Trace().Add(std::move(entry));
        return h;
      }
    }
    if (discarded_) {
      entry.result = hr::kDiscarded;
      entry.outcome = "Object required";
      session.Trace().Add(std::move(entry));
      return Fail(hr::kDiscarded, "Object required", excep);
    }

    // A caller may pass its own result variant uninitialised-but-empty; fill a local one and
    // hand it over only on success, so a failure leaves the caller's slot untouched.
    Variant local;
    Result out(result ? local.get() : nullptr);
    // Members may raise events that call back into the host; keep this object alive.
    Ref<HostObject> keep(this);
    switch (how) {
      case kGet:
        member->get(*this, args, out);
        break;
      case kPut:
        member->put(*this, args);
        break;
      case kCall:
        member->call(*this, args, out);
        break;
      case kNone:
        break;
    }
    if (result) {
      entry.outcome = V_VT(local.get()) == VT_EMPTY ? std::string() : DescribeVariant(local.get());
      *result = *local.get();
      V_VT(local.get()) = VT_EMPTY;
    }
    session.Trace().Add(std::move(entry));
    return S_OK;
  } catch (const HostError& e) {
    entry.result = e.Code();
    entry.outcome = e.what();
    try {
      session.Trace().Add(std::move(entry));
    } catch (...) {
    }
    return Fail(e.Code(), e.what(), excep);
  } catch (...) {
    const HRESULT h = CurrentExceptionToHResult(GetSession().Source(), excep);
    entry.result = h;
    try {
      session.Trace().Add(std::move(entry));
    } catch (...) {
    }
    return h;
  }
}

void HostObject::Discard() noexcept {
  if (discarded_) return;
  discarded_ = true;
  OnDiscard();
}

}  // namespace mev::hostsim
