#pragma once
// COMAddIns and COMAddIn: the host's list of registered COM add-ins, through which a program
// (or the add-in itself) reads them, connects and disconnects them, and reaches an add-in's
// object once it has set COMAddIn.Object.
#include "hostsim/object/host_object.h"

namespace mev::hostsim {

class OfficeHost;
struct AddInSlot;

class ComAddInObject : public HostObject {
 public:
  ComAddInObject(OfficeHost& host, AddInSlot& slot);
  ~ComAddInObject() override;
  std::string ClassName() const override { return "COMAddIn"; }
  std::string TraceName() const override;
  // The add-in's object as it set it (AddRef'd), nullptr when none.
  IDispatch* AddInObject() const noexcept { return object_; }
  void SetAddInObject(IDispatch* object) noexcept;
  void ClearObject() noexcept;
  // The host and the add-in as it knows it; both raise hr::kDiscarded once the host has let
  // go of this object.
  OfficeHost& Host() const;
  AddInSlot& Slot() const;
  void Detach() noexcept {
    host_ = nullptr;
    slot_ = nullptr;
  }

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;

 private:
  OfficeHost* host_;
  AddInSlot* slot_;
  IDispatch* object_ = nullptr;
};

class ComAddInsObject : public HostObject {
 public:
  explicit ComAddInsObject(OfficeHost& host);
  std::string ClassName() const override { return "COMAddIns"; }
  void Detach() noexcept { host_ = nullptr; }

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;

 private:
  OfficeHost* host_;
};

}  // namespace mev::hostsim
