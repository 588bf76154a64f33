/*
 * Answers automation calls on the host's list of add-ins and on a single entry of that list. An
 * entry works on the host's AddInSlot through a raw pointer, so the member functions go through
 * Host() or Slot(), which raise once Detach has cleared the pointers. Connecting and disconnecting
 * are handed to OfficeHost, which finds the slot again by ProgID. The object that an add-in
 * publishes is a counted reference kept in the entry itself, and the host clears it when the
 * add-in goes.
 */
#include "hostsim/host/com_addins.h"

#include "hostmodel/office.h"
#include "hostsim/bars/checks.h"
#include "hostsim/host/application.h"
#include "hostsim/host/office_host.h"

namespace mev::hostsim {
ComAddInObject::ComAddInObject(OfficeHost& host, AddInSlot& slot)
    : HostObject(host.SharedSession()), host_(&host), slot_(&slot) {}

ComAddInObject::~ComAddInObject() {
  ClearObject();
}

std::string ComAddInObject::TraceName() const {
  return "COMAddIn " + Quote(slot_ ? Narrow(slot_->progId) : std::string());
}

// The member is emptied before Release, because the release may run the object's destructor, and a
// call from there back into this entry must not release it a second time.
void ComAddInObject::ClearObject() noexcept {
  if (object_) {
    IDispatch* o = object_;
    object_ = nullptr;
    o->Release();
  }
}

// AddRef comes before the old reference is dropped: setting the object that is already held could
// otherwise destroy it in between. Null just clears.
void ComAddInObject::SetAddInObject(IDispatch* object) noexcept {
  if (object) object->AddRef();
  ClearObject();
  object_ = object;
}

OfficeHost& ComAddInObject::Host() const {
  return Required(host_);
}

// Tests host_ although it returns the slot: Detach clears both together, so one check covers both
// pointers.
AddInSlot& ComAddInObject::Slot() const {
  Required(host_);
  return *slot_;
}

std::span<const IID* const> ComAddInObject::Iids() const {
  static const IID* const kIids[] = {&IidOf<hostmodel::COMAddIn>()};
  return kIids;
}

namespace {

// The add-in's members, as ComAddInObject::Members lists them.

void GetProgId(ComAddInObject& c, const Args&, Result& r) {
  r.SetString(c.Slot().progId);
}

void GetDescription(ComAddInObject& c, const Args&, Result& r) {
  const AddInSlot& slot = c.Slot();
  r.SetString(Widen(slot.description.empty() ? slot.friendlyName : slot.description));
}

void PutDescription(ComAddInObject& c, const Args& a) {
  c.Slot().description = Narrow(a.StringValue());
}

// A ProgID that is not registered leaves the buffer zeroed, so the caller reads an empty string
// and gets no error. The buffer has room for the 38 characters of a braced GUID and its
// terminator.
void GetGuid(ComAddInObject& c, const Args&, Result& r) {
  CLSID clsid{};
  OLECHAR text[40] = {};
  if (SUCCEEDED(CLSIDFromProgID(c.Slot().progId.c_str(), &clsid))) StringFromGUID2(clsid, text, 40);
  r.SetString(text);
}

void GetConnect(ComAddInObject& c, const Args&, Result& r) {
  r.SetBool(c.Slot().connected);
}

// The user's tick in the COM add-ins list, set by a program.
void PutConnect(ComAddInObject& c, const Args& a) {
  OfficeHost& host = c.Host();
  const bool want = a.BoolValue();
  // Setting the present state again is no change: the add-in hears nothing and LoadBehavior is not
  // written.
  if (want == c.Slot().connected) return;
  // A copy, because the host takes the ProgID by reference and runs add-in code while it uses it.
  const WString progId = c.Slot().progId;
  if (want) {
    host.ConnectAddIn(progId);
  } else {
    host.DisconnectAddIn(progId);
  }
}

void GetAddInObject(ComAddInObject& c, const Args&, Result& r) {
  // Called for its check alone: a detached entry raises here, since the object read below does not
  // depend on the host.
  c.Host();
  r.SetDispatch(c.AddInObject());
}

void PutAddInObject(ComAddInObject& c, const Args& a) {
  c.Host();
  c.SetAddInObject(VariantToDispatch(a.Value()));
}

void GetApplication(ComAddInObject& c, const Args&, Result& r) {
  r.SetObject(c.Host().App());
}

void GetParent(ComAddInObject& c, const Args&, Result& r) {
  r.SetObject(c.Host().ComAddIns());
}

}  // namespace

const MemberTable& ComAddInObject::Members() const {
  using B = MemberTableBuilder<ComAddInObject>;
  static const MemberTable table = B().Property("ProgId", GetProgId)
                                       .Property("Description", GetDescription, PutDescription)
                                       .Property("Guid", GetGuid)
                                       .Property("Connect", GetConnect, PutConnect)
                                       .Property("Object", GetAddInObject, PutAddInObject)
                                       .Property("Application", GetApplication)
                                       .Property("Parent", GetParent)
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
                    OfficeHost& host = Required(c.host_);
                    const VARIANT* index = Deref(a.At(0));
                    // A string, passed by value or by reference, is looked up as a ProgID; other
                    // types are converted to a position.
                    if (index != nullptr && (V_VT(index) & ~VT_BYREF) == VT_BSTR) {
                      AddInSlot* slot = host.FindAddIn(a.String(0));
                      if (slot == nullptr)
                        throw HostError(hr::kOutOfRange, "Subscript out of range");
                      r.SetObject(slot->comAddIn.get());
                      return;
                    }
                    const int i = a.Int(0);
                    // Positions count from 1: with 3 add-ins, 1 to 3 are valid and 3 reads element
                    // 2, while 0 and 4 raise.
                    if (i < 1 || static_cast<size_t>(i) > host.AddIns().size()) {
                      throw HostError(hr::kOutOfRange, "Subscript out of range");
                    }
                    r.SetObject(host.AddIns()[static_cast<size_t>(i - 1)]->comAddIn.get());
                  })
          .Property("Count",
                    [](ComAddInsObject& c, const Args&, Result& r) {
                      r.SetInt(static_cast<int32_t>(Required(c.host_).AddIns().size()));
                    })
          .Call("Update", {}, [](ComAddInsObject& c, const Args&, Result&) { Required(c.host_); })
          .Property("Application", [](ComAddInsObject& c, const Args&,
                                      Result& r) { r.SetObject(Required(c.host_).App()); })
          .Property("Parent", [](ComAddInsObject& c, const Args&,
                                 Result& r) { r.SetObject(Required(c.host_).App()); })
          .Build();
  return table;
}

}  // namespace mev::hostsim
