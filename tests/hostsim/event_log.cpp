/*
 * Turns each event a host raises into one line of the shared log, then lets the test's settings
 * answer it. AdviseTo records the interface and connects; Invoke names the event from the sink's
 * table, logs it, writes by-reference Booleans and runs the reaction last. Unadvise ends the
 * connection and may be repeated.
 */
#include "tests/hostsim/event_log.h"

namespace mev::hostsim::testing {

HRESULT LogSink::QueryInterface(REFIID iid, void** out) noexcept {
  if (SameIid(iid, advised_)) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  return TestDispatch::QueryInterface(iid, out);
}

HRESULT LogSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*,
                        UINT*) noexcept {
  const hostmodel::EventInfo* info = hostmodel::FindEvent(table_.events, id);
  const std::string name = info ? std::string(info->name) : "#" + std::to_string(id);
  std::string line = label_ + "." + name;
  if (p->cArgs > 0) {
    line += "(";
    for (UINT i = 0; i < p->cArgs; ++i) {
      if (i) line += ", ";
      line += DescribeVariant(&p->rgvarg[p->cArgs - 1 - i]);
    }
    line += ")";
  }
  // Logged before anything is written back, so the line shows Cancel as the host passed it, and
  // events raised by the reaction come after this one.
  log_.lines.push_back(line);
  // Arguments in declaration order: rgvarg is last first.
  for (UINT i = 0; i < p->cArgs; ++i) {
    VARIANT& arg = p->rgvarg[p->cArgs - 1 - i];
    if (V_VT(&arg) != (VT_BOOL | VT_BYREF)) continue;
    const std::string param =
        info && i < info->params.size() ? std::string(info->params[i].name) : std::string();
    if (param == "Cancel" && cancel.count(name)) *V_BOOLREF(&arg) = VARIANT_TRUE;
    // Runs after the Cancel step, so a setBool entry for Cancel overrides it.
    if (auto it = setBool.find(param); it != setBool.end()) {
      *V_BOOLREF(&arg) = it->second ? VARIANT_TRUE : VARIANT_FALSE;
    }
  }
  firstObject = nullptr;
  // Counting down visits the arguments in declaration order; the pointer is borrowed and cleared
  // after the reaction.
  for (UINT i = p->cArgs; i-- > 0;) {
    if (V_VT(&p->rgvarg[i]) == VT_DISPATCH && firstObject == nullptr)
      firstObject = V_DISPATCH(&p->rgvarg[i]);
  }
  if (reaction) reaction(name);
  firstObject = nullptr;
  return S_OK;
}

bool LogSink::AdviseTo(IDispatch* object, const IID* iid) {
  Unadvise();
  IConnectionPointContainer* cpc = nullptr;
  if (object == nullptr || FAILED(object->QueryInterface(IidOf<IConnectionPointContainer>(),
                                                         reinterpret_cast<void**>(&cpc)))) {
    return false;
  }
  // Set before Advise, because the connection point may ask this sink for that interface.
  advised_ = iid ? *iid : table_.iid;
  cpc->FindConnectionPoint(advised_, &point_);
  cpc->Release();
  return point_ != nullptr && SUCCEEDED(point_->Advise(this, &cookie_));
}

void LogSink::Unadvise() {
  if (point_) {
    point_->Unadvise(cookie_);
    point_->Release();
    point_ = nullptr;
  }
}

std::vector<std::string> EventLog::Names() const {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.substr(0, l.find('(')));
  return out;
}

}  // namespace mev::hostsim::testing
