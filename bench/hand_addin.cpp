/*
 * Creates one command bar with its buttons, or finds them again, through calls by name, and gives
 * each button an event sink. FirstStart and LaterStart both pass their buttons to Connect, which
 * stores the button and its sink in the object. All sinks count into the same clicks_. An object
 * is meant for one start, since a second would append to the same lists.
 */
#include "bench/hand_addin.h"

#include <unordered_map>

#include "framework/host/host_calls.h"
#include "hostmodel/office.h"
#include "platform/ole/com_object.h"
#include "platform/ole/ole_variant.h"

namespace mev::bench {

namespace {

// Counts the clicks of one button; nothing else arrives on this interface.
class ClickSink : public ComObject<ClickSink, ExactIid<hostmodel::_CommandBarButtonEvents>> {
 public:
  explicit ClickSink(std::size_t& clicks) noexcept : clicks_(clicks) {}
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    if (count != nullptr) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {
    return E_NOTIMPL;
  }
  // Events arrive by DISPID through Invoke, so no name has to be resolved here.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID,
                                          DISPID*) noexcept override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) noexcept override {
    // The DISPID is not looked at: whatever event arrives counts as a click.
    ++clicks_;
    return S_OK;
  }

 private:
  std::size_t& clicks_;
};

}  // namespace

HandAddIn::HandAddIn(WideString barName, std::vector<HandButton> buttons, bool temporary)
    : barName_(std::move(barName)), buttons_(std::move(buttons)), temporary_(temporary) {}

// Only drops the references, in reverse order of declaration: sinks, buttons, then the bar. It
// makes no Delete call on the bar.
HandAddIn::~HandAddIn() = default;

std::size_t HandAddIn::Clicks() const {
  return clicks_;
}

// Asks the button for its connection point for click events and advises a new sink there. A step
// that yields no pointer skips the next one, but the sink and the button are stored all the same.
// The button itself must not be null.
void HandAddIn::Connect(IDispatch* button) {
  ComPtr<IConnectionPointContainer> container;
  button->QueryInterface(IidOf<IConnectionPointContainer>(),
                         reinterpret_cast<void**>(container.put()));
  ComPtr<IConnectionPoint> point;
  if (container)
    container->FindConnectionPoint(IidOf<hostmodel::_CommandBarButtonEvents>(), point.put());
  ComPtr<ClickSink> sink = MakeComObject<ClickSink>(clicks_);
  DWORD cookie = 0;
  if (point) point->Advise(sink->Identity(), &cookie);
  sinks_.emplace_back(sink->Identity());
  hostButtons_.emplace_back(button);
}

void HandAddIn::FirstStart(IDispatch* commandBars) {
  // The arguments are Name, Position, MenuBar and Temporary; MenuBar is left to its default.
  bar_ = host_calls::DispatchOf(
      host_calls::Call(commandBars, "Add",
                       {OleVariant(barName_), OleVariant(static_cast<int>(hostmodel::msoBarTop)),
                        OleVariant::Missing(), OleVariant(temporary_)}));
  // A newly added bar is hidden until this is set.
  host_calls::Put(bar_.get(), "Visible", OleVariant(true));
  const ComPtr<IDispatch> controls =
      host_calls::DispatchOf(host_calls::Get(bar_.get(), "Controls"));
  for (const HandButton& b : buttons_) {
    // Id, Parameter and Before are left out. Without Before each button goes to the end, so the
    // bar keeps the order of buttons_.
    const ComPtr<IDispatch> button = host_calls::DispatchOf(host_calls::Call(
        controls.get(), "Add",
        {OleVariant(static_cast<int>(hostmodel::msoControlButton)), OleVariant::Missing(),
         OleVariant::Missing(), OleVariant::Missing(), OleVariant(temporary_)}));
    host_calls::Put(button.get(), "Caption", OleVariant(b.caption));
    host_calls::Put(button.get(), "Tag", OleVariant(b.tag));
    // Zero stands for the default, and skipping it saves a host call: a button with neither face
    // nor style takes three calls before Connect (Add, Caption, Tag), one with both takes five.
    if (b.faceId != 0) host_calls::Put(button.get(), "FaceId", OleVariant(b.faceId));
    if (b.style != 0) host_calls::Put(button.get(), "Style", OleVariant(b.style));
    Connect(button.get());
  }
}

void HandAddIn::LaterStart(IDispatch* commandBars) {
  bar_ = host_calls::DispatchOf(host_calls::Get(commandBars, "Item", {OleVariant(barName_)}));
  const ComPtr<IDispatch> controls =
      host_calls::DispatchOf(host_calls::Get(bar_.get(), "Controls"));
  // With this index each control costs one hash look-up instead of a pass over buttons_, so the
  // walk stays linear in the number of controls.
  std::unordered_map<WideString, const HandButton*> byTag;
  for (const HandButton& b : buttons_) byTag.emplace(b.tag, &b);
  const int count = host_calls::Get(controls.get(), "Count").ToInt32();
  // Office collections count from 1: three controls are Item 1, 2 and 3.
  for (int i = 1; i <= count; ++i) {
    const ComPtr<IDispatch> control =
        host_calls::DispatchOf(host_calls::Get(controls.get(), "Item", {OleVariant(i)}));
    // Controls with a foreign tag are passed over, and a button of the design that the bar lacks
    // is not added.
    if (byTag.count(host_calls::Get(control.get(), "Tag").ToWideString()) != 0) {
      Connect(control.get());
    }
  }
}

}  // namespace mev::bench
