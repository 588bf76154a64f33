#pragma once
// Raising a component's event property from the arguments of a host event: each argument is
// converted to the handler's parameter type, the handler runs, and what it wrote into its
// by-reference parameters goes back into the host's storage.
//
// Parameter types and what they receive:
//   OleVariant&             a copy of the value; when the host passed it by reference, the
//                           handler's value is written back (so Cancel reaches the host)
//   const OleVariant&       a copy of the value
//   int (Integer, TOleEnum) the value converted
//   VARIANT_BOOL            the value converted (-1 true, 0 false)
//   VARIANT_BOOL&           an out Boolean: the host's own VARIANT_BOOL when it passed one by
//                           reference, else a local written back through the reference
//   const WideString&       the value converted
//   const ComPtr<I>&        the object asked for I (a failing query raises); empty for none
//
// The handler is copied before it runs: it may free the component that holds it. Nothing of
// the component is touched afterwards.
#include <cstddef>
#include <span>
#include <tuple>
#include <utility>

#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/strings.h"
#include "platform/vcl/events.h"

namespace mev::detail {

template <class T>
struct EventArg;

template <>
struct EventArg<OleVariant&> {
  explicit EventArg(OleVariant& source) : FSource(source), FValue(source.Value()) {}
  OleVariant& Get() noexcept { return FValue; }
  void WriteBack() {
    if (FSource.IsByRef()) FSource.SetValue(FValue);
  }
  OleVariant& FSource;
  OleVariant FValue;
};

template <>
struct EventArg<const OleVariant&> {
  explicit EventArg(OleVariant& source) : FValue(source.Value()) {}
  const OleVariant& Get() const noexcept { return FValue; }
  void WriteBack() noexcept {}
  OleVariant FValue;
};

template <>
struct EventArg<int> {
  explicit EventArg(OleVariant& source) : FValue(source.ToInt32()) {}
  int Get() const noexcept { return FValue; }
  void WriteBack() noexcept {}
  int FValue;
};

template <>
struct EventArg<VARIANT_BOOL> {
  explicit EventArg(OleVariant& source) : FValue(source.ToBool() ? VARIANT_TRUE : VARIANT_FALSE) {}
  VARIANT_BOOL Get() const noexcept { return FValue; }
  void WriteBack() noexcept {}
  VARIANT_BOOL FValue;
};

template <>
struct EventArg<VARIANT_BOOL&> {
  explicit EventArg(OleVariant& source) : FSource(source) {
    if (source.Type() == (VT_BOOL | VT_BYREF) && source.get()->pboolVal) {
      FTarget = source.get()->pboolVal;  // the host's own storage
    } else {
      FLocal = source.ToBool() ? VARIANT_TRUE : VARIANT_FALSE;
      FTarget = &FLocal;
    }
  }
  VARIANT_BOOL& Get() noexcept { return *FTarget; }
  void WriteBack() {
    if (FTarget == &FLocal && FSource.IsByRef()) FSource.SetValue(OleVariant(FLocal != 0));
  }
  OleVariant& FSource;
  VARIANT_BOOL FLocal = VARIANT_FALSE;
  VARIANT_BOOL* FTarget = nullptr;
};

template <>
struct EventArg<const WideString&> {
  explicit EventArg(OleVariant& source) : FValue(source.ToWideString()) {}
  const WideString& Get() const noexcept { return FValue; }
  void WriteBack() noexcept {}
  WideString FValue;
};

template <class I>
struct EventArg<const ComPtr<I>&> {
  explicit EventArg(OleVariant& source) {
    const VARTYPE type = source.ValueType();
    if (type == VT_EMPTY || type == VT_NULL) return;
    ComPtr<IUnknown> object = source.ToUnknown();
    if (object) FValue = object.template As<I>();
  }
  const ComPtr<I>& Get() const noexcept { return FValue; }
  void WriteBack() noexcept {}
  ComPtr<I> FValue;
};

template <class... A, std::size_t... I>
void RaiseConverted(const vcl::TEvent<void(vcl::TObject*, A...)>& handler, vcl::TObject* sender,
                    [[maybe_unused]] std::span<OleVariant> args, std::index_sequence<I...>) {
  [[maybe_unused]] std::tuple<EventArg<A>...> converted(args[I]...);
  handler(sender, std::get<I>(converted).Get()...);
  (std::get<I>(converted).WriteBack(), ...);
}

// Raises `event` when it is assigned. Too few arguments raise DISP_E_BADPARAMCOUNT; extra
// ones are ignored.
template <class... A>
void RaiseEvent(const vcl::TEvent<void(vcl::TObject*, A...)>& event, vcl::TObject* sender,
                std::span<OleVariant> args) {
  if (!event.Assigned()) return;
  if (args.size() < sizeof...(A)) throw EOleSysError(DISP_E_BADPARAMCOUNT);
  const vcl::TEvent<void(vcl::TObject*, A...)> handler = event;
  RaiseConverted(handler, sender, args, std::index_sequence_for<A...>{});
}

}  // namespace mev::detail
