#pragma once
// A small stand-in for a host object: it answers its default interface, records the calls
// made on it by name, and raises events at its connection point as a host does (DISPPARAMS
// last first, by-reference arguments read back by the caller after the call). It holds no
// reference to a sink while calling it, as the harshest hosts do, so a sink that is let go
// inside its own event must keep itself alive.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/ole/com_object.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/strings.h"

namespace mev::test {

class FakeServer;

class FakeConnectionPoint : public ComObject<FakeConnectionPoint, IConnectionPoint> {
 public:
  FakeConnectionPoint(FakeServer* owner, const IID& iid) : owner_(owner), iid_(iid) {}

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) noexcept override {
    *iid = iid_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  GetConnectionPointContainer(IConnectionPointContainer** out) noexcept override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) noexcept override {
    if (!sink || !cookie) return E_POINTER;
    if (refuseAdvise) return CONNECT_E_CANNOTCONNECT;
    // A host asks the sink for the event interface and keeps that.
    IDispatch* events = nullptr;
    if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&events)))) {
      return CONNECT_E_CANNOTCONNECT;
    }
    sinks_[++lastCookie_] = events;
    *cookie = lastCookie_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) noexcept override {
    auto it = sinks_.find(cookie);
    if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
    if (refuseUnadvise) return E_FAIL;
    IDispatch* sink = it->second;
    sinks_.erase(it);
    sink->Release();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) noexcept override {
    return E_NOTIMPL;
  }

  ~FakeConnectionPoint() override {
    for (auto& [cookie, sink] : sinks_) sink->Release();
  }

  std::size_t SinkCount() const { return sinks_.size(); }

  // Calls every advised sink; the answers of the sinks, in order.
  std::vector<HRESULT> Raise(DISPID id, DISPPARAMS& params) {
    std::vector<DWORD> cookies;
    for (auto& [cookie, sink] : sinks_) cookies.push_back(cookie);
    std::vector<HRESULT> answers;
    for (DWORD cookie : cookies) {
      auto it = sinks_.find(cookie);
      if (it == sinks_.end()) continue;  // let go by an earlier sink's handler
      IDispatch* sink = it->second;      // no reference held during the call
      static constexpr IID kNullIid{};
      VARIANT result;
      VariantInit(&result);
      answers.push_back(
          sink->Invoke(id, kNullIid, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr));
      VariantClear(&result);
    }
    return answers;
  }

  bool refuseAdvise = false;
  bool refuseUnadvise = false;  // keeps calling a sink it was asked to let go

 private:
  FakeServer* owner_;
  IID iid_;
  std::map<DWORD, IDispatch*> sinks_;
  DWORD lastCookie_ = 0;
};

class FakeServer : public ComObject<FakeServer, IDispatch, IConnectionPointContainer> {
 public:
  struct Call {
    std::string name;
    WORD flags;
    std::vector<OleVariant> args;  // declaration order
  };

  // A server answering `defaultIid` (and, when given, `extraIid`), with a connection point for
  // `eventIid` unless that is null.
  FakeServer(const IID& defaultIid, const IID& eventIid, const IID* extraIid = nullptr)
      : defaultIid_(defaultIid), hasExtra_(extraIid != nullptr) {
    if (extraIid) extraIid_ = *extraIid;
    static constexpr IID kNull{};
    if (std::memcmp(&eventIid, &kNull, sizeof eventIid) != 0) {
      point_ = MakeComObject<FakeConnectionPoint>(this, eventIid);
    }
  }

  void* QueryExtraInterface(REFIID iid) noexcept {
    if (std::memcmp(&iid, &defaultIid_, sizeof iid) == 0) return static_cast<IDispatch*>(this);
    if (hasExtra_ && std::memcmp(&iid, &extraIid_, sizeof iid) == 0) {
      return static_cast<IDispatch*>(this);
    }
    return nullptr;
  }

  // IDispatch: every call is recorded; `answers` scripts the results by member name.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) noexcept override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) noexcept override {
    for (UINT i = 0; i < count; ++i) {
      const std::string name = ToAnsi(names[i]);
      auto it = std::find(names_.begin(), names_.end(), name);
      if (it == names_.end()) it = names_.insert(names_.end(), name);
      ids[i] = static_cast<DISPID>(it - names_.begin()) + 1;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) noexcept override {
    if (id < 1 || static_cast<std::size_t>(id) > names_.size()) return DISP_E_MEMBERNOTFOUND;
    Call call{names_[static_cast<std::size_t>(id - 1)], flags, {}};
    for (UINT i = params->cArgs; i > 0; --i) call.args.emplace_back(params->rgvarg[i - 1]);
    calls.push_back(call);
    auto answer = answers.find(call.name);
    if (answer != answers.end() && result) *result = answer->second().Detach();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid,
                                                IConnectionPoint** out) noexcept override {
    *out = nullptr;
    if (!point_) return CONNECT_E_NOCONNECTION;
    IID mine;
    point_->GetConnectionInterface(&mine);
    if (std::memcmp(&iid, &mine, sizeof iid) != 0) return CONNECT_E_NOCONNECTION;
    *out = point_.get();
    (*out)->AddRef();
    return S_OK;
  }

  std::size_t SinkCount() const { return point_ ? point_->SinkCount() : 0; }
  FakeConnectionPoint* Point() const { return point_.get(); }

  // Raises event `id` with `args` in declaration order (they travel last first). By-reference
  // arguments point at the caller's storage, which the caller reads afterwards.
  std::vector<HRESULT> Raise(DISPID id, std::vector<VARIANT> args) {
    std::reverse(args.begin(), args.end());
    DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()),
                      0};
    auto sinkAnswers = point_->Raise(id, params);
    for (VARIANT& v : args) VariantClear(&v);
    return sinkAnswers;
  }

  // The calls made on this object with the given name.
  std::vector<Call> CallsOf(const std::string& name) const {
    std::vector<Call> found;
    for (const Call& c : calls) {
      if (c.name == name) found.push_back(c);
    }
    return found;
  }

  std::vector<Call> calls;
  std::map<std::string, std::function<OleVariant()>> answers;

 private:
  IID defaultIid_;
  IID extraIid_{};
  bool hasExtra_;
  ComPtr<FakeConnectionPoint> point_;
  std::vector<std::string> names_;
};

inline HRESULT STDMETHODCALLTYPE
FakeConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) noexcept {
  *out = owner_;
  owner_->AddRef();
  return S_OK;
}

// Argument builders for Raise.
inline VARIANT Dispatch(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  if (object) object->AddRef();
  return v;
}
inline VARIANT I4(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}
inline VARIANT Bool(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}
inline VARIANT BoolRef(VARIANT_BOOL* storage) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL | VT_BYREF;
  v.pboolVal = storage;
  return v;
}
inline VARIANT VariantRef(VARIANT* storage) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_VARIANT | VT_BYREF;
  v.pvarVal = storage;
  return v;
}
inline VARIANT Text(const OLECHAR* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

}  // namespace mev::test
