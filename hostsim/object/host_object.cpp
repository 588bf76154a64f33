#include "hostsim/object/host_object.h"

#include <cstring>

#include "hostsim/object/text.h"
#include "platform/ole/com_boundary.h"

namespace mev::hostsim {

bool SameIid(const IID& a, const IID& b) noexcept {
  return std::memcmp(&a, &b, sizeof(IID)) == 0;
}

namespace {

// The interface a QueryInterface asks for, as fault rules and the sweep name it.
std::string InterfaceName(const IID& iid) {
  if (SameIid(iid, IidOf<IUnknown>())) return "IUnknown";
  if (SameIid(iid, IidOf<IDispatch>())) return "IDispatch";
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) return "IConnectionPointContainer";
  OLECHAR text[40] = {};
  StringFromGUID2(iid, text, 40);
  return Narrow(text);
}

}  // namespace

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
  // Only an answer that would be given can be made to fail; the host's own identity question
  // is never a caller's call.
  if (!SameIid(iid, IidOf<IHostObjectIdentity>())) {
    try {
      const auto rule = GetSession().PassGate(FaultGate::kQueryInterface, *this, [&] {
        return std::pair(ClassName(), InterfaceName(iid));
      });
      if (rule) {
        *out = nullptr;
        return rule->code;
      }
    } catch (...) {
      *out = nullptr;
      return E_OUTOFMEMORY;
    }
  }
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
  return GuardedCall(OLESTR("GetIDsOfNames"), [&] {
    const MemberDef* member = Members().Find(Narrow(names[0]));
    if (member) {
      const auto rule = GetSession().PassGate(FaultGate::kGetIDsOfNames, *this, [&] {
        return std::pair(ClassName(), std::string(member->name));
      });
      if (rule) {
        for (UINT k = 0; k < count; ++k) ids[k] = DISPID_UNKNOWN;
        return rule->code;
      }
    }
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
  });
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

namespace {

// Which part of a member a call reaches: the flags ask, the member may not have it.
enum class Access { kNone, kGet, kPut, kCall };

Access AccessFor(const MemberDef* member, WORD flags) noexcept {
  if (member == nullptr) return Access::kNone;
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
    return member->put ? Access::kPut : Access::kNone;
  }
  if ((flags & DISPATCH_PROPERTYGET) && member->get) return Access::kGet;
  if ((flags & DISPATCH_METHOD) && member->call) return Access::kCall;
  if ((flags & DISPATCH_METHOD) && member->get) return Access::kGet;
  return Access::kNone;
}

CallKind KindOf(Access access) noexcept {
  if (access == Access::kPut) return CallKind::kPut;
  return access == Access::kGet ? CallKind::kGet : CallKind::kMethod;
}

// Runs the member; on success the result (and its text in the trace) goes to the caller.
void CallMember(HostObject& self, const MemberDef& member, Access access, const Args& args,
                VARIANT* result, TraceEntry& entry) {
  // A caller may pass its own result variant uninitialised-but-empty; fill a local one and
  // hand it over only on success, so a failure leaves the caller's slot untouched.
  Variant local;
  Result out(result ? local.get() : nullptr);
  // Members may raise events that call back into the host; keep this object alive.
  Ref<HostObject> keep(&self);
  switch (access) {
    case Access::kGet:
      member.get(self, args, out);
      break;
    case Access::kPut:
      member.put(self, args);
      break;
    case Access::kCall:
      member.call(self, args, out);
      break;
    case Access::kNone:
      break;
  }
  if (result) {
    entry.outcome = V_VT(local.get()) == VT_EMPTY ? std::string() : DescribeVariant(local.get());
    *result = *local.get();
    V_VT(local.get()) = VT_EMPTY;
  }
}

}  // namespace

HRESULT HostObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excep, UINT* argErr) noexcept {
  // The entry is filled as the call goes and written once, whatever the outcome.
  TraceEntry entry;
  GetSession().Clock().CountHostCall();
  const HRESULT h = Dispatch(id, flags, params, result, excep, argErr, entry);
  try {
    GetSession().Trace().Add(std::move(entry));
  } catch (...) {
  }
  return h;
}

HRESULT HostObject::Dispatch(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* excep, UINT* argErr, TraceEntry& entry) noexcept {
  const auto source = [this] { return Widen(GetSession().Source()); };
  // A refusal has put its own code into the entry; only a failure that escaped the member
  // is traced with the answer the boundary gives.
  bool escaped = true;
  const HRESULT h = GuardedInvoke(source, excep, [&]() -> HRESULT {
    HRESULT answer;
    try {
      answer = Call(id, flags, params, result, excep, argErr, entry);
    } catch (const HostError& e) {
      answer = Refuse(entry, e.Code(), e.what(), excep);
    }
    escaped = false;
    return answer;
  });
  if (escaped) entry.result = h;
  return h;
}

HRESULT HostObject::Call(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* excep, UINT* argErr, TraceEntry& entry) {
  entry.ordinal = GetSession().NextOrdinal();
  entry.object = TraceName();
  if (argErr) *argErr = 0;
  const MemberDef* member = Members().Find(id);
  const Access access = AccessFor(member, flags);
  entry.member = member ? std::string(member->name) : "#" + std::to_string(id);
  entry.kind = KindOf(access);
  if (access == Access::kNone) {
    return Refuse(entry, DISP_E_MEMBERNOTFOUND, "no such member", nullptr);
  }
  const Args args(params, member->params, access == Access::kPut);
  entry.args = args.Describe();
  if (const std::optional<HRESULT> refused = Refusal(entry, excep)) return *refused;
  CallMember(*this, *member, access, args, result, entry);
  return S_OK;
}

std::optional<HRESULT> HostObject::Refusal(TraceEntry& entry, EXCEPINFO* excep) {
  FaultPlan& faults = GetSession().Faults();
  if (!faults.Empty()) {
    if (auto rule = faults.Match(FaultGate::kInvoke, entry.ordinal, ClassName(), entry.object,
                                 entry.member)) {
      entry.injected = true;
      if (rule->message) return Refuse(entry, rule->code, *rule->message, excep);
      entry.result = rule->code;
      return rule->code;
    }
  }
  if (discarded_) return Refuse(entry, hr::kDiscarded, "Object required", excep);
  return std::nullopt;
}

HRESULT HostObject::Refuse(TraceEntry& entry, HRESULT code, const std::string& message,
                           EXCEPINFO* excep) const noexcept {
  entry.result = code;
  try {
    entry.outcome = message;
  } catch (...) {
  }
  return Fail(code, message, excep);
}

void HostObject::Discard() noexcept {
  if (discarded_) return;
  discarded_ = true;
  OnDiscard();
}

}  // namespace mev::hostsim
