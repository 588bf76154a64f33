// The popup control (kind 4): a menu entry that opens a sub-menu, on a bar or inside another
// popup, holding nested controls of any kind. With OfficeID 1 it is the add-in's own popup,
// added to the host, pushed and deleted again; with another OfficeID it stands for a built-in
// host popup that is only found by its ID and serves as the place of the nested controls.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/bars/command_bar_control.h"
#include "framework/bars/command_bar_controls.h"

namespace mev {

class TmevCommandBarPopup : public TmevCommandBarControl {
  MEV_VCL_CLASS(TmevCommandBarPopup)

 public:
  explicit TmevCommandBarPopup(vcl::TCollection* Collection);
  ~TmevCommandBarPopup() override;

  TmevCommandBarControls* Controls() const { return FControls.get(); }
  // Takes over the items of Value, each re-created with its kind; no design change is counted.
  void SetControls(TmevCommandBarControls* Value);

  int ControlKind() const override { return kKindPopup; }
  TmevCommandBarControls* NestedControls() const override { return FControls.get(); }
  bool ApplyProperties() override;
  void DeleteFromHost(bool Temporary) override;
  void Assign(vcl::TPersistent* Source) override;
  void AttachHostControl(IDispatch* Control) override;
  // Connects the popup to a host popup, or disconnects it with none.
  void AttachHostControl(hostmodel::CommandBarPopup* Popup);
  // Attaches the nested controls of a connected popup to the host controls that exist.
  void ConnectChildren();

  void PlaceStep(TmevCommandBar& Bar, IDispatch* Target, IDispatch* Container) override;
  void RemoveStep(TmevCommandBar& Bar) override;
  void ConnectStep(IDispatch* Found) override;

  // Whether this is the add-in's own popup rather than a built-in one.
  bool IsCustom() const { return StoredOfficeID() == 1; }

  std::vector<std::int32_t> FKinds;
  ComPtr<hostmodel::CommandBarPopup> FHostPopup;

 protected:
  void DefineProperties(vcl::TFiler& Filer) override;

 private:
  std::unique_ptr<TmevCommandBarControls> FControls;
};

}  // namespace mev
