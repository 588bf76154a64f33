#pragma once
// CommandBar: a toolbar, a menu bar or a popup's menu, with its controls.
#include <vector>

#include "hostsim/bars/catalogue.h"
#include "hostsim/bars/control_state.h"
#include "hostsim/object/host_object.h"

namespace mev::hostsim {

class CommandBars;
class Control;
class ControlCollection;
class PopupControl;
struct ControlQuery;

struct BarState {
  WString name;
  WString nameLocal;
  bool builtIn = false;
  bool temporary = false;
  int type = kNormalBar;  // BarType
  int position = hostmodel::msoBarFloating;
  bool visible = false;
  bool enabled = true;
  int left = 0;
  int top = 0;
  int rowIndex = 0;
  int protection = hostmodel::msoBarNoProtection;  // MsoBarProtection flags
};

class CommandBar : public HostObject {
 public:
  CommandBar(std::shared_ptr<Session> session, BarState state);

  std::string ClassName() const override { return "CommandBar"; }
  std::string TraceName() const override;

  BarState& State() noexcept { return state_; }
  const BarState& State() const noexcept { return state_; }
  const std::vector<Ref<Control>>& Items() const noexcept { return controls_; }

  // The collection this bar is in (top-level bars) or the popup it belongs to.
  CommandBars* Collection() const noexcept { return collection_; }
  PopupControl* OwnerPopup() const noexcept { return ownerPopup_; }
  void AttachTo(CommandBars* collection) noexcept { collection_ = collection; }
  void AttachTo(PopupControl* popup) noexcept { ownerPopup_ = popup; }
  // The collection at the top of the popup chain, nullptr when detached.
  CommandBars* Root() const noexcept;

  // Inserts a control before the 1-based `before` (0: at the end); raises on a bad index.
  Control& Insert(Ref<Control> control, int before);
  // Takes the control out of this bar without discarding it (Move).
  Ref<Control> Detach(Control& control);
  int IndexOf(const Control& control) const noexcept;  // 1-based, 0 when absent
  // Adds a control as Controls.Add does: a custom one of `type`, or a copy of built-in `id`.
  Control& AddControl(int type, int id, const WString& parameter, int before, bool temporary);
  // Adds the catalogue's controls.
  void Populate(const std::vector<BuiltInControlDef>& defs, const std::string& hostKey);
  // First match in this bar, into popups when the query says so.
  Control* FindControl(const ControlQuery& query) const;
  bool ForEachControl(const std::function<bool(Control&)>& fn) const;

  // Built-in bars back to the catalogue; every control of the bar is discarded first.
  void ResetToCatalogue();
  // The bar and everything on it is gone: every call fails from now on.
  void DiscardTree() noexcept;
  // A bar of an add-in's own, or a temporary control inside: true when the host drops it at quit.
  bool IsTemporary() const noexcept { return state_.temporary; }
  // A control deleted "for this session only" comes back at the next start.
  struct SessionDeletion {
    int index;
    ControlState state;
  };
  std::vector<SessionDeletion>& SessionDeletions() noexcept { return sessionDeletions_; }

  ControlCollection& ControlsObject();

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  void OnDiscard() noexcept override;

 private:
  BarState state_;
  std::vector<Ref<Control>> controls_;
  CommandBars* collection_ = nullptr;
  PopupControl* ownerPopup_ = nullptr;
  Ref<ControlCollection> controlsObject_;
  std::vector<SessionDeletion> sessionDeletions_;
  friend class CommandBars;
};

}  // namespace mev::hostsim
