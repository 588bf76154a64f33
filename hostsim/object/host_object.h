#pragma once
// The base of every simulated Office object: IDispatch by name over a per-class member table,
// QueryInterface answering the class's identifying IIDs, the call trace and fault injection
// on every Invoke, the "discarded" state, and the two-part reference count of the ledger.
//
// A derived class gives its ClassName(), its MemberTable (built once, usually a function-local
// static built with MemberTableBuilder<Derived>) and its IIDs. Members raise HostError to fail.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "hostsim/object/host_error.h"
#include "hostsim/object/member_table.h"
#include "hostsim/object/session.h"
#include "platform/com/com.h"

namespace mev::hostsim {

// The IID under which a host object answers with itself; private to the simulated Office, so
// that it recognises its own objects among the pointers that callers pass back.
struct IHostObjectIdentity : IUnknown {};
class HostObject;
bool SameIid(const IID& a, const IID& b) noexcept;

class HostObject : public IDispatch, public CountedObject {
 public:
  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ComAddRef(); }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return ComRelease(); }
  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) noexcept override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) noexcept override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* excep,
                                   UINT* argErr) noexcept override;

  // The host object behind a pointer that a caller passed, or nullptr for a foreign object.
  static HostObject* FromUnknown(IUnknown* unknown) noexcept;

  // The type name Office gives the object ("CommandBarButton"); fault rules match it.
  virtual std::string ClassName() const = 0;
  // ClassName plus what tells this one apart: CommandBar "Standard".
  std::string TraceName() const override { return ClassName(); }

  // The host has let go of the object (a deleted control, a closed window): from now on every
  // call through IDispatch fails with hr::kDiscarded. Its sinks are released.
  void Discard() noexcept;
  bool Discarded() const noexcept { return discarded_; }

 protected:
  explicit HostObject(std::shared_ptr<Session> session) : CountedObject(std::move(session)) {}
  ~HostObject() override = default;

  virtual const MemberTable& Members() const = 0;
  // The identifying interfaces of the class besides IUnknown and IDispatch; QueryInterface
  // answers them with the object's IDispatch (they are dual, callers use the IDispatch part).
  virtual std::span<const IID* const> Iids() const { return {}; }
  // Further interfaces with their own vtable (IConnectionPointContainer); not AddRef'd.
  virtual IUnknown* QueryExtra(const IID&) noexcept { return nullptr; }
  virtual void OnDiscard() noexcept {}

 private:
  // Invoke's parts: Dispatch is the boundary around Call, which finds the member, converts
  // the arguments and calls it, filling the trace entry that Invoke writes; Refusal is a
  // fault rule's or the discarded object's answer before the member runs; Refuse and Fail
  // report an error to the caller.
  HRESULT Dispatch(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                   UINT* argErr, TraceEntry& entry) noexcept;
  HRESULT Call(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
               UINT* argErr, TraceEntry& entry);
  std::optional<HRESULT> Refusal(TraceEntry& entry, EXCEPINFO* excep);
  HRESULT Refuse(TraceEntry& entry, HRESULT code, const std::string& message,
                 EXCEPINFO* excep) const noexcept;
  HRESULT Fail(HRESULT code, const std::string& message, EXCEPINFO* excep) const noexcept;
  bool discarded_ = false;
};

// IID comparison that does not depend on the SDK's operators.
bool SameIid(const IID& a, const IID& b) noexcept;

MEV_DEFINE_IID(IHostObjectIdentity, "6D657648-6F73-7453-696D-4F626A656374")

}  // namespace mev::hostsim
