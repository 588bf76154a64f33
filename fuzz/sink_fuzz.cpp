// The control event sink as a host calls it: GetIDsOfNames with any name, and Invoke with any
// DISPID, flags and arguments (of well-formed variants) against a simulated Excel whose
// Standard bar holds a button of the add-in and the built-in Save, each with its sink. Every
// call ends in an HRESULT; the sink raises its component's event only for a control of its own.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/bars/event_sink.h"
#include "framework/host/host_calls.h"
#include "hostsim/host/host_config.h"
#include "hostsim/host/office_host.h"
#include "platform/os/machine.h"

namespace {

using namespace mev;

// Reads the input a few bytes at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t Word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return v;
  }
  WideString Text() {
    const size_t n = Byte() % 24;
    WideString s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<OLECHAR>(Byte() | Byte() << 8));
    return s;
  }
  bool Empty() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A built-in control hook's side of the sink: the host's Save, and how often it acted.
class SaveHook : public TmevBuiltInEventTarget {
 public:
  IDispatch* EventHostControl() const override { return control.get(); }
  WideString EventOfficeTag() const override { return {}; }
  void DoAction() override { ++actions; }
  ComPtr<IDispatch> control;
  int actions = 0;
};

// Excel with the add-in's button and the built-in Save on its Standard bar, made once.
struct World {
  World() {
    const auto folder =
        std::filesystem::temp_directory_path() / ("mev-sink-fuzz-" + std::to_string(::getpid()));
    os::SetMachineDirectory(folder);
    CoInitialize(nullptr);
    host = std::make_unique<hostsim::OfficeHost>(*hostsim::FindHost("excel"), 11);
    host->Start(false);
    module = std::make_unique<TmevCOMAddInModule>(nullptr, 0);
    module->SetOnError(TmevOnError([](const std::exception&, bool& handled) { handled = true; }));
    module->HostApp = OleVariant(host->ApplicationDispatch());
    bars = host_calls::Query<hostmodel::_CommandBars>(
        host_calls::DispatchOf(host_calls::Get(host->ApplicationDispatch(), "CommandBars")).get());
    module->CommandBars = bars;
    const OleVariant standard = host_calls::Call(bars.get(), "Item", {OleVariant("Standard")});
    IDispatch* bar = host_calls::DispatchOf(standard).get();
    const OleVariant controls = host_calls::Get(bar, "Controls");
    hostButton = host_calls::DispatchOf(
        host_calls::Call(host_calls::DispatchOf(controls).get(), "Add", {OleVariant(1)}));
    auto* ownBar = new TmevCommandBar(module.get());
    ownBar->SetCommandBarName(ToWide("Standard"));
    button = static_cast<TmevCommandBarButton*>(ownBar->Controls()->AddControl(kKindButton));
    button->OnClick = vcl::TNotifyEvent([this](vcl::TObject*) { ++clicks; });
    host_calls::Put(hostButton.get(), "Tag", OleVariant(button->StoredOfficeTag()));
    button->AttachHostControl(hostButton.get());
    buttonSink = TmevEventSink::Create(module.get(), button);
    save.control = host_calls::DispatchOf(
        host_calls::Call(bar, "FindControl", {OleVariant::Missing(), OleVariant(3)}));
    saveSink = TmevEventSink::Create(module.get(), &save);
  }
  std::unique_ptr<hostsim::OfficeHost> host;
  std::unique_ptr<TmevCOMAddInModule> module;
  ComPtr<hostmodel::_CommandBars> bars;
  ComPtr<IDispatch> hostButton;
  TmevCommandBarButton* button = nullptr;
  TmevEventSink* buttonSink = nullptr;
  TmevEventSink* saveSink = nullptr;
  SaveHook save;
  int clicks = 0;
};

World& TheWorld() {
  static World* world = new World;  // lives to the end of the process, as a host does
  return *world;
}

// One well-formed argument of the kind the byte picks; by-reference ones point into `slots`.
VARIANT Argument(Bytes& in, World& w, std::vector<VARIANT_BOOL>& bools,
                 std::vector<VARIANT>& referents) {
  VARIANT v;
  VariantInit(&v);
  switch (in.Byte() % 10) {
    case 0:
      break;
    case 1:
      V_VT(&v) = VT_I4;
      V_I4(&v) = static_cast<LONG>(in.Word());
      break;
    case 2:
      V_VT(&v) = VT_BOOL;
      V_BOOL(&v) = in.Byte() % 2 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case 3:
      V_VT(&v) = VT_BSTR;
      V_BSTR(&v) = SysAllocString(in.Text().c_str());
      break;
    case 4:
    case 5: {
      // A control of the host: the add-in's button, the built-in Save, the bars, nothing.
      IDispatch* objects[] = {w.hostButton.get(), w.save.control.get(),
                              static_cast<IDispatch*>(w.bars.get()), nullptr};
      V_VT(&v) = VT_DISPATCH;
      V_DISPATCH(&v) = objects[in.Byte() % 4];
      if (V_DISPATCH(&v)) V_DISPATCH(&v)->AddRef();
      break;
    }
    case 6:
      V_VT(&v) = VT_BOOL | VT_BYREF;
      V_BOOLREF(&v) = &bools[in.Byte() % bools.size()];
      break;
    case 7:
      V_VT(&v) = VT_VARIANT | VT_BYREF;
      V_VARIANTREF(&v) = &referents[in.Byte() % referents.size()];
      break;
    case 8:
      V_VT(&v) = VT_ERROR;
      V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
      break;
    default:
      V_VT(&v) = VT_UNKNOWN;
      V_UNKNOWN(&v) = nullptr;
      break;
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  Bytes in(data, size);
  TmevEventSink* sink = in.Byte() % 2 ? w.buttonSink : w.saveSink;
  if (!TmevEventSink::IsLive(sink)) return 0;
  // Both faces share one IDispatch implementation; the host calls it through either.
  IDispatch* face = static_cast<hostmodel::_CommandBarButtonEvents*>(sink);

  // GetIDsOfNames with a name of the input.
  WideString name = in.Text();
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  face->GetIDsOfNames(IID_NULL, names, 1 + in.Byte() % 2, 0, &id);

  // Invoke with the input's DISPID, flags and up to four arguments, some named.
  std::vector<VARIANT_BOOL> bools(2, VARIANT_FALSE);
  std::vector<VARIANT> referents(2);
  for (VARIANT& r : referents) VariantInit(&r);
  V_VT(&referents[1]) = VT_BOOL;
  std::vector<VARIANT> args;
  const size_t count = in.Byte() % 5;
  for (size_t i = 0; i < count; ++i) args.push_back(Argument(in, w, bools, referents));
  std::vector<DISPID> named(in.Byte() % (count + 1));
  for (DISPID& d : named) d = static_cast<DISPID>(in.Byte()) - 3;
  DISPPARAMS params{args.empty() ? nullptr : args.data(), named.empty() ? nullptr : named.data(),
                    static_cast<UINT>(args.size()), static_cast<UINT>(named.size())};
  const DISPID dispid = in.Byte() % 4 ? 1 : static_cast<DISPID>(in.Word());
  const WORD flags = static_cast<WORD>(in.Byte() % 16);
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO excep{};
  UINT argErr = 0;
  face->Invoke(dispid, IID_NULL, 0, flags, &params, &result, &excep, &argErr);
  VariantClear(&result);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  for (VARIANT& a : args) VariantClear(&a);
  for (VARIANT& r : referents) VariantClear(&r);
  for (std::string shown; w.host->Ui().TakeShown(shown);) {
  }
  return 0;
}

#include "fuzz/fuzz_main.h"
