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
  if (state->known && Module.CommandBars && state->name == Name &&
      host_calls::Query<IUnknown>(Module.CommandBars.get()).get() == state->in.get()) {
    return state->bar;
  }
  state->known = false;
  ComPtr<hostmodel::CommandBar> bar = Module.FindCommandBar(Name);
  // Without a collection there was nothing to search, and nothing to keep.
  if (Module.CommandBars) {
    state->in = host_calls::Query<IUnknown>(Module.CommandBars.get());
    state->name = Name;
    state->bar = bar;
    state->known = true;
  }
  return bar;
}

void Forget(TmevCOMAddInModule& Module) noexcept {
  if (Module.FBarLookup != nullptr) Module.FBarLookup->known = false;
}

}  // namespace bar_lookup

}  // namespace mev
