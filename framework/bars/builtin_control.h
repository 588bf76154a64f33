// The hook of a control that the host itself provides (a built-in menu item or toolbar
// button), found by its Office control ID. While hooked, every instance of the control in the
// host carries the component's OfficeTag and the chosen action, one of them has an event sink,
// and a click raises OnAction. Releasing resets the instances to the host's defaults.
#pragma once

#include <cstdint>
#include <exception>

#include "framework/bars/event_sink.h"
#include "hostmodel/office.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"
#include "platform/vcl/component.h"
#include "platform/vcl/events.h"

namespace mev {

class TmevCOMAddInModule;
class TmevCommandBar;

class TmevBuiltInControl : public vcl::TComponent, public TmevBuiltInEventTarget {
  MEV_VCL_CLASS(TmevBuiltInControl)

 public:
  // Raises the framework's error 31112 when Owner is not an add-in module.
  explicit TmevBuiltInControl(vcl::TComponent* Owner);
  // Leaves the host as it is; a sink still connected there forgets this component.
  ~TmevBuiltInControl() override;

  // Published properties.
  std::int32_t BuiltInID() const { return FBuiltInID; }
  void SetBuiltInID(std::int32_t Value) { FBuiltInID = Value; }
  // The host control's Tag while hooked, else the stored tag.
  WideString OfficeTag();
  void SetOfficeTag(const WideString& Value);
  TmevCommandBar* CommandBar() const { return FCommandBar; }
  void SetCommandBar(TmevCommandBar* Value);
  bool DisableStandardAction() const { return FDisableStandardAction; }
  void SetDisableStandardAction(bool Value) { FDisableStandardAction = Value; }
  vcl::TNotifyEvent OnAction;

  // The stored tag, without asking the host.
  const WideString& StoredOfficeTag() const { return FOfficeTag; }
  TmevCOMAddInModule* Module() const { return FModule; }

  // Connects the component to a host control (a new sink listed in the module), or
  // disconnects it when Control is null. The same control again changes nothing.
  void AttachHostControl(hostmodel::CommandBarControl* Control);
  // Raises OnAction with this component as Sender (the sink calls it on a click).
  void DoAction() override;
  // Resets the hooked instances to the host's defaults and drops the sink. Failures of the
  // search raise to the caller; a failing reset is swallowed.
  void ReleaseBuiltInControl();
  // The OnAction text that the hooked instances get: "!<ProgID>" when the host's own action is
  // replaced, else empty (also without a factory, which names the add-in).
  WideString HostAction() const;

  TmevEventSink* FSink = nullptr;
  ComPtr<hostmodel::CommandBarControl> FHostControl;

  // What the sink uses.
  IDispatch* EventHostControl() const override { return FHostControl.get(); }
  WideString EventOfficeTag() const override { return FOfficeTag; }

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  void ReportError(const std::exception& E) const;

  std::int32_t FBuiltInID = 1;
  WideString FOfficeTag;
  TmevCommandBar* FCommandBar = nullptr;
  // The bar as a component, kept to recognise it while it is being destroyed.
  vcl::TComponent* FCommandBarComponent = nullptr;
  bool FDisableStandardAction = false;
  TmevCOMAddInModule* FModule = nullptr;
};

// Hooks one built-in control in the module's host: finds its instances (on the component's
// CommandBar, or on every bar), tags them, sets their action and connects a sink to one of
// them. Nothing is reported: a failing step leaves the hook as far as it got.
void HookBuiltInControl(TmevCOMAddInModule& Module, TmevBuiltInControl& BuiltInControl);

}  // namespace mev
