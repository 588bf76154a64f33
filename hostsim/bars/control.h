#pragma once
// CommandBarControl and its kinds: buttons (_CommandBarButton, with Click events), the combo
// box family (_CommandBarComboBox for edits, drop-downs and combo boxes, with Change events)
// and popups (CommandBarPopup, with a menu of their own).
#include <memory>
#include <optional>

#include "hostsim/bars/catalogue.h"
#include "hostsim/bars/control_state.h"
#include "hostsim/object/connection_point.h"
#include "hostsim/object/host_object.h"
#include "platform/os/bitmap_handle.h"

namespace mev::hostsim {

class CommandBar;
class CommandBars;

class Control : public HostObject {
 public:
  std::string ClassName() const override;
  std::string TraceName() const override;

  ControlState& State() noexcept { return state_; }
  const ControlState& State() const noexcept { return state_; }
  CommandBar* Bar() const noexcept { return bar_; }
  void SetBar(CommandBar* bar) noexcept { bar_ = bar; }
  CommandBars* Root() const noexcept;
  // Caption without accelerator, or the built-in name.
  std::string DisplayName() const;

  // Makes a control of `state.type`: a Button, a ComboBox, a Popup, or a plain control.
  static Ref<Control> Make(std::shared_ptr<Session> session, ControlState state);
  static ControlState FromCatalogue(const BuiltInControlDef& def);

  // The user's click: Click to the sinks of every control with this Tag, then the control's
  // action unless a sink cancelled it or OnAction sends it to an add-in.
  virtual void UserClick();
  // Connection point of the control's event interface, nullptr for kinds without events.
  virtual ConnectionPoint* Events() noexcept { return nullptr; }
  // Takes a built-in control back to the catalogue.
  void ResetBuiltIn();
  // Discards the control and everything under it (a popup's menu).
  virtual void DiscardTree() noexcept;
  bool IsTemporary() const noexcept;

 protected:
  Control(std::shared_ptr<Session> session, ControlState state);
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  void OnDiscard() noexcept override;
  static const MemberTable& BaseMembers();
  // Everything a click does after the events, when nothing cancelled it.
  void RunAction(bool cancelled);

  ControlState state_;
  CommandBar* bar_ = nullptr;
};

class ButtonControl : public Control {
 public:
  ButtonControl(std::shared_ptr<Session> session, ControlState state);
  ~ButtonControl() override;
  void UserClick() override;
  ConnectionPoint* Events() noexcept override { return clickPoint_; }
  // Picture and Mask as set (AddRef'd), nullptr when none.
  IDispatch* Picture() const noexcept { return picture_; }
  IDispatch* Mask() const noexcept { return mask_; }
  void SetPicture(IDispatch* picture, bool mask);
  void PasteFace();
  // The pixels of the face last pasted, nullopt when none was (pictures of the bars draw it).
  const std::optional<os::BitmapPixels>& PastedFace() const noexcept { return pasted_; }

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override;

 private:
  EventSource events_{*this};
  ConnectionPoint* clickPoint_;
  IDispatch* picture_ = nullptr;
  IDispatch* mask_ = nullptr;
  std::optional<os::BitmapPixels> pasted_;
};

class ComboBoxControl : public Control {
 public:
  ComboBoxControl(std::shared_ptr<Session> session, ControlState state);
  ConnectionPoint* Events() noexcept override { return changePoint_; }
  // The user types into the box or picks the n-th item (1-based); Change goes to the sinks.
  void UserType(const WString& text);
  void UserChoose(int index);
  void AddItem(const WString& text, int index);
  void SetListIndex(int index);

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override;

 private:
  void RaiseChange();
  EventSource events_{*this};
  ConnectionPoint* changePoint_;
};

class PopupControl : public Control {
 public:
  PopupControl(std::shared_ptr<Session> session, ControlState state);
  ~PopupControl() override;
  CommandBar& Menu() const noexcept { return *menu_; }
  void UserClick() override {}  // opens the menu; no event
  void DiscardTree() noexcept override;

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;

 private:
  Ref<CommandBar> menu_;
};

}  // namespace mev::hostsim
