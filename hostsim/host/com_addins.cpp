#include "hostsim/host/com_addins.h"

#include "hostmodel/office.h"
#include "hostsim/bars/checks.h"
#include "hostsim/host/application.h"
#include "hostsim/host/office_host.h"

namespace mev::hostsim {
namespace {

OfficeHost& Live(OfficeHost* host) {
  if (host == nullptr) throw HostError(hr::kDiscarded, "Object required");
  return *host;
}

}  // namespace

ComAddInObject::ComAddInObject(OfficeHost& host, AddInSlot& slot)
    : HostObject(host.SharedSession()), host_(&host), slot_(&slot) {}

ComAddInObject::~ComAddInObject() {
  ClearObject();
}

std::string ComAddInObject::TraceName() const {
  return "COMAddIn " + Quote(slot_ ? Narrow(slot_->progId) : std::string());
}

void ComAddInObject::ClearObject() noexcept {
  if (object_) {
    IDispatch* o = object_;
    object_ = nullptr;
    o->Release();
  }
}

std::span<const IID* const> ComAddInObject::Iids() const {
  static const IID* const kIids[] = {&IidOf<hostmodel::COMAddIn>()};
  return kIids;
}

const MemberTable& ComAddInObject::Members() const {
  using B = MemberTableBuilder<ComAddInObject>;
  static const MemberTable table =
      B().Property("ProgId",
                   [](ComAddInObject& c, const Args&, Result& r) {
                     Live(c.host_);
                     r.SetString(c.slot_->progId);
                   })
          .Property(
              "Description",
              [](ComAddInObject& c, const Args&, Result& r) {
                Live(c.host_);
                r.SetString(Widen(c.slot_->description.empty() ? c.slot_->friendlyName
                                                               : c.slot_->description));
              },
              [](ComAddInObject& c, const Args& a) {
                Live(c.host_);
                c.slot_->description = Narrow(a.StringValue());
              })
          .Property("Guid",
                    [](ComAddInObject& c, const Args&, Result& r) {
                      Live(c.host_);
                      CLSID clsid{};
                      OLECHAR text[40] = {};
                      if (SUCCEEDED(CLSIDFromProgID(c.slot_->progId.c_str(), &clsid))) {
                        StringFromGUID2(clsid, text, 40);
                      }
                      r.SetString(text);
                    })
          .Property(
              "Connect",
              [](ComAddInObject& c, const Args&, Result& r) {
                Live(c.host_);
                r.SetBool(c.slot_->connected);
              },
              [](ComAddInObject& c, const Args& a) {
                OfficeHost& host = Live(c.host_);
                const bool want = a.BoolValue();
                if (want == c.slot_->connected) return;
                const WString progId = c.slot_->progId;
                if (want) {
                  host.ConnectAddIn(progId);
                } else {
                  host.DisconnectAddIn(progId);
                }
              })
          .Property(
              "Object",
              [](ComAddInObject& c, const Args&, Result& r) {
                Live(c.host_);
                r.SetDispatch(c.object_);
              },
              [](ComAddInObject& c, const Args& a) {
                Live(c.host_);
                IDispatch* object = VariantToDispatch(a.Value());
                if (object) object->AddRef();
                c.ClearObject();
                c.object_ = object;
              })
          .Property("Application", [](ComAddInObject& c, const Args&,
                                      Result& r) { r.SetObject(Live(c.host_).App()); })
          .Property("Parent", [](ComAddInObject& c, const Args&,
                                 Result& r) { r.SetObject(Live(c.host_).ComAddIns()); })
          .Build();
  return table;
}

ComAddInsObject::ComAddInsObject(OfficeHost& host)
    : HostObject(host.SharedSession()), host_(&host) {}

std::span<const IID* const> ComAddInsObject::Iids() const {
  static const IID* const kIids[] = {&IidOf<hostmodel::COMAddIns>()};
  return kIids;
}

const MemberTable& ComAddInsObject::Members() const {
  using B = MemberTableBuilder<ComAddInsObject>;
  static const MemberTable table =
      B().Default("Item", {"Index"},
                  [](ComAddInsObject& c, const Args& a, Result& r) {
                    OfficeHost& host = Live(c.host_);
                    const VARIANT* index = Deref(a.At(0));
                    if (index != nullptr && (V_VT(index) & ~VT_BYREF) == VT_BSTR) {
                      AddInSlot* slot = host.FindAddIn(a.String(0));
                      if (slot == nullptr)
                        throw HostError(hr::kOutOfRange, "Subscript out of range");
                      r.SetObject(slot->comAddIn.get());
                      return;
                    }
                    const int i = a.Int(0);
                    if (i < 1 || static_cast<size_t>(i) > host.AddIns().size()) {
                      throw HostError(hr::kOutOfRange, "Subscript out of range");
                    }
                    r.SetObject(host.AddIns()[static_cast<size_t>(i - 1)]->comAddIn.get());
                  })
          .Property("Count",
                    [](ComAddInsObject& c, const Args&, Result& r) {
                      r.SetInt(static_cast<int32_t>(Live(c.host_).AddIns().size()));
                    })
          .Call("Update", {}, [](ComAddInsObject& c, const Args&, Result&) { Live(c.host_); })
          .Property("Application", [](ComAddInsObject& c, const Args&,
                                      Result& r) { r.SetObject(Live(c.host_).App()); })
          .Property("Parent", [](ComAddInsObject& c, const Args&,
                                 Result& r) { r.SetObject(Live(c.host_).App()); })
          .Build();
  return table;
}

}  // namespace mev::hostsim
