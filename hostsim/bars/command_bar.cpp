/*
 * Implements one command bar: an ordered list of controls plus the bar's state, exposed to clients
 * through a member table. A popup control has a bar of its own as its menu, so filling, walking,
 * searching and discarding recurse through these menus. Controls come in through AddControl or
 * Populate, both of which end in Insert, and leave through Detach, ResetToCatalogue or
 * DiscardTree. Control positions are 1-based for callers, and 0 means the end or not found. Root
 * leads from any bar in a tree to the CommandBars object that supplies the host.
 */
#include "hostsim/bars/command_bar.h"

#include "hostmodel/office.h"
#include "hostsim/bars/checks.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/bars/control_collection.h"

namespace mev::hostsim {
namespace {

using enum hostmodel::MsoBarPosition;
using enum hostmodel::MsoBarProtection;
using enum hostmodel::MsoControlType;

// Every protection flag at once.
constexpr int kFullProtection = msoBarNoCustomize | msoBarNoResize | msoBarNoMove |
                                msoBarNoChangeVisible | msoBarNoChangeDock | msoBarNoVerticalDock |
                                msoBarNoHorizontalDock;

}  // namespace

CommandBar::CommandBar(std::shared_ptr<Session> session, BarState state)
    : HostObject(std::move(session)), state_(std::move(state)) {}

std::string CommandBar::TraceName() const {
  return "CommandBar " + Quote(Narrow(state_.name));
}

// A bar in a collection returns that collection; a popup's menu asks its owner, climbing until it
// reaches such a bar. The result is null for a detached tree, so callers have to test it.
CommandBars* CommandBar::Root() const noexcept {
  if (collection_) return collection_;
  if (ownerPopup_) return ownerPopup_->Root();
  return nullptr;
}

// Created on first request and then reused, so clients get the same object each time. It is given
// a pointer to this bar, which OnDiscard has to cut.
ControlCollection& CommandBar::ControlsObject() {
  if (!controlsObject_) controlsObject_ = MakeRef<ControlCollection>(SharedSession(), this);
  return *controlsObject_;
}

// With three controls, before 0 or 4 appends at offset 3, and before 2 inserts at offset 1. The
// position is checked before SetBar, so a refused control is not left pointing at this bar.
Control& CommandBar::Insert(Ref<Control> control, int before) {
  CheckArgument(before >= 0 && static_cast<size_t>(before) <= controls_.size() + 1);
  control->SetBar(this);
  const size_t at = before == 0 ? controls_.size() : static_cast<size_t>(before - 1);
  controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(at), std::move(control));
  // The control parameter has been moved from by now, so the result is taken from the list.
  return *controls_[at];
}

// Looks at this bar's own controls, not at submenus, and returns null if the control is not among
// them.
Ref<Control> CommandBar::Detach(Control& control) {
  for (auto it = controls_.begin(); it != controls_.end(); ++it) {
    if (it->get() == &control) {
      // The reference is moved out before the erase, so the control survives leaving the list and
      // the caller becomes its holder.
      Ref<Control> out = std::move(*it);
      controls_.erase(it);
      out->SetBar(nullptr);
      return out;
    }
  }
  return nullptr;
}

int CommandBar::IndexOf(const Control& control) const noexcept {
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].get() == &control) return static_cast<int>(i + 1);
  }
  return 0;
}

// Adds a copy of a built-in control when id is above kCustomControlId, otherwise a blank custom
// one. A negative type means the caller gave none. The position is checked up front, though Insert
// checks it too, so that a bad one is refused before any control is made.
Control& CommandBar::AddControl(int type, int id, const WString& parameter, int before,
                                bool temporary) {
  CheckArgument(before >= 0 && static_cast<size_t>(before) <= controls_.size() + 1);
  ControlState s;
  CommandBars* root = Root();
  const std::string hostKey = root ? root->HostKey() : std::string();
  if (id > kCustomControlId) {
    const BuiltInControlDef* def = FindBuiltInControl(hostKey, id);
    CheckArgument(def != nullptr);
    // A type that is given must agree with the catalogue: ID 1728 is a combo box there, so asking
    // for it as a button is refused.
    CheckArgument(type < 0 || type == def->type ||
                  (type == msoControlButton && def->type == msoControlButton));
    s = Control::FromCatalogue(*def);
  } else {
    // Custom controls default to a button, and types other than button, popup and the combo box
    // family are refused.
    if (type < 0) type = msoControlButton;
    CheckArgument(type == msoControlButton || IsComboBoxType(type) || type == msoControlPopup);
    s.type = type;
    s.id = kCustomControlId;
    if (IsComboBoxType(type)) s.width = 100;
  }
  s.parameter = parameter;
  // Everything on a temporary bar goes with it.
  s.temporary = temporary || state_.temporary;
  Ref<Control> control = Control::Make(SharedSession(), std::move(s));
  // A built-in popup brings its catalogue items along. They are filled in before Insert, so the
  // popup joins the bar complete.
  if (const BuiltInControlDef* def =
          id > kCustomControlId ? FindBuiltInControl(hostKey, id) : nullptr) {
    if (auto* popup = dynamic_cast<PopupControl*>(control.get())) {
      popup->Menu().Populate(def->children, hostKey);
    }
  }
  return Insert(std::move(control), before);
}

// Appends to whatever the bar already holds, in catalogue order, and recurses into popups. The
// File menu definition thus becomes one popup whose own bar has seven buttons. Controls take over
// the bar's temporary flag.
void CommandBar::Populate(const std::vector<BuiltInControlDef>& defs, const std::string& hostKey) {
  for (const BuiltInControlDef& def : defs) {
    ControlState s = Control::FromCatalogue(def);
    s.temporary = state_.temporary;
    Ref<Control> control = Control::Make(SharedSession(), std::move(s));
    if (auto* popup = dynamic_cast<PopupControl*>(control.get())) {
      popup->Menu().Populate(def.children, hostKey);
    }
    Insert(std::move(control), 0);
  }
}

// Visits a popup before the items in its menu. A false from fn ends the entire walk, including the
// outer levels, and is passed back as the result. The callback must not add or remove controls on
// the bars being walked, since that would invalidate the iteration; collect them first, as
// ComboBoxControl::RaiseChange does.
bool CommandBar::ForEachControl(const std::function<bool(Control&)>& fn) const {
  for (const auto& c : controls_) {
    if (!fn(*c)) return false;
    if (auto* popup = dynamic_cast<PopupControl*>(c.get())) {
      if (!popup->Menu().ForEachControl(fn)) return false;
    }
  }
  return true;
}

// Direct controls are tried before any submenu, so a match at position 5 of this bar beats one
// inside the popup at position 1. Submenus are then searched in order by the same rule, and null
// means no match.
Control* CommandBar::FindControl(const ControlQuery& query) const {
  for (const auto& c : controls_) {
    if (query.Matches(*c)) return c.get();
  }
  if (!query.recursive) return nullptr;
  for (const auto& c : controls_) {
    if (auto* popup = dynamic_cast<PopupControl*>(c.get())) {
      if (Control* found = popup->Menu().FindControl(query)) return found;
    }
  }
  return nullptr;
}

// Rebuilds a built-in bar from its catalogue entry, discarding its present controls, custom ones
// included. Custom bars and bars without a root have nothing to go back to and are refused.
void CommandBar::ResetToCatalogue() {
  CommandBars* root = Root();
  if (!state_.builtIn || root == nullptr) MethodFailed("Reset", "CommandBar");
  const BuiltInBarDef* def = nullptr;
  for (const BuiltInBarDef& d : CatalogueFor(root->HostKey(), root->Kind()).bars) {
    // The lookup depends on the bar's original name, which PutName keeps by refusing to rename
    // built-in bars. NameLocal may differ and plays no part.
    if (EqualsNoCase(WStringView(Widen(d.name)), WStringView(state_.name))) def = &d;
  }
  std::vector<Ref<Control>> old;
  // The list is emptied before anything is discarded, so code that runs during the discard sees a
  // bar without controls, while the local vector keeps them alive.
  old.swap(controls_);
  for (auto& c : old) {
    c->SetBar(nullptr);
    c->DiscardTree();
  }
  sessionDeletions_.clear();
  if (def != nullptr) {
    state_.position = def->position;
    state_.visible = def->visible;
    state_.enabled = true;
    state_.nameLocal = state_.name;
    Populate(def->controls, root->HostKey());
  }
}

// Takes the controls off first and discards each with its submenus, then the bar itself.
void CommandBar::DiscardTree() noexcept {
  std::vector<Ref<Control>> old;
  old.swap(controls_);
  for (auto& c : old) {
    c->SetBar(nullptr);
    c->DiscardTree();
  }
  Discard();
}

void CommandBar::OnDiscard() noexcept {
  if (controlsObject_) {
    // A client may still hold the collection object after the bar is gone, so its link to the bar
    // is cut here.
    controlsObject_->Detach();
    controlsObject_->Discard();
  }
}

std::span<const IID* const> CommandBar::Iids() const {
  static const IID* const kIids[] = {&IidOf<hostmodel::CommandBar>()};
  return kIids;
}

namespace {

// The bar's members, as CommandBar::Members lists them.

template <int BarState::*Field>
void GetNumber(CommandBar& b, const Args&, Result& r) {
  r.SetInt(b.State().*Field);
}
template <bool BarState::*Field>
void GetFlag(CommandBar& b, const Args&, Result& r) {
  r.SetBool(b.State().*Field);
}
template <WString BarState::*Field>
void GetText(CommandBar& b, const Args&, Result& r) {
  r.SetString(b.State().*Field);
}

// Throws if the given flag is among the bar's protection bits. A bar protected with msoBarNoMove
// alone refuses Left and Top but still lets Visible change.
void CheckNotProtected(const CommandBar& b, int flag, const char* what) {
  if (b.State().protection & flag) MethodFailed(what, "CommandBar");
}

void PutName(CommandBar& b, const Args& a) {
  if (b.State().builtIn) MethodFailed("Name", "CommandBar");
  WString name = a.StringValue();
  CheckArgument(!name.empty());
  if (CommandBars* bars = b.Collection()) {
    CommandBar* other = bars->Find(name);
    // Finding the bar itself is accepted, so setting the name it already has is no clash.
    CheckArgument(other == nullptr || other == &b);
  }
  b.State().name = name;
}

void PutNameLocal(CommandBar& b, const Args& a) {
  WString name = a.StringValue();
  CheckArgument(!name.empty());
  b.State().nameLocal = name;
}

void GetControls(CommandBar& b, const Args&, Result& r) {
  r.SetObject(&b.ControlsObject());
}

void PutEnabled(CommandBar& b, const Args& a) {
  b.State().enabled = a.BoolValue();
}

void PutVisible(CommandBar& b, const Args& a) {
  const bool v = a.BoolValue();
  // Writing the current value succeeds even on a protected bar or a popup, because this test comes
  // before the refusals.
  if (v == b.State().visible) return;
  CheckNotProtected(b, msoBarNoChangeVisible, "Visible");
  // A popup menu shows only through ShowPopup.
  if (b.State().type == kPopupBar) MethodFailed("Visible", "CommandBar");
  b.State().visible = v;
}

void PutPosition(CommandBar& b, const Args& a) {
  const int p = a.IntValue();
  // The range test relies on the order of MsoBarPosition, from msoBarLeft up to msoBarMenuBar.
  CheckArgument(p >= msoBarLeft && p <= msoBarMenuBar);
  if (p == b.State().position) return;
  CheckNotProtected(b, msoBarNoChangeDock, "Position");
  // A menu bar stays one, a popup stays one, and no toolbar becomes either.
  if (b.State().type == kPopupBar) {
    CheckArgument(p == msoBarPopup);
  } else if (b.State().type == kMenuBar) {
    CheckArgument(p != msoBarPopup);
  } else {
    // Popup and menu bar come after msoBarFloating in the enum, so this limits a toolbar to the
    // four docked sides and floating.
    CheckArgument(p <= msoBarFloating);
  }
  // Docking left or right makes a bar vertical, top or bottom horizontal, and each has its own
  // flag. With msoBarNoVerticalDock set, a bar can still go to the bottom or float, but not to the
  // left.
  if (p == msoBarLeft || p == msoBarRight) CheckNotProtected(b, msoBarNoVerticalDock, "Position");
  if (p == msoBarTop || p == msoBarBottom) {
    CheckNotProtected(b, msoBarNoHorizontalDock, "Position");
  }
  b.State().position = p;
}

void PutLeft(CommandBar& b, const Args& a) {
  CheckNotProtected(b, msoBarNoMove, "Left");
  b.State().left = a.IntValue();
}

void PutTop(CommandBar& b, const Args& a) {
  CheckNotProtected(b, msoBarNoMove, "Top");
  b.State().top = a.IntValue();
}

void PutRowIndex(CommandBar& b, const Args& a) {
  const int row = a.IntValue();
  CheckArgument(row >= -1);  // msoBarRowLast is -1
  b.State().rowIndex = row;
}

// Each flag is a single bit, so any combination lies between none and all of them. The setter is
// not itself guarded by the flags, so a client can lift the protection again.
void PutProtection(CommandBar& b, const Args& a) {
  const int p = a.IntValue();
  CheckArgument(p >= msoBarNoProtection && p <= kFullProtection);
  b.State().protection = p;
}

// Gives the 1-based place in the collection, or 0 for a bar outside one, such as a popup's menu.
void GetIndex(CommandBar& b, const Args&, Result& r) {
  int index = 0;
  if (CommandBars* bars = b.Collection()) {
    for (size_t i = 0; i < bars->Bars().size(); ++i) {
      if (bars->Bars()[i].get() == &b) index = static_cast<int>(i + 1);
    }
  }
  r.SetInt(index);
}

void GetWidth(CommandBar& b, const Args&, Result& r) {
  // Computed from the number of controls, hidden ones included: 11 controls give 11 * 23 + 10 =
  // 263.
  r.SetInt(static_cast<int32_t>(b.Items().size() * 23 + 10));
}

void GetHeight(CommandBar&, const Args&, Result& r) {
  r.SetInt(26);
}

// The parent is the collection for a top-level bar, the owning popup for a submenu, and a null
// object for a bar with neither.
void GetParent(CommandBar& b, const Args&, Result& r) {
  if (b.Collection()) {
    r.SetObject(b.Collection());
  } else if (b.OwnerPopup()) {
    r.SetObject(b.OwnerPopup());
  } else {
    r.SetObject(nullptr);
  }
}

void GetApplication(CommandBar& b, const Args&, Result& r) {
  CommandBars* root = b.Root();
  r.SetDispatch(root ? root->Host().ApplicationDispatch() : nullptr);
}

// Refuses built-in bars, and also popup menus, which belong to no collection they could be removed
// from.
void CallDelete(CommandBar& b, const Args&, Result&) {
  if (b.State().builtIn || b.Collection() == nullptr) MethodFailed("Delete", "CommandBar");
  b.Collection()->RemoveBar(b);
}

void CallReset(CommandBar& b, const Args&, Result&) {
  b.ResetToCatalogue();
}

void CallFindControl(CommandBar& b, const Args& a, Result& r) {
  ControlQuery q;
  // The query stores a pointer to this string, so it is declared outside the if block to live
  // until the search is done. Arguments that were not passed leave the query's defaults in place.
  WString tag;
  if (a.Has(0)) q.type = a.Int(0);
  if (a.Has(1)) q.id = a.Int(1);
  if (a.Has(2)) {
    tag = a.String(2);
    q.tag = &tag;
  }
  q.visibleOnly = a.Bool(3, false);
  q.recursive = a.Bool(4, false);
  r.SetObject(b.FindControl(q));
}

void CallShowPopup(CommandBar& b, const Args&, Result&) {
  if (b.State().type != kPopupBar) MethodFailed("ShowPopup", "CommandBar");
}

}  // namespace

// Built once and shared by all bars. Properties listed without a setter, such as BuiltIn, Type and
// Index, are read-only to clients.
const MemberTable& CommandBar::Members() const {
  using B = MemberTableBuilder<CommandBar>;
  static const MemberTable table =
      B().Property("Name", GetText<&BarState::name>, PutName)
          .Property("NameLocal", GetText<&BarState::nameLocal>, PutNameLocal)
          .Property("BuiltIn", GetFlag<&BarState::builtIn>)
          .Property("Controls", GetControls)
          .Property("Enabled", GetFlag<&BarState::enabled>, PutEnabled)
          .Property("Visible", GetFlag<&BarState::visible>, PutVisible)
          .Property("Position", GetNumber<&BarState::position>, PutPosition)
          .Property("Left", GetNumber<&BarState::left>, PutLeft)
          .Property("Top", GetNumber<&BarState::top>, PutTop)
          .Property("RowIndex", GetNumber<&BarState::rowIndex>, PutRowIndex)
          .Property("Protection", GetNumber<&BarState::protection>, PutProtection)
          .Property("Type", GetNumber<&BarState::type>)
          .Property("Index", GetIndex)
          .Property("Width", GetWidth)
          .Property("Height", GetHeight)
          .Property("Parent", GetParent)
          .Property("Application", GetApplication)
          .Call("Delete", {}, CallDelete)
          .Call("Reset", {}, CallReset)
          .Call("FindControl", {"Type", "Id", "Tag", "Visible", "Recursive"}, CallFindControl)
          .Call("ShowPopup", {"x", "y"}, CallShowPopup)
          .Build();
  return table;
}

}  // namespace mev::hostsim
