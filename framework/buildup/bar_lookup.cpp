/*
 * Remembers the module's last bar search while the outermost TmevBarLookup lives. An inner one
 * finds the state already set and leaves it alone. Find answers from it when the name and the
 * collection's identity both match, and a search that found no bar is kept too.
 */
#include "framework/buildup/bar_lookup.h"

#include "framework/addin/module.h"
#include "framework/host/host_calls.h"

namespace mev {

TmevBarLookup::TmevBarLookup(TmevCOMAddInModule& Module) : FModule(Module) {
  if (FModule.FBarLookup != nullptr) return;
  FModule.FBarLookup = &FState;
  FOwns = true;
}

TmevBarLookup::~TmevBarLookup() {
  if (FOwns) FModule.FBarLookup = nullptr;
}

namespace bar_lookup {

ComPtr<hostmodel::CommandBar> Find(TmevCOMAddInModule& Module, const WideString& Name) {
  TmevBarLookupState* state = Module.FBarLookup;
  if (state == nullptr) return Module.FindCommandBar(Name);
  if (state->in && Module.CommandBars && state->name == Name &&
      host_calls::Query<IUnknown>(Module.CommandBars.get()).get() == state->in.get()) {
    return state->bar;
  }
  // Nothing counts as kept until the identity is set again, last of all, so a failing search
  // leaves no stale answer.
  state->in.Reset();
  ComPtr<hostmodel::CommandBar> bar = Module.FindCommandBar(Name);
  // Without a collection there was nothing to search, and nothing to keep.
  if (Module.CommandBars) {
    state->name = Name;
    state->bar = bar;
    state->in = host_calls::Query<IUnknown>(Module.CommandBars.get());
  }
  return bar;
}

void Forget(TmevCOMAddInModule& Module) noexcept {
  if (Module.FBarLookup != nullptr) Module.FBarLookup->in.Reset();
}

}  // namespace bar_lookup

}  // namespace mev
