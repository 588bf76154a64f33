// The sink through which the host's control events reach the framework: one per live host
// control that a component listens to. It answers the button and the combo box event
// interfaces (and IUnknown) only, checks that an event belongs to its component by the
// control's tag, and raises the component's handler with the module as the error reporter.
//
// The host's connection point holds the only counted reference; the component and the
// module hold plain pointers. A sink that could not be connected holds itself until it is
// disconnected or orphaned. When the host frees a sink (it deleted the control), the sink's
// end clears its component's pointer and its module's list entry: no component ever holds
// the address of a freed sink, which the allocator may already have given to another one.
#pragma once

#include <cstdint>

#include "framework/bars/sink_lists.h"
#include "hostmodel/office.h"
#include "platform/com/com.h"
#include "platform/ole/com_object.h"
#include "platform/ole/strings.h"

namespace mev {

class TmevCOMAddInModule;
class TmevCommandBarControl;

// What a sink needs of a built-in control hook: its current host control, its stored tag and
// its action. The hook component implements it.
class TmevBuiltInEventTarget {
 public:
  virtual IDispatch* EventHostControl() const = 0;
  virtual WideString EventOfficeTag() const = 0;
  virtual void DoAction() = 0;

  TmevServedSinks FServingSinks;

 protected:
  ~TmevBuiltInEventTarget() = default;
};

class TmevEventSink final
    : public ComObject<TmevEventSink, ExactIid<hostmodel::_CommandBarComboBoxEvents>,
                       ExactIid<hostmodel::_CommandBarButtonEvents>> {
 public:
  // Creates a sink for a command bar control or a built-in control and connects it to the
  // component's host control, whose Type decides the event interface: read from the host unless
  // the control was just added with its type or the search that found it told it. A failing
  // Type read raises; a failing connection is silent.
  static TmevEventSink* Create(TmevCOMAddInModule* Module, TmevCommandBarControl* Control);
  static TmevEventSink* Create(TmevCOMAddInModule* Module, TmevBuiltInEventTarget* BuiltIn);

  // Unadvises from the component's current host control; every failure is swallowed.
  // Afterwards the component forgets the sink.
  void Disconnect() noexcept;
  // The component is going away: the sink forgets it and its module, and later events
  // touch nothing.
  void Orphan() noexcept;
  // Orphans every live sink that serves the component. Sinks of a module that has ended leave
  // their component alone by themselves: at a module's end its controls go without a cold read
  // of each sink (inline, as every control that goes asks it).
  static void OrphanSinksOf(TmevServedSinks& Served) noexcept {
    if (Served.empty()) return;
    if (!Served.FWalkedAtEnd && !TmevModuleSinks::Stands(Served.FCommonStamp)) {
      Served.Forget();
      return;
    }
    OrphanEach(Served);
  }

  // The one way a component holds its sink. Attach drops the sink in Slot, then connects a
  // new one to the component's current host control, keeps it in Slot and lists it in the
  // module; the sink clears both when it ends. Drop disconnects and unlists the sink in Slot
  // and forgets it.
  static void Attach(TmevEventSink*& Slot, TmevCOMAddInModule* Module,
                     TmevCommandBarControl* Control);
  static void Attach(TmevEventSink*& Slot, TmevCOMAddInModule* Module,
                     TmevBuiltInEventTarget* BuiltIn);
  static void Drop(TmevEventSink*& Slot) noexcept;
  // The module is going away: every sink made for it forgets it and its list, in constant time.
  static void ModuleEnds(TmevModuleSinks& Listed) noexcept;
  // Whether the pointer names a sink that has not been freed. A check for tests: it walks the
  // live sinks.
  static bool IsLive(const TmevEventSink* Sink) noexcept;

  std::uint32_t Connection() const noexcept { return FConnection; }
  bool InEvent() const noexcept { return FInEvent; }

  // IDispatch, shared by both faces.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) noexcept override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT Index, LCID Locale,
                                        ITypeInfo** Info) noexcept override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT Count, LCID Locale,
                                          DISPID* DispIds) noexcept override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID DispId, REFIID Iid, LCID Locale, WORD Flags,
                                   DISPPARAMS* Params, VARIANT* Result, EXCEPINFO* ExcepInfo,
                                   UINT* ArgErr) noexcept override;

 private:
  friend class ComObject<TmevEventSink, ExactIid<hostmodel::_CommandBarComboBoxEvents>,
                         ExactIid<hostmodel::_CommandBarButtonEvents>>;
  static void OrphanEach(TmevServedSinks& Served) noexcept;

  friend struct TmevModuleSinkLinks;
  friend struct TmevServedSinkLinks;
  friend struct TmevLiveSinkLinks;
  TmevEventSink(TmevCOMAddInModule* Module, TmevCommandBarControl* Control,
                TmevBuiltInEventTarget* BuiltIn);
  ~TmevEventSink() override;

  static TmevEventSink* Connected(TmevEventSink* Sink);
  // FModule while its list of sinks stands; null once the module ended.
  TmevCOMAddInModule* LiveModule() const noexcept;
  IDispatch* HostControl() const;
  int HostControlType() const;
  void Connect(int HostType) noexcept;
  // Whether Tag is the component's tag (empty for no component), compared where it is held.
  bool ComponentTagIs(WideStringView Tag) const;
  HRESULT Dispatch(DISPPARAMS& Params);
  void DropSelfHold() noexcept;
  void Hold(TmevEventSink*& Slot) noexcept;
  void Unhold() noexcept;
  // Lists the sink on its component's list and decides whether that list must be walked.
  void Admit(TmevServedSinks& Served) noexcept;
  static void WalkAtEnd(TmevServedSinks& Served) noexcept;
  // Whether FControl, FBuiltInControl, FServed and FSlot may still be used: a sink whose module
  // ended may outlive its component unless its list is walked (FUnlinksAlways).
  bool ComponentKnown() const noexcept;

  // What orphaning reads and writes comes first, so that freeing a component touches as
  // little of its sink as it can.
  TmevCOMAddInModule* FModule = nullptr;
  TmevCommandBarControl* FControl = nullptr;
  TmevBuiltInEventTarget* FBuiltInControl = nullptr;
  TmevServedSinks* FServed = nullptr;  // its component's list, until orphaned or freed
  TmevEventSink** FSlot = nullptr;     // the component's pointer to it, cleared at its end
  TmevListLinks<TmevEventSink> FServedLinks;
  TmevModuleSinks::TStamp FModuleStamp;  // FModule's list when the sink was made
  std::uint32_t FConnection = 0;
  bool FListed = false;  // in FModule's list of sinks, while that stands
  bool FInEvent = false;
  bool FSelfHold = false;       // the creator's reference, kept while the sink is not connected
  bool FUnlinksAlways = false;  // its component's list is walked when the component goes
  TmevListLinks<TmevEventSink> FModuleLinks;
  TmevListLinks<TmevEventSink> FLiveLinks;  // every sink not yet freed
};

}  // namespace mev
