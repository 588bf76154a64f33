#pragma once
// An event sink as an add-in writes one: it answers one event interface and records what it
// hears, optionally setting the by-reference CancelDefault.
#include <functional>
#include <string>
#include <vector>

#include "hostsim/object/variant.h"
#include "tests/hostsim/test_dispatch.h"

namespace mev::hostsim::testing {

class TestSink : public TestDispatch {
 public:
  explicit TestSink(const IID& iid) : TestDispatch(iid) {}
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*,
                                   EXCEPINFO*, UINT*) noexcept override {
    std::string seen = std::to_string(id) + ":";
    for (UINT i = 0; i < p->cArgs; ++i) seen.append(" ").append(DescribeVariant(&p->rgvarg[i]));
    calls.push_back(seen);
    // The first argument in declaration order is the control (the last in rgvarg).
    if (p->cArgs > 0) {
      const VARIANT& ctrl = p->rgvarg[p->cArgs - 1];
      lastCtrl = V_VT(&ctrl) == VT_DISPATCH ? V_DISPATCH(&ctrl) : nullptr;
    }
    if (setCancel && p->cArgs == 2 && V_VT(&p->rgvarg[0]) == (VT_BOOL | VT_BYREF)) {
      *V_BOOLREF(&p->rgvarg[0]) = VARIANT_TRUE;
    }
    return S_OK;
  }
  // Advises this sink to the control's connection point of the sink's interface.
  bool AdviseTo(IDispatch* control) {
    IConnectionPointContainer* cpc = nullptr;
    if (FAILED(control->QueryInterface(IidOf<IConnectionPointContainer>(),
                                       reinterpret_cast<void**>(&cpc)))) {
      return false;
    }
    cpc->FindConnectionPoint(Iid(), &point);
    cpc->Release();
    return point != nullptr && SUCCEEDED(point->Advise(this, &cookie));
  }
  void Unadvise() {
    if (point) {
      point->Unadvise(cookie);
      point->Release();
      point = nullptr;
    }
  }
  ~TestSink() { Unadvise(); }

  std::vector<std::string> calls;
  IDispatch* lastCtrl = nullptr;  // not held
  bool setCancel = false;
  IConnectionPoint* point = nullptr;
  DWORD cookie = 0;
};

}  // namespace mev::hostsim::testing
