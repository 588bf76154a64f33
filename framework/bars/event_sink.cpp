#include "framework/bars/event_sink.h"

#include <cstring>
#include <exception>

#include "framework/addin/module.h"
#include "framework/bars/command_bar_control.h"
#include "framework/host/host_calls.h"
#include "platform/ole/com_boundary.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/scope_exit.h"

namespace mev {

TmevListLinks<TmevEventSink>& TmevModuleSinkLinks::Of(TmevEventSink& Sink) noexcept {
  return Sink.FModuleLinks;
}

TmevListLinks<TmevEventSink>& TmevServedSinkLinks::Of(TmevEventSink& Sink) noexcept {
  return Sink.FServedLinks;
}

struct TmevLiveSinkLinks {
  static TmevListLinks<TmevEventSink>& Of(TmevEventSink& Sink) noexcept { return Sink.FLiveLinks; }
};

namespace {

// Every sink not yet freed; the add-in runs on the host's one user-interface thread.
constinit TmevIntrusiveList<TmevEventSink, TmevLiveSinkLinks> gLiveSinks;

constexpr DISPID kEventDispId = 1;
constexpr std::size_t kNameBufferSize = 512;

const OLECHAR* const kSinkSource = OLESTR("TmevEventSink");

const IID& EventIidFor(bool button) {
  return button ? IidOf<hostmodel::_CommandBarButtonEvents>()
                : IidOf<hostmodel::_CommandBarComboBoxEvents>();
}

ComPtr<IConnectionPoint> PointOf(IDispatch* control, const IID& iid) {
  ComPtr<IConnectionPoint> point;
  if (control == nullptr) return point;
  ComPtr<IConnectionPointContainer> container;
  if (FAILED(control->QueryInterface(IidOf<IConnectionPointContainer>(),
                                     reinterpret_cast<void**>(container.put()))) ||
      !container) {
    return point;
  }
  container->FindConnectionPoint(iid, point.put());
  return point;
}

// The interface a variant argument carries, also by reference.
ComPtr<IUnknown> ObjectArgument(const VARIANTARG& arg) {
  ComPtr<IUnknown> object;
  const VARIANTARG* v = &arg;
  if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal != nullptr) v = v->pvarVal;
  IUnknown* raw = nullptr;
  switch (v->vt) {
    case VT_DISPATCH:
      raw = v->pdispVal;
      break;
    case VT_UNKNOWN:
      raw = v->punkVal;
      break;
    case VT_DISPATCH | VT_BYREF:
      raw = v->ppdispVal != nullptr ? *v->ppdispVal : nullptr;
      break;
    case VT_UNKNOWN | VT_BYREF:
      raw = v->ppunkVal != nullptr ? *v->ppunkVal : nullptr;
      break;
    default:
      break;
  }
  object = ComPtr<IUnknown>(raw);
  return object;
}

}  // namespace

TmevEventSink::TmevEventSink(TmevCOMAddInModule* Module, TmevCommandBarControl* Control,
                             TmevBuiltInEventTarget* BuiltIn)
    : FModule(Module), FControl(Control), FBuiltInControl(BuiltIn) {
  gLiveSinks.PushBack(*this);
  if (Module != nullptr) FModuleStamp = Module->FEventSinks.Stamp();
  if (Control != nullptr) {
    FServed = &Control->FServingSinks;
  } else if (BuiltIn != nullptr) {
    FServed = &BuiltIn->FServingSinks;
  }
  if (FServed != nullptr) Admit(*FServed);
}

TmevEventSink::~TmevEventSink() {
  if (ComponentKnown()) {
    Unhold();
    if (FServed != nullptr) FServed->Erase(*this);
  }
  // Otherwise the module ended and its component may be gone too; that component's list was
  // dropped without walking it, so neither its list nor its pointer is touched.
  FSlot = nullptr;
  FListed = false;
  FModule = nullptr;
  FControl = nullptr;
  FBuiltInControl = nullptr;
  FServed = nullptr;
  gLiveSinks.Erase(*this);
}

void TmevEventSink::Admit(TmevServedSinks& Served) noexcept {
  Served.PushBack(*this);
  if (Served.FWalkedAtEnd) {
    FUnlinksAlways = true;
  } else if (FControl == nullptr) {
    // A built-in control hook may outlive its module and go on raising its action.
    WalkAtEnd(Served);
  } else if (FModuleStamp.FGeneration != 0 && Served.FCommonStamp.FGeneration == 0) {
    Served.FCommonStamp = FModuleStamp;
  } else if (FModuleStamp.FGeneration == 0 || FModuleStamp != Served.FCommonStamp) {
    WalkAtEnd(Served);
  }
}

void TmevEventSink::WalkAtEnd(TmevServedSinks& Served) noexcept {
  if (Served.FWalkedAtEnd) return;
  Served.FWalkedAtEnd = true;
  for (TmevEventSink* sink : Served) sink->FUnlinksAlways = true;
}

bool TmevEventSink::ComponentKnown() const noexcept {
  return FUnlinksAlways || TmevModuleSinks::Stands(FModuleStamp);
}

TmevEventSink* TmevEventSink::Create(TmevCOMAddInModule* Module, TmevCommandBarControl* Control) {
  return Connected(new TmevEventSink(Module, Control, nullptr));
}

TmevEventSink* TmevEventSink::Create(TmevCOMAddInModule* Module, TmevBuiltInEventTarget* BuiltIn) {
  return Connected(new TmevEventSink(Module, nullptr, BuiltIn));
}

// The new sink carries its creator's reference; once the host holds it, that one goes.
TmevEventSink* TmevEventSink::Connected(TmevEventSink* Sink) {
  int type = Sink->FControl != nullptr ? Sink->FControl->FoundHostType() : 0;
  try {
    if (type == 0) type = Sink->HostControlType();
  } catch (...) {
    Sink->Release();
    throw;
  }
  Sink->Connect(type);
  if (Sink->FConnection != 0) {
    Sink->Release();
  } else {
    Sink->FSelfHold = true;
    // Only orphaning lets go of that reference, whenever the component goes.
    if (Sink->FServed != nullptr) WalkAtEnd(*Sink->FServed);
  }
  return Sink;
}

IDispatch* TmevEventSink::HostControl() const {
  if (!ComponentKnown()) return nullptr;
  if (FControl != nullptr) return FControl->FHostControl.get();
  if (FBuiltInControl != nullptr) return FBuiltInControl->EventHostControl();
  return nullptr;
}

int TmevEventSink::HostControlType() const {
  IDispatch* control = HostControl();
  if (control == nullptr) throw EOleSysError(E_POINTER);
  return host_calls::Get(control, "Type").ToInt32();
}

void TmevEventSink::Connect(int HostType) noexcept {
  FConnection = 0;
  ComPtr<IConnectionPoint> point =
      PointOf(HostControl(), EventIidFor(HostType == hostmodel::msoControlButton));
  if (!point) return;
  DWORD cookie = 0;
  if (SUCCEEDED(point->Advise(Identity(), &cookie))) FConnection = cookie;
}

void TmevEventSink::Disconnect() noexcept {
  ComPtr<TmevEventSink> keep(this);  // a successful Unadvise releases the host's reference
  try {
    IDispatch* control = HostControl();
    bool button = false;
    if (control == nullptr) {
      // No component to ask: nothing to unadvise from.
    } else if (FControl != nullptr) {
      button = FControl->ControlKind() == kKindButton;
    } else if (FBuiltInControl != nullptr && control != nullptr) {
      button = host_calls::Get(control, "Type").ToInt32() == hostmodel::msoControlButton;
    }
    if (FConnection != 0 && control != nullptr) {
      ComPtr<IConnectionPoint> point = PointOf(control, EventIidFor(button));
      if (point && SUCCEEDED(point->Unadvise(FConnection))) FConnection = 0;
    }
  } catch (...) {
  }
  DropSelfHold();
}

void TmevEventSink::Orphan() noexcept {
  FSlot = nullptr;  // the component is going: its pointer is not touched any more
  Unhold();
  FModule = nullptr;
  FControl = nullptr;
  FBuiltInControl = nullptr;
  DropSelfHold();
}

void TmevEventSink::DropSelfHold() noexcept {
  if (!FSelfHold) return;
  FSelfHold = false;
  Release();
}

void TmevEventSink::OrphanEach(TmevServedSinks& Served) noexcept {
  // Each leaves the list before it is orphaned: orphaning may free it.
  while (TmevEventSink* sink = Served.front()) {
    Served.Erase(*sink);
    sink->FServed = nullptr;
    sink->Orphan();
  }
}

void TmevServedSinks::OrphanAll() noexcept {
  TmevEventSink::OrphanSinksOf(*this);
}

void TmevEventSink::Attach(TmevEventSink*& Slot, TmevCOMAddInModule* Module,
                           TmevCommandBarControl* Control) {
  Drop(Slot);
  TmevEventSink* sink = Create(Module, Control);
  sink->Hold(Slot);
}

void TmevEventSink::Attach(TmevEventSink*& Slot, TmevCOMAddInModule* Module,
                           TmevBuiltInEventTarget* BuiltIn) {
  Drop(Slot);
  TmevEventSink* sink = Create(Module, BuiltIn);
  sink->Hold(Slot);
}

void TmevEventSink::Hold(TmevEventSink*& Slot) noexcept {
  Slot = this;
  FSlot = &Slot;
  TmevCOMAddInModule* module = LiveModule();
  if (module == nullptr) return;
  module->FEventSinks.PushBack(*this);
  FListed = true;
}

// Lets go of the component's pointer and the module's entry.
void TmevEventSink::Unhold() noexcept {
  if (FSlot != nullptr && *FSlot == this) *FSlot = nullptr;
  FSlot = nullptr;
  if (FListed) {
    if (TmevCOMAddInModule* module = LiveModule()) module->FEventSinks.Erase(*this);
  }
  FListed = false;
}

void TmevEventSink::Drop(TmevEventSink*& Slot) noexcept {
  if (Slot == nullptr) return;
  // A successful Unadvise may free the sink: unlisted first, while it surely lives.
  const ComPtr<TmevEventSink> sink(Slot);
  sink->Unhold();
  Slot = nullptr;
  sink->Disconnect();
}

void TmevEventSink::ModuleEnds(TmevModuleSinks& Listed) noexcept {
  Listed.End();
}

TmevCOMAddInModule* TmevEventSink::LiveModule() const noexcept {
  return FModule != nullptr && TmevModuleSinks::Stands(FModuleStamp) ? FModule : nullptr;
}

bool TmevEventSink::IsLive(const TmevEventSink* Sink) noexcept {
  if (Sink == nullptr) return false;
  for (const TmevEventSink* live : gLiveSinks) {
    if (live == Sink) return true;
  }
  return false;
}

bool TmevEventSink::ComponentTagIs(WideStringView Tag) const {
  if (!ComponentKnown()) return Tag.empty();
  if (FControl != nullptr) return FControl->StoredOfficeTag() == Tag;
  if (FBuiltInControl != nullptr) return FBuiltInControl->EventOfficeTag() == Tag;
  return Tag.empty();
}

HRESULT STDMETHODCALLTYPE TmevEventSink::GetTypeInfoCount(UINT* Count) noexcept {
  if (Count != nullptr) *Count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TmevEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** Info) noexcept {
  if (Info != nullptr) *Info = nullptr;
  return E_FAIL;
}

HRESULT STDMETHODCALLTYPE TmevEventSink::GetIDsOfNames(REFIID, LPOLESTR* Names, UINT Count, LCID,
                                                       DISPID* DispIds) noexcept {
  if (DispIds == nullptr) return E_POINTER;
  if (Names == nullptr) return E_POINTER;
  if (Count != 1) return E_INVALIDARG;
  if (Names[0] == nullptr) return E_POINTER;
  return GuardedCall(kSinkSource, [&]() -> HRESULT {
    std::string name = ToAnsi(Names[0]);
    if (name.size() >= kNameBufferSize) name.resize(kNameBufferSize - 1);
    if (HostControl() == nullptr) return E_UNEXPECTED;  // the component is gone
    const int type = HostControlType();
    bool match = false;
    if (type == hostmodel::msoControlButton) {
      match = name == "Click";
    } else if (type >= hostmodel::msoControlEdit && type <= hostmodel::msoControlComboBox) {
      match = name == "Change";  // an edit, a drop-down list or a combo box
    }
    if (!match) return DISP_E_UNKNOWNNAME;
    DispIds[0] = kEventDispId;
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE TmevEventSink::Invoke(DISPID DispId, REFIID, LCID, WORD,
                                                DISPPARAMS* Params, VARIANT*, EXCEPINFO*,
                                                UINT*) noexcept {
  if (DispId != kEventDispId) return DISP_E_MEMBERNOTFOUND;
  if (Params == nullptr) return E_POINTER;
  // A rebinding unadvises this sink while it still dispatches; it lives until the return.
  ComPtr<TmevEventSink> keep(this);
  // The handlers' faults go to the module (Dispatch); what escapes that answers as an HRESULT
  // with the thread's error information.
  return GuardedCall(kSinkSource, [&] { return Dispatch(*Params); });
}

HRESULT TmevEventSink::Dispatch(DISPPARAMS& Params) {
  if (!ComponentKnown() || (FControl == nullptr && FBuiltInControl == nullptr)) {
    return S_OK;  // orphaned, or its module and maybe its component are gone
  }
  if (Params.cArgs == 0 || Params.rgvarg == nullptr) return DISP_E_BADPARAMCOUNT;
  // The host passes the arguments last first: the control is the last element.
  const ComPtr<IUnknown> ctrlObject = ObjectArgument(Params.rgvarg[Params.cArgs - 1]);
  ComPtr<IDispatch> ctrl = host_calls::Query<hostmodel::CommandBarControl>(ctrlObject.get());
  if (!ctrl) return DISP_E_TYPEMISMATCH;
  const WideString eventTag = host_calls::Get(ctrl.get(), "Tag").ToWideString();
  if (!ComponentTagIs(eventTag)) return S_OK;

  TmevCOMAddInModule* module = LiveModule();
  try {
    if (FControl != nullptr) {
      bool alive = false;
      if (IDispatch* stored = FControl->FHostControl.get()) {
        try {
          const OleVariant helpFile = host_calls::Get(stored, "HelpFile");
          host_calls::Put(stored, "HelpFile", helpFile);
          alive = true;
        } catch (const std::exception&) {
        }
      }
      if (!alive) {
        // The host replaced the control: bind the component to the one that raised the event.
        TmevCommandBarControl* control = FControl;
        ComPtr<IDispatch> replacement = KindInterfaceOf(
            control->ControlKind() == kKindButton ? kKindButton : kKindComboBox, ctrl.get());
        control->AttachHostControl(replacement.get());
      }
    }
    if (FInEvent) return S_OK;
    FInEvent = true;
    const auto eventEnds = MakeScopeExit([this]() noexcept { FInEvent = false; });
    if (FControl != nullptr) {
      FControl->DoEvent();
    } else if (FBuiltInControl != nullptr) {
      FBuiltInControl->DoAction();
    }
  } catch (const std::exception& e) {
    if (module != nullptr) module->DoError(e);
  } catch (...) {
    if (module != nullptr) module->DoUnknownError();
  }
  return S_OK;
}

}  // namespace mev
