#include "hostmodel/office.h"
#include "hostsim/bars/checks.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"

namespace mev::hostsim {

ComboBoxControl::ComboBoxControl(std::shared_ptr<Session> session, ControlState state)
    : Control(std::move(session), std::move(state)),
      changePoint_(&events_.AddPoint(IidOf<hostmodel::_CommandBarComboBoxEvents>(),
                                     "_CommandBarComboBoxEvents")) {}

IUnknown* ComboBoxControl::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) {
    return static_cast<IConnectionPointContainer*>(&events_);
  }
  return nullptr;
}

void ComboBoxControl::OnDiscard() noexcept {
  events_.DropSinks();
}

// Office keeps the lists of its own combo boxes (Font, Font Size) to itself, and an edit box
// has no list to shape.
void ComboBoxControl::RefuseOnBuiltIn(const char* member) const {
  if (state_.builtIn) MethodFailed(member, "_CommandBarComboBox");
}

void ComboBoxControl::RefuseOnEdit(const char* member) const {
  if (state_.type == hostmodel::msoControlEdit) MethodFailed(member, "_CommandBarComboBox");
}

void ComboBoxControl::AddItem(const WString& text, int index) {
  RefuseOnEdit("AddItem");
  RefuseOnBuiltIn("AddItem");
  const int count = static_cast<int>(state_.list.size());
  if (index == 0) index = count + 1;
  CheckArgument(index >= 1 && index <= count + 1);
  state_.list.insert(state_.list.begin() + (index - 1), text);
  if (state_.listIndex >= index) ++state_.listIndex;
}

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
        UserChoose(static_cast<int>(i + 1));
        return;
      }
    }
    CheckArgument(false);
  }
  state_.text = text;
  state_.listIndex = 0;
  for (size_t i = 0; i < state_.list.size(); ++i) {
    if (state_.list[i] == text) state_.listIndex = static_cast<int>(i + 1);
  }
  RaiseChange();
}

void ComboBoxControl::UserChoose(int index) {
  CheckArgument(index >= 1 && static_cast<size_t>(index) <= state_.list.size());
  SetListIndex(index);
  RaiseChange();
}

// The change goes to the boxes that are listened to when it happens: a sink that an add-in
// connects to another box while handling it hears the next change, not this one.
void ComboBoxControl::RaiseChange() {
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
        if (box != nullptr && (box == this || (!tag.empty() && c.State().tag == tag)) &&
            listened(*box)) {
          targets.emplace_back(box);
        }
        return true;
      });
    });
  } else if (listened(*this)) {
    targets.emplace_back(this);
  }
  for (auto& target : targets) {
    if (target->Discarded() || target->changePoint_->SinkCount() == 0) continue;
    VARIANT arg;
    VariantInit(&arg);
    V_VT(&arg) = VT_DISPATCH;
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

const MemberTable& ComboBoxControl::Members() const {
  using B = MemberTableBuilder<ComboBoxControl>;
  static const MemberTable table =
      B().Include(BaseMembers())
          .Property(
              "Style",
              [](ComboBoxControl& c, const Args&, Result& r) { r.SetInt(c.state_.comboStyle); },
              [](ComboBoxControl& c, const Args& a) {
                const int s = a.IntValue();
                CheckArgument(s == hostmodel::msoComboNormal || s == hostmodel::msoComboLabel);
                c.state_.comboStyle = s;
              })
          .Property(
              "Text",
              [](ComboBoxControl& c, const Args&, Result& r) { r.SetString(c.state_.text); },
              [](ComboBoxControl& c, const Args& a) {
                c.state_.text = a.StringValue();
                c.state_.listIndex = 0;
                for (size_t i = 0; i < c.state_.list.size(); ++i) {
                  if (c.state_.list[i] == c.state_.text)
                    c.state_.listIndex = static_cast<int>(i + 1);
                }
              })
          .Property(
              "DropDownLines",
              [](ComboBoxControl& c, const Args&, Result& r) { r.SetInt(c.state_.dropDownLines); },
              [](ComboBoxControl& c, const Args& a) {
                c.RefuseOnEdit("DropDownLines");
                c.RefuseOnBuiltIn("DropDownLines");
                const int n = a.IntValue();
                CheckArgument(n >= 0 && n <= 32767);
                c.state_.dropDownLines = n;
              })
          .Property(
              "DropDownWidth",
              [](ComboBoxControl& c, const Args&, Result& r) { r.SetInt(c.state_.dropDownWidth); },
              [](ComboBoxControl& c, const Args& a) {
                c.RefuseOnEdit("DropDownWidth");
                c.RefuseOnBuiltIn("DropDownWidth");
                const int w = a.IntValue();
                CheckArgument(w >= -1 && w <= 32767);  // -1: as wide as the widest item
                c.state_.dropDownWidth = w;
              })
          .Property(
              "ListIndex",
              [](ComboBoxControl& c, const Args&, Result& r) { r.SetInt(c.state_.listIndex); },
              [](ComboBoxControl& c, const Args& a) { c.SetListIndex(a.IntValue()); })
          .Property(
              "ListHeaderCount",
              [](ComboBoxControl& c, const Args&, Result& r) {
                r.SetInt(c.state_.listHeaderCount);
              },
              [](ComboBoxControl& c, const Args& a) {
                c.RefuseOnBuiltIn("ListHeaderCount");
                const int n = a.IntValue();
                CheckArgument(n >= -1 && static_cast<size_t>(n + 1) <= c.state_.list.size() + 1);
                c.state_.listHeaderCount = n;
              })
          .Property("ListCount",
                    [](ComboBoxControl& c, const Args&, Result& r) {
                      r.SetInt(static_cast<int32_t>(c.state_.list.size()));
                    })
          .Property(
              "List",
              [](ComboBoxControl& c, const Args& a, Result& r) {
                const int i = a.Int(0);
                CheckArgument(i >= 1 && static_cast<size_t>(i) <= c.state_.list.size());
                r.SetString(c.state_.list[static_cast<size_t>(i - 1)]);
              },
              [](ComboBoxControl& c, const Args& a) {
                const int i = a.Int(0);
                CheckArgument(i >= 1 && static_cast<size_t>(i) <= c.state_.list.size());
                c.state_.list[static_cast<size_t>(i - 1)] = a.StringValue();
              },
              {"Index"})
          .Call("AddItem", {"Text", "Index"},
                [](ComboBoxControl& c, const Args& a, Result&) {
                  if (a.Has(1)) CheckArgument(a.Int(1) >= 1);
                  c.AddItem(a.String(0), a.Int(1, 0));
                })
          .Call("RemoveItem", {"Index"},
                [](ComboBoxControl& c, const Args& a, Result&) {
                  c.RefuseOnBuiltIn("RemoveItem");
                  const int i = a.Int(0);
                  CheckArgument(i >= 1 && static_cast<size_t>(i) <= c.state_.list.size());
                  c.state_.list.erase(c.state_.list.begin() + (i - 1));
                  if (c.state_.listIndex == i) {
                    c.state_.listIndex = 0;
                  } else if (c.state_.listIndex > i) {
                    --c.state_.listIndex;
                  }
                })
          .Call("Clear", {},
                [](ComboBoxControl& c, const Args&, Result&) {
                  c.RefuseOnBuiltIn("Clear");
                  c.state_.list.clear();
                  c.state_.listIndex = 0;
                  c.state_.text.clear();
                })
          .Build();
  return table;
}

}  // namespace mev::hostsim
