/*
 * Implements the combo box, drop-down and edit controls of a command bar: their text, their item
 * list and the 1-based index of the chosen item, where 0 means none. Simulated user input enters
 * through UserType and UserChoose, which update the state and then raise Change. Property writes
 * from a client come through the member table at the end and change the same state without raising
 * it. RaiseChange notifies this box and those sharing its tag, through the connection point each
 * box holds. Code that edits the list has to keep the chosen index in step.
 */
#include "hostmodel/office.h"
#include "hostsim/bars/checks.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"

namespace mev::hostsim {
namespace {

// Office keeps the lists of its own combo boxes (Font, Font Size) to itself, and an edit box
// has no list to shape.
void RefuseOnBuiltIn(const Control& c, const char* member) {
  if (c.State().builtIn) MethodFailed(member, "_CommandBarComboBox");
}

void RefuseOnEdit(const Control& c, const char* member) {
  if (c.State().type == hostmodel::msoControlEdit) MethodFailed(member, "_CommandBarComboBox");
}

// A 1-based index into the list, refused outside it.
size_t ItemAt(const ControlState& s, int index) {
  // The lower bound is tested first, because a negative index cast to size_t would become a huge
  // number. With three items, 1 to 3 are accepted and give offsets 0 to 2.
  CheckArgument(index >= 1 && static_cast<size_t>(index) <= s.list.size());
  return static_cast<size_t>(index - 1);
}

}  // namespace

// The connection point belongs to events_; the pointer is kept so that RaiseChange can count sinks
// and fire without looking the point up by its IID.
ComboBoxControl::ComboBoxControl(std::shared_ptr<Session> session, ControlState state)
    : Control(std::move(session), std::move(state)),
      changePoint_(&events_.AddPoint(IidOf<hostmodel::_CommandBarComboBoxEvents>(),
                                     "_CommandBarComboBoxEvents")) {}

// Hands out the events_ member for connection point requests, since that interface is implemented
// there and not by the box itself. Null means the interface is not one of the extras.
IUnknown* ComboBoxControl::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) {
    return static_cast<IConnectionPointContainer*>(&events_);
  }
  return nullptr;
}

void ComboBoxControl::OnDiscard() noexcept {
  events_.DropSinks();
}

// An index of 0 appends; otherwise the item goes in before the one at that 1-based position. With
// three items, 1 to 4 are valid and 4 also appends.
void ComboBoxControl::AddItem(const WString& text, int index) {
  RefuseOnEdit(*this, "AddItem");
  RefuseOnBuiltIn(*this, "AddItem");
  const int count = static_cast<int>(state_.list.size());
  if (index == 0) index = count + 1;
  CheckArgument(index >= 1 && index <= count + 1);
  state_.list.insert(state_.list.begin() + (index - 1), text);
  // Keeps the same item chosen when it moves down. If item 2 is chosen, inserting at 1 or 2 makes
  // the index 3, while inserting at 3 leaves it at 2.
  if (state_.listIndex >= index) ++state_.listIndex;
}

// Sets the index and text together without raising Change; UserChoose adds the event. Index 0
// clears the choice and empties the text.
void ComboBoxControl::SetListIndex(int index) {
  CheckArgument(index >= 0 && static_cast<size_t>(index) <= state_.list.size());
  state_.listIndex = index;
  state_.text = index == 0 ? WString() : state_.list[static_cast<size_t>(index - 1)];
}

void ComboBoxControl::UserType(const WString& text) {
  if (state_.type == hostmodel::msoControlDropdown) {
    // A drop-down list takes only its own items.
    for (size_t i = 0; i < state_.list.size(); ++i) {
      if (state_.list[i] == text) {
        // UserChoose sets the text and raises Change, so this path returns without reaching the
        // code below.
        UserChoose(static_cast<int>(i + 1));
        return;
      }
    }
    // Throws every time, so a drop-down list does not go on to accept free text, and its state is
    // unchanged.
    CheckArgument(false);
  }
  state_.text = text;
  state_.listIndex = 0;
  // The loop does not stop at a match, so the last duplicate is chosen: typing A into a list of A,
  // B, A gives index 3. Text that matches no item stays, with index 0.
  for (size_t i = 0; i < state_.list.size(); ++i) {
    if (state_.list[i] == text) state_.listIndex = static_cast<int>(i + 1);
  }
  RaiseChange();
}

// Index 0 is refused here, though SetListIndex takes it, because a user picks an actual item.
// Choosing the item that is already chosen raises Change again.
void ComboBoxControl::UserChoose(int index) {
  CheckArgument(index >= 1 && static_cast<size_t>(index) <= state_.list.size());
  SetListIndex(index);
  RaiseChange();
}

// The change goes to the boxes that are listened to when it happens: a sink that an add-in
// connects to another box while handling it hears the next change, not this one.
void ComboBoxControl::RaiseChange() {
  // A handler may delete this control, so a reference is held until all targets have been served.
  Ref<Control> keep(this);
  CommandBars* root = Root();
  std::vector<Ref<ComboBoxControl>> targets;
  const auto listened = [](const ComboBoxControl& box) {
    return box.changePoint_->SinkCount() != 0;
  };
  if (root != nullptr) {
    const WString tag = state_.tag;
    root->Host().ForEachCommandBars([&](CommandBars& bars) {
      bars.ForEachControl([&](Control& c) {
        auto* box = dynamic_cast<ComboBoxControl*>(&c);
        // Boxes on any of the host's command bars count as the same control when their tags are
        // equal. An empty tag matches nothing, or all untagged boxes would hear each other's
        // changes.
        if (box != nullptr && (box == this || (!tag.empty() && c.State().tag == tag)) &&
            listened(*box)) {
          targets.emplace_back(box);
        }
        return true;
      });
    });
  } else if (listened(*this)) {
    // A box that is not attached to a command bar tree has no host to search, so it can notify
    // just its own listeners.
    targets.emplace_back(this);
  }
  for (auto& target : targets) {
    // An earlier handler in this loop may have deleted this target or disconnected its sink, so
    // both are checked again right before the call.
    if (target->Discarded() || target->changePoint_->SinkCount() == 0) continue;
    VARIANT arg;
    VariantInit(&arg);
    V_VT(&arg) = VT_DISPATCH;
    // The argument is the box that changed, not the target, so a sink on another box with the same
    // tag learns where the change came from.
    V_DISPATCH(&arg) = static_cast<IDispatch*>(this);
    AddRef();
    target->changePoint_->Raise(hostmodel::dispid::kCommandBarComboBoxChange, {&arg, 1});
    Release();
  }
}

std::span<const IID* const> ComboBoxControl::Iids() const {
  static const IID* const kIids[] = {&IidOf<hostmodel::CommandBarControl>(),
                                     &IidOf<hostmodel::_CommandBarComboBox>()};
  return kIids;
}

namespace {

// The box's members, as ComboBoxControl::Members lists them.

template <int ControlState::*Field>
void GetNumber(ComboBoxControl& c, const Args&, Result& r) {
  // The field is a template argument, so each property gets its own plain function of the form the
  // member table takes.
  r.SetInt(c.State().*Field);
}

void PutStyle(ComboBoxControl& c, const Args& a) {
  const int s = a.IntValue();
  CheckArgument(s == hostmodel::msoComboNormal || s == hostmodel::msoComboLabel);
  c.State().comboStyle = s;
}

void GetText(ComboBoxControl& c, const Args&, Result& r) {
  r.SetString(c.State().text);
}

// The text chooses the item that it is, if any: the last one so named.
void PutText(ComboBoxControl& c, const Args& a) {
  ControlState& s = c.State();
  s.text = a.StringValue();
  // The index stays 0 if no item matches, and the text is kept as free text. No Change is raised
  // here, unlike in UserType.
  s.listIndex = 0;
  for (size_t i = 0; i < s.list.size(); ++i) {
    if (s.list[i] == s.text) s.listIndex = static_cast<int>(i + 1);
  }
}

void PutDropDownLines(ComboBoxControl& c, const Args& a) {
  RefuseOnEdit(c, "DropDownLines");
  RefuseOnBuiltIn(c, "DropDownLines");
  const int n = a.IntValue();
  CheckArgument(n >= 0 && n <= 32767);
  c.State().dropDownLines = n;
}

void PutDropDownWidth(ComboBoxControl& c, const Args& a) {
  RefuseOnEdit(c, "DropDownWidth");
  RefuseOnBuiltIn(c, "DropDownWidth");
  const int w = a.IntValue();
  CheckArgument(w >= -1 && w <= 32767);  // -1: as wide as the widest item
  c.State().dropDownWidth = w;
}

void PutListIndex(ComboBoxControl& c, const Args& a) {
  c.SetListIndex(a.IntValue());
}

void PutListHeaderCount(ComboBoxControl& c, const Args& a) {
  RefuseOnBuiltIn(c, "ListHeaderCount");
  const int n = a.IntValue();
  // Adding 1 to both sides lets -1 pass the unsigned comparison. With three items, -1 becomes 0
  // and 3 becomes 4, both within the limit of 4, while 4 becomes 5 and is refused.
  CheckArgument(n >= -1 && static_cast<size_t>(n + 1) <= c.State().list.size() + 1);
  c.State().listHeaderCount = n;
}

void GetListCount(ComboBoxControl& c, const Args&, Result& r) {
  r.SetInt(static_cast<int32_t>(c.State().list.size()));
}

void GetList(ComboBoxControl& c, const Args& a, Result& r) {
  r.SetString(c.State().list[ItemAt(c.State(), a.Int(0))]);
}

void PutList(ComboBoxControl& c, const Args& a) {
  c.State().list[ItemAt(c.State(), a.Int(0))] = a.StringValue();
}

void CallAddItem(ComboBoxControl& c, const Args& a, Result&) {
  // AddItem reads 0 as "no index given", so a 0 that the caller did pass must be refused here
  // first.
  if (a.Has(1)) CheckArgument(a.Int(1) >= 1);
  c.AddItem(a.String(0), a.Int(1, 0));
}

void CallRemoveItem(ComboBoxControl& c, const Args& a, Result&) {
  RefuseOnBuiltIn(c, "RemoveItem");
  ControlState& s = c.State();
  const int i = a.Int(0);
  // ItemAt throws on a bad index before erase runs, so a refused call leaves the list as it was.
  s.list.erase(s.list.begin() + static_cast<std::ptrdiff_t>(ItemAt(s, i)));
  // With item 3 chosen, removing item 3 leaves no choice, removing item 1 makes the index 2, and
  // removing item 4 changes nothing.
  if (s.listIndex == i) {
    s.listIndex = 0;
  } else if (s.listIndex > i) {
    --s.listIndex;
  }
}

void CallClear(ComboBoxControl& c, const Args&, Result&) {
  RefuseOnBuiltIn(c, "Clear");
  ControlState& s = c.State();
  s.list.clear();
  s.listIndex = 0;
  s.text.clear();
}

}  // namespace

// The table is built once and shared by all boxes, on top of the members common to every control.
// A property without a setter, such as ListCount, is read-only.
const MemberTable& ComboBoxControl::Members() const {
  using B = MemberTableBuilder<ComboBoxControl>;
  static const MemberTable table =
      B().Include(BaseMembers())
          .Property("Style", GetNumber<&ControlState::comboStyle>, PutStyle)
          .Property("Text", GetText, PutText)
          .Property("DropDownLines", GetNumber<&ControlState::dropDownLines>, PutDropDownLines)
          .Property("DropDownWidth", GetNumber<&ControlState::dropDownWidth>, PutDropDownWidth)
          .Property("ListIndex", GetNumber<&ControlState::listIndex>, PutListIndex)
          .Property("ListHeaderCount", GetNumber<&ControlState::listHeaderCount>,
                    PutListHeaderCount)
          .Property("ListCount", GetListCount)
          .Property("List", GetList, PutList, {"Index"})
          .Call("AddItem", {"Text", "Index"}, CallAddItem)
          .Call("RemoveItem", {"Index"}, CallRemoveItem)
          .Call("Clear", {}, CallClear)
          .Build();
  return table;
}

}  // namespace mev::hostsim
