/*
 * Gathers the arguments of one event in declaration order as VARIANTs, then passes them in reverse
 * to the connection points that answer it. The adders return the object itself, so calls chain,
 * and raising leaves the list unchanged. By-value entries are owned here until destruction;
 * by-reference ones point into storage that must outlive the raise.
 */
#include "hostsim/object/event_args.h"

#include <algorithm>

#include "hostsim/object/variant.h"

namespace mev::hostsim {

EventArgs::~EventArgs() {
  for (VARIANT& v : args_) {
    // Frees the strings and releases the objects held by value; by-reference entries belong to the
    // host.
    if ((V_VT(&v) & VT_BYREF) == 0) VariantClear(&v);
  }
}

EventArgs& EventArgs::Object(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = object;
  // Pairs with the Release that VariantClear makes in the destructor.
  if (object) object->AddRef();
  args_.push_back(v);
  return *this;
}

EventArgs& EventArgs::String(WStringView text) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  const WString copy(text);
  // Passing the length keeps text with embedded nulls whole.
  V_BSTR(&v) = SysAllocStringLen(copy.c_str(), static_cast<UINT>(copy.size()));
  args_.push_back(v);
  return *this;
}

EventArgs& EventArgs::Bool(bool value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
  args_.push_back(v);
  return *this;
}

EventArgs& EventArgs::Int(int32_t value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  args_.push_back(v);
  return *this;
}

EventArgs& EventArgs::BoolRef(VARIANT_BOOL* slot) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BOOL | VT_BYREF;
  V_BOOLREF(&v) = slot;
  args_.push_back(v);
  return *this;
}

EventArgs& EventArgs::VariantRef(VARIANT* slot) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&v) = slot;
  args_.push_back(v);
  return *this;
}

std::string EventArgs::Describe() const {
  std::string out = "(";
  for (size_t i = 0; i < args_.size(); ++i) {
    if (i) out += ", ";
    out += DescribeVariant(&args_[i]);
  }
  return out + ")";
}

size_t EventArgs::RaiseOn(std::initializer_list<ConnectionPoint*> points, DISPID id) {
  return RaiseOn(std::vector<ConnectionPoint*>(points), id);
}

size_t EventArgs::RaiseOn(const std::vector<ConnectionPoint*>& points, DISPID id) {
  // DISPPARAMS wants the last argument first. The copies share what args_ owns; a sink only
  // writes through the by-reference ones.
  std::vector<VARIANT> lastFirst(args_.rbegin(), args_.rend());
  size_t heard = 0;
  for (ConnectionPoint* point : points) {
    // Null points are allowed and skipped. All points get the same array, so a later one sees what
    // an earlier sink wrote by reference.
    if (point == nullptr || point->SinkCount() == 0) continue;
    heard += point->Raise(id, lastFirst);
  }
  return heard;
}

void EventPoints::Declare(EventSource& source,
                          std::initializer_list<std::pair<const IID*, const char*>> iids) {
  // `source` holds the references, so these plain pointers must not be used after it is gone.
  for (const auto& [iid, name] : iids) points_.push_back(&source.AddPoint(*iid, name));
}

size_t EventPoints::SinkCount() const noexcept {
  size_t n = 0;
  for (const ConnectionPoint* p : points_) n += p->SinkCount();
  return n;
}

}  // namespace mev::hostsim
