/*
 * Turns a late-bound call from the host into a typed call of a module's handler. IdOfName looks
 * the name up in the module's class, accepts it when the method's type is in the signature table,
 * and gives out a DISPID that is an index into FNames. Invoke goes back from the DISPID to the
 * method, puts the arguments in order, and lets CallBound read them, run the handler and store its
 * result. A handler that takes the ribbon also fills FRibbons, which the two Invalidate methods
 * use until ReleaseRibbons empties it.
 */
#include "framework/ribbon/ribbon_dispatch.h"

#include <any>
#include <functional>
#include <tuple>
#include <typeindex>
#include <utility>

#include "framework/addin/module.h"
#include "framework/host/glyph_picture.h"
#include "framework/host/host_calls.h"
#include "framework/ribbon/ribbon_control.h"
#include "hostmodel/ribbon.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/ole_variant.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/text_util.h"

namespace mev {

namespace {

using hostmodel::IRibbonUI;

// What one call gives its handler: the arguments in declaration order, as the host passed them.
struct TCallArgs {
  TmevCOMAddInModule& module;
  TmevRibbonDispatch& dispatch;
  // The pointers lead into the host's own argument array, so they hold only while the call lasts.
  std::vector<VARIANT*> raw;  // declaration order

  OleVariant At(size_t i) const { return OleVariant(*raw[i]).Value(); }
};

// Throws when the argument is not an object. CallBound reads arguments outside its try block, so
// this error goes to the caller and not to DoError.
TmevRibbonControl ReadControl(const OleVariant& value) {
  ComPtr<IDispatch> control = host_calls::DispatchOf(value);
  if (!control) throw EOleSysError("The callback got no ribbon control.", DISP_E_TYPEMISMATCH);
  TmevRibbonControl c;
  c.Id = host_calls::Get(control.get(), "Id").ToWideString();
  c.Tag = host_calls::Get(control.get(), "Tag").ToWideString();
  c.Context = host_calls::DispatchOf(host_calls::Get(control.get(), "Context"));
  return c;
}

// One handler argument: read from the host's variant, and written back for a reference.
template <class A>
struct TArg;
// The specialisation owns the value, so the reference that Get returns stays valid until CallBound
// ends.
template <>
struct TArg<const TmevRibbonControl&> {
  TmevRibbonControl value;
  void Read(const TCallArgs& a, size_t i) { value = ReadControl(a.At(i)); }
  const TmevRibbonControl& Get() { return value; }
  void WriteBack(const TCallArgs&, size_t) {}
};
template <>
struct TArg<bool> {
  bool value = false;
  void Read(const TCallArgs& a, size_t i) { value = a.At(i).ToBool(); }
  bool Get() { return value; }
  void WriteBack(const TCallArgs&, size_t) {}
};
// The handler changes the copy held here, and WriteBack then stores it through the host's
// reference. An argument passed by value has nowhere to store it, and the change is dropped.
template <>
struct TArg<bool&> {
  bool value = false;
  void Read(const TCallArgs& a, size_t i) { value = a.At(i).ToBool(); }
  bool& Get() { return value; }
  void WriteBack(const TCallArgs& a, size_t i) {
    OleVariant target(*a.raw[i]);
    if (target.IsByRef()) target.SetValue(OleVariant(value));
  }
};
template <>
struct TArg<int> {
  int value = 0;
  void Read(const TCallArgs& a, size_t i) { value = a.At(i).ToInt32(); }
  int Get() { return value; }
  void WriteBack(const TCallArgs&, size_t) {}
};
template <>
struct TArg<const WideString&> {
  WideString value;
  void Read(const TCallArgs& a, size_t i) { value = a.At(i).ToWideString(); }
  const WideString& Get() { return value; }
  void WriteBack(const TCallArgs&, size_t) {}
};
template <>
struct TArg<IRibbonUI*> {
  ComPtr<IRibbonUI> value;
  void Read(const TCallArgs& a, size_t i) {
    ComPtr<IDispatch> ribbon = host_calls::DispatchOf(a.At(i));
    value = host_calls::Query<IRibbonUI>(ribbon.get());
    if (!value) throw EOleSysError("onLoad got no ribbon.", DISP_E_TYPEMISMATCH);
    // Kept before the handler runs, so that a failing handler still leaves the add-in able
    // to refresh its controls.
    a.dispatch.KeepRibbon(value.get());
  }
  IRibbonUI* Get() { return value.get(); }
  void WriteBack(const TCallArgs&, size_t) {}
};

OleVariant ResultOf(const WideString& v) {
  return OleVariant(v);
}
OleVariant ResultOf(bool v) {
  return OleVariant(v);
}
OleVariant ResultOf(int v) {
  return OleVariant(static_cast<std::int32_t>(v));
}
// No glyph, or an empty one, still answers with an object variant, holding a null pointer.
OleVariant ResultOf(vcl::TBitmap* glyph) {
  if (glyph == nullptr || glyph->Empty()) return OleVariant(static_cast<IDispatch*>(nullptr));
  return OleVariant(GlyphPicture(*glyph));
}

// A handler signature: the call of a bound handler with the host's arguments.
struct TSignature {
  const std::type_info* type;  // a pointer, so that the table is built at compile time
  size_t argCount;
  // The any must hold a std::function of exactly the type named by `type`; otherwise the any_cast
  // in CallBound throws.
  void (*call)(const std::any& bound, const TCallArgs& args, OleVariant& result);
};

// Each parameter type picks its TArg, and its position picks the host's argument: for
// WideString(C, int), argument 0 is read as the control and argument 1 as a number. All arguments
// are read before the handler runs, so one that does not convert keeps it from running.
template <class R, class... A>
void CallBound(const std::any& bound, const TCallArgs& args, OleVariant& result) {
  const auto& fn = std::any_cast<const std::function<R(A...)>&>(bound);
  std::tuple<TArg<A>...> values;
  [&]<size_t... I>(std::index_sequence<I...>) {
    (std::get<I>(values).Read(args, I), ...);
  }
  (std::index_sequence_for<A...>{});
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<R>) {
      std::apply([&](auto&... v) { fn(v.Get()...); }, values);
    } else {
      result = ResultOf(std::apply([&](auto&... v) -> R { return fn(v.Get()...); }, values));
    }
  } catch (const std::exception& e) {
    // The handler's fault is the add-in's to show; the host gets an empty answer.
    args.module.DoError(e);
    // The early return also skips the write-back, so a by-reference argument keeps the value the
    // host gave it.
    result.Clear();
    return;
  }
  [&]<size_t... I>(std::index_sequence<I...>) {
    (std::get<I>(values).WriteBack(args, I), ...);
  }
  (std::index_sequence_for<A...>{});
}

template <class R, class... A>
constexpr TSignature Signature() {
  return TSignature{&typeid(R(A...)), sizeof...(A), &CallBound<R, A...>};
}

using C = const TmevRibbonControl&;
using W = const WideString&;

// The match is on the exact function type: void(C, bool) and void(C, bool&) are separate entries,
// and a handler taking its text by value is not found. The table is static, so the pointer
// returned stays valid.
const TSignature* FindSignature(std::type_index type) {
  static constexpr TSignature kSignatures[] = {
      Signature<void, IRibbonUI*>(), Signature<void, C>(),
      Signature<void, C, bool>(),    Signature<void, C, bool&>(),
      Signature<void, C, W>(),       Signature<void, C, W, int>(),
      Signature<WideString, C>(),    Signature<bool, C>(),
      Signature<int, C>(),           Signature<WideString, C, int>(),
      Signature<vcl::TBitmap*, C>(), Signature<vcl::TBitmap*, C, int>(),
      Signature<vcl::TBitmap*, W>(),
  };
  for (const TSignature& s : kSignatures) {
    if (std::type_index(*s.type) == type) return &s;
  }
  return nullptr;
}

// A method found here is certain to have a signature in the table, which lets Invoke use
// FindSignature's result without a test for null.
const vcl::TMethodEntry* HandlerOf(const TmevCOMAddInModule& module, std::string_view name) {
  const vcl::TMethodEntry* method = module.ClassType().FindMethod(name);
  return method != nullptr && FindSignature(method->Signature) != nullptr ? method : nullptr;
}

}  // namespace

DISPID TmevRibbonDispatch::IdOfName(const TmevCOMAddInModule& Module, const OLECHAR* Name) {
  if (Name == nullptr) return DISPID_UNKNOWN;
  const std::string name = WideToUtf8(WideStringView(Name));
  const vcl::TMethodEntry* method = HandlerOf(Module, name);
  if (method == nullptr) return DISPID_UNKNOWN;
  for (size_t i = 0; i < FNames.size(); ++i) {
    // The DISPID is the position in the list: the third name stored gets 0x6D650002. Names may
    // therefore only be added at the end, since removing or reordering them would make ids the
    // host already holds call other handlers.
    if (vcl::SameText(FNames[i], method->Name)) return kFirstDispid + static_cast<DISPID>(i);
  }
  FNames.push_back(method->Name);
  return kFirstDispid + static_cast<DISPID>(FNames.size() - 1);
}

HRESULT TmevRibbonDispatch::Invoke(TmevCOMAddInModule& Module, DISPID Id, DISPPARAMS& Params,
                                   VARIANT* Result) {
  // The name is looked up again in the module on each call, since only the name is kept and the
  // module is passed in anew.
  const std::string& name = FNames.at(static_cast<size_t>(Id - kFirstDispid));
  const vcl::TMethodEntry* method = HandlerOf(Module, name);
  if (method == nullptr) return DISP_E_MEMBERNOTFOUND;  // another module class since
  const TSignature& signature = *FindSignature(method->Signature);
  if (Params.cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  // The count must match exactly, because CallBound reads one host argument for each handler
  // parameter without checking the range.
  if (Params.cArgs != signature.argCount) return DISP_E_BADPARAMCOUNT;
  TCallArgs args{Module, *this, {}};
  // IDispatch passes arguments last first. For a handler (C, int), rgvarg[0] is the index and
  // rgvarg[1] the control, so walking down from the end restores the declared order.
  for (UINT i = Params.cArgs; i > 0; --i) args.raw.push_back(&Params.rgvarg[i - 1]);
  OleVariant result;
  signature.call(method->Bind(&Module), args, result);
  if (Result != nullptr) {
    // Result is an out parameter whose old content may be uninitialised, so it is initialised and
    // not cleared. Detach then hands the value over to the host.
    VariantInit(Result);
    *Result = result.Detach();
  }
  return S_OK;
}

void TmevRibbonDispatch::KeepRibbon(IDispatch* Ribbon) {
  for (const auto& kept : FRibbons) {
    // A ribbon passed again by the same pointer is kept once, so it is not refreshed twice.
    if (kept.get() == Ribbon) return;
  }
  FRibbons.emplace_back(Ribbon);
}

namespace {

// Every ribbon is told, also when one of them fails; the first failure is raised then.
template <class Call>
void ForEachRibbon(const std::vector<ComPtr<IDispatch>>& ribbons, Call call) {
  std::exception_ptr failure;
  for (const auto& ribbon : ribbons) {
    try {
      call(ribbon.get());
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

void TmevRibbonDispatch::Invalidate() {
  ForEachRibbon(FRibbons, [](IDispatch* ribbon) { host_calls::Call(ribbon, "Invalidate"); });
}

void TmevRibbonDispatch::InvalidateControl(const WideString& ControlID) {
  // The control is in one of the add-in's ribbons (an Outlook add-in has one per kind of
  // window); the others refuse an id they do not hold. It fails when all of them refuse.
  std::exception_ptr failure;
  // With no ribbons there is nothing to refresh, and that counts as done. If done is still false
  // at the end, every call has thrown, so failure is set and can be rethrown.
  bool done = FRibbons.empty();
  for (const auto& ribbon : FRibbons) {
    try {
      host_calls::Call(ribbon.get(), "InvalidateControl", {OleVariant(ControlID)});
      done = true;
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (!done) std::rethrow_exception(failure);
}

void TmevRibbonDispatch::ReleaseRibbons() noexcept {
  // FNames is left alone, so DISPIDs given out earlier keep their meaning.
  FRibbons.clear();
}

}  // namespace mev
