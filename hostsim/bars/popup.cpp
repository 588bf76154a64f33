/*
 * A popup control owns a command bar that serves as its menu. The bar is built from the control's
 * own state at construction, tied back to the control, and given to callers through CommandBar and
 * Controls. The tie is cut in the destructor, because a caller's reference can keep the bar alive
 * longer than the control.
 */
#include "hostmodel/office.h"
#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/control.h"
#include "hostsim/bars/control_collection.h"

namespace mev::hostsim {

PopupControl::PopupControl(std::shared_ptr<Session> session, ControlState state)
    : Control(std::move(session), std::move(state)) {
  BarState s;
  // Read from state_, since the parameter has already been moved from. An empty caption still
  // gives the bar a name.
  s.name = state_.caption.empty() ? Widen("Popup") : StripAccelerator(state_.caption);
  s.nameLocal = s.name;
  s.builtIn = state_.builtIn;
  s.temporary = state_.temporary;
  s.type = kPopupBar;
  s.position = hostmodel::msoBarPopup;
  menu_ = MakeRef<CommandBar>(SharedSession(), std::move(s));
  menu_->AttachTo(this);
}

PopupControl::~PopupControl() {
  if (menu_) menu_->AttachTo(static_cast<PopupControl*>(nullptr));
}

void PopupControl::DiscardTree() noexcept {
  menu_->DiscardTree();
  Discard();
}

std::span<const IID* const> PopupControl::Iids() const {
  static const IID* const kIids[] = {&IidOf<hostmodel::CommandBarControl>(),
                                     &IidOf<hostmodel::CommandBarPopup>()};
  return kIids;
}

const MemberTable& PopupControl::Members() const {
  using B = MemberTableBuilder<PopupControl>;
  static const MemberTable table =
      B().Include(BaseMembers())
          .Property("CommandBar",
                    [](PopupControl& p, const Args&, Result& r) { r.SetObject(p.menu_.get()); })
          .Property("Controls", [](PopupControl& p, const Args&,
                                   Result& r) { r.SetObject(&p.menu_->ControlsObject()); })
          .Build();
  return table;
}

}  // namespace mev::hostsim
