#include "hostsim/bars/command_bars.h"

#include "hostmodel/office.h"
#include "hostsim/bars/checks.h"
#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/control.h"
#include "hostsim/bars/control_collection.h"

namespace mev::hostsim {

bool ControlQuery::Matches(const Control& c) const {
  const ControlState& s = c.State();
  if (type >= 0 && s.type != type) return false;
  if (id >= 0 && s.id != id) return false;
  if (tag != nullptr && s.tag != *tag) return false;
  if (visibleOnly && !s.visible) return false;
  return true;
}

CommandBars::CommandBars(std::shared_ptr<Session> session, BarHost& host, std::string hostKey,
                         WindowKind kind)
    : HostObject(std::move(session)), host_(host), hostKey_(std::move(hostKey)), kind_(kind) {
  events_.AddPoint(IidOf<hostmodel::_CommandBarsEvents>(), "_CommandBarsEvents");
}

std::string CommandBars::TraceName() const {
  return kind_ == WindowKind::kInspector ? "CommandBars (inspector)" : "CommandBars";
}

CommandBar* CommandBars::Find(WStringView name) const noexcept {
  for (const auto& bar : bars_) {
    if (EqualsNoCase(WStringView(bar->State().name), name)) return bar.get();
  }
  return nullptr;
}

CommandBar& CommandBars::AddBar(WString name, int position, bool menuBar, bool temporary) {
  CheckArgument(position >= hostmodel::msoBarLeft && position <= hostmodel::msoBarMenuBar);
  if (name.empty()) {
    for (int n = 1;; ++n) {
      WString candidate = Widen("Custom " + std::to_string(n));
      if (Find(candidate) == nullptr) {
        name = std::move(candidate);
        break;
      }
    }
  } else if (Find(name) != nullptr) {
    CheckArgument(false);  // Office refuses a name that is in use
  }
  BarState s;
  s.name = name;
  s.nameLocal = name;
  s.temporary = temporary;
  s.position = menuBar ? hostmodel::msoBarMenuBar : position;
  s.type = menuBar ? kMenuBar : position == hostmodel::msoBarPopup ? kPopupBar : kNormalBar;
  s.visible = false;  // a new bar shows only when told to
  return AdoptBar(MakeRef<CommandBar>(SharedSession(), std::move(s)));
}

CommandBar& CommandBars::AdoptBar(Ref<CommandBar> bar) {
  bar->AttachTo(this);
  bars_.push_back(std::move(bar));
  return *bars_.back();
}

void CommandBars::RemoveBar(CommandBar& bar) {
  for (auto it = bars_.begin(); it != bars_.end(); ++it) {
    if (it->get() == &bar) {
      Ref<CommandBar> keep = *it;
      bars_.erase(it);
      keep->AttachTo(static_cast<CommandBars*>(nullptr));
      keep->DiscardTree();
      return;
    }
  }
}

void CommandBars::LoadCatalogue() {
  for (const BuiltInBarDef& def : CatalogueFor(hostKey_, kind_).bars) {
    BarState s;
    s.name = Widen(def.name);
    s.nameLocal = s.name;
    s.builtIn = true;
    s.position = def.position;
    s.visible = def.visible;
    s.type = def.type;
    CommandBar& bar = AdoptBar(MakeRef<CommandBar>(SharedSession(), std::move(s)));
    bar.Populate(def.controls, hostKey_);
  }
}

bool CommandBars::ForEachControl(const std::function<bool(Control&)>& fn) const {
  for (const auto& bar : bars_) {
    if (!bar->ForEachControl(fn)) return false;
  }
  return true;
}

Control* CommandBars::FindFirst(const ControlQuery& query) const {
  Control* found = nullptr;
  ForEachControl([&](Control& c) {
    if (!query.Matches(c)) return true;
    found = &c;
    return false;
  });
  return found;
}

void CommandBars::DiscardAll() noexcept {
  std::vector<Ref<CommandBar>> bars;
  bars.swap(bars_);
  for (auto& bar : bars) {
    bar->AttachTo(static_cast<CommandBars*>(nullptr));
    bar->DiscardTree();
  }
  Discard();
}

void CommandBars::OnDiscard() noexcept {
  events_.DropSinks();
}

IUnknown* CommandBars::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) {
    return static_cast<IConnectionPointContainer*>(&events_);
  }
  return nullptr;
}

std::span<const IID* const> CommandBars::Iids() const {
  static const IID* const kIids[] = {&IidOf<hostmodel::_CommandBars>()};
  return kIids;
}

namespace {

ControlQuery QueryFrom(const Args& a, WString& tagStore, size_t recursiveArg) {
  ControlQuery q;
  if (a.Has(0)) q.type = a.Int(0);
  if (a.Has(1)) q.id = a.Int(1);
  if (a.Has(2)) {
    tagStore = a.String(2);
    q.tag = &tagStore;
  }
  q.visibleOnly = a.Bool(3, false);
  if (recursiveArg != 0) q.recursive = a.Bool(recursiveArg, false);
  return q;
}

CommandBar& ItemOf(const CommandBars& self, const Args& a) {
  const VARIANT* index = Deref(a.At(0));
  if (index != nullptr && (V_VT(index) & ~VT_BYREF) == VT_BSTR) {
    CommandBar* bar = self.Find(a.String(0));
    if (bar == nullptr) throw HostError(hr::kOutOfRange, "Subscript out of range");
    return *bar;
  }
  const int i = a.Int(0);
  if (i < 1 || static_cast<size_t>(i) > self.Bars().size()) {
    throw HostError(hr::kOutOfRange, "Subscript out of range");
  }
  return *self.Bars()[static_cast<size_t>(i - 1)];
}

}  // namespace

namespace {

// Every control that matches, as a collection; Nothing when none does.
void CallFindControls(CommandBars& s, const Args& a, Result& r) {
  WString tag;
  const ControlQuery q = QueryFrom(a, tag, 0);
  std::vector<Ref<Control>> found;
  s.ForEachControl([&](Control& c) {
    if (q.Matches(c)) found.emplace_back(&c);
    return true;
  });
  if (found.empty()) {
    r.SetObject(nullptr);
    return;
  }
  auto list = MakeRef<ControlCollection>(s.SharedSession(), std::move(found));
  r.SetObject(list.get());
}

// The first visible menu bar.
void GetActiveMenuBar(CommandBars& s, const Args&, Result& r) {
  CommandBar* menu = nullptr;
  for (const auto& b : s.Bars()) {
    if (b->State().type == kMenuBar && b->State().visible) {
      menu = b.get();
      break;
    }
  }
  r.SetObject(menu);
}

}  // namespace

const MemberTable& CommandBars::Members() const {
  static const MemberTable table =
      MemberTableBuilder<CommandBars>()
          .Default("Item", {"Index"},
                   [](CommandBars& s, const Args& a, Result& r) { r.SetObject(&ItemOf(s, a)); })
          .Property("Count", [](CommandBars& s, const Args&,
                                Result& r) { r.SetInt(static_cast<int32_t>(s.bars_.size())); })
          .Call("Add", {"Name", "Position", "MenuBar", "Temporary"},
                [](CommandBars& s, const Args& a, Result& r) {
                  CommandBar& bar = s.AddBar(a.String(0, {}), a.Int(1, hostmodel::msoBarFloating),
                                             a.Bool(2, false), a.Bool(3, false));
                  r.SetObject(&bar);
                })
          .Call("FindControl", {"Type", "Id", "Tag", "Visible"},
                [](CommandBars& s, const Args& a, Result& r) {
                  WString tag;
                  const ControlQuery q = QueryFrom(a, tag, 0);
                  r.SetObject(s.FindFirst(q));
                })
          .Call("FindControls", {"Type", "Id", "Tag", "Visible"}, CallFindControls)
          .Property("ActiveMenuBar", GetActiveMenuBar)
          .Property("Application", [](CommandBars& s, const Args&,
                                      Result& r) { r.SetDispatch(s.host_.ApplicationDispatch()); })
          .Property("Parent", [](CommandBars& s, const Args&,
                                 Result& r) { r.SetDispatch(s.host_.ApplicationDispatch()); })
          .Build();
  return table;
}

}  // namespace mev::hostsim
