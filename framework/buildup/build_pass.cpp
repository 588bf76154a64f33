/*
 * Answers a build's lookups of bars, tagged controls, the add-in key and placing targets from
 * state that hangs on the module while a pass lives. Bars and controls are read at first need and
 * tied to the identity of their collection, so another collection makes them be read again. Builds
 * must report what they add or delete through the Note and Forget functions, as later answers come
 * from the kept state. Without a pass the control searches go to the module's own functions, while
 * the host version is kept in the module either way.
 */
#include "framework/buildup/build_pass.h"

#include <algorithm>
#include <exception>

#include "framework/addin/addin_state.h"
#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "framework/bars/bar_records.h"
#include "framework/buildup/bar_lookup.h"
#include "framework/host/host_calls.h"
#include "framework/text/locale_text.h"
#include "platform/os/registry.h"

namespace mev {

namespace {

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void Index(TmevBuildPassState& state, const ComPtr<hostmodel::CommandBar>& bar,
           const WideString& name, const WideString& nameLocal) {
  const std::size_t at = state.bars.size();
  state.bars.push_back(bar);
  // emplace keeps an earlier bar of the same name: the lower index wins.
  state.byName.emplace(AsciiUpper(ToAnsi(name)), at);
  state.byNameLocal.emplace(LocaleUpperCase(nameLocal), at);
}

// Reads the names of the collection's bars once.
void IndexBars(TmevCOMAddInModule& module, TmevBuildPassState& state,
               const ComPtr<IUnknown>& identity) {
  state.indexed = identity;
  state.bars.clear();
  state.byName.clear();
  state.byNameLocal.clear();
  IDispatch* bars = module.CommandBars.get();
  const int count = host_calls::Get(bars, "Count").ToInt32();
  for (int i = 1; i <= count; ++i) {
    const ComPtr<IDispatch> bar =
        host_calls::DispatchOf(host_calls::Get(bars, "Item", {OleVariant(i)}));
    // An item that is no object still takes a slot, so that host item i stays at position i - 1:
    // with item 2 empty, item 3 is bars[2].
    if (!bar) {
      state.bars.emplace_back();
      continue;
    }
    Index(state, host_calls::Query<hostmodel::CommandBar>(bar.get()),
          host_calls::Get(bar.get(), "Name").ToWideString(),
          host_calls::Get(bar.get(), "NameLocal").ToWideString());
  }
}

// The text of a host's answer; a string is viewed where it lies, not copied twice over, as a
// build reads the tag of every control.
WideStringView TextOf(const OleVariant& answer, WideString& converted) {
  // The view points into the answer's own string or into converted, so both must outlive it. A
  // null BSTR counts as the empty string.
  const VARIANT* v = answer.get();
  if (v->vt == VT_BSTR) {
    return v->bstrVal != nullptr ? WideStringView(v->bstrVal, SysStringLen(v->bstrVal))
                                 : WideStringView();
  }
  converted = answer.ToWideString();
  return converted;
}

// The add-in's own controls of one type in the collection, first of each tag in the host's
// search order. The host answers FindControls with Nothing when none matches.
void LearnControls(IDispatch* bars, int type, TmevLearntControls& byTag,
                   std::unordered_set<WideString>& repeated) {
  const ComPtr<IDispatch> found = host_calls::DispatchOf(host_calls::Call(
      bars, "FindControls",
      {OleVariant(type), OleVariant(1), OleVariant::Missing(), OleVariant::Missing()}));
  if (!found) return;
  const int count = host_calls::Get(found.get(), "Count").ToInt32();
  WideString converted;
  for (int i = 1; i <= count; ++i) {
    const ComPtr<IDispatch> control =
        host_calls::DispatchOf(host_calls::Get(found.get(), "Item", {OleVariant(i)}));
    if (!control) continue;
    const OleVariant answer = host_calls::Get(control.get(), "Tag");
    const WideStringView tag = TextOf(answer, converted);
    // Add refuses a tag that already has a control, so the first one found stays the answer. With
    // the tags A, B, A the learnt control of A is item 1, and repeated holds A.
    if (!byTag.Add(tag, control.get())) repeated.emplace(tag);
  }
}

// The tag that a record's name stands for, into a buffer used again from name to name: the
// records of a build are many, and their names (tags made by the framework) plain ASCII, which
// every code page holds as it is.
void TagOfRecord(std::string_view name, WideString& tag) {
  // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass as
  // ASCII.
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    tag.assign(name.begin(), name.end());
  } else {
    tag = ToWide(name);
  }
}

const TmevTagSet& RecordedTags(TmevCOMAddInModule& module, TmevBuildPassState& state) {
  if (state.recordsKnown) return state.recorded;
  state.recordsKnown = true;
  const std::string addInKey = module.GetAddInKey();
  if (addInKey.empty()) return state.recorded;
  WideString tag;
  try {
    bar_records::ForEachName(addInKey, bar_records::TRecordFolder::kControls,
                             [&](std::string_view name) {
                               TagOfRecord(name, tag);
                               state.recorded.Add(tag);
                             });
  } catch (const std::exception&) {
    // Without the records every tag that was not learnt is asked for.
    state.recordsKnown = false;
  }
  return state.recorded;
}

// The learnt controls of a type in the module's collection; null when they cannot be learnt.
TmevLearntControls* LearntOf(TmevCOMAddInModule& module, TmevBuildPassState& state, int type) {
  if (!module.CommandBars) module.CommandBars = module.GetCommandBars();
  if (!module.CommandBars) return nullptr;
  const ComPtr<IUnknown> identity = host_calls::Query<IUnknown>(module.CommandBars.get());
  // COM gives one object the same IUnknown pointer each time, so comparing pointers tells whether
  // this is the same collection. The kept reference stops the address from being used again by
  // another object.
  if (state.learntIn.get() != identity.get()) {
    state.learntIn = identity;
    state.learnt.clear();
    state.unlearnable.clear();
    state.repeated.clear();
  }
  if (state.unlearnable.count(type) != 0) return nullptr;
  if (auto it = state.learnt.find(type); it != state.learnt.end()) return &it->second;
  // Learnt into locals, so that a failure half way leaves no partial set that would make present
  // controls look absent.
  TmevLearntControls byTag;
  std::unordered_set<WideString> repeated;
  try {
    LearnControls(module.CommandBars.get(), type, byTag, repeated);
  } catch (const std::exception&) {
    // Remembered, so that a failing search is not tried again for each control of the type.
    state.unlearnable.insert(type);
    return nullptr;
  }
  if (!repeated.empty()) state.repeated.emplace(type, std::move(repeated));
  // The map keeps its elements in place as other types are added, so the pointer stays good until
  // a change of collection clears the map.
  return &state.learnt.emplace(type, std::move(byTag)).first->second;
}

}  // namespace

TmevBuildPass::TmevBuildPass(TmevCOMAddInModule& Module, bool IndexBars) : FModule(Module) {
  if (FModule.FBuildPass != nullptr) return;
  FState = std::make_unique<TmevBuildPassState>();
  FState->indexBars = IndexBars;
  FModule.FBuildPass = FState.get();
}

TmevBuildPass::~TmevBuildPass() {
  // Only the pass that put the state on the module takes it off; an inner one that ends leaves the
  // outer pass working.
  if (FState) FModule.FBuildPass = nullptr;
}

namespace build_pass {

ComPtr<hostmodel::CommandBar> FindBar(TmevCOMAddInModule& Module, const WideString& Name) {
  TmevBuildPassState* state = Module.FBuildPass;
  if (state == nullptr || !state->indexBars) return bar_lookup::Find(Module, Name);
  if (!Module.CommandBars) Module.CommandBars = Module.GetCommandBars();
  if (!Module.CommandBars) return {};
  const ComPtr<IUnknown> identity = host_calls::Query<IUnknown>(Module.CommandBars.get());
  // The second test makes an empty identity, as before the first lookup or after ForgetBars, lead
  // to a read even if the query gave none as well.
  if (state->indexed.get() != identity.get() || !state->indexed) {
    IndexBars(Module, *state, identity);
  }
  // The size stands for no match. A name that matches position 4 by Name and position 2 by
  // NameLocal gives 2, the one that comes first in the host's order.
  std::size_t best = state->bars.size();
  if (auto it = state->byName.find(AsciiUpper(ToAnsi(Name))); it != state->byName.end()) {
    best = it->second;
  }
  if (auto it = state->byNameLocal.find(LocaleUpperCase(Name)); it != state->byNameLocal.end()) {
    best = std::min(best, it->second);
  }
  return best < state->bars.size() ? state->bars[best] : ComPtr<hostmodel::CommandBar>();
}

void NoteAddedBar(TmevCOMAddInModule& Module, const ComPtr<hostmodel::CommandBar>& Bar,
                  const WideString& Name, const WideString& NameLocal) {
  // Done with or without a pass, as a kept answer that no such bar exists would now be wrong. An
  // index not read yet needs no entry: the first lookup reads the new bar with the others.
  bar_lookup::Forget(Module);
  TmevBuildPassState* state = Module.FBuildPass;
  if (state == nullptr || !state->indexBars || !state->indexed) return;
  // The host adds a bar at the end of its collection.
  Index(*state, Bar, Name, NameLocal);
}

int HostVersion(TmevCOMAddInModule& Module) {
  if (Module.FHostVersion == 0 || Module.FHostVersionOf != Module.HostType) {
    Module.FHostVersion = TmevFactory::GetHostVersion(Module.HostType);
    Module.FHostVersionOf = Module.HostType;
  }
  return Module.FHostVersion;
}

const std::string& AddInKey(const TmevCOMAddInModule* Module) {
  // Without a pass the key has no owner that outlasts the call, so the reference points to this
  // string, one per thread, which the next such call overwrites.
  thread_local std::string unpassed;
  if (Module == nullptr) {
    unpassed.clear();
    return unpassed;
  }
  TmevBuildPassState* state = Module->FBuildPass;
  if (state == nullptr) {
    unpassed = Module->GetAddInKey();
    return unpassed;
  }
  const int host = static_cast<int>(Module->HostType);
  if (state->keyFactory != Module->Factory || state->keyHost != host) {
    state->addInKey = Module->GetAddInKey();
    state->keyFactory = Module->Factory;
    state->keyHost = host;
  }
  return state->addInKey;
}

void ForgetBars(TmevCOMAddInModule& Module) {
  bar_lookup::Forget(Module);
  if (Module.FBuildPass != nullptr) Module.FBuildPass->indexed.Reset();
}

ComPtr<IDispatch> FindControlByTag(TmevCOMAddInModule& Module, int ControlType, WideStringView Tag,
                                   bool* KnownCustom) {
  // Set first, so that each path but the learnt one reports false, even when asking the host finds
  // a custom control.
  if (KnownCustom != nullptr) *KnownCustom = false;
  TmevBuildPassState* state = Module.FBuildPass;
  const auto ask = [&]() { return ComPtr<IDispatch>(Module.FindControlByTag(ControlType, Tag)); };
  if (state == nullptr) return ask();
  auto* learnt = LearntOf(Module, *state, ControlType);
  if (learnt == nullptr) return ask();
  if (IDispatch* control = learnt->Find(Tag)) {
    if (KnownCustom != nullptr) *KnownCustom = true;
    return ComPtr<IDispatch>(control);
  }
  // Only the add-in puts its tags into the host: a tag without a record and not among the
  // custom controls is nowhere.
  if (!RecordedTags(Module, *state).Contains(Tag)) return {};
  return ask();
}

void NoteAddedControl(TmevCOMAddInModule& Module, int ControlType, WideStringView Tag,
                      IDispatch* Control) {
  TmevBuildPassState* state = Module.FBuildPass;
  if (state == nullptr || Control == nullptr) return;
  auto it = state->learnt.find(ControlType);
  // A type not learnt yet is left out: an entry holding just this control would pass for the whole
  // set, and the search that learns the type asks the host anyway.
  if (it != state->learnt.end()) it->second.Add(Tag, Control);
}

ComPtr<IDispatch> FindControlToRemove(TmevCOMAddInModule& Module, hostmodel::CommandBar* Bar,
                                      int ControlType, WideStringView Tag) {
  const auto search = [&]() {
    ComPtr<IDispatch> found(Module.FindBarControlByTag(Bar, ControlType, Tag));
    if (!found) found = Module.FindControlByTag(ControlType, Tag);
    return found;
  };
  TmevBuildPassState* state = Module.FBuildPass;
  if (state == nullptr) return search();
  if (auto it = state->repeated.find(ControlType);
      it != state->repeated.end() && it->second.count(WideString(Tag)) != 0) {
    return search();  // the bar's own one goes first
  }
  auto* learnt = LearntOf(Module, *state, ControlType);
  if (learnt == nullptr) return search();
  if (IDispatch* control = learnt->Find(Tag)) return ComPtr<IDispatch>(control);
  if (!RecordedTags(Module, *state).Contains(Tag)) return {};
  return search();
}

// Erase empties the tag's slot, and the tag then joins the repeated ones. If two controls carried
// A and the learnt one was deleted, the next FindControlToRemove of A searches the host and can
// find the second.
void ForgetControl(TmevCOMAddInModule& Module, int ControlType, WideStringView Tag) {
  TmevBuildPassState* state = Module.FBuildPass;
  if (state == nullptr) return;
  auto it = state->learnt.find(ControlType);
  if (it == state->learnt.end() || !it->second.Erase(Tag)) return;
  // Another control of the tag may still be there: it is searched for, not taken as gone.
  state->repeated[ControlType].emplace(Tag);
}

TPlacingTarget PlacingTarget(TmevCOMAddInModule& Module, IDispatch* Place, bool IsPopup) {
  const auto read = [&]() {
    TPlacingTarget target;
    target.controls = host_calls::DispatchOf(host_calls::Get(Place, "Controls"));
    target.container = IsPopup ? host_calls::DispatchOf(host_calls::Get(Place, "CommandBar"))
                               : ComPtr<IDispatch>(Place);
    return target;
  };
  TmevBuildPassState* state = Module.FBuildPass;
  if (state == nullptr) return read();
  const ComPtr<IUnknown> identity = host_calls::Query<IUnknown>(Place);
  // Only the last place is kept, so placing into A, A, B, A reads three times. IsPopup is no part
  // of the test: one place must come with the same value throughout.
  if (!state->placingInto || state->placingInto.get() != identity.get()) {
    // Cleared before the read, so that after a failure nothing counts as kept and the next call
    // reads again.
    state->placingInto.Reset();
    TPlacingTarget target = read();
    state->placingInto = identity;
    state->placingControls = target.controls;
    state->placingContainer = target.container;
  }
  return {state->placingControls, state->placingContainer};
}

}  // namespace build_pass

}  // namespace mev
