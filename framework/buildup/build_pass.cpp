#include "framework/buildup/build_pass.h"

#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "framework/host/host_calls.h"
#include "framework/text/locale_text.h"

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
    if (!bar) {
      state.bars.emplace_back();
      continue;
    }
    Index(state, host_calls::Query<hostmodel::CommandBar>(bar.get()),
          host_calls::Get(bar.get(), "Name").ToWideString(),
          host_calls::Get(bar.get(), "NameLocal").ToWideString());
  }
}

}  // namespace

TmevBuildPass::TmevBuildPass(TmevCOMAddInModule& Module) : FModule(Module) {
  if (FModule.FBuildPass != nullptr) return;
  FState = std::make_unique<TmevBuildPassState>();
  FModule.FBuildPass = FState.get();
}

TmevBuildPass::~TmevBuildPass() {
  if (FState) FModule.FBuildPass = nullptr;
}

namespace build_pass {

ComPtr<hostmodel::CommandBar> FindBar(TmevCOMAddInModule& Module, const WideString& Name) {
  TmevBuildPassState* state = Module.FBuildPass;
  if (state == nullptr) return Module.FindCommandBar(Name);
  if (!Module.CommandBars) Module.CommandBars = Module.GetCommandBars();
  if (!Module.CommandBars) return {};
  const ComPtr<IUnknown> identity = host_calls::Query<IUnknown>(Module.CommandBars.get());
  if (state->indexed.get() != identity.get() || !state->indexed) {
    IndexBars(Module, *state, identity);
  }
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
  TmevBuildPassState* state = Module.FBuildPass;
  if (state == nullptr || !state->indexed) return;
  // The host adds a bar at the end of its collection.
  Index(*state, Bar, Name, NameLocal);
}

int HostVersion(TmevCOMAddInModule& Module) {
  TmevBuildPassState* state = Module.FBuildPass;
  if (state == nullptr) return TmevFactory::GetHostVersion(Module.HostType);
  if (state->hostVersion == 0) state->hostVersion = TmevFactory::GetHostVersion(Module.HostType);
  return state->hostVersion;
}

void ForgetBars(TmevCOMAddInModule& Module) {
  if (Module.FBuildPass != nullptr) Module.FBuildPass->indexed.Reset();
}

}  // namespace build_pass

}  // namespace mev
