// Putting the module's command bars and built-in control hooks into the host, and taking
// them out again. The bar and control components carry the work of each step; the module
// walks them, decides per host what is built, and cleans up after earlier designs.
#include "framework/buildup/module_buildup.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/addin/addin_state.h"
#include "framework/addin/factory.h"
#include "framework/addin/framework_errors.h"
#include "framework/addin/module.h"
#include "framework/bars/bar_records.h"
#include "framework/bars/builtin_control.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/bars/save_clipboard.h"
#include "framework/buildup/build_pass.h"
#include "framework/buildup/position_slots.h"
#include "framework/host/host_calls.h"
#include "framework/outlook/outlook_rules.h"
#include "hostwrappers/outlook_application.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/scope_exit.h"
#include "platform/os/registry.h"

namespace mev {

namespace {

// The module's components in their order, as a copy: a handler called on the way (OnError) may
// add components to the module.
std::vector<vcl::TComponent*> ComponentsOf(const TmevCOMAddInModule& module) {
  return module.ComponentList();
}

// The tags of the design's controls, popups included, as views of the stored tags, with their
// positions by hash: what the sweep of the records looks up once per record. The views are
// valid while the design stays as it is, which the sweep that builds them relies on.
class TTagsInUse {
 public:
  explicit TTagsInUse(TmevCOMAddInModule& module) {
    for (vcl::TComponent* c : ComponentsOf(module)) {
      if (const auto* bar = dynamic_cast<const TmevCommandBar*>(c)) Collect(*bar->Controls());
    }
    slots_.Reserve(tags_.size());
    for (std::size_t i = 0; i < tags_.size(); ++i) {
      slots_.Add(TmevPositionSlots::HashOf(tags_[i]), i);
    }
  }

  // Whether a control of the design holds the tag that a record's name stands for. A name of
  // ASCII letters is compared as it is (widening it gives the tag), any other one widened.
  bool Holds(std::string_view name, WideString& widened) const {
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
      widened = ToWide(name);
      return Holds(WideStringView(widened));
    }
    return slots_.Find(TmevPositionSlots::HashOf(name), [&](std::size_t i) {
      const WideStringView tag = tags_[i];
      return tag.size() == name.size() &&
             std::equal(name.begin(), name.end(), tag.begin(),
                        [](char n, OLECHAR t) { return static_cast<unsigned char>(n) == t; });
    }) != TmevPositionSlots::kNone;
  }

 private:
  bool Holds(WideStringView tag) const {
    return slots_.Find(TmevPositionSlots::HashOf(tag),
                       [&](std::size_t i) { return tags_[i] == tag; }) != TmevPositionSlots::kNone;
  }
  void Collect(const TmevCommandBarControls& controls) {
    for (int i = 0; i < controls.Count(); ++i) {
      const TmevCommandBarControl& control = *controls.Control(i);
      tags_.push_back(control.StoredOfficeTag());
      if (const TmevCommandBarControls* nested = control.NestedControls()) Collect(*nested);
    }
  }

  std::vector<WideStringView> tags_;
  TmevPositionSlots slots_;
};

ComPtr<IUnknown> IdentityOf(IUnknown* object) {
  return host_calls::Query<IUnknown>(object);
}

bool WasSwept(const TmevBuildPassState& sweep, const ComPtr<IUnknown>& collection) {
  for (const ComPtr<IUnknown>& swept : sweep.swept) {
    if (swept.get() == collection.get()) return true;
  }
  return false;
}

// Puts the user's clipboard back after a bar's controls were placed, also when placing failed;
// a failure to put it back goes to the module's error handler, never further.
void RestoreClipboard(TmevCOMAddInModule& module, TSaveClipboard& keeper) noexcept {
  try {
    keeper.Restore();
  } catch (const std::exception& e) {
    try {
      module.DoError(e);
    } catch (...) {
    }
  } catch (...) {
  }
}

// Adds the bar to the host's collection as the design gives it.
ComPtr<hostmodel::CommandBar> AddHostBar(TmevCOMAddInModule& module, TmevCommandBar& bar) {
  if (!module.CommandBars) return {};
  const OleVariant added = host_calls::Call(
      module.CommandBars.get(), "Add",
      {OleVariant(bar.StoredCommandBarName()), OleVariant(static_cast<int>(bar.Position())),
       OleVariant::Missing(), OleVariant(bar.Temporary())});
  return host_calls::Query<hostmodel::CommandBar>(host_calls::DispatchOf(added).get());
}

// A persistent bar that the host lacks although its record holds the design's revision: it was
// added with this design before and the user has deleted it since. It stays deleted, as the
// user's removed controls do, until the revision changes.
bool DeletedByUser(TmevCOMAddInModule& module, TmevCommandBar& bar) {
  if (bar.Temporary()) return false;
  const auto record =
      bar_records::Read(module.GetAddInKey(), bar_records::TRecordFolder::kCommandBars,
                        ToAnsi(bar.StoredCommandBarName()), false);
  return record.value && *record.value == bar.FRevision;
}

void AddAndName(TmevCOMAddInModule& module, TmevCommandBar& bar) {
  try {
    bar.FHostBar = AddHostBar(module, bar);
    if (!bar.FHostBar) return;
    bar.FHostBarNew = true;
    bar.FNewHostBarCount = 0;
    if (!bar.StoredCommandBarName().empty()) {
      // The host keeps the name a bar is added with, as its local name too.
      const WideString& name = bar.StoredCommandBarName();
      bar.NoteNewHostBarName(name);
      build_pass::NoteAddedBar(module, bar.FHostBar, name, name);
      return;
    }
    // Without a name the host gave one. A failing read has been reported already; a local name
    // never read is not written, and the pass reads the names again instead of knowing this bar
    // by an empty one.
    const WideString name = bar.CommandBarName();
    if (name.empty()) {
      build_pass::ForgetBars(module);
      return;
    }
    bar.SetNameLocal(name);
    build_pass::NoteAddedBar(module, bar.FHostBar, name, name);
  } catch (...) {
    // The host may hold a bar that the pass does not know of: it reads the names again.
    build_pass::ForgetBars(module);
    throw;
  }
}

// Every built-in control hook of the module, in component order.
void HookBuiltInControls(TmevCOMAddInModule& module) {
  for (vcl::TComponent* c : ComponentsOf(module)) {
    if (auto* builtIn = dynamic_cast<TmevBuiltInControl*>(c)) HookBuiltInControl(module, *builtIn);
  }
}

bool IsOutlookBar(const vcl::TComponent* c) {
  return dynamic_cast<const TmevOlExplorerCommandbar*>(c) != nullptr ||
         dynamic_cast<const TmevOlInspectorCommandBar*>(c) != nullptr;
}

// The temporary explorer bars whose placement is kept between runs.
template <class Fn>
void ForEachKeptExplorerBar(TmevCOMAddInModule& module, Fn fn) {
  for (vcl::TComponent* c : ComponentsOf(module)) {
    auto* bar = dynamic_cast<TmevOlExplorerCommandbar*>(c);
    if (bar == nullptr || bar->IsBuiltIn() || !bar->Temporary()) continue;
    fn(*bar);
  }
}

std::string PlacementKey(TmevCOMAddInModule& module, TmevCommandBar& bar) {
  return addin_state::ExplorerBarKey(module.GetAddInKey(), ToAnsi(bar.StoredCommandBarName()));
}

// Deletes the host controls of the orphaned records that are found, and their records.
void DeleteOrphans(TmevCOMAddInModule& module, TmevCommandBar& Bar, const std::string& AddInKey,
                   const std::vector<std::pair<std::string, WideString>>& Orphans) {
  os::TRegistry reg;
  reg.SetSaveOnClose(bar_records::SavesOnClose());
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(addin_state::ControlsKey(AddInKey), false)) return;
  for (const auto& [name, tag] : Orphans) {
    ComPtr<IDispatch> found;
    if (Bar.FHostBar) {
      found = host_calls::DispatchOf(
          host_calls::Call(Bar.FHostBar.get(), "FindControl",
                           {OleVariant::Missing(), OleVariant::Missing(), OleVariant(tag),
                            OleVariant::Missing(), OleVariant(true)}));
    }
    if (!found && module.CommandBars) {
      found = host_calls::DispatchOf(host_calls::Call(
          module.CommandBars.get(), "FindControl",
          {OleVariant::Missing(), OleVariant::Missing(), OleVariant(tag), OleVariant::Missing()}));
    }
    if (!found) continue;  // the record stays until the control turns up
    host_calls::Call(found.get(), "Delete", {OleVariant(false)});
    reg.DeleteValue(name);
    bar_records::ForgetCached();
  }
  reg.CloseKey();
}

}  // namespace

bool ControlTagExists(const TmevCommandBarControls& Controls, WideStringView Tag) {
  for (int i = 0; i < Controls.Count(); ++i) {
    const TmevCommandBarControl& control = *Controls.Control(i);
    if (control.StoredOfficeTag() == Tag) return true;
    const TmevCommandBarControls* nested = control.NestedControls();
    if (nested != nullptr && ControlTagExists(*nested, Tag)) return true;
  }
  return false;
}

void TmevCOMAddInModule::BuildCommandBars() {
  TmevBuildPass pass(*this);
  for (vcl::TComponent* c : ComponentsOf(*this)) {
    if (dynamic_cast<TmevOlInspectorCommandBar*>(c) != nullptr) continue;  // per inspector
    if (auto* explorerBar = dynamic_cast<TmevOlExplorerCommandbar*>(c);
        explorerBar != nullptr && HostType == ohaOutlook) {
      // Explorer bars go into the active explorer; without one, nothing after is built.
      TOutlookApplication* outlook = OutlookApp();
      if (outlook == nullptr || !outlook->ActiveExplorer()) break;
      BuildCommandBar(*explorerBar);
      ApplyExplorerFolderRules(*explorerBar);
      continue;
    }
    if (auto* bar = dynamic_cast<TmevCommandBar*>(c); bar != nullptr) {
      if (bar->SupportedApps().Contains(HostType)) BuildCommandBar(*bar);
    }
  }
  HookBuiltInControls(*this);
}

void TmevCOMAddInModule::BuildCommandBar(TmevCommandBar& Bar) {
  if (HostType == ohaMapPoint) {
    RaiseFrameworkError(kErrMapPointControl, std::string(kMsgMapPointControl));
  }
  const WideString& name = Bar.StoredCommandBarName();
  if (HostType == ohaOutlook && name.find(OLECHAR('\'')) != WideString::npos) {
    RaiseFrameworkError(kErrIllegalBarName, FormatText(kMsgIllegalBarName, {ToAnsi(name)}));
  }
  if (!Bar.SupportedApps().Contains(HostType)) return;
  // One bar's controls are looked for in the host once, not one search per control.
  TmevBuildPass pass(*this, false);

  bool addedAnew = false;
  const auto placed = MakeScopeExit([&Bar]() noexcept { Bar.FHostBarNew = false; });
  try {
    Bar.FHostBar = build_pass::FindBar(*this, name);
    if (!Bar.FHostBar && DeletedByUser(*this, Bar)) {
      RemoveOrphanControls(Bar);
      return;
    }
    if (!Bar.FHostBar) {
      addedAnew = !Bar.Temporary();
      if (HostType == ohaOutlook) {
        // Outlook refuses some bars without saying why; the bar then stays unconnected.
        try {
          AddAndName(*this, Bar);
        } catch (const std::exception&) {
          Bar.FHostBar.Reset();
        }
      } else {
        AddAndName(*this, Bar);
      }
    }
    if (Bar.FHostBar && !Bar.IsBuiltIn()) Bar.ApplyBarProperties();
  } catch (const std::exception& e) {
    DoError(e);
  }

  RemoveOrphanControls(Bar);

  if (!Bar.FHostBar) return;
  // Hosts of version 9 lose the user's clipboard to the faces pasted through it.
  TSaveClipboard keeper;
  if (build_pass::HostVersion(*this) == 9) keeper.Save();
  const auto restore =
      MakeScopeExit([this, &keeper]() noexcept { RestoreClipboard(*this, keeper); });
  Bar.FAddedAnew = addedAnew;
  const auto filled = MakeScopeExit([&Bar]() noexcept { Bar.FAddedAnew = false; });
  TmevCommandBarControls& controls = *Bar.Controls();
  for (int i = 0; i < controls.Count(); ++i) PlaceControl(*controls.Control(i), Bar, nullptr);
}

void TmevCOMAddInModule::RemoveOrphanControls(TmevCommandBar& Bar) {
  TmevBuildPass pass(*this);
  TmevBuildPassState& sweep = *FBuildPass;
  // Within a pass the host's whole collection is searched once: a record whose control was
  // not found in it the first time is not found there again.
  ComPtr<IUnknown> collection = IdentityOf(CommandBars.get());
  if (WasSwept(sweep, collection)) return;

  const std::string addInKey = build_pass::AddInKey(this);
  if (addInKey.empty()) return;
  // The records that no control of the design holds any more; the names are the build's cached
  // ones, which deleting a record forgets, so they are gathered before anything is deleted. The
  // design's tags are gathered at the first name: a folder without names costs nothing.
  std::optional<TTagsInUse> inUse;
  std::vector<std::pair<std::string, WideString>> orphans;
  WideString widened;
  const bool recorded = bar_records::ForEachName(
      addInKey, bar_records::TRecordFolder::kControls, [&](std::string_view name) {
        if (!inUse) inUse.emplace(*this);
        if (!inUse->Holds(name, widened)) orphans.emplace_back(std::string(name), ToWide(name));
      });
  if (recorded && !orphans.empty()) DeleteOrphans(*this, Bar, addInKey, orphans);
  sweep.swept.push_back(std::move(collection));
}

void TmevCOMAddInModule::SaveExplorerBarPositions() {
  try {
    ForEachKeptExplorerBar(*this, [this](TmevOlExplorerCommandbar& bar) {
      os::TRegistry reg;
      reg.SetRootKey(HKEY_CURRENT_USER);
      if (!reg.OpenKey(PlacementKey(*this, bar), true)) return;
      reg.WriteInteger(std::string(addin_state::kBarPositionValue), bar.Position());
      reg.WriteInteger(std::string(addin_state::kBarLeftValue), bar.CommandBarLeft());
      reg.WriteInteger(std::string(addin_state::kBarTopValue), bar.CommandBarTop());
      reg.WriteInteger(std::string(addin_state::kBarRowIndexValue), bar.RowIndex());
      reg.CloseKey();
    });
  } catch (...) {
    // A placement that cannot be kept is only lost; the add-in goes on.
  }
}

void TmevCOMAddInModule::RestoreExplorerBarPositions() {
  try {
    ForEachKeptExplorerBar(*this, [this](TmevOlExplorerCommandbar& bar) {
      os::TRegistry reg;
      reg.SetRootKey(HKEY_CURRENT_USER);
      if (!reg.OpenKey(PlacementKey(*this, bar), false)) return;
      const auto read = [&reg](std::string_view name, std::int32_t& value) {
        const std::string valueName(name);
        if (!reg.ValueExists(valueName)) return false;
        value = reg.ReadInteger(valueName);
        return true;
      };
      std::int32_t value = 0;
      // A position outside the host's range is not one the user can have left.
      if (read(addin_state::kBarPositionValue, value) && value >= mevMsoBarLeft &&
          value <= mevMsoBarMenuBar && value != bar.Position()) {
        bar.SetPosition(static_cast<TmevMsoBarPosition>(value));
      }
      if (read(addin_state::kBarLeftValue, value) && value != bar.CommandBarLeft()) {
        bar.SetCommandBarLeft(value);
      }
      if (read(addin_state::kBarTopValue, value) && value != bar.CommandBarTop()) {
        bar.SetCommandBarTop(value);
      }
      if (read(addin_state::kBarRowIndexValue, value) && value != bar.RowIndex()) {
        bar.SetRowIndex(value);
      }
      reg.CloseKey();
    });
  } catch (...) {
    // A placement that cannot be read back leaves the bar where the design puts it.
  }
}

void TmevCOMAddInModule::ConnectWindowCommandBars() {
  TmevBuildPass pass(*this);
  for (vcl::TComponent* c : ComponentsOf(*this)) {
    auto* bar = dynamic_cast<TmevCommandBar*>(c);
    if (bar == nullptr || IsOutlookBar(c) || !bar->SupportedApps().Contains(HostType)) continue;
    if (build_pass::FindBar(*this, bar->StoredCommandBarName())) {
      bar->ConnectBar();
    } else {
      BuildCommandBar(*bar);
    }
  }
  HookBuiltInControls(*this);
}

void TmevCOMAddInModule::ReleaseBuiltInControls() {
  for (vcl::TComponent* c : ComponentsOf(*this)) {
    if (auto* builtIn = dynamic_cast<TmevBuiltInControl*>(c)) builtIn->ReleaseBuiltInControl();
  }
}

void TmevCOMAddInModule::RemoveCommandBars() {
  // The add-in's own controls are learnt with one search per type, as the build-up does.
  TmevBuildPass pass(*this, false);
  for (vcl::TComponent* c : ComponentsOf(*this)) {
    auto* bar = dynamic_cast<TmevCommandBar*>(c);
    if (bar != nullptr && bar->SupportedApps().Contains(HostType)) bar->RemoveBar();
  }
}

}  // namespace mev
