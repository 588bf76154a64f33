// The simulated command bars under an add-in that builds thousands of controls: adding them
// through IDispatch, and finding one by its Tag, must stay linear in the number of controls.
#include <benchmark/benchmark.h>

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/bars/control_collection.h"
#include "hostsim/object/args.h"

namespace {

using namespace mev::hostsim;

// The least a bar collection needs of its host: fixed answers, no notes kept and no add-ins
// loaded. The collection is constructed with the host, so the bars pointer can only be filled in
// afterwards; until then ForEachCommandBars visits nothing.
class QuietHost : public BarHost {
 public:
  int MajorVersion() const override { return 11; }
  std::string HostName() const override { return "Excel"; }
  IDispatch* ApplicationDispatch() override { return nullptr; }
  void Note(const std::string&) override {}
  void EnsureAddInLoaded(const WString&) override {}
  void ForEachCommandBars(const std::function<void(CommandBars&)>& fn) override {
    if (bars) fn(*bars);
  }
  CommandBars* bars = nullptr;
};

// Resolves the name on every call and then invokes it, so a measured call includes the look-up.
// The caller passes args last parameter first, as DISPPARAMS requires, and keeps ownership of
// them.
HRESULT CallByName(IDispatch* object, const wchar_t* name, WORD flags, VARIANT* args, UINT count,
                   VARIANT* result) {
  // A writable copy in the host's character type, since GetIDsOfNames takes non-const OLECHAR
  // strings and wchar_t may have another width.
  mev::hostsim::WString w(name, name + std::char_traits<wchar_t>::length(name));
  LPOLESTR names[] = {w.data()};
  DISPID id = 0;
  object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  DISPID put = DISPID_PROPERTYPUT;
  // A property put must name its value argument DISPID_PROPERTYPUT; a method call has no named
  // arguments.
  DISPPARAMS dp{args, (flags & DISPATCH_PROPERTYPUT) ? &put : nullptr, count,
                (flags & DISPATCH_PROPERTYPUT) ? 1u : 0u};
  return object->Invoke(id, IID_NULL, 0, flags, &dp, result, nullptr, nullptr);
}

// Builds n tagged buttons on a bar, as an add-in does, and finds the last by its Tag.
void BM_BuildAndFindByTag(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Declared before bars, so it is destroyed after the collection that was constructed with it.
    QuietHost host;
    auto session = std::make_shared<Session>();
    auto bars = MakeRef<CommandBars>(session, host, "excel", WindowKind::kMain);
    host.bars = bars.get();
    bars->LoadCatalogue();
    CommandBar& bar = bars->AddBar(Widen("Big"), 1, false, true);
    IDispatch* controls = &bar.ControlsObject();
    for (int i = 0; i < n; ++i) {
      VARIANT type;
      VariantInit(&type);
      V_VT(&type) = VT_I4;
      V_I4(&type) = 1;
      Variant button;
      CallByName(controls, L"Add", DISPATCH_METHOD, &type, 1, button.get());
      Variant tag;
      V_VT(tag.get()) = VT_BSTR;
      V_BSTR(tag.get()) = SysAllocString(Widen("tag" + std::to_string(i)).c_str());
      CallByName(V_DISPATCH(button.get()), L"Tag", DISPATCH_PROPERTYPUT, tag.get(), 1, nullptr);
    }
    Variant wanted;
    V_VT(wanted.get()) = VT_BSTR;
    // The tag of the last button added, "tag255" for n = 256, so a search in order of adding would
    // have to pass all the others.
    V_BSTR(wanted.get()) = SysAllocString(Widen("tag" + std::to_string(n - 1)).c_str());
    VARIANT args[3];
    // A shallow copy: the string still belongs to wanted, so args is never cleared.
    args[0] = *wanted.get();  // Tag, last first: Tag, Id, Type
    for (int k = 1; k < 3; ++k) {
      VariantInit(&args[k]);
      // This error code is COM's mark for an omitted optional argument, so the search goes by Tag
      // alone.
      V_VT(&args[k]) = VT_ERROR;
      V_ERROR(&args[k]) = DISP_E_PARAMNOTFOUND;
    }
    Variant found;
    CallByName(bars.get(), L"FindControl", DISPATCH_METHOD, args, 3, found.get());
    benchmark::DoNotOptimize(found.get());
    bars->DiscardAll();
  }
  state.SetComplexityN(n);
}
// Runs 256, 1024, 4096 and 16384 buttons and lets the library pick the best-fitting complexity.
BENCHMARK(BM_BuildAndFindByTag)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

}  // namespace
