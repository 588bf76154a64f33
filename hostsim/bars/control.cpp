#include "hostsim/bars/control.h"

#include "hostmodel/office.h"
#include "hostsim/bars/checks.h"
#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"

namespace mev::hostsim {
namespace {

// OnAction "!<ProgID>": the click belongs to that add-in.
bool AddInOfAction(const WString& action, WString& progId) {
  if (action.size() < 4 || action[0] != '!' || action[1] != '<' || action.back() != '>') {
    return false;
  }
  progId = action.substr(2, action.size() - 3);
  return !progId.empty();
}

bool InTree(const CommandBar* bar, const Control* control) {
  for (const CommandBar* b = bar; b != nullptr;) {
    const PopupControl* owner = b->OwnerPopup();
    if (owner == control) return true;
    b = owner ? owner->Bar() : nullptr;
  }
  return false;
}

Ref<Control> CloneTree(const Control& source) {
  ControlState s = source.State();
  Ref<Control> copy = Control::Make(source.SharedSession(), s);
  auto* from = dynamic_cast<const PopupControl*>(&source);
  auto* to = dynamic_cast<PopupControl*>(copy.get());
  if (from && to) {
    for (const auto& child : from->Menu().Items()) to->Menu().Insert(CloneTree(*child), 0);
  }
  return copy;
}

}  // namespace

Control::Control(std::shared_ptr<Session> session, ControlState state)
    : HostObject(std::move(session)), state_(std::move(state)) {}

Ref<Control> Control::Make(std::shared_ptr<Session> session, ControlState state) {
  if (state.type == hostmodel::msoControlButton) {
    return Ref<Control>(new ButtonControl(std::move(session), std::move(state)));
  }
  if (IsComboBoxType(state.type)) {
    return Ref<Control>(new ComboBoxControl(std::move(session), std::move(state)));
  }
  if (state.type == hostmodel::msoControlPopup) {
    return Ref<Control>(new PopupControl(std::move(session), std::move(state)));
  }
  return Ref<Control>(new Control(std::move(session), std::move(state)));
}

ControlState Control::FromCatalogue(const BuiltInControlDef& def) {
  ControlState s;
  s.type = def.type;
  s.id = def.id;
  s.builtIn = true;
  s.caption = Widen(def.caption);
  s.tooltip = Widen(def.tooltip);
  s.faceId = def.faceId == 0 && def.type == hostmodel::msoControlButton ? def.id : def.faceId;
  if (IsComboBoxType(def.type)) s.width = 100;
  return s;
}

std::string Control::ClassName() const {
  if (state_.type == hostmodel::msoControlButton) return "CommandBarButton";
  if (IsComboBoxType(state_.type)) return "CommandBarComboBox";
  if (state_.type == hostmodel::msoControlPopup) return "CommandBarPopup";
  return "CommandBarControl";
}

std::string Control::TraceName() const {
  std::string name = ClassName() + " " + Quote(DisplayName());
  if (!state_.tag.empty()) name += " tag " + Quote(Narrow(state_.tag));
  return name;
}

std::string Control::DisplayName() const {
  if (!state_.caption.empty()) return Narrow(StripAccelerator(state_.caption));
  return state_.builtIn ? "id " + std::to_string(state_.id) : std::string();
}

CommandBars* Control::Root() const noexcept {
  return bar_ ? bar_->Root() : nullptr;
}

bool Control::IsTemporary() const noexcept {
  return state_.temporary || (bar_ != nullptr && bar_->IsTemporary());
}

void Control::ResetBuiltIn() {
  if (!state_.builtIn) return;  // Reset leaves an add-in's own control as it is
  CommandBars* root = Root();
  const BuiltInControlDef* def = FindBuiltInControl(root ? root->HostKey() : "", state_.id);
  if (def == nullptr) return;
  const ControlState fresh = FromCatalogue(*def);
  state_.caption = fresh.caption;
  state_.tooltip = fresh.tooltip;
  state_.faceId = fresh.faceId;
  state_.face.clear();
  state_.onAction.clear();
  state_.tag.clear();
  state_.parameter.clear();
  state_.style = fresh.style;
  state_.state = fresh.state;
  state_.enabled = true;
  state_.visible = true;
}

void Control::DiscardTree() noexcept {
  Discard();
}

void Control::OnDiscard() noexcept {}

void Control::UserClick() {
  RunAction(false);
}

void Control::RunAction(bool cancelled) {
  CommandBars* root = Root();
  if (root == nullptr) return;
  BarHost& host = root->Host();
  WString progId;
  if (AddInOfAction(state_.onAction, progId)) {
    host.Note("the click on " + Quote(DisplayName()) + " goes to the add-in " + Narrow(progId));
    return;
  }
  if (cancelled) {
    if (state_.builtIn || !state_.onAction.empty()) {
      host.Note("the action of " + Quote(DisplayName()) + " was cancelled");
    }
    return;
  }
  if (!state_.onAction.empty()) {
    host.Note(host.HostName() + " runs the macro " + Quote(Narrow(state_.onAction)));
  } else if (state_.builtIn) {
    host.Note(host.HostName() + " runs " + Quote(DisplayName()) + " (built-in " +
              std::to_string(state_.id) + ")");
  }
}

std::span<const IID* const> Control::Iids() const {
  static const IID* const kIids[] = {&IidOf<hostmodel::CommandBarControl>()};
  return kIids;
}

const MemberTable& Control::Members() const {
  return BaseMembers();
}

namespace {

using CB = MemberTableBuilder<Control>;

template <WString ControlState::*Field>
void GetText(Control& c, const Args&, Result& r) {
  r.SetString(c.State().*Field);
}
template <WString ControlState::*Field>
void PutText(Control& c, const Args& a) {
  c.State().*Field = a.StringValue();
}
template <bool ControlState::*Field>
void GetFlag(Control& c, const Args&, Result& r) {
  r.SetBool(c.State().*Field);
}
template <bool ControlState::*Field>
void PutFlag(Control& c, const Args& a) {
  c.State().*Field = a.BoolValue();
}
template <int ControlState::*Field>
void GetNumber(Control& c, const Args&, Result& r) {
  r.SetInt(c.State().*Field);
}

}  // namespace

namespace {

// The members every control has, as Control::BaseMembers lists them.

void GetTooltip(Control& c, const Args&, Result& r) {
  // An unset tooltip shows the caption.
  const ControlState& s = c.State();
  r.SetString(s.tooltip.empty() ? StripAccelerator(s.caption) : s.tooltip);
}

void PutHelpContextId(Control& c, const Args& a) {
  c.State().helpContextId = a.IntValue();
}

void PutPriority(Control& c, const Args& a) {
  const int p = a.IntValue();
  CheckArgument(p >= 0 && p <= 7);
  c.State().priority = p;
}

void PutWidth(Control& c, const Args& a) {
  const int w = a.IntValue();
  CheckArgument(w >= 0 && w <= 32767);
  c.State().width = w;
}

void PutHeight(Control& c, const Args& a) {
  const int h = a.IntValue();
  CheckArgument(h >= 0 && h <= 32767);
  c.State().height = h;
}

void GetIndex(Control& c, const Args&, Result& r) {
  r.SetInt(c.Bar() ? c.Bar()->IndexOf(c) : 0);
}

void GetIsPriorityDropped(Control&, const Args&, Result& r) {
  r.SetBool(false);
}

void GetParent(Control& c, const Args&, Result& r) {
  r.SetObject(c.Bar());
}

void GetApplication(Control& c, const Args&, Result& r) {
  CommandBars* root = c.Root();
  r.SetDispatch(root ? root->Host().ApplicationDispatch() : nullptr);
}

void CallDelete(Control& c, const Args& a, Result&) {
  CommandBar* bar = c.Bar();
  if (bar == nullptr) MethodFailed("Delete", c.ClassName());
  const bool forSession = a.Bool(0, false);
  const int index = bar->IndexOf(c);
  if (forSession && !c.IsTemporary()) bar->SessionDeletions().push_back({index, c.State()});
  Ref<Control> gone = bar->Detach(c);
  gone->DiscardTree();
}

void CallReset(Control& c, const Args&, Result&) {
  c.ResetBuiltIn();
}

void CallExecute(Control& c, const Args&, Result&) {
  c.UserClick();
}

void CallSetFocus(Control&, const Args&, Result&) {}

// The bar a Move or Copy names, the control's own when it names none.
CommandBar* TargetBar(const Control& c, const Args& a) {
  if (!a.Has(0)) return c.Bar();
  return dynamic_cast<CommandBar*>(HostObject::FromUnknown(a.Dispatch(0)));
}

void CallMove(Control& c, const Args& a, Result& r) {
  CommandBar* from = c.Bar();
  if (from == nullptr) MethodFailed("Move", c.ClassName());
  CommandBar* to = TargetBar(c, a);
  if (a.Has(0)) CheckArgument(to != nullptr && !to->Discarded());
  CheckArgument(!InTree(to, &c));  // a popup cannot go into its own menu
  Control* anchor = nullptr;
  if (a.Has(1)) {
    const int before = a.Int(1);
    CheckArgument(before >= 1 && static_cast<size_t>(before) <= to->Items().size() + 1);
    if (static_cast<size_t>(before) <= to->Items().size()) {
      anchor = to->Items()[static_cast<size_t>(before - 1)].get();
    }
  }
  if (anchor == &c) {
    r.SetObject(&c);
    return;
  }
  Ref<Control> moving = from->Detach(c);
  to->Insert(moving, anchor ? to->IndexOf(*anchor) : 0);
  if (to->IsTemporary()) moving->State().temporary = true;
  r.SetObject(moving.get());
}

void CallCopy(Control& c, const Args& a, Result& r) {
  CommandBar* to = TargetBar(c, a);
  CheckArgument(to != nullptr && !to->Discarded());
  int before = 0;
  if (a.Has(1)) {
    before = a.Int(1);
    CheckArgument(before >= 1);
  }
  Control& copy = to->Insert(CloneTree(c), before);
  r.SetObject(&copy);
}

}  // namespace

const MemberTable& Control::BaseMembers() {
  static const MemberTable table =
      CB().Property("Caption", GetText<&ControlState::caption>, PutText<&ControlState::caption>)
          .Property("Tag", GetText<&ControlState::tag>, PutText<&ControlState::tag>)
          .Property("TooltipText", GetTooltip, PutText<&ControlState::tooltip>)
          .Property("DescriptionText", GetText<&ControlState::description>,
                    PutText<&ControlState::description>)
          .Property("HelpFile", GetText<&ControlState::helpFile>, PutText<&ControlState::helpFile>)
          .Property("HelpContextId", GetNumber<&ControlState::helpContextId>, PutHelpContextId)
          .Property("Parameter", GetText<&ControlState::parameter>,
                    PutText<&ControlState::parameter>)
          .Property("OnAction", GetText<&ControlState::onAction>, PutText<&ControlState::onAction>)
          .Property("BeginGroup", GetFlag<&ControlState::beginGroup>,
                    PutFlag<&ControlState::beginGroup>)
          .Property("Enabled", GetFlag<&ControlState::enabled>, PutFlag<&ControlState::enabled>)
          .Property("Visible", GetFlag<&ControlState::visible>, PutFlag<&ControlState::visible>)
          .Property("Priority", GetNumber<&ControlState::priority>, PutPriority)
          .Property("Width", GetNumber<&ControlState::width>, PutWidth)
          .Property("Height", GetNumber<&ControlState::height>, PutHeight)
          .Property("Id", GetNumber<&ControlState::id>)
          .Property("Type", GetNumber<&ControlState::type>)
          .Property("BuiltIn", GetFlag<&ControlState::builtIn>)
          .Property("Index", GetIndex)
          .Property("IsPriorityDropped", GetIsPriorityDropped)
          .Property("Parent", GetParent)
          .Property("Application", GetApplication)
          .Call("Delete", {"Temporary"}, CallDelete)
          .Call("Reset", {}, CallReset)
          .Call("Execute", {}, CallExecute)
          .Call("SetFocus", {}, CallSetFocus)
          .Call("Move", {"Bar", "Before"}, CallMove)
          .Call("Copy", {"Bar", "Before"}, CallCopy)
          .Build();
  return table;
}

}  // namespace mev::hostsim
